/*
 * Applies the current language to the window by walking the language binding table in its own
 * order. A pass indexes the window's objects by name once, then each selected entry either runs a
 * registered handler, sets the updating flag, or finds its control and gives it a text, list,
 * position or visibility. Sources starting with @ are compositions whose parts are separated by
 * colons; other text sources are templates over the text table. Order matters, because some
 * entries read what earlier ones wrote: a copied caption, or the width of a neighbour's text.
 * GuiUpdating in the shared state is put back after a pass.
 */
#include "i18n/ui/UpdateLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include "core/Units.h"
#include "core/AppState.h"
#include "core/SyncedRecord.h"
#include "core/ui/Names.h"
#include "core/ui/PageContext.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/Language.h"
#include "i18n/LanguageBindings.h"
#include "i18n/QtTranslations.h"
#include "i18n/TextTable.h"
#include "tables/CamRecipes.h"
#include "tables/NoPoXRecipes.h"
#include "storage/SettingsModel.h"

namespace {

// Drops the leading @ and splits the rest: "@units:12:13" gives "units", "12", "13". The result
// has at least one part, so a[0] can be read without a check; later parts are read with value(),
// which gives an empty string when one is absent.
QStringList args(const QString& source) { return source.mid(1).split(QLatin1Char(':')); }

// Looked up anew at each call, so a text composed after a change of recipe uses the new one.
const TCAM_Recipe& currentRecipe(const TPageContext& ctx) {
    return CamRecipe(ctx.State.CurrentCamRecipeNr, ctx.Settings.OwnRecipe);
}

// The first matching cast wins, so the specific classes must stay ahead of QWidget: labels,
// buttons and menus are widgets too and would otherwise get only a window title.
void setCaption(QObject* o, const QString& t) {
    if (auto* x = qobject_cast<TExpanderPanel*>(o)) x->setCaption(t);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(t);
    else if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) p->setPlainText(t);
    else if (auto* te = qobject_cast<QTextEdit*>(o)) te->setPlainText(t);
    else if (auto* c = qobject_cast<QComboBox*>(o)) {
        // In a combo box that can't be edited the text is a placeholder, which Qt shows only while
        // no item is selected; the items themselves are left alone.
        if (c->isEditable()) c->setEditText(t);
        else c->setPlaceholderText(t);
    } else if (auto* a = qobject_cast<QAction*>(o)) a->setText(t);
    else if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(t);
    else if (auto* w = qobject_cast<QWidget*>(o)) w->setWindowTitle(t);
}

// Reads back the property setCaption writes for the classes listed here, so that one control can
// repeat another's text. An object of no listed class gives an empty string.
QString captionOf(const QObject* o) {
    if (auto* l = qobject_cast<const QLabel*>(o)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(o)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(o)) return p->toPlainText();
    if (auto* te = qobject_cast<const QTextEdit*>(o)) return te->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(o)) return c->isEditable() ? c->currentText() : c->placeholderText();
    if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
    if (auto* w = qobject_cast<const QWidget*>(o)) return w->windowTitle();
    return {};
}

// The prompt is the grey text of an empty field, so what the user has typed is not touched. Other
// classes are passed over.
void setPrompt(QObject* o, const QString& t) {
    if (auto* e = qobject_cast<QLineEdit*>(o)) e->setPlaceholderText(t);
    else if (auto* c = qobject_cast<QComboBox*>(o)) c->setPlaceholderText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) p->setPlaceholderText(t);
    else if (auto* te = qobject_cast<QTextEdit*>(o)) te->setPlaceholderText(t);
}

// Item k replaced in place; a list with fewer items gets empty ones up to k. The selection stays.
void setItem(QObject* o, int k, const QString& t) {
    if (k < 0) return;
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        // Qt may select the first item added to an empty combo box. With k = 2 and no items, three
        // are added and the index can go from -1 to 0; line by line filling must not look like a
        // choice, so the old index is put back.
        const int keep = c->currentIndex();
        while (c->count() <= k) c->addItem(QString());
        c->setItemText(k, t);
        if (c->currentIndex() != keep) c->setCurrentIndex(keep);
    } else if (auto* r = qobject_cast<TRadioGroup*>(o)) {
        // The radio group takes its items only as a whole list, so the list is lengthened in a
        // copy and handed back, and only when item k is still absent. Otherwise the buttons are
        // kept and just the caption changes.
        if (r->count() <= k) {
            QStringList items = r->items();
            while (items.size() <= k) items << QString();
            r->setItems(items);
        }
        r->setItemCaption(k, t);
    } else if (auto* l = qobject_cast<QListWidget*>(o)) {
        while (l->count() <= k) l->addItem(QString());
        l->item(k)->setText(t);
    }
}

