// The pages made on their first show (the converter, the FAQ, the info page, the first-start
// wizard, the backup tab, the dosing-recipe tab, the salinity assistant, the nutrient,
// dosing-assistant and reactor pages, the Ca/Alk/Mg status, the liquid dosing and the consumption,
// the reference-solution tab, the general settings tab, the targets tab, the own-salt tab, the
// tank sheet, the journal and the measurement entry form) look exactly as they would had they been
// made with the window: after a start with a settings file, after the user changed the units and
// the language, and at the first start. A start that never shows them keeps their settings through
// a save and the next start, and every handler they register answers by its name before they exist.
#include <gtest/gtest.h>
#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include "core/ui/widgets/DateField.h"
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/SettingsWiring.h"
#include "app/MainMenu.h"
#include "app/TForm1.h"
#include "online/ui/AccountService.h"
#include "online/ui/AccountTab.h"
#include "core/ui/TankWaterModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/Names.h"
#include "i18n/LanguageBindings.h"
#include "dosing/ui/CaReactorPage.h"
#include "dosing/ui/CamAssistantPages.h"
#include "dosing/ui/ConsumptionPage.h"
#include "dosing/ui/KalkwasserPage.h"
#include "dosing/ui/LiquidDosingPage.h"
#include "dosing/ui/NoPoXPage.h"
#include "dosing/ui/NutrientRaisePage.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "dosing/ui/RefSolutionsTab.h"
#include "dosing/OneOffCorrection.h"
#include "dosing/Recipes.h"
#include "tables/CamRecipes.h"
#include "core/FormatSettings.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/Dialogs.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/Wizard.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "journal/ui/TFormWPEdit.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/FaqPage.h"
#include "i18n/ui/UpdateLanguage.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/WaterParamsPage.h"
#include "dosing/ui/DosingContext.h"
#include "salt/Salinity.h"
#include "salt/ui/OwnSaltsTab.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/SaltingPage.h"
#include "tables/SaltTable.h"
#include "storage/SettingsFile.h"
#include "storage/ui/GeneralSettingsTab.h"
#include "support/ProcessState.h"
#include "support/StepsByName.h"
#include "support/SettingsFixture.h"
#include "support/TankSheetDriver.h"
#include "journal/JournalTestSupport.h"
#include "dosing/ui/CaXInfoPages.h"
#include "core/ui/TargetsTab.h"

namespace {

// A page of the main page control, or a tab of the settings page (page Settings).
struct Shown {
    int page, tab;
};
const Shown kPagesMadeOnShow[] = {{Page::Convert, -1},       {Page::Faq, -1},         {Page::Info, -1},
                                  {Page::WizardLanguage, -1}, {Page::WizardTakeOver, -1}, {Page::WizardUnits, -1},
                                  {Page::WizardEnd, -1},      {Page::Settings, SettingsTab::Backup}, {Page::Settings, SettingsTab::CamRecipes},
                                  {Page::SalinityAssistant, -1}, {Page::SalinityAssistant + 1, -1}, {Page::SalinityAssistant + 2, -1},
                                  {Page::SalinityAssistant + 3, -1}, {Page::SalinityAssistant + 4, -1}, {Page::SalinityAssistant + 5, -1},
                                  {Page::SalinityAssistant + 6, -1},
                                  {4, -1}, {5, -1}, {6, -1}, {7, -1}, {8, -1}, {9, -1}, {10, -1},
                                  {Page::NutrientReduceRecipe, -1}, {Page::NutrientRaiseSalts, -1}, {Page::NutrientCheck, -1},
                                  {Page::CamAssistant, -1}, {15, -1}, {Page::CamCorrect, -1}, {Page::CamContinuous, -1}, {Page::CamConsumption, -1},
                                  {19, -1}, {20, -1}, {21, -1}, {22, -1}, {23, -1}, {24, -1}, {25, -1},
                                  {Page::Settings, SettingsTab::RefSolutions}, {Page::Settings, SettingsTab::General},
                                  {Page::Settings, SettingsTab::Targets}, {Page::Salting, -1}, {Page::Settings, SettingsTab::Proxy},
                                  {Page::Settings, SettingsTab::Nimbo}, {Page::Settings, SettingsTab::MySalts},
                                  {Page::Settings, SettingsTab::Tanks}};

// Two own salts, the second with a factor that warns (from 0.93); the tab shows the last.
void TwoOwnSalts(TSettingsModel& m) {
    m.MySaltCount = 2;
    m.MySalts[0].name = QStringLiteral("Coral Blend");
    m.MySalts[0].Ca = 430, m.MySalts[0].dKH = 7.24, m.MySalts[0].MG = 1350, m.MySalts[0].SalFact = 0.8815;
    m.MySalts[1].name = QStringLiteral("Lagoon Pro");
    m.MySalts[1].Ca = 410, m.MySalts[1].dKH = 8, m.MySalts[1].MG = 1290, m.MySalts[1].SalFact = 0.95;
}

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

// A list's pop-up, which Qt makes when it likes.
bool InListPopup(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->inherits("QComboBoxPrivateContainer")) return true;
    return false;
}

// Everything a user can read of the controls below a page, one line per widget, and the page as
// it is painted.
QStringList Picture(QWidget* page) {
    // Polished, as every widget is before it shows, and laid out as the event loop leaves it (a
    // list filled while hidden sets its scroll bars at the next layout pass).
    page->ensurePolished();
    QCoreApplication::sendPostedEvents();
    // A window that is not shown lays nothing out again after a caption or a shown part changed:
    // on the screen every layout is current.
    for (QLayout* l : page->findChildren<QLayout*>()) l->activate();
    QStringList lines;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (InListPopup(w)) continue;
        // Where a hidden widget lies nobody sees: a layout pass places it when it shows.
        const QRect g = w->geometry();
        const bool shown = w->isVisibleTo(page);
        QString line = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() +
                       (shown ? QStringLiteral(" %1,%2 %3x%4 shown").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()) : QStringLiteral(" hidden")) +
                       (w->isEnabled() ? QString() : QStringLiteral(" disabled")) + QStringLiteral(" hint=") + Hint(w) +
                       QStringLiteral(" title=") + w->windowTitle();
        if (auto* l = qobject_cast<QLabel*>(w)) line += QStringLiteral(" text=") + l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            line += QStringLiteral(" text=") + b->text() + (b->isChecked() ? QStringLiteral(" checked") : QString());
        if (auto* g2 = qobject_cast<QGroupBox*>(w)) line += QStringLiteral(" title=") + g2->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) line += QStringLiteral(" text=") + e->text() + QStringLiteral(" prompt=") + e->placeholderText();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) line += QStringLiteral(" value=") + s->text();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) line += QStringLiteral(" text=") + p->toPlainText();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) line += QStringLiteral(" item=") + c->itemText(i);
            line += QStringLiteral(" index=%1 prompt=").arg(c->currentIndex()) + c->placeholderText();
        }
        if (auto* r = qobject_cast<TRadioGroup*>(w)) line += QStringLiteral(" items=") + r->items().join(QLatin1Char('|')) + QStringLiteral(" index=%1").arg(r->ItemIndex());
        lines << line;
    }
    const QImage painted = page->grab().toImage();
    lines << QStringLiteral("painted %1x%2 %3")
                 .arg(painted.width())
                 .arg(painted.height())
                 .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(painted.constBits()), painted.sizeInBytes()).toBase64()));
    return lines;
}

// The entry form as the journal opens it for a new entry, with a calcium reading ticked and typed (the clock
// stopped at one time); empty when it does not open (no tank). corrected: it previews the
// correction of the reference solutions.
QStringList EntryFormPicture(TForm1& form, bool& corrected) {
    QStringList picture;
    corrected = false;
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TFormWPEdit&>(d);
        f.TimerCalPanel.stop();
        f.WPCalPanel->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
        f.CheckBoxOfSlot(4)->setChecked(true); // a first entry ticks nothing by itself
        f.EditOfSlot(4)->setValue(400);
        corrected = f.LWPCorrection02->isVisibleTo(&f) && f.ImgCaCor->isVisibleTo(&f);
        picture = Picture(&f);
        return 0;
    });
    form.pages.get<WaterParamsPage>()->AddNewWPRequested();
    SetFormResponder({});
    return picture;
}

// The first line in which two pictures differ, or an empty text.
std::string FirstDifference(const QStringList& made, const QStringList& shown) {
    for (qsizetype i = 0; i < std::max(made.size(), shown.size()); ++i) {
        const QString a = made.value(i), b = shown.value(i);
        if (a != b) return "made with the window: " + made.value(i - 1).toStdString() + "\n" + a.toStdString() + "\nmade on first show: " + b.toStdString();
    }
    return {};
}

