#include "core/ui/PageKit.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/ui/Artwork.h"

const char* const kHighlightBorderProperty = "HighlightBorder";
const char* const kPageHeaderStyle = "font-size: 20px; font-weight: bold; color: #1c4e80;";

QLabel* PageHeader(QWidget* page, const char* name, int x, int width) {
    auto* header = named(new QLabel(page), name);
    header->setGeometry(x, 4, width, 30);
    header->setStyleSheet(QString::fromLatin1(kPageHeaderStyle));
    return header;
}

QVBoxLayout* TextColumn(QWidget* page, int reserve) {
    auto* scroll = new QScrollArea(page);
    scroll->setGeometry(8, 40, Artwork::kBackgroundWidth - 16 - reserve, Artwork::kBackgroundHeight - 48);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(6);
    return v;
}

namespace {
QLabel* columnLabel(QVBoxLayout* column, const char* name, const char* style) {
    auto* l = named(new QLabel, name);
    l->setWordWrap(true);
    l->setStyleSheet(QString::fromLatin1(style));
    column->addWidget(l);
    return l;
}
} // namespace

QLabel* ColumnHeading(QVBoxLayout* column, const char* name) {
    return columnLabel(column, name, "font-weight: bold; font-size: 14px; color: #1c4e80; margin-top: 6px;");
}

QLabel* ColumnText(QVBoxLayout* column, const char* name) { return columnLabel(column, name, "color: #22313f;"); }

QFrame* HighlightBorder(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    f->setStyleSheet(QStringLiteral("QFrame { border: 3px solid #ff8c00; border-radius: 4px; background: transparent; }"));
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->setProperty(kHighlightBorderProperty, true);
    f->hide();
    return f;
}

QObject* FindNamedObject(QWidget* root, const QString& name) {
    QObject* o = root ? root->findChild<QObject*>(name) : nullptr;
    if (!o) NoteUnresolvedName(TNameKind::Control, name);
    return o;
}

void SetCaptionOf(QWidget* root, const QString& name, const QString& text) {
    if (auto* l = FindNamed<QLabel>(root, name)) l->setText(text);
}

void SetVisibleOf(QWidget* root, const QString& name, bool visible) {
    if (auto* w = FindNamed<QWidget>(root, name)) w->setVisible(visible);
}

namespace {
// The order in which findChild meets the objects below a parent: its children first, then the
// same order below each child in turn. The first object of a name is the one findChild finds.
void indexBelow(const QObject* parent, QHash<QString, QObject*>& byName) {
    const QObjectList& children = parent->children();
    for (QObject* o : children) {
        const QString name = o->objectName();
        if (!name.isEmpty() && !byName.contains(name)) byName.insert(name, o);
    }
    for (const QObject* o : children) indexBelow(o, byName);
}
} // namespace

TNamedControls::TNamedControls(QWidget* root) {
    if (root) indexBelow(root, byName_);
}

QObject* TNamedControls::find(const QString& name) const {
    QObject* o = byName_.value(name);
    if (!o) NoteUnresolvedName(TNameKind::Control, name);
    return o;
}

void TNamedControls::setCaption(const QString& name, const QString& text) const {
    if (auto* l = get<QLabel>(name)) l->setText(text);
}

void TNamedControls::setVisible(const QString& name, bool visible) const {
    if (auto* w = get<QWidget>(name)) w->setVisible(visible);
}