// The whole list cleared and refilled; its item index is written back.
void refill(QObject* o, const QStringList& items) {
    // Clearing drops the selection, so the index is read first. It is kept by position, not by
    // text: index 1 stays 1 in the new language, while index 4 in a refill of three items becomes
    // -1, no selection.
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        const int keep = c->currentIndex();
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(keep < c->count() ? keep : -1);
    } else if (auto* l = qobject_cast<QListWidget*>(o)) {
        const int keep = l->currentRow();
        l->clear();
        l->addItems(items);
        l->setCurrentRow(keep < l->count() ? keep : -1);
    }
}

// A table widget is widened to hold column k: with four columns, k = 5 makes it six. Other views
// belong to their model's layout, so there a column beyond the model's count is ignored.
void setHeader(QObject* o, int k, const QString& t) {
    if (auto* tw = qobject_cast<QTableWidget*>(o)) {
        if (k >= tw->columnCount()) tw->setColumnCount(k + 1);
        // A column without a header item returns null here, so one is made; the table then owns
        // it.
        if (QTableWidgetItem* item = tw->horizontalHeaderItem(k)) item->setText(t);
        else tw->setHorizontalHeaderItem(k, new QTableWidgetItem(t));
    } else if (auto* view = qobject_cast<QAbstractItemView*>(o)) {
        if (view->model() && k < view->model()->columnCount()) view->model()->setHeaderData(k, Qt::Horizontal, t);
    }
}

void setTab(QObject* o, int k, const QString& t) {
    if (auto* tw = qobject_cast<QTabWidget*>(o)) tw->setTabText(k, t);
    // A page control without a visible tab row keeps each page's caption as the page's title.
    else if (auto* sw = qobject_cast<QStackedWidget*>(o)) {
        // Null for an index outside the stack, in which case nothing is titled.
        if (QWidget* page = sw->widget(k)) page->setWindowTitle(t);
    }
}

void setPopupItem(QObject* o, int k, const QString& t) {
    if (auto* m = qobject_cast<QMenu*>(o)) {
        const QList<QAction*> actions = m->actions();
        // The index counts every action of the menu, separators included, since Qt lists these as
        // actions too. An added or removed separator therefore shifts the numbers the table must
        // use.
        if (k >= 0 && k < actions.size()) actions[k]->setText(t);
    }
}

// The x of a widget in its neighbour's parent.
int leftIn(const QWidget* w, const QWidget* parent) {
    // Positions are relative to the parent, so x() is usable directly only when both share one.
    // Otherwise the point goes through global coordinates: a widget at x 10 in a panel at x 200 of
    // the wanted parent gives 210.
    if (w->parentWidget() == parent || !parent) return w->x();
    return parent->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))).x();
}
int topIn(const QWidget* w, const QWidget* parent) {
    if (w->parentWidget() == parent || !parent) return w->y();
    return parent->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))).y();
}
// The width a label's text takes (it follows its text), else the widget's width.
int textWidth(const QWidget* w) {
    // The size hint follows a new text at once, while width() still holds the old value until the
    // label is resized. A wrapping label has no single text width, so its real width is used.
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap()) return l->sizeHint().width();
    return w->width();
}

// The texts of the bindings that the window answers itself (Applier::textOf): the container
// letters of the recipe in use and the program folder.
const char* const kWindowTexts[] = {"ContLetter_Ca", "ContLetter_Alk", "ContLetter_Mg", "ContLetter_Salt", "ProgramFolder"};