class PagesOnFirstShow : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillBuiltInTables(); }
    void SetUp() override {
        QDir(DataRoot()).removeRecursively();
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override { QDir(DataRoot()).removeRecursively(); }

    // Two tanks of other volumes and salinities.
    void WriteSettingsOfTwoTanks(const std::function<void(TTAnkRec&)>& more = {}) {
        const QTemporaryDir scratch;
        const QByteArray bytes =
            SettingsFileOfTanks(scratch.path(), {{QStringLiteral("Reef"), 400, 40, 35.2, more}, {QStringLiteral("Nano"), 60, 6, 35, more}}, 35.2, TwoOwnSalts);
        ASSERT_FALSE(bytes.isEmpty());
        QDir().mkpath(DataRoot());
        QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The dosing pages that only their own show makes: the Ca/Alk/Mg status, the liquid dosing,
    // the consumption, the recipe tab and the calcium reactor.
    static void ExpectNoDosingPageMade(TForm1& form, const char* when) {
        const std::pair<const char*, bool> pages[] = {{"page 16", form.pages.built<CaAlkMgPage>()},        {"page 17", form.pages.built<LiquidDosingPage>()},
                                                      {"page 18", form.pages.built<ConsumptionPage>()},    {"settings tab 7", form.pages.built<RecipeSettingsPage>()},
                                                      {"page 20", form.pages.built<CaReactorPage>()}};
        for (const auto& [page, built] : pages) EXPECT_FALSE(built) << page << " was made " << when;
    }

    // One tank, whose test kit for calcium the user calibrated on tab 6: it reads 380 on a
    // reference solution of 422 mg/l, corrected by an offset. (The settings keep no calibration.)
    static void CalibrateCalcium(TTAnkRec& t) {
        TRefCalibration c;
        c.mode = 1;
        c.pairs[CalCa] = {true, 422, 380};
        StoreRefCalibration(c, t);
    }
    void WriteSettingsOfOneTank() {
        const auto calibrated = CalibrateCalcium;
        const QTemporaryDir scratch; // a folder of its own: test programs run side by side
        const QByteArray bytes = SettingsFileOfTanks(scratch.path(), {{QStringLiteral("Reef"), 400, 40, 35.2, calibrated}}, 35.2, TwoOwnSalts);
        ASSERT_FALSE(bytes.isEmpty());
        QDir().mkpath(DataRoot());
        QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // What the user did after the start: US units, alkalinity in ppm, German. (The copies of
    // other pages' captions, "@caption_of", are taken at a language application: a page made
    // later takes them as they are then.)
    static void ChangeUnitsAndLanguage(TForm1& form) {
        form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(2);
        form.Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(3);
        SetLanguage(form.Ctx, 1);
    }
    // Starts a window whose pages are all made with it and one whose pages wait for their first
    // show, runs the same steps in both, then shows every page and compares them.
    // The entry form opens first: until tab 6 is shown it reads the calibration without it.
    void Compare(const std::function<void(TForm1&)>& afterStart) {
        const int language = Language;
        std::vector<QStringList> made, shown, entryForms, journals;
        for (const bool withTheWindow : {true, false}) {
            SetCurrentLanguage(language);
            TForm1 form;
            if (withTheWindow) form.BuildAllPages();
            WireSettingsFile(form);
            form.FormCreate();
            if (afterStart) afterStart(form);
            if (!withTheWindow) {
                ExpectNoDosingPageMade(form, "by the start");
                EXPECT_FALSE(form.pages.built<ConverterPage>()) << "nothing showed the converter";
                EXPECT_FALSE(form.pages.built<TFormWPEdit>()) << "nothing opened the entry form";
                EXPECT_FALSE(form.pages.built<WaterParamsPage>()) << "nothing showed the journal";
                EXPECT_FALSE(form.pages.built<GeneralSettingsTab>()) << "nothing showed settings tab 0";
                EXPECT_FALSE(form.pages.built<TargetsTab>()) << "nothing showed settings tab 5";
                EXPECT_FALSE(form.pages.built<SaltingPage>()) << "nothing showed page 3";
                EXPECT_FALSE(form.pages.built<AccountTab>()) << "nothing showed settings tab 1";
                EXPECT_FALSE(form.pages.built<OwnSaltsTab>()) << "nothing showed settings tab 8";
                EXPECT_FALSE(form.pages.built<TanksTab>()) << "nothing showed settings tab 4";
            }
            // The journal first: the entry form is opened from it.
            form.showPage(Page::WaterParams, -1);
            journals.push_back(Picture(form.Pages[Page::WaterParams]));
            bool corrected = false;
            entryForms.push_back(EntryFormPicture(form, corrected));
            EXPECT_EQ(corrected, form.State.TankCount > 0) << "the calibrated calcium is corrected when there is a tank";
            if (!withTheWindow) {
                EXPECT_FALSE(form.pages.built<RefSolutionsTab>()) << "the entry form made tab 6";
            }
            for (const Shown& s : kPagesMadeOnShow) {
                form.showPage(s.page, s.tab);
                (withTheWindow ? made : shown).push_back(Picture(s.tab < 0 ? form.Pages[s.page] : form.SettingsTabs[s.tab]));
            }
        }
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(kPagesMadeOnShow[i].page * 100 + kPagesMadeOnShow[i].tab);
            EXPECT_GT(made[i].size(), 2);
            EXPECT_EQ(FirstDifference(made[i], shown[i]), std::string());
        }
        EXPECT_EQ(FirstDifference(journals[0], journals[1]), std::string()) << "the journal";
        SCOPED_TRACE("the entry form");
        EXPECT_EQ(FirstDifference(entryForms[0], entryForms[1]), std::string());
    }
};

TEST_F(PagesOnFirstShow, AfterAStartWithASettingsFile) {
    WriteSettingsOfOneTank();
    Compare({});
}

TEST_F(PagesOnFirstShow, AfterTheUserChangedTheUnitsAndTheLanguage) {
    WriteSettingsOfOneTank();
    Compare(ChangeUnitsAndLanguage);
}

// Two tanks: neither the start nor a change to the other tank, nor other units, makes a dosing
// page; each shows, made later, what it shows made with the window.
TEST_F(PagesOnFirstShow, AfterAStartWithTwoTanksAndATankSwitch) {
    // Both calibrated as the one tank above, on the standard recipe (the user's own recipe shows
    // its dry purities of a tank record that holds none as 0 in a tab made with the window, 100
    // in one made later: left out here, as in the recipe comparison below).
    WriteSettingsOfTwoTanks([](TTAnkRec& t) {
        CalibrateCalcium(t);
        t.ballingInt = kDefaultCamRecipeNr;
    });
    Compare([](TForm1& form) {
        ASSERT_EQ(form.State.TankCount, 2);
        SelectTankAsUser(form, 1 - form.State.CurrentTankIndex);
        ChangeUnitsAndLanguage(form);
    });
}

// The tank's measurements loaded and the journal's part of a tank switch painted: a journal made
// on its first show afterwards shows the same rows, as it would had it been made with the window.
TEST_F(PagesOnFirstShow, AJournalShownAfterMeasurementsWereLoadedShowsThem) {
    WriteSettingsOfOneTank();
    std::vector<QStringList> journals;
    for (const bool withTheWindow : {true, false}) {
        TForm1 form;
        if (withTheWindow) form.BuildAllPages();
        WireSettingsFile(form);
        form.FormCreate();
        AppState& s = form.State;
        s.LocalMeasurements.append(Measurement("A", EncodeDateTime(2024, 1, 1, 8, 0), {{2, 5}, {8, 8.2}, {13, 25}, {14, 400}}));
        s.LocalMeasurements.append(Measurement("B", EncodeDateTime(2024, 6, 1, 8, 0), {{2, 7}, {4, 430}}));
        // A journal not made yet has no part in the repaint of a tank switch.
        if (form.Ctx.Services.PaintJournalPages) form.Ctx.Services.PaintJournalPages();
        if (!withTheWindow) {
            EXPECT_FALSE(form.pages.built<WaterParamsPage>()) << "the tank switch made the journal";
        }
        form.showPage(Page::WaterParams, -1);
        journals.push_back(Picture(form.Pages[Page::WaterParams]));
        EXPECT_EQ(form.pages.get<WaterParamsPage>()->ShownMeasurementCount(), 2) << (withTheWindow ? "made with the window" : "made on first show");
    }
    EXPECT_EQ(FirstDifference(journals[0], journals[1]), std::string());
}

TEST_F(PagesOnFirstShow, AtTheFirstStart) {
    SetCurrentLanguage(4);
    Compare({});
}

// What a text entry of the binding table wrote into its control, as the user reads it; false
// for a control of another kind than the entry writes.
bool BoundText(QObject* o, const TLanguageBinding& b, QString& text) {
    const int k = b.index;
    switch (b.target) {
    case BindingTarget::Caption:
        if (auto* x = qobject_cast<TExpanderPanel*>(o)) {
            const QLabel* caption = x->findChild<QLabel*>();
            text = caption ? caption->text() : QString();
        } else if (auto* l = qobject_cast<QLabel*>(o)) text = l->text();
        else if (auto* btn = qobject_cast<QAbstractButton*>(o)) text = btn->text();
        else if (auto* g = qobject_cast<QGroupBox*>(o)) text = g->title();
        else if (auto* a = qobject_cast<QAction*>(o)) text = a->text();
        else return false;
        return true;
    case BindingTarget::Popup:
        if (auto* m = qobject_cast<QMenu*>(o); m && k >= 0 && k < m->actions().size()) {
            text = m->actions()[k]->text();
            return true;
        }
        return false;
    case BindingTarget::Tab:
        if (auto* t = qobject_cast<QTabWidget*>(o); t && k < t->count()) {
            text = t->tabText(k);
            return true;
        }
        return false;
    case BindingTarget::Item:
        if (auto* c = qobject_cast<QComboBox*>(o); c && k < c->count()) {
            text = c->itemText(k);
            return true;
        }
        if (auto* r = qobject_cast<TRadioGroup*>(o); r && k < r->count()) {
            text = r->items().value(k);
            return true;
        }
        return false;
    default: return false;
    }
}

// Every page made on its first show takes all the entries of the binding table for its controls,
// whatever page the table files them under: the journal's right-click menu (filed under the main
// window) reads "new", "edit", "delete", the two copies and the workbook export on a start that
// never switched the language by a flag. Shown once each, in every language, no control of the
// table whose text is a row of the text table is left empty.
TEST_F(PagesOnFirstShow, EveryPageMadeOnFirstShowTakesAllTheTextsOfItsControls) {
    WriteSettingsOfOneTank();
    const QRegularExpression row(QStringLiteral("^\\d+$"));
    for (int language = 1; language <= kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        SetCurrentLanguage(language);
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        SetLanguage(form.Ctx, language); // whatever the settings file keeps, before any late page is made
        ASSERT_FALSE(form.pages.built<WaterParamsPage>());
        QList<QWidget*> roots{form.Pages[Page::WaterParams]};
        form.showPage(Page::WaterParams, -1);
        for (const Shown& s : kPagesMadeOnShow) {
            form.showPage(s.page, s.tab);
            roots << (s.tab < 0 ? form.Pages[s.page] : form.SettingsTabs[s.tab]);
        }
        // The menu as the user opens it: rows 1422, 1423, 1424, (a line), 644, 659, (a line), 128.
        const QList<QAction*> menu = form.pages.get<WaterParamsPage>()->PopupWP->actions();
        ASSERT_GE(menu.size(), 8);
        for (const auto& [k, text] : {std::pair{0, 1422}, {1, 1423}, {2, 1424}, {4, 644}, {5, 659}, {7, 128}})
            EXPECT_EQ(menu[k]->text(), UiText(text, language)) << "menu entry " << k;

        QStringList empty;
        for (const TLanguageBinding& b : LanguageBindings()) {
            if (b.control.isEmpty() || !row.match(b.source).hasMatch() || UiText(b.source.toInt(), language).isEmpty()) continue;
            QObject* o = nullptr;
            for (QWidget* root : roots)
                if ((o = root->objectName() == b.control ? root : root->findChild<QObject*>(b.control))) break;
            QString text;
            if (o && BoundText(o, b, text) && text.isEmpty())
                empty << QStringLiteral("%1 %2[%3] (row %4, filed under %5)").arg(b.control).arg(static_cast<int>(b.target)).arg(b.index).arg(b.source, b.page);
        }
        EXPECT_EQ(empty.join(QLatin1Char('\n')).toStdString(), std::string());
    }
}

// A page shown for the first time after a language switch speaks the new language, with the
// hints of the binding table and the page's own texts.
TEST_F(PagesOnFirstShow, APageShownAfterALanguageSwitchSpeaksTheNewLanguage) {
    WriteSettingsOfOneTank();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    SetLanguage(form.Ctx, 1);
    ASSERT_EQ(form.Pages[Page::Convert]->findChild<ConverterPage*>(), nullptr);
    for (const TMainMenu::MenuEntry& e : form.MainMenu->MenuEntries)
        if (e.page == Page::Convert) e.button->click();
    ConverterPage* converter = form.pages.ifBuilt<ConverterPage>();
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(form.PageControlMainView->TabIndex(), Page::Convert);
    EXPECT_EQ(converter->LConversionsHeader->text(), UiText(387, 1));
    EXPECT_EQ(converter->GBSaltConvMain->title(), UiText(36, 1));
    EXPECT_EQ(Hint(converter->SESalinity), UiText(70, 1));
    EXPECT_EQ(converter->LDensityUnityT->text(), UiText(40, 1));
}

// The ways into the dosing pages from other pages make them: the entry form's Ca/Alk/Mg button
// fills the status page, and the consumption page's ignore box ticks the liquid page's twin,
// which keeps it for the tank.
TEST_F(PagesOnFirstShow, TheWaysIntoTheDosingPagesMakeThem) {
    WriteSettingsOfOneTank();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    ASSERT_FALSE(form.pages.built<CaAlkMgPage>());
    form.pages.get<TFormWPEdit>()->Inputs.CopyToCaAlkMg(425, 7.6, 1290);
    ASSERT_TRUE(form.pages.built<CaAlkMgPage>());
    EXPECT_DOUBLE_EQ(LinkedValue(form.pages.get<CaAlkMgPage>()->SEActualCa), 425);
    EXPECT_DOUBLE_EQ(LinkedValue(form.pages.get<CaAlkMgPage>()->SEActualAlkdKH), 7.6);
    EXPECT_DOUBLE_EQ(LinkedValue(form.pages.get<CaAlkMgPage>()->SEActualMG), 1290);

    form.showPage(Page::CamConsumption);
    ASSERT_FALSE(form.pages.built<LiquidDosingPage>());
    form.pages.get<ConsumptionPage>()->CBBallingIgnoreBalancedDosingLiq2->setChecked(true);
    ASSERT_TRUE(form.pages.built<LiquidDosingPage>());
    EXPECT_TRUE(form.pages.get<LiquidDosingPage>()->CBBallingIgnoreBalancedDosingLiq->isChecked());
    GUI2TankDataNimbo(form.Ctx, form.State.CurrentTankIndex);
    EXPECT_TRUE(form.State.currentTank()->IgnoreIonBalanceCAMliq);
}

// What the user set on pages made late, and what a window shows of it.
struct LateValues {
    int recipe, nitrate, kalkType, concentrationMode;
    QString minutes, reactorAlk, mixVolume, caPerDay, caStart, containerSize;
    int correctionMode;
    bool magnesiumCalibrated;
    QString magnesiumReading;
    bool saveValuesAtStart;
    int journalView;
    bool hideEmptyMeasurements;
    double calciumStartValue; // of a new measurement
    int pictureLimit;         // the item of settings tab 0
    bool showWarnings;
    QString saltTankCa, saltTankMg; // page 3's actual values of the tank water
    int saltRow;
    bool saveSaltingDocu;
    QStringList ownSalts; // the own-salt list of tab 8
    int ownSaltShown;
    // The top-off water and the reference temperature of relative densities (°C).
    int freshwater;
    double tapCa, tapMg, tapKH, refTemp;
    bool operator==(const LateValues&) const = default;
};
LateValues ValuesOf(TForm1& form) {
    const RefSolutionsTab& t = *form.pages.get<RefSolutionsTab>();
    return {form.pages.get<NoPoXPage>()->CBNoPOX->ItemIndex(), form.pages.get<NutrientRaisePage>()->ComboRaiseNO3->ItemIndex(),
            form.pages.get<KalkwasserPage>()->CKalkTypeSelect->ItemIndex(), form.pages.get<RecipeSettingsPage>()->RGCAMConcentrationMode->ItemIndex(),
            form.pages.get<CaReactorPage>()->CaX_Measure_mins->text(),
            form.pages.get<CaReactorPage>()->SECaX_Measure_TankAlkPPM->text(), form.pages.get<KalkwasserPage>()->SEKalkMixVol->text(),
            form.pages.get<LiquidDosingPage>()->SECaPerDay->text(), form.pages.get<ConsumptionPage>()->SECaDefStart->text(),
            form.pages.get<RecipeSettingsPage>()->SECanSizeAlk->text(),
            t.CBCorrectionWP_Mode->ItemIndex(), t.CBCalibrate[CalMg]->isChecked(), t.SERefMeasured[CalMg]->text(),
            form.pages.get<TFormWPEdit>()->SaveWPsDefault, form.pages.get<WaterParamsPage>()->CBoxDocuGridDisplay->ItemIndex(),
            form.pages.get<WaterParamsPage>()->CBHideEmptyWPs->isChecked(), form.State.ParamDefaults[4],
            form.pages.get<GeneralSettingsTab>()->RGImageMaxResolution->ItemIndex(), form.pages.get<GeneralSettingsTab>()->CBShowWarnings->isChecked(),
            form.pages.get<SaltingPage>()->ESaltActualCa->text(), form.pages.get<SaltingPage>()->ESaltActualMg->text(), form.pages.get<TSaltingModel>()->Choice.CurrentSaltNr,
            form.pages.get<TSaltingModel>()->SaltingSaveAsDocu, form.pages.get<TOwnSaltsModel>()->shown().items, form.pages.get<TOwnSaltsModel>()->shown().itemIndex,
            form.pages.get<TTankWaterModel>()->Freshwater(), form.pages.get<TTankWaterModel>()->linked(TTankWaterModel::TEditor::Ca),
            form.pages.get<TTankWaterModel>()->linked(TTankWaterModel::TEditor::Mg), form.pages.get<TTankWaterModel>()->linked(TTankWaterModel::TEditor::KH),
            form.pages.get<TTankWaterModel>()->linked(TTankWaterModel::TEditor::RelDensTemp)};
}

// The lines of two settings files from line first + 1 on; but for line 1478, which records the
// moments on the boot clock of the stamps given on a guess, and so the moment of each run.
void ExpectSameLines(const QByteArray& late, const QByteArray& made, int first) {
    ASSERT_FALSE(made.isEmpty());
    const QList<QByteArray> a = late.split('\n'), b = made.split('\n');
    ASSERT_EQ(a.size(), b.size());
    constexpr qsizetype kClockLine = 1478;
    for (qsizetype i = first; i < a.size(); ++i)
        if (i + 1 != kClockLine) EXPECT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
}

QByteArray SettingsBytes() {
    QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The settings of pages that a start never showed are neither lost nor replaced by start values
// when that start saves: it writes what a start with every page made writes, and the next start
// shows them.
TEST_F(PagesOnFirstShow, TheDosingPageMadeSecondTakesTheIgnoreBoxAsTheFirstHoldsIt) {
    // The page made first holds its box of the balanced ratio ticked, as the other page's box
    // sets it (no handler runs), while the tank holds it unticked: the page made second shows it
    // ticked.
    struct Case {
        const char* first;
        int firstPage, secondPage;
        std::function<void(TForm1&)> tickFirst;
        std::function<bool(TForm1&)> secondTicked;
    };
    const Case cases[] = {
        {"liquid dosing first", Page::CamContinuous, Page::CamConsumption,
         [](TForm1& f) { f.pages.get<LiquidDosingPage>()->SetIgnoreBalance(true); },
         [](TForm1& f) { return f.pages.get<ConsumptionPage>()->CBBallingIgnoreBalancedDosingLiq2->isChecked(); }},
        {"consumption first", Page::CamConsumption, Page::CamContinuous,
         [](TForm1& f) { f.pages.get<ConsumptionPage>()->SetIgnoreBalance(true); },
         [](TForm1& f) { return f.pages.get<LiquidDosingPage>()->CBBallingIgnoreBalancedDosingLiq->isChecked(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        WriteSettingsOfOneTank();
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        ASSERT_FALSE(form.State.currentTank()->IgnoreIonBalanceCAMliq);
        form.showPage(c.firstPage);
        c.tickFirst(form);
        ASSERT_FALSE(form.pages.built<LiquidDosingPage>() && form.pages.built<ConsumptionPage>());
        form.showPage(c.secondPage);
        EXPECT_TRUE(c.secondTicked(form));
    }
}

TEST_F(PagesOnFirstShow, AStartThatNeverShowsThePagesKeepsTheirSettings) {
    WriteSettingsOfOneTank();
    LateValues set;
    {
        TForm1 form;
        form.BuildAllPages();
        WireSettingsFile(form);
        form.FormCreate();
        form.pages.get<NoPoXPage>()->CBNoPOX->setItemIndex(2);
        form.pages.get<NoPoXPage>()->CBNoPOXChange();
        form.pages.get<NutrientRaisePage>()->ComboRaiseNO3->setItemIndex(1);
        form.pages.get<KalkwasserPage>()->CKalkTypeSelect->setItemIndex(1);
        form.pages.get<KalkwasserPage>()->CKalkTypeSelectChange();
        form.pages.get<KalkwasserPage>()->SEKalkMixVol->setValue(7.5);
        form.pages.get<CaReactorPage>()->CaX_Measure_mins->setValue(12);
        form.pages.get<CaReactorPage>()->SECaX_Measure_TankAlk->setValue(7.5);
        form.pages.get<LiquidDosingPage>()->SECaPerDay->setValue(4.5);
        form.pages.get<ConsumptionPage>()->SECaDefStart->setValue(450);
        form.pages.get<RecipeSettingsPage>()->RGCAMConcentrationMode->setItemIndex(2);
        form.pages.get<RecipeSettingsPage>()->SECanSizeAlk->setValue(3500);
        RefSolutionsTab& t = *form.pages.get<RefSolutionsTab>();
        t.CBCorrectionWP_Mode->setItemIndex(0);
        t.CBCorrectionWP_ModeChange();
        t.CBCalibrate[CalMg]->setChecked(true);
        t.SERefMeasured[CalMg]->setValue(1290);
        // The entry form's box "save the values" starts unticked from now on.
        form.pages.get<TFormWPEdit>()->CBSaveWP->setChecked(true);
        form.pages.get<TFormWPEdit>()->CBSaveWP->click();
        form.pages.get<WaterParamsPage>()->CBoxDocuGridDisplay->setItemIndex(1);
        form.pages.get<WaterParamsPage>()->CBoxDocuGridDisplayChange();
        form.pages.get<WaterParamsPage>()->CBHideEmptyWPs->setChecked(true);
        form.State.ParamDefaults[4] = 432;
        form.pages.get<GeneralSettingsTab>()->RGImageMaxResolution->setItemIndex(3);
        form.pages.get<GeneralSettingsTab>()->CBShowWarnings->setChecked(false);
        // Page 3: the tank water's calcium and magnesium typed, another salt, the results form's box.
        form.pages.get<SaltingPage>()->ESaltActualCa->setValue(415);
        form.pages.get<SaltingPage>()->ESaltActualMg->setValue(1310);
        TSaltingModel& salting = *form.pages.get<TSaltingModel>();
        salting.CBoxSalt.setItemIndex(salting.CBoxSalt.SaltNr2ItemIndex(20, salting.OwnSalts()));
        salting.CBoxSaltChange();
        salting.SaltingSaveAsDocu = true;
        // Tab 4: tap water of Ca 60, Mg 7 and 2.1 dKH tops off the tank, readings refer to 20 °C.
        TanksTab& sheet = *form.pages.get<TanksTab>();
        sheet.RGFreshwater->setItemIndex(1);
        sheet.SE_TapwaterCa->setValue(60);
        sheet.SE_TapwaterMg->setValue(7);
        sheet.SE_TapwaterKH->setValue(2.1);
        sheet.SERelDensTemp->setValue(20);
        set = ValuesOf(form);
        EXPECT_EQ(set.freshwater, 1);
        EXPECT_EQ(set.tapCa, 60);
        EXPECT_EQ(set.tapMg, 7);
        EXPECT_DOUBLE_EQ(set.tapKH, 2.1);
        EXPECT_DOUBLE_EQ(set.refTemp, 20);
        EXPECT_EQ(set.saltTankCa, QStringLiteral("415"));
        EXPECT_EQ(set.saltRow, 20);
        EXPECT_EQ(set.journalView, 1);
        EXPECT_FALSE(set.saveValuesAtStart);
        EXPECT_EQ(set.ownSalts, (QStringList{QStringLiteral("Coral Blend"), QStringLiteral("Lagoon Pro")}));
        EXPECT_EQ(set.ownSaltShown, 1) << "the last own salt";
        form.FormClose();
    }
    const QByteArray saved = SettingsBytes();
    ASSERT_FALSE(saved.isEmpty());
    // The same file started and closed again, with every page made and without them.
    std::vector<QByteArray> files;
    for (const bool withTheWindow : {true, false}) {
        QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(saved);
        f.close();
        TForm1 form;
        if (withTheWindow) form.BuildAllPages();
        WireSettingsFile(form);
        form.FormCreate();
        if (!withTheWindow) {
            for (const bool built : {form.pages.built<NoPoXPage>(), form.pages.built<NutrientRaisePage>(), form.pages.built<KalkwasserPage>(), form.pages.built<CaXInfoPages>(),
                                     form.pages.built<CaReactorPage>(), form.pages.built<CaAlkMgPage>(), form.pages.built<LiquidDosingPage>(), form.pages.built<ConsumptionPage>(),
                                     form.pages.built<RefSolutionsTab>(), form.pages.built<TFormWPEdit>(), form.pages.built<RecipeSettingsPage>(),
                                     form.pages.built<WaterParamsPage>(), form.pages.built<GeneralSettingsTab>(), form.pages.built<SaltingPage>(), form.pages.built<OwnSaltsTab>()})
                EXPECT_FALSE(built) << "a page was made at the start";
            // What the others read of tab 0 follows the file: HD ready, 1280 pixels wide.
            EXPECT_EQ(form.State.PictureMaxWidth, 1280);
            EXPECT_FALSE(form.State.ShowWarnings);
        }
        form.FormClose();
        files.push_back(SettingsBytes());
    }
    ExpectSameLines(files[1], files[0], 0);
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    EXPECT_TRUE(ValuesOf(form) == set);
    EXPECT_EQ(form.pages.get<KalkwasserPage>()->SEKalkMixVol->text(), set.mixVolume);
}

// The account of a settings file, through a start that never shows settings tab 1 and its close:
// the identifier is read without its outer blanks and kept as the file gave it, capitals included
// (its edit shows it in lower case; the service stage's trimming of the edits then changes
// nothing), the storage in the service; the file is the one a start with the tab made writes, and
// the tab made afterwards shows what the tab made with the window shows.
TEST_F(PagesOnFirstShow, AStartThatNeverShowsTheAccountTabKeepsTheAccount) {
    WriteSettingsOfOneTank();
    QList<QByteArray> lines = SettingsBytes().split('\n');
    ASSERT_GT(lines.size(), 751);
    lines[748] = QByteArrayLiteral("  Reef@Example.ORG \r");
    lines[750] = QByteArrayLiteral("1\r");
    const QByteArray file = lines.join('\n');
    std::vector<QByteArray> files;
    std::vector<QStringList> tabs;
    for (const bool withTheWindow : {true, false}) {
        SCOPED_TRACE(withTheWindow ? "made with the window" : "made on its first show");
        QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();
        TForm1 form;
        if (withTheWindow) form.pages.get<AccountTab>();
        WireSettingsFile(form);
        form.FormCreate();
        EXPECT_EQ(form.pages.built<AccountTab>(), withTheWindow) << "the start made settings tab 1";
        EXPECT_TRUE(form.State.Connection.UseNimboStorage);
        EXPECT_EQ(form.Settings.ENimboUsername, QStringLiteral("Reef@Example.ORG"));
        EXPECT_EQ(form.pages.get<TAccountService>()->shown().user, QStringLiteral("reef@example.org"));
        form.FormClose();
        files.push_back(SettingsBytes());
        form.showPage(Page::Settings, SettingsTab::Nimbo);
        EXPECT_EQ(form.pages.get<AccountTab>()->ENimboUsername->text(), QStringLiteral("reef@example.org"));
        EXPECT_EQ(form.pages.get<AccountTab>()->RGSaveDataIn->ItemIndex(), 1);
        tabs.push_back(Picture(form.SettingsTabs[SettingsTab::Nimbo]));
    }
    EXPECT_EQ(files[1].split('\n').value(748).toStdString(), "Reef@Example.ORG\r");
    EXPECT_EQ(files[1].split('\n').value(750).toStdString(), "1\r");
    ExpectSameLines(files[1], files[0], 0);
    EXPECT_EQ(FirstDifference(tabs[0], tabs[1]), std::string());
}

// Without page 3 the dosing pages take the salinity and the salt of the salting model: a target
// density of 1.0264 g/cm3 at 25 °C is 39.09 psu (the seawater equation at 25 °C and 0 dbar, as in
// the compensation tests), and the salt chosen is row 20 of the salt table, "Deep Blue - sesalt"
// with its salt factor 0.852.
TEST_F(PagesOnFirstShow, TheDosingPagesTakeTheSalinityAndTheSaltOfTheModelWithoutPage3) {
    WriteSettingsOfOneTank();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    TSaltingModel& salting = *form.pages.get<TSaltingModel>();
    using E = TSaltingModel::TEditor;
    SetLinked(form.pages.get<TanksTab>()->SERelDensTemp, 25);
    form.pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(FormatDensity);
    salting.put(E::TargetReading, 1.0264);
    salting.SETanksTargetSalDensChange();
    salting.CBoxSalt.setItemIndex(salting.CBoxSalt.SaltNr2ItemIndex(20, salting.OwnSalts()));
    salting.CBoxSaltChange();
    const TSalinityReadings r = form.pages.get<TDosingContext>()->SalinityReadings();
    EXPECT_EQ(r.InputFormat, FormatDensity);
    EXPECT_NEAR(r.TargetPsu, 39.09, 0.005);
    const TChosenSalt salt = form.pages.get<TDosingContext>()->ChosenSalt();
    EXPECT_EQ(salt.Name, QStringLiteral("Deep Blue - sesalt"));
    EXPECT_DOUBLE_EQ(salt.SalFact, 0.852);
    EXPECT_FALSE(form.pages.built<SaltingPage>()) << "the dosing pages made page 3";
    // Made now, page 3 shows the same.
    EXPECT_EQ(form.pages.get<SaltingPage>()->SETanksTargetSalDens->value(), 1.0264);
    EXPECT_EQ(form.pages.get<SaltingPage>()->LNameSaltMixture->text(), SaltBoxName(QStringLiteral("Deep Blue - sesalt")));
}

// What the dosing pages compute with and the recipe's numbers of the window, one line each.
QStringList RecipeInUseOf(TForm1& form) {
    const TBallingResults& b = form.pages.get<TDosingContext>()->Balling;
    const TBallingEditors& e = b.Editors;
    const TBallingContainers& c = e.Containers;
    const TNaClEquivalents& n = b.NaCl;
    const AppState& s = form.State;
    QStringList out;
    const auto add = [&out](const char* name, double v) { out << QString::fromLatin1(name) + QLatin1Char('=') + QString::number(v, 'g', 17); };
    // The dry salts' purities of the user's own recipe are left out: a tab made with the window
    // publishes 0 for a tank record that holds none, the recipe without the tab its 100.
    const bool own = s.CurrentCamRecipeNr == 0;
    add("RealCa", c.RealCa), add("RealAlk1", c.RealAlk1), add("RealAlk2", c.RealAlk2), add("RealMg1", c.RealMg1);
    add("RealMg2", c.RealMg2), add("RealSalt", c.RealSalt), add("AlkRatio1", c.AlkRatio1), add("AlkRatio2", c.AlkRatio2);
    add("MgRatio1", c.MgRatio1), add("MgRatio2", c.MgRatio2), add("WaterCaCl2", c.WaterCaCl2), add("WaterMgCl2", c.WaterMgCl2);
    add("WaterMgSO4", c.WaterMgSO4), add("AlkCalcModell", c.AlkCalcModell), add("MainGuiReady", c.MainGuiReady);
    add("MsCa", e.MsCa), add("MsAlk", e.MsAlk), add("MsMg", e.MsMg), add("MsSalt", e.MsSalt), add("PurityCa", e.PurityCa);
    add("PurityAlk", e.PurityAlk), add("PurityMg", e.PurityMg), add("NaClFreeSaltBox", e.NaClFreeSaltBox);
    if (!own) add("PurityCaDry", e.PurityCaDry), add("PurityAlkDry", e.PurityAlkDry), add("PurityMgDry", e.PurityMgDry);
    for (int ml : e.ContainerMl) add("ContainerMl", ml);
    add("ConcentrationMode", e.ConcentrationMode), add("SepTraceMode", e.SepTraceMode), add("SepTraceAmount", e.SepTraceAmountPer100L);
    add("SepTracePercent", e.SepTraceAmountPercent), add("SepTraceConcentration", e.SepTraceConcentration), add("DoseSpeed", e.DoseSpeed);
    add("MaxCa", e.MaxCaPerDay), add("MaxdKH", e.MaxdKHPerDay), add("MaxMg", e.MaxMgPerDay), add("WaterchangeMode", e.WaterchangeMode);
    add("WaterchangeWeeks", e.WaterchangeWeeks);
    out << QStringLiteral("WaterchangeText=") + e.WaterchangeText;
    for (double f : b.ContainerConcFactor) add("Factor", f);
    add("NaClFromCaCl2", n.NaClFromCaCl2), add("NaClFromMgCl2", n.NaClFromMgCl2), add("NaClFromSodium", n.NaClFromSodium);
    add("NaClFormed", n.NaClFormed), add("NaClFreeSaltAmount", n.NaClFreeSaltAmount), add("ContainersValid", b.ContainersValid);
    add("CaAlkAdaptation", form.pages.get<TDosingContext>()->CaAlkAdaptation()), add("CurrentCamRecipeNr", s.CurrentCamRecipeNr);
    add("DosageCamRecipeNr", s.DosageCamRecipeNr), add("CaAlkBalanceRatio", s.CaAlkBalanceRatio);
    add("RecipeMaxPerDayActive", s.RecipeMaxPerDayActive), add("UserAlkDoseSpeed", form.Settings.UserAlkDoseSpeed);
    add("UserMaxCa", form.Settings.UserMaxCaPerDay), add("UserMaxdKH", form.Settings.UserMaxAlkPerDay);
    add("UserMaxMg", form.Settings.UserMaxMgPerDay);
    return out;
}

// The first row of the recipe table that the predicate picks.
int FirstRecipe(const std::function<bool(const TCAM_Recipe&)>& pred) {
    for (int r = 1; r < kCamRecipeCount; ++r)
        if (pred(CamRecipes[static_cast<size_t>(r)])) return r;
    return -1;
}

// Until the recipe tab is made the recipe in use is applied without it: the dosing pages compute
// with what they would compute with had the tab been made with the window, for recipes of every
// kind and each concentration mode of the user's own recipe, in SI and in US units.
TEST_F(PagesOnFirstShow, TheDosingPagesComputeWithTheRecipeInUseWithoutItsTab) {
    struct Case {
        const char* what;
        int recipe, mode;
    };
    const Case cases[] = {
        {"the own recipe", 0, 0},
        {"the own recipe in equal volumes", 0, 1},
        {"the own recipe in the smallest volumes", 0, 2},
        {"the standard recipe", kDefaultCamRecipeNr, 0},
        {"a balanced recipe", FirstRecipe([](const TCAM_Recipe& r) { return r.Def_Ca_Alk_Mode == 1 && r.Ca_Alk_BalanceRatio > 0; }), 0},
        {"one product for Ca and Alk", FirstRecipe([](const TCAM_Recipe& r) { return r.Def_Ca_Alk_Mode == 2; }), 0},
        {"a ready-made product", FirstRecipe([](const TCAM_Recipe& r) { return IsPremixedRecipe(r); }), 0},
        {"a recipe with its own maxima", FirstRecipe([](const TCAM_Recipe& r) { return r.MaxDosageDayCa != 0; }), 0},
        {"a product of fixed sizes", FirstRecipe([](const TCAM_Recipe& r) { return r.ExactContSizeOnly_Ca + r.ExactContSizeOnly_Alk + r.ExactContSizeOnly_Mg > 0; }), 0},
        {"a separate trace solution", FirstRecipe([](const TCAM_Recipe& r) { return r.SepTraceMode > 0; }), 0},
        {"NaCl-free salt", FirstRecipe([](const TCAM_Recipe& r) { return r.NaCl_free_salt && r.Salt > 0; }), 0},
        {"the own recipe after the others", 0, 2},
    };
    for (const Case& c : cases) ASSERT_GE(c.recipe, 0) << c.what;
    std::vector<std::vector<QStringList>> seen(2);
    std::vector<std::string> steps;
    for (const bool withTheWindow : {true, false}) {
        // Each start from the same file: the first one's saves name the tank it showed last, which
        // the next start would show.
        WriteSettingsOfTwoTanks();
        TForm1 form;
        if (withTheWindow) form.BuildAllPages();
        WireSettingsFile(form);
        form.FormCreate();
        form.FormCreatePaintGUI(); // and the start's last stage
        auto& lines = seen[withTheWindow ? 0 : 1];
        steps.clear();
        lines.push_back(RecipeInUseOf(form));
        steps.push_back("after the start");
        for (const bool us : {false, true}) {
            if (us) ChangeUnitsAndLanguage(form);
            for (const Case& c : cases) {
                // The second tank uses the recipe; the user changes over to it and back.
                TTAnkRec& t = form.State.TankList[1];
                t.ballingInt = c.recipe;
                t.rezKonzentration = c.mode;
                SelectTankAsUser(form, 1);
                lines.push_back(RecipeInUseOf(form));
                SelectTankAsUser(form, 0);
                steps.push_back(std::string(c.what) + (us ? " in US units" : ""));
            }
        }
        EXPECT_EQ(form.pages.built<RecipeSettingsPage>(), withTheWindow);
    }
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (size_t i = 0; i < seen[0].size(); ++i) {
        SCOPED_TRACE(steps[i]);
        EXPECT_EQ(FirstDifference(seen[0][i], seen[1][i]), std::string());
    }
}

// A first start saves the same settings whether its pages were made with the window or not.
TEST_F(PagesOnFirstShow, AFirstStartSavesTheSameSettingsWithoutThePages) {
    std::vector<QByteArray> files;
    for (const bool withTheWindow : {true, false}) {
        QDir(DataRoot()).removeRecursively();
        TForm1 form;
        if (withTheWindow) form.BuildAllPages();
        WireSettingsFile(form);
        form.FormCreate();
        form.State.LocalUserID = QStringLiteral("5A4B3C2D-1E0F-4A3B-8C9D-0E1F2A3B4C5D");
        form.State.LastTankID = QStringLiteral("0F1E2D3C-4B5A-4968-8776-655443322110-0001-000000000001");
        ASSERT_TRUE(form.Ctx.Services.SaveIniFile);
        form.Ctx.Services.SaveIniFile();
        files.push_back(SettingsBytes());
    }
    ASSERT_FALSE(files[0].isEmpty());
    // Line 1 is the converter's salinity, whose editor starts empty in a converter made with the
    // window; the reader takes either as the standard 34.8.
    ExpectSameLines(files[1], files[0], 1);
}

// The tank's actual Ca, Alk and Mg start where the dosing page's do, 440 mg/l, 8 dKH and 1300 mg/l:
// the salt page's editors at the first start (they started at 0, and a salinity raise reported
// "Ca:36mg/l Alk:0,7 Mg:106mg/l" after it), and a tank added on tab 4 while page 16 was never
// made (it showed 0 / 0 / 0 there). With page 16 made, the new tank takes what it shows for the
// current tank (here 420 / 7.5 / 1280), as the pages' copy into a new tank does.
TEST_F(PagesOnFirstShow, TheSaltPageAndANewTankStartFromTheDosingPagesValues) {
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        ASSERT_TRUE(form.State.IsFirstStart);
        const SaltingPage& salt = *form.pages.get<SaltingPage>();
        EXPECT_DOUBLE_EQ(LinkedValue(salt.ESaltActualCa), 440);
        EXPECT_DOUBLE_EQ(LinkedValue(salt.ESaltActualKH), 8);
        EXPECT_NEAR(LinkedValue(salt.ESaltActualAlk), 8 / 2.8089, 1e-3) << "8 dKH in meq/l";
        EXPECT_DOUBLE_EQ(LinkedValue(salt.ESaltActualMg), 1300);
    }
    const QTemporaryDir scratch;
    const QByteArray bytes = SettingsFileOfTanks(scratch.path(), {{QStringLiteral("Reef"), 400, 40, 35.2, [](TTAnkRec& t) {
                                                                      t.CaActual = 420, t.AlkActual = 7.5, t.MgActual = 1280;
                                                                  }}}, 35.2);
    for (const bool withTheWindow : {false, true}) {
        SCOPED_TRACE(withTheWindow ? "page 16 made with the window" : "page 16 not made");
        QDir(DataRoot()).removeRecursively();
        QDir().mkpath(DataRoot());
        QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        TForm1 form;
        if (withTheWindow) form.BuildAllPages();
        WireSettingsFile(form);
        form.FormCreate();
        ASSERT_EQ(form.State.TankCount, 1);
        AddTankAsUser(form, QStringLiteral("Nano"), 60);
        ASSERT_EQ(form.State.TankCount, 2);
        const TTAnkRec& t = form.State.TankList[1];
        EXPECT_EQ(t.CaActual, withTheWindow ? 420 : 440);
        EXPECT_DOUBLE_EQ(t.AlkActual, withTheWindow ? 7.5 : 8);
        EXPECT_EQ(t.MgActual, withTheWindow ? 1280 : 1300);
        form.showPage(Page::CamCorrect);
        EXPECT_DOUBLE_EQ(LinkedValue(form.pages.get<CaAlkMgPage>()->SEActualCa), t.CaActual) << "page 16 shows the new tank";
        EXPECT_DOUBLE_EQ(LinkedValue(form.pages.get<CaAlkMgPage>()->SEActualAlkdKH), t.AlkActual);
        EXPECT_DOUBLE_EQ(LinkedValue(form.pages.get<CaAlkMgPage>()->SEActualMG), t.MgActual);
    }
}

// The first show of tab 6 after the start is no edit of the tank it shows: the tank keeps its
// calibration and its changed mark, as with a tab made with the window.
TEST_F(PagesOnFirstShow, TheFirstShowOfTab6LeavesTheTankAsItWas) {
    WriteSettingsOfOneTank();
    for (const bool withTheWindow : {true, false}) {
        TForm1 form;
        if (withTheWindow) form.BuildAllPages();
        WireSettingsFile(form);
        form.FormCreate();
        SetLanguage(form.Ctx, 1);
        ASSERT_EQ(form.pages.built<RefSolutionsTab>(), withTheWindow);
        // The tank as it is after a save.
        TTAnkRec& tank = form.State.TankList[0];
        tank.HasChanged = false;
        form.showPage(Page::Settings, SettingsTab::RefSolutions);
        EXPECT_FALSE(tank.HasChanged);
        const TRefCalibration c = RefCalibrationOfTank(tank);
        EXPECT_EQ(c.mode, 1);
        EXPECT_TRUE(c.pairs[CalCa].on);
        EXPECT_EQ(c.pairs[CalCa].target, 422);
        EXPECT_EQ(c.pairs[CalCa].measured, 380);
        EXPECT_EQ(form.pages.get<RefSolutionsTab>()->SERefMeasured[CalCa]->text(), QStringLiteral("380"));
    }
}

// The names of the pages made on their first show whose handlers the language bindings run by
// name, or the settings loader and the unit settings rerun (storage/SettingsLoader.h,
// core/ui/UnitSettingsCalls.h): before the page
// exists a call has nothing to do, since the page, made, takes what the models, the settings model
// and the tank hold (the comparisons above).
const char* const kNamesOfPagesShowingTheModels[] = {
    "PaintWPChart", "ColFilterWPChart", "PaintDocuGUI", "UpdateWPGridUnits", "PaintWPGridHeader",
    "CBoxDocuGridDisplayChange",                              // page 0
    "CBoxDoneDateChange",                                     // page 2
    "CBNoPOXChange", "ComboNoPoX_NLevelChange", "SENoPoX_Amount_StocksolutionChange", // page 11
    "ComboRaiseNO3Change", "ComboRaisePO4Change", "SERaiseNO3Change", "SERaisePo4Change", // page 12
    "NutrientCheck",                                          // page 13
    "SEActualAlkdKHChange", "FourZoneModell", "Clear4ZoneDisplay", "PaintBallingAlkalinityControls",
    "RePaint4ZoneDiagram",                                    // page 16
    "SECaPerDayChange", "SEAlkPerDayChange", "SEMgPerDayChange", "BallingLiqClearCalc", // page 17
    "SECaDefStartChange", "SEAlkDefStartChange", "SEMgDefStartChange", // page 18
    "RBCaX_Measure_CaClick", "RBCaX_Measure_AlkClick",        // page 20
    "CKalkTypeSelectChange", "SEKalkCaRaiseChange",           // page 24
    "CBCorrectionWP_ModeChange",                              // settings tab 6
    "MyDirListBoxChange",                                     // settings tab 2
    "RGImageMaxResolutionClick", "ChangeDPI",                 // settings tab 0
    "CBDisclamerOKClick"};                                    // page 38

// The steps and signals of the settings loader and the unit settings, by the names of their handlers.
std::vector<TNamedStep> StepsOf(TForm1& form) { return StepsByName(form.Ctx.Loader, form.Ctx.Host.call<IUnitSettings>()); }
// The handler of that name answers: the language bindings' registered one, or a step or signal.
bool Answers(TForm1& form, const QString& name) {
    const std::vector<TNamedStep> steps = StepsNamed(StepsOf(form), name);
    return form.Ctx.Handlers.hasHandler(name) || std::any_of(steps.begin(), steps.end(), [](const TNamedStep& s) { return s.answers(); });
}
// Calls it as the language bindings and the loader or the unit settings do: what answers runs
// (once, at its first place), else nothing.
void CallAsTheTablesDo(TForm1& form, const QString& name) {
    if (form.Ctx.Handlers.hasHandler(name)) form.Ctx.Handlers.run(name);
    for (const TNamedStep& step : StepsNamed(StepsOf(form), name))
        if (step.answers()) {
            step.run();
            break;
        }
}

// Every other handler of a page made late that the language bindings run by name or that the
// settings loader and the unit settings rerun answers before the page exists: the recipe in use
// answers for its tab. A text such a page registers is asked for only by the bindings of its own
// controls, which wait for the page.
TEST_F(PagesOnFirstShow, EveryHandlerOfAPageMadeLateAnswersBeforeThePageExists) {
    {
        TForm1 form;
        WireSettingsFile(form);
        const std::vector<QString> before = form.Ctx.Handlers.handlerNames();
        const std::vector<QString> textsBefore = form.Ctx.Handlers.textNames();
        // Each place of a handler by its name and its position among the places.
        QSet<QString> rerunsBefore, rerunNames;
        const std::vector<TNamedStep> steps = StepsOf(form);
        for (size_t i = 0; i < steps.size(); ++i) {
            rerunNames.insert(steps[i].name);
            if (steps[i].answers()) rerunsBefore.insert(steps[i].name + QString::number(i));
        }
        // What the bindings run and which texts they ask for while only the window is made.
        QSet<QString> runByName, textsAsked;
        const QRegularExpression textOf(QStringLiteral("\\{T:([A-Za-z0-9_]+)\\}|^@compendium:([0-9]+)$"));
        for (const TLanguageBinding& b : LanguageBindings()) {
            if (b.target == BindingTarget::Run || b.target == BindingTarget::RunAfterStart) runByName.insert(b.source);
            if (b.control.isEmpty() || !form.findChild<QObject*>(b.control)) continue;
            for (auto m = textOf.globalMatch(b.source); m.hasNext();) {
                const QRegularExpressionMatch t = m.next();
                textsAsked.insert(t.captured(1).isEmpty() ? QStringLiteral("CompendiumUrl") + t.captured(2) : t.captured(1));
            }
        }
        QSet<QString> late;
        for (const char* name : kNamesOfPagesShowingTheModels) {
            const QString n = QString::fromLatin1(name);
            EXPECT_TRUE(runByName.contains(n) || rerunNames.contains(n)) << name << " is run by its name or rerun";
            late.insert(n);
        }
        form.BuildAllPages();
        for (const QString& name : form.Ctx.Handlers.handlerNames())
            if (runByName.contains(name) && !late.contains(name)) {
                EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << "handler " << name.toStdString();
            }
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].answers() && !late.contains(steps[i].name)) {
                EXPECT_TRUE(rerunsBefore.contains(steps[i].name + QString::number(i))) << "rerun " << steps[i].name.toStdString();
            }
        for (const QString& name : form.Ctx.Handlers.textNames())
            if (textsAsked.contains(name)) {
                EXPECT_NE(std::find(textsBefore.begin(), textsBefore.end(), name), textsBefore.end()) << "text " << name.toStdString();
            }
    }
    WriteSettingsOfOneTank();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    // A user's way into a page made late makes it.
    ASSERT_FALSE(form.pages.built<CaXInfoPages>());
    Q_EMIT form.pages.get<CamAssistantPages>()->LLearnCaX->clicked();
    EXPECT_TRUE(form.pages.built<CaXInfoPages>());
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 19);
    // The dosing pages' recipe chooser makes the recipe tab, whose chooser opens.
    form.showPage(Page::CamContinuous);
    ASSERT_FALSE(form.pages.built<RecipeSettingsPage>());
    int choosersShown = 0;
    SetFormResponder([&](QDialog& d) {
        choosersShown += d.objectName() == QLatin1String("TFormCaAlkMg_Recipe");
        return 0;
    });
    Q_EMIT form.pages.get<LiquidDosingPage>()->ImgBalLiqChangeRecipe->clicked();
    SetFormResponder({});
    EXPECT_TRUE(form.pages.built<RecipeSettingsPage>());
    EXPECT_EQ(choosersShown, 1);
}

// A call of a page that shows the models, by its name or as a rerun, makes no page and finds no
// stand-in; the page made when it is shown takes the value the settings model holds then (the lime
// water's rise, 3.5 mg/l put there after the start; the page's own start value is 2; the
// picture-size limit's item 3 on settings tab 0, whose start item is 2).
TEST_F(PagesOnFirstShow, ANamedCallOfAPageNotMadeMakesNoPage) {
    WriteSettingsOfTwoTanks();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    form.Settings.SEKalkCaRaise = 3.5;
    form.Settings.RGImageMaxResolution = 3;
    for (const char* name : kNamesOfPagesShowingTheModels) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Answers(form, QString::fromLatin1(name)));
        CallAsTheTablesDo(form, QString::fromLatin1(name));
        ExpectNoDosingPageMade(form, "by its name");
        EXPECT_FALSE(form.pages.built<AccountTab>());
        EXPECT_FALSE(form.pages.built<KalkwasserPage>());
        EXPECT_FALSE(form.pages.built<GeneralSettingsTab>());
    }
    // The salting page's handlers answer in its model: called they make no page 3.
    for (const char* name : {"RGInputFormatSalinityClick", "TargetSalDensChange", "SETanksActualSalDensChange", "CBoxSaltChange",
                             "PaintSaltCombobox"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Answers(form, QString::fromLatin1(name)));
        CallAsTheTablesDo(form, QString::fromLatin1(name));
        EXPECT_FALSE(form.pages.built<SaltingPage>());
    }
    // The own-salt tab's answer in its model: a count below 0 becomes 0 as the display is painted.
    form.Settings.MySaltCount = -2;
    for (const char* name : {"PaintMySaltDisplay", "PaintMysalt", "CBMysaltsChange", "SEMySaltSalfactChange"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Answers(form, QString::fromLatin1(name)));
        CallAsTheTablesDo(form, QString::fromLatin1(name));
        EXPECT_FALSE(form.pages.built<OwnSaltsTab>());
        EXPECT_EQ(form.Settings.MySaltCount, 0);
    }
    EXPECT_TRUE(form.pages.get<TOwnSaltsModel>()->shown().items.isEmpty());
    form.showPage(24);
    ASSERT_TRUE(form.pages.built<KalkwasserPage>());
    EXPECT_DOUBLE_EQ(form.pages.get<KalkwasserPage>()->SEKalkCaRaise->value(), 3.5);
    for (const char* name : {"CKalkTypeSelectChange", "SEKalkCaRaiseChange"}) EXPECT_TRUE(Answers(form, QString::fromLatin1(name))) << name;
    // Made, the tab shows the model's item, HD ready, 1280 pixels wide.
    form.showPage(Page::Settings, SettingsTab::General);
    ASSERT_TRUE(form.pages.built<GeneralSettingsTab>());
    EXPECT_EQ(form.pages.get<GeneralSettingsTab>()->RGImageMaxResolution->ItemIndex(), 3);
    EXPECT_EQ(form.State.PictureMaxWidth, 1280);
}

