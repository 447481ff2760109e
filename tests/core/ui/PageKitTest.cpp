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

// Lookups by name are remembered between calls: what they find must follow the tree as it changes
// (controls added after a name was missing, deleted, moved elsewhere) and agree with a lookup of
// the tree at each moment, for one name and for the index of many.
TEST(NamedControls, RememberedLookupsFollowTheTree) {
    QWidget root;
    auto* page = named(new QWidget(&root), "Page");
    const auto agree = [&](const char* name) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        QObject* const tree = root.findChild<QObject*>(n);
        EXPECT_EQ(FindNamedObject(&root, n), tree);
        EXPECT_EQ(TNamedControls(&root).find(n), tree);
        return tree;
    };
    EXPECT_EQ(agree("Later"), nullptr);
    EXPECT_EQ(agree("Later"), nullptr); // asked again while nothing changed

    // Made after the name was missing, the control is found, by one name and by the index.
    auto* later = named(new QLabel(page), "Later");
    EXPECT_EQ(agree("Later"), later);
    // A twin made later below a nearer parent: the lookup of the tree decides which comes first.
    auto* twin = named(new QLabel(&root), "Later");
    EXPECT_EQ(agree("Later"), twin);

    // Deleted, the first gives way to its twin; moved out of the root, it is not found below it.
    delete twin;
    EXPECT_EQ(agree("Later"), later);
    QWidget elsewhere;
    later->setParent(&elsewhere);
    EXPECT_EQ(agree("Later"), nullptr);
    EXPECT_EQ(FindNamedObject(&elsewhere, QStringLiteral("Later")), later);
    // Back below a page of the root: found again.
    later->setParent(page);
    EXPECT_EQ(agree("Later"), later);

    // Each root has its own answers: a page's lookup does not see its sibling's controls.
    auto* sibling = named(new QWidget(&root), "Sibling");
    named(new QLabel(sibling), "OnSibling");
    EXPECT_EQ(FindNamedObject(page, QStringLiteral("OnSibling")), nullptr);
    EXPECT_NE(agree("OnSibling"), nullptr);
    // A root deleted and another made (perhaps at its address) starts with nothing remembered.
    delete page;
    auto* again = named(new QWidget(&root), "Page");
    EXPECT_EQ(FindNamedObject(again, QStringLiteral("Later")), nullptr);
    EXPECT_EQ(agree("Later"), nullptr);
}