// The names the bindings use, declared for the names check when the table is first applied: the
// controls, the handlers they run and the texts their compositions ask for of the pages (a
// document link of the compendium asks for its address).
void declareBindingNames() {
    // The static initialiser runs the lambda once per process, however many Appliers are made.
    static const bool declared = [] {
        std::vector<QString> controls, handlers, texts;
        // Two forms ask for a named text: {T:name} anywhere in a source, and a source that is
        // wholly "@compendium:n". The second leaves the first capture empty, so "@compendium:3" is
        // declared as CompendiumUrl3, the name visibility() asks for.
        const QRegularExpression textOf(QStringLiteral("\\{T:([A-Za-z0-9_]+)\\}|^@compendium:([0-9]+)$"));
        for (const TLanguageBinding& b : LanguageBindings()) {
            if (b.target == BindingTarget::Run || b.target == BindingTarget::RunAfterStart) handlers.push_back(b.source);
            if (!b.control.isEmpty()) controls.push_back(b.control);
            for (auto m = textOf.globalMatch(b.source); m.hasNext();) {
                const QRegularExpressionMatch t = m.next();
                const QString name = t.captured(1).isEmpty() ? QStringLiteral("CompendiumUrl") + t.captured(2) : t.captured(1);
                if (std::none_of(std::begin(kWindowTexts), std::end(kWindowTexts), [&name](const char* w) { return name == QLatin1String(w); }))
                    texts.push_back(name);
            }
        }
        // Nothing reads these three locals afterwards; constructing them is what declares the
        // names.
        const TNameTable c(TNameKind::Control, "the language bindings", controls);
        const TNameTable h(TNameKind::Handler, "the language bindings", handlers);
        const TNameTable t(TNameKind::Text, "the language bindings", texts);
        return true;
    }();
    (void)declared;
}

// Carries out table entries against a snapshot of the window's objects. The maps hold plain
// pointers and don't see objects made later, so an Applier is created for one pass and not kept.
class Applier {
public:
    explicit Applier(TPageContext& f) : f_(f) {
        declareBindingNames();
        for (QObject* o : f.Host.window()->findChildren<QObject*>()) {
            const QString name = o->objectName();
            // When several objects share a name the first one found wins, and the later ones get
            // nothing from the table.
            if (!name.isEmpty() && !byName_.contains(name)) byName_.insert(name, o);
            // A label is attached to a control by being its buddy; this reverse map lets an entry
            // that names the control reach the label.
            if (auto* l = qobject_cast<QLabel*>(o); l && l->buddy()) labels_.insert(l->buddy(), l);
        }
    }

    QObject* find(const QString& name) const { return byName_.value(name); }
    // The entry's control is one of roots or lies below one of them.
    bool under(const TLanguageBinding& b, const QList<QWidget*>& roots) const {
        // Entries without a control, such as plain handler runs, are never below a root; a partial
        // pass selects them by page alone.
        if (b.control.isEmpty()) return false;
        // Starts at the control itself, so a root named in the table counts as well as its
        // descendants.
        for (const QObject* o = find(b.control); o; o = o->parent())
            if (std::any_of(roots.begin(), roots.end(), [o](const QWidget* r) { return r == o; })) return true;
        return false;
    }
    QWidget* widget(const QString& name) const { return qobject_cast<QWidget*>(find(name)); }
    QLabel* labelOf(QObject* o) const { return labels_.value(qobject_cast<QWidget*>(o)); }

    bool hasHandler(const QString& name) const {
        return f_.Handlers.hasHandler(name);
    }