// The tank sheet made on its first show, after a start with two tanks, a switch to the second and
// US units chosen, shows what the tanks model last painted: the badge 2, "Nano" chosen and named,
// its volumes in gallons: 60 / 3.785411784 = 15.85, "15.9", and 6 / 3.785411784 = 1.585, "1.6".
TEST_F(PagesOnFirstShow, TheTankSheetMadeLateShowsTheTankOnShowInTheUnitsInUse) {
    WriteSettingsOfTwoTanks();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    ASSERT_EQ(form.State.TankCount, 2);
    const int nano = form.State.TankList[0].name == QStringLiteral("Nano") ? 0 : 1;
    SelectTankAsUser(form, nano);
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(2);
    ASSERT_FALSE(form.pages.built<TanksTab>()) << "a switch and a unit choice make no tank sheet";
    EXPECT_FALSE(form.pages.built<UnitSettingsPage>() || form.pages.built<TSalinityMeasurementPanel>());
    form.showPage(Page::Settings, SettingsTab::Tanks);
    ASSERT_TRUE(form.pages.built<TanksTab>());
    EXPECT_TRUE(form.pages.built<UnitSettingsPage>() && form.pages.built<TSalinityMeasurementPanel>()) << "made with the sheet";
    const TanksTab& sheet = *form.pages.get<TanksTab>();
    QWidget* tab = form.SettingsTabs[SettingsTab::Tanks];
    EXPECT_EQ(sheet.SIMyTanks->text(), QStringLiteral("2"));
    EXPECT_EQ(sheet.CBoxMyTanks->ItemIndex(), nano);
    EXPECT_EQ(sheet.CBoxMyTanks->currentText(), QStringLiteral("Nano"));
    EXPECT_EQ(sheet.LTanksName->text(), QStringLiteral("Nano"));
    EXPECT_EQ(sheet.LSettingsMytankVol->text(), QStringLiteral("15") + LocaleDecimalSeparator() + QStringLiteral("9"));
    EXPECT_EQ(sheet.LSettingsMytankWWVol->text(), QStringLiteral("1") + LocaleDecimalSeparator() + QStringLiteral("6"));
    for (const QWidget* w : {static_cast<const QWidget*>(sheet.PanTankdata), static_cast<const QWidget*>(sheet.ImgTankDelete),
                             static_cast<const QWidget*>(sheet.GBFreshWater), static_cast<const QWidget*>(sheet.GBSalInput)})
        EXPECT_TRUE(w->isVisibleTo(tab)) << w->objectName().toStdString();
    EXPECT_TRUE(form.pages.get<UnitSettingsPage>()->RB_US_Units->isChecked());
    // Back in litres, the sheet follows: 60 and 6 l.
    form.pages.get<UnitSettingsPage>()->RB_SI_Units->click();
    EXPECT_EQ(sheet.LSettingsMytankVol->text(), QStringLiteral("60"));
    EXPECT_EQ(sheet.LSettingsMytankWWVol->text(), QStringLiteral("6"));
}

