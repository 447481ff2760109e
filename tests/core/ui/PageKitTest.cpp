#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "core/ui/PageKit.h"

// The index finds for every name what a lookup of the tree finds, also where a name is given
// twice: a control below the first child comes before a nearer one below the second.
TEST(NamedControls, FindWhatTheTreeLookupFinds) {
    QWidget root;
    auto* first = named(new QWidget(&root), "First");
    auto* second = named(new QWidget(&root), "Second");
    auto* inner = named(new QWidget(first), "Inner");
    auto* deep = named(new QLabel(inner), "Twice");
    auto* near = named(new QLabel(second), "Twice");
    auto* direct = named(new QLabel(&root), "Direct");
    named(new QLabel(second), "Direct");
    const TNamedControls controls(&root);
    for (const char* name : {"First", "Second", "Inner", "Twice", "Direct"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(controls.find(QString::fromLatin1(name)), root.findChild<QObject*>(QString::fromLatin1(name)));
    }
    EXPECT_EQ(controls.find(QStringLiteral("Twice")), deep);
    EXPECT_NE(controls.find(QStringLiteral("Twice")), near);
    EXPECT_EQ(controls.find(QStringLiteral("Direct")), direct);
    EXPECT_EQ(controls.find(QStringLiteral("Missing")), nullptr);

    controls.setCaption(QStringLiteral("Twice"), QStringLiteral("shown"));
    EXPECT_EQ(deep->text(), QStringLiteral("shown"));
    EXPECT_TRUE(near->text().isEmpty());
    controls.setVisible(QStringLiteral("Inner"), false);
    EXPECT_TRUE(inner->isHidden());
    // A name that is not a label keeps its text; a missing name changes nothing.
    controls.setCaption(QStringLiteral("First"), QStringLiteral("no label"));
    controls.setVisible(QStringLiteral("Missing"), false);
    EXPECT_FALSE(second->isHidden());
}