    // Entries that need no control come first, then those that set something other than one text,
    // and last the text targets, which share a single compose call. An entry whose control isn't
    // in the window is skipped silently; MissingBindingControls lists those.
    void apply(const TLanguageBinding& b) {
        switch (b.target) {
        // "on" sets the flag and any other source clears it, so guard entries bracket the ones
        // between them.
        case BindingTarget::Guard: f_.State.GuiUpdating = b.source == QLatin1String("on"); return;
        case BindingTarget::RunAfterStart:
            // During the first start the handler is not run at all, nor queued for later;
            // otherwise this goes on exactly like Run.
            if (f_.State.IsFirstStart) return;
            [[fallthrough]];
        case BindingTarget::Run: f_.Handlers.run(b.source); return;
        default: break;
        }
        QObject* o = find(b.control);
        if (!o) return;
        switch (b.target) {
        case BindingTarget::Visible: {
            bool visible = false;
            // When visibility() can't decide, the widget keeps the state it had.
            if (auto* w = qobject_cast<QWidget*>(o); w && visibility(b.source, visible)) w->setVisible(visible);
            return;
        }
        case BindingTarget::Left:
        case BindingTarget::Top:
            place(b, qobject_cast<QWidget*>(o));
            return;
        case BindingTarget::List: {
            QStringList items;
            // Two names stand for recipe lists; any other source is text table rows separated by
            // spaces, so "12 13 14" makes three items in that order.
            if (b.source == QLatin1String("@CamRecipes")) items = CamRecipeNameList();
            else if (b.source == QLatin1String("@NoPoXRecipes")) items = NoPoXRecipeNames();
            else
                for (const QString& r : b.source.split(QLatin1Char(' '))) items << UiText(r.toInt());
            // A refill is no edit: the list's handlers see GuiUpdating.
            const bool wasUpdating = f_.State.GuiUpdating;
            // The previous value is saved rather than assumed false, because a guard entry may
            // already have set the flag; clearing it here would end that bracket early.
            f_.State.GuiUpdating = true;
            refill(o, items);
            f_.State.GuiUpdating = wasUpdating;
            return;
        }
        default: break;
        }
        QString text;
        // A source that can't be composed leaves the control's present text, rather than blanking
        // it.
        if (!compose(b.source, text)) return;
        switch (b.target) {
        case BindingTarget::Caption: setCaption(o, text); break;
        case BindingTarget::Hint:
            // Actions are not widgets, so their hint goes into the tool tip.
            if (auto* w = qobject_cast<QWidget*>(o)) SetHint(w, text);
            else if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(text);
            break;
        case BindingTarget::Label:
            // The entry names the control, but the text goes to its buddy label; without one
            // nothing happens.
            if (QLabel* l = labelOf(o)) l->setText(text);
            break;
        case BindingTarget::Prompt: setPrompt(o, text); break;
        case BindingTarget::Item: setItem(o, b.index, text); break;
        case BindingTarget::Header: setHeader(o, b.index, text); break;
        case BindingTarget::Tab: setTab(o, b.index, text); break;
        case BindingTarget::Popup: setPopupItem(o, b.index, text); break;
        default: break;
        }
    }

private:
    // A named text of the window: what a page registered, else what the window itself knows.
    bool textOf(const QString& name, QString& out) const {
        // A page's registered text takes precedence, so it overrides a window text of the same
        // name below, including the empty or default answers.
        if (f_.Handlers.hasText(name)) return f_.Handlers.text(name, out);
        static const std::pair<const char*, QString TCAM_Recipe::*> letters[] = {
            {"ContLetter_Ca", &TCAM_Recipe::ContLetter_Ca}, {"ContLetter_Alk", &TCAM_Recipe::ContLetter_Alk},
            {"ContLetter_Mg", &TCAM_Recipe::ContLetter_Mg}, {"ContLetter_Salt", &TCAM_Recipe::ContLetter_Salt},
        };
        for (const auto& [letter, field] : letters)
            if (name == QLatin1String(letter)) {
                // The member pointer picks the letter out of the recipe in use, so four names
                // share one lookup.
                out = currentRecipe(f_).*field;
                return true;
            }
        if (name == QLatin1String("ProgramFolder")) {
            out = f_.State.Folders.ProgramFolder;
            // A closing slash lets a template put a file name straight after the folder: "C:/app"
            // becomes "C:/app/". An empty folder stays empty, so it doesn't turn into the root.
            if (!out.isEmpty() && !out.endsWith(QLatin1Char('/'))) out += QLatin1Char('/');
            return true;
        }
        if (name == QLatin1String("NimboUserName")) { // nobody logged in
            out.clear();
            return true;
        }
        if (name == QLatin1String("NoPoXRecipeInfo")) {
            // The reduction recipe shown.
            out = DescribeNoPoXRecipe(f_.State.CurrentNoPoXNr).info;
            return true;
        }
        // Reports the name and returns false; whether the whole text then fails is up to the
        // template expansion.
        NoteUnresolvedName(TNameKind::Text, name);
        return false;
    }