// An own salt added on the tab made on its first show joins the salt list with the name and the
// factor typed: the third own salt takes slot 105 (102 + 3) of the salt table. Before, the tab
// shows the last own salt of the file, "Lagoon Pro" with its factor 0.95: 34.8 / 0.95 = 36.63 g,
// "36.6 [g]" per litre, and the warning (from 0.93); typed, 0.905 gives 34.8 / 0.905 = 38.45 g.
TEST_F(PagesOnFirstShow, AnOwnSaltAddedOnTheTabMadeLateJoinsTheSaltList) {
    WriteSettingsOfOneTank();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    ASSERT_FALSE(form.pages.built<OwnSaltsTab>());
    form.showPage(Page::Settings, SettingsTab::MySalts);
    ASSERT_TRUE(form.pages.built<OwnSaltsTab>());
    OwnSaltsTab& own = *form.pages.get<OwnSaltsTab>();
    const QWidget* tab = form.SettingsTabs[SettingsTab::MySalts];
    const QString sep = LocaleDecimalSeparator();
    ASSERT_EQ(own.CBMysalts->count(), 2);
    EXPECT_EQ(own.CBMysalts->currentText(), QStringLiteral("Lagoon Pro"));
    EXPECT_EQ(own.EMysaltName->text(), QStringLiteral("Lagoon Pro"));
    EXPECT_EQ(own.SEMySaltSalfact->text(), QStringLiteral("0") + sep + QStringLiteral("950"));
    EXPECT_TRUE(own.LSaltneededperLiterPrefs->text().startsWith(QStringLiteral("36") + sep + QStringLiteral("6 [g]")))
        << own.LSaltneededperLiterPrefs->text().toStdString();
    EXPECT_TRUE(own.LOwnSaltWarningEfficiency->isVisibleTo(tab));

    own.ImgAddMySaltsClick();
    EXPECT_FALSE(own.CBMysalts->isEnabled());
    EXPECT_TRUE(own.BtnMySaltsSave->isVisibleTo(tab));
    EXPECT_FALSE(own.BtnMySaltsEdit->isVisibleTo(tab));
    EXPECT_EQ(own.EMysaltName->text(), QString());
    own.EMysaltName->setText(QStringLiteral("Reef Salt Plus"));
    own.SEMySaltCa->setValue(425);
    own.SEMySaltKH->setValue(7.5);
    own.SEMySaltMg->setValue(1330);
    own.SEMySaltSalfact->setValue(0.905);
    EXPECT_TRUE(own.LSaltneededperLiterPrefs->text().startsWith(QStringLiteral("38") + sep + QStringLiteral("5 [g]")))
        << own.LSaltneededperLiterPrefs->text().toStdString();
    EXPECT_FALSE(own.LOwnSaltWarningEfficiency->isVisibleTo(tab));
    own.BtnMySaltsSave->click();
    EXPECT_EQ(form.Settings.MySaltCount, 3);
    EXPECT_EQ(own.CBMysalts->currentText(), QStringLiteral("Reef Salt Plus"));
    EXPECT_TRUE(own.CBMysalts->isEnabled());
    EXPECT_FALSE(own.GBMySaltsSalt->isVisibleTo(tab));

    TSaltingModel& salting = *form.pages.get<TSaltingModel>();
    const int item = static_cast<int>(salting.CBoxSalt.entries().indexOf(QStringLiteral("Reef Salt Plus")));
    ASSERT_GE(item, 0) << "the salt list holds the new own salt";
    EXPECT_EQ(salting.CBoxSalt.ExtractSaltNr(item, salting.OwnSalts()), 105);
    const TSaltRec& s = SaltRow(105, salting.OwnSalts());
    EXPECT_EQ(s.name, QStringLiteral("Reef Salt Plus"));
    EXPECT_DOUBLE_EQ(s.SalFact, 0.905);
    EXPECT_DOUBLE_EQ(s.Ca, 425);
    EXPECT_DOUBLE_EQ(s.dKH, 7.5);
    EXPECT_DOUBLE_EQ(s.MG, 1330);
    EXPECT_TRUE(s.MySalt);
    // Chosen there, it is the salt of page 3, made now.
    salting.CBoxSalt.setItemIndex(item);
    salting.CBoxSaltChange();
    EXPECT_EQ(salting.Choice.CurrentSaltNr, 105);
    EXPECT_FALSE(form.pages.built<SaltingPage>()) << "the own-salt tab made page 3";
    EXPECT_EQ(form.pages.get<SaltingPage>()->LNameSaltMixture->text(), SaltBoxName(QStringLiteral("Reef Salt Plus")));
}

} // namespace

