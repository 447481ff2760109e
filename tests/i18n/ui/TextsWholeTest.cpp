// Every text of the window and of its forms stands whole in each of the seven languages: no label,
// button, check box, radio button, group title or column header is wider (or, wrapped, taller)
// than the room its control gives it, and no date runs into its arrow, measured with the
// program's own font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QTemporaryDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QTemporaryDir>
#include <QToolButton>
#include <iostream>
#include <map>
#include <set>

#include "app/TForm1.h"
#include "core/TankList.h"
#include "core/ui/ImageLists.h"
#include "core/ui/TanksModel.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TFDisclaimer.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TPrepareTankForm.h"
#include "core/ui/TTankQSelectorForm.h"
#include "core/ui/TanksTab.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/WrapButton.h"
#include "dosing/ui/ConsumptionPage.h"
#include "dosing/ui/NoPoXPage.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "dosing/ui/TBalLiqInfoForm.h"
#include "dosing/ui/TCaMgInfoForm.h"
#include "dosing/ui/TFormBalAsk.h"
#include "dosing/ui/TFormBallingFeatures.h"
#include "dosing/ui/TFormCaAlkMg_Recipe.h"
#include "dosing/ui/TFormIonicBalance.h"
#include "i18n/Language.h"
#include "i18n/ui/FaqLangSel.h"
#include "i18n/ui/FaqPage.h"
#include "i18n/ui/UpdateLanguage.h"
#include "journal/ui/AnimalsPage.h"
#include "journal/ui/CalendarPage.h"
#include "journal/ui/IcpJournal.h"
#include "journal/ui/TAnimalEditForm.h"
#include "journal/ui/TCalendarEditForm.h"
#include "journal/ui/TFormHannaChecker.h"
#include "journal/ui/TFormICPImport.h"
#include "journal/ui/TMeasureTimerForm.h"
#include "journal/ui/TPicForm.h"
#include "journal/ui/TFormFSWPChart.h"
#include "journal/ui/TWPGraphicForm.h"
#include "journal/ui/WaterParamsPage.h"
#include "salt/ui/SaltingPage.h"
#include "salt/ui/TFChooseMTool.h"
#include "salt/ui/TFSaltdata.h"
#include "salt/ui/TInfoSaltingForm.h"
#include "salt/ui/TSaltDataForm.h"
#include "storage/ui/BackupTab.h"
#include "storage/ui/TBackupSaveForm.h"
#include "support/ProcessState.h"

namespace {

const char* const kLanguageCodes[] = {"", "de", "en", "sv", "fr", "nl", "es", "it"};

// What a text needs against the room its control gives it. The last line's descent may reach into
// the control's margin: below the baseline only the tails of a few letters lie.
struct TextRoom {
    QString text;
    QSize need, room;
    bool cut() const { return need.width() > room.width() || need.height() > room.height(); }
};

// A text drawn into a rectangle, wrapped at its blanks when wrap is set: its size.
QSize TextSize(const QFontMetrics& fm, const QString& text, int width, bool wrap) {
    if (!wrap) return fm.size(Qt::TextShowMnemonic, text);
    return fm.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), int(Qt::TextWordWrap | Qt::TextShowMnemonic), text).size();
}