    // Turns an entry's source into its text. A bare row such as 123 is wrapped as {123}, so plain
    // rows and templates take one path. False means there is no text for the present settings and
    // the caller must leave the control as it is.
    bool compose(const QString& source, QString& out) const {
        if (!source.startsWith(QLatin1Char('@')))
            return ExpandBindingTemplate(source.contains(QLatin1Char('{')) ? source : QStringLiteral("{%1}").arg(source),
                                         f_.State.Units.System, [this](const QString& n, QString& t) { return textOf(n, t); }, out);
        const QStringList a = args(source);
        const QString& kind = a[0];
        // Copies what the other control holds at this moment, so the entry that sets that control
        // has to stand earlier in the table, or the old language is copied.
        if (kind == QLatin1String("hint_of") || kind == QLatin1String("caption_of")) {
            QObject* from = find(a.value(1));
            if (!from) return false;
            if (kind == QLatin1String("caption_of")) out = captionOf(from);
            else if (auto* w = qobject_cast<QWidget*>(from)) out = Hint(w);
            else return false;
            return true;
        }
        const TUnitChoice& units = f_.State.Units;
        if (kind == QLatin1String("alk12")) { // alkalinity in dKH or meq/l; for ppm the unit code writes it
            // Any unit other than 1 or 2 gives false, so applying the language doesn't overwrite
            // the text written elsewhere.
            if (units.Alkalinity != 1 && units.Alkalinity != 2) return false;
            out = UiText(a.value(1).toInt());
            return true;
        }
        if (kind == QLatin1String("alk_unity")) {
            // The first or second row is chosen by the unit, and the third is appended in both
            // cases. With "@alk_unity:10:11:12" and unit 2 the text is row 11 followed by row 12.
            if (units.Alkalinity == 1) out = UiText(a.value(1).toInt(), 1);
            else if (units.Alkalinity == 2) out = UiText(a.value(2).toInt(), 2);
            else return false;
            out += UiText(a.value(3).toInt());
            return true;
        }
        if (kind == QLatin1String("units")) {
            // System 2 takes the second row; every other value falls back to the first.
            out = UiText((units.System == 2 ? a.value(2) : a.value(1)).toInt());
            return true;
        }
        if (kind == QLatin1String("ca_alk_mode")) {
            out = UiText(a.value(1).toInt());
            // Mode 2 joins both rows with a slash; in other modes the second row is ignored.
            if (currentRecipe(f_).Def_Ca_Alk_Mode == 2) out += QLatin1Char('/') + UiText(a.value(2).toInt());
            return true;
        }
        if (kind == QLatin1String("by_item")) {
            int index = -1;
            if (auto* c = qobject_cast<QComboBox*>(find(a.value(1)))) index = c->currentIndex();
            else if (auto* r = qobject_cast<TRadioGroup*>(find(a.value(1)))) index = r->ItemIndex();
            // Only the first two items have a text: item 0 reads part 2 and item 1 part 3. A
            // missing control or no selection leaves -1 and ends here too.
            if (index != 0 && index != 1) return false;
            out = UiText(a.value(2 + index).toInt());
            return true;
        }
        if (kind == QLatin1String("upper")) {
            out = UiText(a.value(1).toInt()).toUpper();
            return true;
        }
        // Reached only by a source starting with @ whose kind matches none above, such as a
        // mistyped one in the table.
        qWarning("language_bindings.tsv: unknown composition %s", qPrintable(source));
        return false;
    }

    // The return value says whether the rule could be decided, and visible carries the answer; the
    // two must not be mixed up, since false from the function means "leave it".
    bool visibility(const QString& source, bool& visible) const {
        const QStringList a = args(source);
        if (a[0] == QLatin1String("compendium")) {
            QString url;
            // Fails while no page has registered the address, so the picture is hidden only for an
            // address known to be empty.
            if (!f_.Handlers.text(QStringLiteral("CompendiumUrl") + a.value(1), url)) return false;
            visible = !url.isEmpty();
            return true;
        }
        if (a[0] == QLatin1String("credits")) {
            // Spanish and Italian have no credits of their own: they show the English ones.
            const int shown = Language >= 1 && Language <= 5 ? Language : 2;
            // Language 6 gives shown = 2, so the entry with 2 becomes visible and the others are
            // hidden.
            visible = shown == a.value(1).toInt();
            return true;
        }
        return false;
    }

    // Moves a widget along one axis next to another and leaves its size alone. If the neighbour
    // isn't found the widget stays put. Neighbours may have another parent, hence leftIn and
    // topIn.
    void place(const TLanguageBinding& b, QWidget* w) {
        if (!w) return;
        const QStringList a = args(b.source);
        QWidget* parent = w->parentWidget();
        if (a[0] == QLatin1String("flag_frame")) {
            // The frame follows the current language's flag horizontally: a flag at x 100 with an
            // offset of 3 puts the frame at 97.
            QWidget* flag = widget(QStringLiteral("ImgFlag%1").arg(Language));
            if (flag) w->move(leftIn(flag, parent) - a.value(1).toInt(), w->y());
        } else if (a[0] == QLatin1String("above")) {
            // The widget's own height is taken off so that its lower edge keeps the gap: mark at
            // 200, gap 4 and height 20 give y = 176.
            QWidget* mark = widget(a.value(1));
            if (mark) w->move(w->x(), topIn(mark, parent) - a.value(2).toInt() - w->height());
        } else if (a[0] == QLatin1String("right_of")) {
            // Neighbour at x 10, text 50 wide and gap 6 give x = 66. The neighbour's caption must
            // already be in the new language, so its entry has to come before this one.
            QWidget* left = widget(a.value(1));
            if (left) w->move(leftIn(left, parent) + textWidth(left) + a.value(2).toInt(), w->y());
        }
    }

