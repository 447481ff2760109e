#include "core/ui/PageKit.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/ui/Artwork.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"

const char* const kHighlightBorderProperty = "HighlightBorder";
const char* const kPageHeaderStyle = "font-size: 20px; font-weight: bold; color: #1c4e80;";

QLabel* PageHeader(QWidget* page, const char* name, int x, int width) {
    auto* header = named(new QLabel(page), name);
    header->setGeometry(x, 4, width, 30);
    SetTextStyle(header, QString::fromLatin1(kPageHeaderStyle));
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
    SetTextStyle(l, QString::fromLatin1(style));
    column->addWidget(l);
    return l;
}
} // namespace

QLabel* ColumnHeading(QVBoxLayout* column, const char* name) {
    return columnLabel(column, name, "font-weight: bold; font-size: 14px; color: #1c4e80; margin-top: 6px;");
}

QLabel* ColumnText(QVBoxLayout* column, const char* name) { return columnLabel(column, name, "color: #22313f;"); }

QFrame* HighlightBorder(QWidget* parent, const char* name) {
    auto* f = named(new TBorderFrame({QColor(0xff, 0x8c, 0x00), 3, 4, {}}, parent), name);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->setProperty(kHighlightBorderProperty, true);
    f->hide();
    return f;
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

// Code reaches the same controls by name again and again, and asks for the names of pages not
// made yet: each of those would walk the whole window. The application's child events are
// counted (an object added or removed anywhere, which is how the trees change: a control's name
// is given once, when it is made); an answer holds while the count is the one it was found at, so
// it is always what a walk of the tree would find now.
class TNameLookups : public QObject {
public:
    static TNameLookups& instance() {
        static QPointer<TNameLookups> lookups;
        if (!lookups) {
            lookups = new TNameLookups(qApp);
            qApp->installEventFilter(lookups);
        }
        return *lookups;
    }

    // Every name below root, found in one walk unless the tree is unchanged since the last.
    const QHash<QString, QObject*>& index(QWidget* root) {
        Tree& t = trees_[root];
        if (t.root != root || t.indexedAt != changes_) {
            t.root = root;
            t.byName.clear();
            indexBelow(root, t.byName);
            t.indexedAt = changes_;
        }
        return t.byName;
    }

    QObject* find(QWidget* root, const QString& name) {
        if (const auto tree = trees_.constFind(root); tree != trees_.cend() && tree->root == root && tree->indexedAt == changes_)
            return tree->byName.value(name);
        Name& n = names_[{root, name}];
        if (n.root != root || n.lookedAt != changes_) n = Name{root, root->findChild<QObject*>(name), changes_};
        return n.found;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A text document's blocks and frames come and go with every text it is given; they are
        // never controls.
        if ((event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) && !qobject_cast<QTextDocument*>(watched))
            ++changes_;
        return false;
    }

private:
    explicit TNameLookups(QObject* parent) : QObject(parent) {}
    static constexpr quint64 kNever = ~quint64{0};
    struct Tree {
        QPointer<QWidget> root;
        QHash<QString, QObject*> byName;
        quint64 indexedAt = kNever;
    };
    struct Name {
        QPointer<QWidget> root;
        QObject* found = nullptr;
        quint64 lookedAt = kNever; // the count of changes when it was looked up
    };
    QHash<const QWidget*, Tree> trees_;
    QHash<std::pair<const QWidget*, QString>, Name> names_;
    quint64 changes_ = 0;
};
} // namespace

QObject* FindNamedObject(QWidget* root, const QString& name) {
    QObject* o = root ? TNameLookups::instance().find(root, name) : nullptr;
    if (!o) NoteUnresolvedName(TNameKind::Control, name);
    return o;
}

void SetCaptionOf(QWidget* root, const QString& name, const QString& text) {
    if (auto* l = FindNamed<QLabel>(root, name)) l->setText(text);
}

void SetVisibleOf(QWidget* root, const QString& name, bool visible) {
    if (auto* w = FindNamed<QWidget>(root, name)) w->setVisible(visible);
}

TNamedControls::TNamedControls(QWidget* root) {
    if (root) byName_ = TNameLookups::instance().index(root);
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