// The texts a control shows, each with the room it has; nothing for a control that shows no text
// of its own.
std::vector<TextRoom> TextRooms(QWidget* w) {
    std::vector<TextRoom> out;
    QStyle* style = w->style();
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || !l->pixmap().isNull()) return out;
        // The label's own measure of its text (its font, margins, indent and frame): one line as
        // wide as it is, a wrapped text as tall as its lines at the label's width and as wide as
        // its longest word.
        if (l->wordWrap()) out.push_back({l->text(), {l->minimumSizeHint().width(), l->heightForWidth(l->width())}, l->size()});
        else out.push_back({l->text(), l->sizeHint(), l->size()});
        out.back().need.rheight() -= fm.descent();
        return out;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->text().trimmed().isEmpty() || qobject_cast<QToolButton*>(b)) return out;
        const QString text = b->text();
        if (auto* wrap = qobject_cast<TWrapButton*>(b)) {
            const QRect r = wrap->textRect();
            out.push_back({text, TextSize(fm, text, r.width(), true), r.size()});
            return out;
        }
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = text;
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        QRect r;
        if (qobject_cast<QCheckBox*>(b)) r = style->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
        else if (qobject_cast<QRadioButton*>(b)) r = style->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
        else {
            auto* p = qobject_cast<QPushButton*>(b);
            if (p && p->isFlat()) o.features |= QStyleOptionButton::Flat;
            if (p && p->menu()) o.features |= QStyleOptionButton::HasMenu;
            r = style->subElementRect(QStyle::SE_PushButtonContents, &o, b);
            if (o.features & QStyleOptionButton::HasMenu) r.setRight(r.right() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, b));
        }
        QSize need = fm.size(Qt::TextShowMnemonic, text);
        if (!o.icon.isNull()) need.rwidth() += o.iconSize.width() + 4;
        need.rheight() -= fm.descent();
        out.push_back({text, need, r.size()});
        return out;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().trimmed().isEmpty()) return out;
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.lineWidth = 1;
        o.textAlignment = g->alignment();
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) o.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat()) o.features |= QStyleOptionFrame::Flat;
        // The title is drawn at the style's place, as wide as it is, and cut at the box's edge.
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        out.push_back({o.text, {label.right() + 1 - std::min(0, label.left()), label.bottom() + 1}, g->size()});
        return out;
    }
    if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        // A date stands clear of its arrow: its text, the edit's own margins and a blank's width
        // beside it.
        QLineEdit* edit = d->findChild<QLineEdit*>();
        if (!edit || d->text().isEmpty()) return out;
        const QFontMetrics efm(edit->font());
        out.push_back({d->text(), {efm.horizontalAdvance(d->text()) + 4 + efm.horizontalAdvance(QLatin1Char(' ')), efm.ascent()}, edit->contentsRect().size()});
        return out;
    }
    if (auto* h = qobject_cast<QHeaderView*>(w)) {
        QAbstractItemModel* m = h->model();
        if (!m) return out;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0 || h->height() <= 0) continue;
            const QString text = m->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) continue;
            QStyleOptionHeader o;
            o.initFrom(h);
            o.text = text;
            o.section = i;
            o.orientation = h->orientation();
            const QVariant align = m->headerData(i, h->orientation(), Qt::TextAlignmentRole);
            o.textAlignment = align.isValid() ? Qt::Alignment(align.toInt()) : h->defaultAlignment();
            o.icon = qvariant_cast<QIcon>(m->headerData(i, h->orientation(), Qt::DecorationRole));
            o.rect = h->orientation() == Qt::Horizontal ? QRect(0, 0, h->sectionSize(i), h->height()) : QRect(0, 0, h->width(), h->sectionSize(i));
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
                o.sortIndicator = h->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
            QRect r = style->subElementRect(QStyle::SE_HeaderLabel, &o, h);
            if (!o.icon.isNull()) r.setLeft(r.left() + style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, h) + 2);
            QFont font = h->font();
            if (const QVariant f = m->headerData(i, h->orientation(), Qt::FontRole); f.isValid()) font = qvariant_cast<QFont>(f);
            const QFontMetrics hfm(font);
            const bool wrap = o.textAlignment & Qt::TextWordWrap;
            QSize need = TextSize(hfm, text, r.width(), wrap);
            if (wrap) {
                // A wrapped header breaks only at its blanks: its longest word must fit.
                for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    need.setWidth(std::max(need.width(), hfm.horizontalAdvance(word)));
            }
            need.rheight() -= hfm.descent();
            out.push_back({QStringLiteral("[%1] ").arg(i) + text, need, r.size()});
        }
    }
    return out;
}

// The page of a stacked control a widget lies on (the nearest one), or nullptr.
QWidget* PageOf(QWidget* w, QWidget* root) {
    for (QWidget* a = w; a && a != root; a = a->parentWidget())
        if (qobject_cast<QStackedWidget*>(a->parentWidget())) return a;
    return nullptr;
}

// Whether the widget shows on its page: it and every parent up to the page are not hidden.
bool ShownOnPage(QWidget* w, QWidget* page) {
    for (QWidget* a = w; a && a != page; a = a->parentWidget())
        if (a->isHidden()) return false;
    return true;
}

// Where a control sits: the names from its window down to it.
QString PathOf(QWidget* w) {
    QStringList names;
    for (QWidget* a = w; a; a = a->parentWidget()) {
        if (!a->objectName().isEmpty()) names.prepend(a->objectName());
        if (a->isWindow()) break;
    }
    // An unnamed control (a radio group's item) by its class and its place among its siblings.
    if (w->objectName().isEmpty())
        names << QString::fromLatin1(w->metaObject()->className()) +
                     (w->parentWidget() ? QStringLiteral("#%1").arg(w->parentWidget()->children().indexOf(w)) : QString());
    return names.join(QLatin1Char('/'));
}