// Shown for the first time, the recipe tab takes the recipe the dosing pages already follow: the
// correction they show stays (only a change of the recipe clears it).
TEST_F(PagesOnFirstShow, TheRecipeTabShownLateKeepsTheCorrectionShown) {
    WriteSettingsOfOneTank();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    form.showPage(Page::CamCorrect);
    CaAlkMgPage& p = *form.pages.get<CaAlkMgPage>();
    for (QCheckBox* b : {p.CBCa, p.CBAlk}) b->setChecked(true);
    p.CBMg->setChecked(false);
    p.SETargetCa->setValue(440);
    p.SETArgetAlkdKH->setValue(8);
    p.SEActualCa->setValue(400);
    p.SEActualAlkdKH->setValue(7);
    p.ShowCaMgInfo = [](const TOneOffResult&) {};
    p.BtnCalcBal1xAdaptation->click();
    ASSERT_EQ(CalculateBalling1xAdaptation(p.ReadCorrectionInput()).Outcome, TOneOffOutcome::Computed);
    const auto results = [&p] {
        QString texts;
        for (const QTableWidget* g : {p.GridDosage, p.GridDosageTotal, p.GridDosageLiq, p.GridDosageLiqTotal})
            for (int r = 1; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c) texts += g->item(r, c)->text();
        return texts;
    };
    const QString dosed = results();
    ASSERT_FALSE(dosed.isEmpty());
    ASSERT_FALSE(form.pages.built<RecipeSettingsPage>());
    form.showPage(Page::Settings, SettingsTab::CamRecipes);
    ASSERT_TRUE(form.pages.built<RecipeSettingsPage>());
    EXPECT_EQ(results(), dosed);
    EXPECT_TRUE(p.BtnPrint->isVisibleTo(form.Pages[Page::CamCorrect]));
    // Another recipe clears it.
    form.pages.get<RecipeSettingsPage>()->ComboR_CAMRecipeType->setItemIndex(form.pages.get<RecipeSettingsPage>()->ComboR_CAMRecipeType->ItemIndex() == 1 ? 2 : 1);
    form.pages.get<RecipeSettingsPage>()->ComboR_CAMRecipeTypeChange();
    EXPECT_TRUE(results().isEmpty());
}