    TPageContext& f_;
    QHash<QString, QObject*> byName_;
    QHash<QWidget*, QLabel*> labels_;
};

// The entries that take(b) selects, in the table's order; the guard entries always (they only
// bracket the refills). No edit of a tank, whatever the rerun handlers mark.
template <typename Take>
void applyBindings(TPageContext& ctx, Take take) {
    // Declared first and held to the end of the function, so it covers every handler the table
    // runs.
    TNoTankEdit noEdit(ctx.State);
    const bool wasUpdating = ctx.State.GuiUpdating;

    Applier applier(ctx);
    for (const TLanguageBinding& b : LanguageBindings())
        if (b.target == BindingTarget::Guard || take(applier, b)) applier.apply(b);

    // Guard entries write this flag directly; restoring it keeps a pass started inside another
    // update from ending that update's guard.
    ctx.State.GuiUpdating = wasUpdating;
}

} // namespace

// Applies the whole table, between two tick count marks that show how long it took.
void UpdateLanguage(TPageContext& ctx) {
    ctx.State.MeasureTickCount(QStringLiteral("Update Language - Started"));
    // Qt's own buttons and dialogs speak the language too.
    InstallQtTranslation(Language);
    applyBindings(ctx, [](const Applier&, const TLanguageBinding&) { return true; });
    ctx.State.MeasureTickCount(QStringLiteral("Update Language - Ended"));
}

// An entry is taken when either test holds, and once even when both do. Qt's translation is not
// installed again here.
void UpdateLanguageOfPages(TPageContext& ctx, const QStringList& pages, const QList<QWidget*>& roots) {
    applyBindings(ctx, [&pages, &roots](const Applier& a, const TLanguageBinding& b) { return pages.contains(b.page) || a.under(b, roots); });
}

// An invalid number changes nothing. The language must be set before the host applies it, since
// the entries read Language while they run. Choosing the current language again still applies it
// in full.
void SetLanguage(TPageContext& ctx, int language) {
    if (!IsValidLanguage(language)) return;
    SetCurrentLanguage(language);
    ctx.Host.applyLanguage();
}

void BindLanguageFlag(QObject* flag, int language, const std::function<void()>& click) {
    // The mark is kept on the flag itself as a property. Without it a second call would add a
    // second connection, and one click would run the handler twice.
    if (!flag || flag->property("LanguageFlagBound").toBool()) return;
    flag->setProperty("LanguageFlagBound", true);
    if (auto* w = qobject_cast<QWidget*>(flag)) SetHint(w, LanguageFlagHint(language));
    // The flag is also the connection's context object, so the connection ends when the flag is
    // destroyed.
    if (auto* img = qobject_cast<TImage*>(flag)) QObject::connect(img, &TImage::clicked, img, click);
    else if (auto* button = qobject_cast<QAbstractButton*>(flag)) QObject::connect(button, &QAbstractButton::clicked, button, click);
}

// Uses the same lookup as a real pass but applies nothing, so it can run without changing a text.
QStringList MissingBindingControls(TPageContext& ctx) {
    const Applier applier(ctx);
    QStringList missing;
    std::set<QString> seen;
    for (const TLanguageBinding& b : LanguageBindings()) {
        if (b.control.isEmpty()) continue;
        QObject* o = applier.find(b.control);
        QString name;
        // An absent control is listed by name; one that exists but has no buddy label gets the
        // suffix, which tells the two cases apart.
        if (!o) name = b.control;
        else if (b.target == BindingTarget::Label && !applier.labelOf(o)) name = b.control + QStringLiteral(" (label)");
        if (!name.isEmpty() && seen.insert(name).second) missing << name;
    }
    return missing;
}

// Looks only at whether each handler is registered and runs none. Handlers for after the start are
// checked too, even during the first start.
QStringList MissingBindingHandlers(TPageContext& ctx) {
    const Applier applier(ctx);
    QStringList missing;
    for (const TLanguageBinding& b : LanguageBindings())
        if ((b.target == BindingTarget::Run || b.target == BindingTarget::RunAfterStart) && !applier.hasHandler(b.source) &&
            !missing.contains(b.source))
            missing << b.source;
    return missing;
}