// The cut texts of one window: every page of every stacked control brought forward in turn, the
// controls of each measured as it shows them; by the control's place, the languages that cut it.
void Measure(QWidget* window, int language, std::map<QString, std::map<QString, TextRoom>>& cuts) {
    const auto measure = [&](QWidget* page) {
        const QList<QWidget*> all = page->findChildren<QWidget*>();
        for (QWidget* w : all) {
            if (PageOf(w, window) != (page == window ? nullptr : page) || !ShownOnPage(w, page)) continue;
            // Qt's own file dialogs and list pop-ups are not the program's.
            bool foreign = false;
            for (QWidget* a = w; a && !foreign; a = a->parentWidget()) foreign = a->inherits("QFileDialog");
            if (foreign) continue;
            if (w->inherits("QComboBoxPrivateContainer") || (w->parentWidget() && w->parentWidget()->inherits("QComboBoxPrivateContainer"))) continue;
            for (const TextRoom& t : TextRooms(w))
                if (t.cut()) cuts[PathOf(w)][QString::fromLatin1(kLanguageCodes[language])] = t;
        }
    };
    QCoreApplication::processEvents();
    measure(window);
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        const int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (QLayout* l : stack->widget(i)->findChildren<QLayout*>()) l->activate();
            measure(stack->widget(i));
        }
        stack->setCurrentIndex(current);
    }
}

// The form that the action opens (through the form responder, as a modal form opens).
QDialog* Opened(const std::function<void()>& action) {
    QDialog* shown = nullptr;
    SetFormResponder([&](QDialog& d) {
        shown = &d;
        return 0;
    });
    action();
    SetFormResponder({});
    return shown;
}

class TextsWhole : public ProcessStateTest {
protected:
    QTemporaryDir dataFolder;
    TForm1 form;
};

TEST_F(TextsWhole, EveryTextStandsWholeInEveryLanguage) {
    // The window's font is the program's own, wherever the test runs.
    EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), "Carlito") << "the program's font is not the one it ships";
    form.BuildAllPages();
    TanksTab& tanks = *form.pages.get<TanksTab>();
    // The window as a keeper with one tank sees it: the pictures loaded and the pages painted, as
    // the start paints them.
    ASSERT_TRUE(dataFolder.isValid());
    form.State.DataFolder = dataFolder.path();
    InitImageListData(form.ImageLists);
    form.State.MainGuiReady = true;
    form.Ctx.Steps.PaintStage.run();
    tanks.AddATank(QStringLiteral("Reef"), 500, 50, 0);
    SetNewTankDefaults(form.State.TankList[0]);
    form.State.TankList[0].name = QStringLiteral("Reef");
    form.State.TankList[0].Vol = 500;
    form.State.TankList[0].WWvol = 50;
    form.State.TankCount = 1;
    form.pages.get<TTanksModel>()->FillTankChooser(0);
    form.pages.get<TTanksModel>()->ChangeTanks();
    QWidget* window = &form;
    // The forms, each made as its page makes it and prepared as it shows.
    SaltingPage& salting = *form.pages.get<SaltingPage>();
    TFChooseMTool* chooseTool = nullptr;
    TFormHannaChecker* hanna = nullptr;
    // A picture shown as a documentation picture, its note edited (the save button shows).
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const QString picture = pictures.filePath(QStringLiteral("reef.jpg"));
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "JPG"));
    TPicForm* picForm = nullptr;
    const std::vector<std::pair<const char*, std::function<QDialog*()>>> forms = {
        {"TNewTankForm", [&]() -> QDialog* { return &tanks.NewTankForm(); }},
        {"TTankQSelectorForm", [&]() -> QDialog* { auto& f = tanks.TankQSelectorForm(); f.FormShow(); return &f; }},
        {"TFDisclaimer", [&]() -> QDialog* { auto& f = form.pages.get<TFirstStartWizard>()->Disclaimer(); f.FormShow(); return &f; }},
        {"TInfoSaltingForm", [&]() -> QDialog* { auto& f = salting.InfoSaltingForm(); f.FormShow(); return &f; }},
        {"TFSaltdata", [&]() -> QDialog* { return Opened([&] { salting.PicSalzTypClick(); }); }},
        {"TSaltDataForm", [&]() -> QDialog* { return &salting.SaltDataForm(); }},
        {"TPrepareTankForm", [&]() -> QDialog* { return &salting.PrepareTankForm(); }},
        {"TAnimalEditForm", [&]() -> QDialog* { auto* f = form.pages.get<AnimalsPage>()->editForm(); f->FormShow(); return f; }},
        {"TCalendarEditForm", [&]() -> QDialog* { auto& f = form.pages.get<CalendarPage>()->EditForm(); f.FormShow(); return &f; }},
        {"TFormICPImport", [&]() -> QDialog* { auto& f = form.pages.get<TIcpJournal>()->ImportForm(); f.FormShow(); return &f; }},
        {"TMeasureTimerForm", [&]() -> QDialog* { auto* f = form.pages.get<TMeasureTimerForm>(); f->FormShow(); return f; }},
        {"TBalLiqInfoForm", [&]() -> QDialog* { auto* f = form.pages.get<TBalLiqInfoForm>(); f->FormShow(); return f; }},
        {"TFormIonicBalance", [&]() -> QDialog* { auto* f = form.pages.get<TFormIonicBalance>(); f->FormShow(); return f; }},
        {"TFormBalAsk", [&]() -> QDialog* { auto* f = form.pages.get<ConsumptionPage>()->FormBalAsk; f->FormShow(); return f; }},
        {"TFormNoPoX_Recipe", [&]() -> QDialog* { auto* f = form.pages.get<NoPoXPage>()->FormNoPoX_Recipe; f->FormShow(); return f; }},
        {"TFormCaAlkMg_Recipe", [&]() -> QDialog* { auto* f = form.pages.get<RecipeSettingsPage>()->FormCaAlkMg_Recipe; f->FormShow(); return f; }},
        {"TFormBallingFeatures", [&]() -> QDialog* { auto* f = form.pages.get<RecipeSettingsPage>()->FormBallingFeatures; f->FormShow(); return f; }},
        {"TBackupSaveForm", [&]() -> QDialog* { auto* f = form.pages.get<TBackupTab>()->BackupSaveForm; f->FormShow(); return f; }},
        {"TFAQ_LangSel", [&]() -> QDialog* { return form.pages.get<FaqPage>()->FAQ_LangSel; }},
        {"TFChooseMTool", [&]() -> QDialog* {
             if (!chooseTool) chooseTool = new TFChooseMTool(&form);
             chooseTool->FormShow();
             return chooseTool;
         }},
        {"TFormHannaChecker", [&]() -> QDialog* {
             if (!hanna) hanna = new TFormHannaChecker(form.ImageLists, &form);
             hanna->FormShow();
             return hanna;
         }},
        {"TPicForm", [&]() -> QDialog* {
             if (!picForm) picForm = new TPicForm(&form, 1);
             if (!picForm->FormShow(picture, QStringLiteral("Reef"), QStringLiteral("Clownfish pair"), 46374.5)) return nullptr;
             picForm->BtnSaveChanges->show();
             return picForm;
         }},
        {"TWPGraphicForm", [&]() -> QDialog* { return form.pages.get<WaterParamsPage>()->chartForm(); }},
        {"TFormFSWPChart", [&]() -> QDialog* { return form.pages.get<WaterParamsPage>()->fullScreenForm(); }},
        {"TCaMgInfoForm", [&]() -> QDialog* { return form.pages.get<TCaMgInfoForm>(); }},
        {"TFormWPEdit", [&]() -> QDialog* { return Opened([&] { form.pages.get<WaterParamsPage>()->AddNewWPRequested(); }); }},
    };
    std::map<QString, std::map<QString, TextRoom>> cuts;
    form.show();
    for (int language = 1; language <= 7; ++language) {
        SetLanguage(form.Ctx, language);
        Measure(window, language, cuts);
        for (const auto& [name, make] : forms) {
            QDialog* f = make();
            ASSERT_NE(f, nullptr) << name;
            f->show();
            Measure(f, language, cuts);
            f->hide();
        }
    }
    form.hide();
    // One failure per control: the languages that cut its text, each with the text (its first
    // line) and what it needs in what room.
    for (const auto& [where, byLanguage] : cuts) {
        std::string line = where.toStdString() + ":";
        for (const auto& [code, t] : byLanguage)
            line += "\n  " + code.toStdString() + " \"" + t.text.section(QLatin1Char('\n'), 0, 0).toStdString() + "\" needs " +
                    std::to_string(t.need.width()) + "x" + std::to_string(t.need.height()) + ", has " + std::to_string(t.room.width()) + "x" +
                    std::to_string(t.room.height());
        ADD_FAILURE() << "cut: " << line;
    }
    std::cout << cuts.size() << " controls show a cut text\n";
}

} // namespace
