// Applying the language to the main window: the binding table by object name, the kept list
// selections, the reruns, the language flags.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <iostream>
#include <map>

#include "core/Units.h"
#include "app/MainMenu.h"
#include "app/MenuMore.h"
#include "app/TForm1.h"
#include "journal/ui/AnimalsPage.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "journal/ui/WaterParamsPage.h"
#include "core/ui/InfoPage.h"
#include "online/Endpoints.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/Wizard.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/Language.h"
#include "i18n/LanguageBindings.h"
#include "core/ui/Dialogs.h"
#include "i18n/QtTranslations.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "tables/BuiltInTables.h"
#include "tables/CamRecipes.h"
#include "support/ProcessState.h"
#include "support/StepsByName.h"

namespace {

QString caption(const QObject* o) {
    if (auto* l = qobject_cast<const QLabel*>(o)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
    if (auto* c = qobject_cast<const QComboBox*>(o)) return c->isEditable() ? c->currentText() : c->placeholderText();
    return {};
}

// Everything a user reads in the window: captions, hints and list items of every named control.
std::map<QString, QString> visibleTexts(TForm1& form) {
    std::map<QString, QString> out;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty()) continue;
        QString t = caption(w) + QStringLiteral("\x1f") + Hint(w);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) t += QStringLiteral("\x1f") + c->itemText(i);
            t += QStringLiteral("\x1f#%1").arg(c->currentIndex());
        }
        if (auto* r = qobject_cast<TRadioGroup*>(w)) t += r->items().join(QChar(0x1f)) + QStringLiteral("#%1").arg(r->ItemIndex());
        out[w->objectName()] = t;
    }
    return out;
}

class UpdateLanguageTest : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillBuiltInTables(); }
    void SetUp() override {
        SetCurrentLanguage(1);
        // The whole window: the pages made on their first show as well.
        form.BuildAllPages();
            }
    void switchTo(int language) {
        SetCurrentLanguage(language);
        form.ApplyLanguage();
    }
    template <typename T>
    T* add(QWidget* page, const char* name) {
        // A page that is built has the control already.
        if (auto* existing = page->findChild<T*>(QString::fromLatin1(name))) return existing;
        auto* w = new T(page);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    QWidget* tab(int t) { return form.SettingsTabs[t]; }
    TForm1 form;
};

} // namespace

TEST_F(UpdateLanguageTest, ListsTheControlsStillMissing) {
    // For the pages still to be built: the names they must give their controls.
    const QStringList missing = MissingBindingControls(form.Ctx);
    const QStringList handlers = MissingBindingHandlers(form.Ctx);
    std::cout << missing.size() << " controls of the binding table are not in the window yet:\n  "
              << missing.join(QStringLiteral(" ")).toStdString() << "\n"
              << handlers.size() << " handlers are not registered yet:\n  " << handlers.join(QStringLiteral(" ")).toStdString() << "\n";
    // What the window holds already is not listed; a control added with its name leaves the list.
    for (const char* present : {"BtnMM_WPs", "ImgMM_FAQ", "LMenuMore_Info", "LMainMenueDivider02", "ImgBack2MM_Proxy",
                                "MemoCredNl", "LVersion", "PageControl2", "ImgNoInternetConnection"})
        EXPECT_FALSE(missing.contains(QString::fromLatin1(present))) << present;
    // A control that loses its name is listed; named again, it leaves the list.
    auto* heading = form.SettingsTabs[SettingsTab::Tanks]->findChild<QLabel*>(QStringLiteral("LSettingMyTank"));
    ASSERT_NE(heading, nullptr);
    EXPECT_FALSE(missing.contains(QStringLiteral("LSettingMyTank")));
    heading->setObjectName(QStringLiteral("LSettingMyTankRenamed"));
    EXPECT_TRUE(MissingBindingControls(form.Ctx).contains(QStringLiteral("LSettingMyTank")));
    heading->setObjectName(QStringLiteral("LSettingMyTank"));
    EXPECT_FALSE(MissingBindingControls(form.Ctx).contains(QStringLiteral("LSettingMyTank")));
    // A label target counts until the edit has its label: an edit of the table without the label
    // beside it is listed once more, as "(label)".
    auto* edit = form.findChild<QWidget*>(QStringLiteral("SEMsSatCa"));
    ASSERT_NE(edit, nullptr);
    QLabel* label = nullptr;
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->buddy() == edit) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(MissingBindingControls(form.Ctx).contains(QStringLiteral("SEMsSatCa (label)")));
    label->setBuddy(nullptr);
    EXPECT_TRUE(MissingBindingControls(form.Ctx).contains(QStringLiteral("SEMsSatCa (label)")));
    label->setBuddy(edit);
    EXPECT_FALSE(MissingBindingControls(form.Ctx).contains(QStringLiteral("SEMsSatCa (label)")));
    // The calendar page's handler that the table runs is registered.
    EXPECT_FALSE(MissingBindingHandlers(form.Ctx).contains(QStringLiteral("CBoxDoneDateChange")));
    // Settings tab 6's handler is its own page's.
    EXPECT_FALSE(MissingBindingHandlers(form.Ctx).contains(QStringLiteral("CBCorrectionWP_ModeChange")));
}

TEST_F(UpdateLanguageTest, EveryPlainBoundTextOfTheWindowFollowsTheLanguage) {
    // The last caption and hint entry of each existing control, read from one row.
    std::map<std::pair<QString, BindingTarget>, int> lastRow;
    for (const TLanguageBinding& b : LanguageBindings()) {
        if (b.target != BindingTarget::Caption && b.target != BindingTarget::Hint) continue;
        bool plain = false;
        const int row = b.source.toInt(&plain);
        lastRow[{b.control, b.target}] = plain ? row : 0;
    }
    for (int language : {2, 1, 4}) {
        switchTo(language);
        int checked = 0;
        for (const auto& [key, row] : lastRow) {
            auto* w = form.findChild<QWidget*>(key.first);
            if (!w || row == 0) continue;
            ++checked;
            if (key.second == BindingTarget::Hint) EXPECT_EQ(Hint(w), UiText(row, language)) << key.first.toStdString();
            else EXPECT_EQ(caption(w), UiText(row, language)) << key.first.toStdString();
        }
        EXPECT_GT(checked, 60);
    }
}

TEST_F(UpdateLanguageTest, MenuPanelBackControlsAndInfoPage) {
    switchTo(2);
    auto text = [&](const char* name) { return caption(form.findChild<QWidget*>(QString::fromLatin1(name))); };
    auto hint = [&](const char* name) { return Hint(form.findChild<QWidget*>(QString::fromLatin1(name))); };
    EXPECT_EQ(text("BtnMM_WPs"), UiText(261, 2));
    EXPECT_EQ(hint("BtnMM_WPs"), UiText(261, 2) + "|" + UiText(5, 2) + "\r\n\r\n");
    EXPECT_EQ(hint("ImgMM_WPs"), hint("BtnMM_WPs"));
    EXPECT_EQ(hint("ImgMM_FAQ"), UiText(1773, 2) + "|" + UiText(34, 2) + "\r\n");
    EXPECT_EQ(hint("BtnCamAdaptDirect"), UiText(1974, 2));
    EXPECT_EQ(text("LMainMenueDivider03"), UiText(1734, 2));
    EXPECT_EQ(text("LMenuMore_Info"), UiText(1762, 2));
    EXPECT_EQ(text("LMenuMoreLocalBackup"), UiText(1068, 2));
    EXPECT_EQ(hint("LTanknameChoosen"), UiText(1770, 2) + "|" + UiText(1788, 2));
    EXPECT_EQ(hint("ImgBack2MainM_Docu"), UiText(913, 2));
    EXPECT_EQ(hint("ImgBack2MM_WebUpdate"), UiText(913, 2));
    EXPECT_EQ(hint("ImgBack2Last_CAMliq"), UiText(524, 2));
    EXPECT_EQ(text("LVersion"), UiText(1749, 2));
    EXPECT_EQ(hint("LVersionNr"), UiText(1748, 2));
    EXPECT_EQ(form.PageControlMainView->widget(4)->windowTitle(), UiText(4, 2));
    EXPECT_EQ(form.PageControl2->widget(6)->windowTitle(), UiText(676, 2));
}

TEST_F(UpdateLanguageTest, BackAndForthGivesTheStartTextsAndKeepsSelections) {
    RecipeSettingsPage& recipeTab = *form.pages.get<RecipeSettingsPage>();
    TComboBox* trace = recipeTab.ComboTraceType[2];
    ASSERT_EQ(trace->objectName(), QStringLiteral("ComboTraceType2"));
    TComboBox* recipes = recipeTab.ComboR_CAMRecipeType;
    TRadioGroup* mode = recipeTab.RGSeparateTraceMode;
    TComboBox* genus = form.pages.get<AnimalsPage>()->CBAnimalFilter_Genus;
    TComboBox* docu = form.pages.get<WaterParamsPage>()->CBoxDocuGridDisplay;
    switchTo(1);
    trace->setItemIndex(1);
    recipeTab.ComboTraceTypeChange(2); // as a choice of the user runs it
    recipes->setItemIndex(116);
    mode->setItemIndex(3);
    genus->setItemIndex(4);
    docu->setItemIndex(2);
    const auto german = visibleTexts(form);
    ASSERT_EQ(recipes->count(), kCamRecipeCount);
    EXPECT_EQ(mode->count(), 5);
    EXPECT_EQ(mode->items()[2], UiText(936, 1) + CamRecipes[form.State.CurrentCamRecipeNr].ContLetter_Ca + "\"");
    EXPECT_EQ(caption(form.findChild<QLabel*>("LSaltAssHeader")), UiText(238, 1));

    switchTo(2);
    const auto english = visibleTexts(form);
    EXPECT_EQ(trace->itemText(1), UiText(982, 2));
    EXPECT_EQ(genus->itemText(4), UiText(887, 2));
    EXPECT_EQ(docu->itemText(2), UiText(686, 2));
    EXPECT_EQ(recipes->itemText(116), CamRecipes[116].name[2]);
    EXPECT_EQ(trace->currentIndex(), 1);
    EXPECT_EQ(recipes->currentIndex(), 116);
    EXPECT_EQ(mode->ItemIndex(), 3);
    EXPECT_EQ(genus->currentIndex(), 4);
    EXPECT_EQ(docu->currentIndex(), 2);
    EXPECT_NE(english.at("BtnMM_WPs"), german.at("BtnMM_WPs"));

    const auto differing = [](const std::map<QString, QString>& a, const std::map<QString, QString>& b) {
        QStringList names;
        for (const auto& [name, text] : a)
            if (!b.count(name) || b.at(name) != text) names << name;
        return names.join(QLatin1Char(' ')).toStdString();
    };
    switchTo(1);
    EXPECT_EQ(differing(visibleTexts(form), german), "");
    switchTo(2);
    EXPECT_EQ(differing(visibleTexts(form), english), "");
}

TEST_F(UpdateLanguageTest, RefillsRunUnderGuiUpdatingAndHandlersInTheirPlace) {
    auto* trace = tab(SettingsTab::CamRecipes)->findChild<TComboBox*>(QStringLiteral("ComboTraceType1"));
    ASSERT_NE(trace, nullptr);
    add<TRadioGroup>(tab(SettingsTab::Tanks), "RGInputFormatSalinity");
    std::vector<std::pair<QString, bool>> ran; // handler, GuiUpdating while it ran
    bool updatingDuringRefill = false;
    QObject::connect(trace, &QComboBox::currentIndexChanged, [&] { updatingDuringRefill |= form.State.GuiUpdating; });
    for (const char* h : {"ComboTraceType1Change", "CBoxDocuGridDisplayChange", "RGInputFormatSalinityClick", "PaintSaltCombobox"})
        form.Ctx.Handlers.setHandler(QString::fromLatin1(h), [&, h] { ran.emplace_back(QString::fromLatin1(h), form.State.GuiUpdating); });
    // The unit pass reruns the input format's handler as well.
    for (const TNamedStep& step : StepsNamed(UnitStepsByName(form.Ctx.Host.call<IUnitSettings>()), QStringLiteral("RGInputFormatSalinityClick")))
        step.add([&] { ran.emplace_back(QStringLiteral("RGInputFormatSalinityClick"), form.State.GuiUpdating); });
    switchTo(2);
    EXPECT_TRUE(updatingDuringRefill);
    EXPECT_FALSE(form.State.GuiUpdating);
    // The alkalinity unit's rerun applies the units, which apply the salinity input format again.
    const std::vector<std::pair<QString, bool>> expected = {
        {"ComboTraceType1Change", true}, {"CBoxDocuGridDisplayChange", false}, {"RGInputFormatSalinityClick", false},
        {"RGInputFormatSalinityClick", false}, {"PaintSaltCombobox", false}};
    EXPECT_EQ(ran, expected);
    // During the first start the list handlers of step 5 wait; the later reruns do not.
    ran.clear();
    form.State.IsFirstStart = true;
    switchTo(3);
    const std::vector<std::pair<QString, bool>> firstStart = {
        {"RGInputFormatSalinityClick", false}, {"RGInputFormatSalinityClick", false}, {"PaintSaltCombobox", false}};
    EXPECT_EQ(ran, firstStart);
}

TEST_F(UpdateLanguageTest, CompositionsByStateAndUnits) {
    auto* maxAlk = tab(SettingsTab::CamRecipes)->findChild<QLabel*>(QStringLiteral("LMaxAlkRaiseUnity"));
    ASSERT_NE(maxAlk, nullptr);
    auto* alk = add<QLabel>(tab(SettingsTab::Targets), "LAlkalinity");
    auto* ref = tab(SettingsTab::RefSolutions)->findChild<QLabel*>(QStringLiteral("LReferenceSol04"));
    auto* mode = tab(SettingsTab::RefSolutions)->findChild<TComboBox*>(QStringLiteral("CBCorrectionWP_Mode"));
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(mode, nullptr);
    mode->setItemIndex(-1);
    auto* caTxt = add<QLabel>(form.Pages[Page::CamContinuous], "LBalLiqCaTxt2");
    // The conversion page's own label, once that page exists.
    auto* dens = form.findChild<QLabel*>(QStringLiteral("LDensityUnityT"));
    if (!dens) dens = add<QLabel>(form.Pages[Page::Convert], "LDensityUnityT");
    auto* login = form.findChild<QPushButton*>(QStringLiteral("BtnLoginNimbo_Startup02"));
    if (!login) login = add<QPushButton>(form.Pages[Page::WizardTakeOver], "BtnLoginNimbo_Startup02");
    // The alkalinity unit chosen (meq/l): the language application names it in the labels.
    form.Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(2);
    form.State.Units.System = 2;
    switchTo(2);
    EXPECT_EQ(maxAlk->text(), QStringLiteral("[mEq/l]") + UiText(223, 2));
    EXPECT_EQ(alk->text(), UiText(514, 2));
    EXPECT_EQ(dens->text(), UiText(157, 2));
    EXPECT_EQ(login->text(), UiText(1883, 2).toUpper());
    // With ppm the alkalinity labels are the unit code's; nothing selected keeps the factor label.
    form.Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(3);
    maxAlk->setText(QStringLiteral("ppm label"));
    ref->setText(QStringLiteral("as it was"));
    switchTo(1);
    EXPECT_EQ(maxAlk->text(), UiText(848) + UiText(223, 1));
    EXPECT_EQ(ref->text(), QStringLiteral("as it was"));
    mode->setItemIndex(1);
    switchTo(1);
    EXPECT_EQ(ref->text(), UiText(1402, 1));
    // A recipe dosing calcium and alkalinity together names both.
    for (int r = 0; r < kCamRecipeCount; ++r)
        if (CamRecipes[r].Def_Ca_Alk_Mode == 2) { form.State.CurrentCamRecipeNr = r; break; }
    ASSERT_EQ(CamRecipes[form.State.CurrentCamRecipeNr].Def_Ca_Alk_Mode, 2);
    switchTo(2);
    EXPECT_EQ(caTxt->text(), UiText(96, 2) + "/" + UiText(144, 2));
}

TEST_F(UpdateLanguageTest, PicturesOfTheInfoAndFaqPages) {
    // The FAQ page's pictures, with the addresses of two compendia replaced.
    auto* dosing = form.Pages[Page::Faq]->findChild<TImage*>(QStringLiteral("ImgDLFaq_Dosing"));
    auto* wp = form.Pages[Page::Faq]->findChild<TImage*>(QStringLiteral("ImgDLFaq_WP"));
    auto* anemones = form.Pages[Page::Faq]->findChild<TImage*>(QStringLiteral("ImgDLFaq_Anemones"));
    ASSERT_TRUE(dosing && wp && anemones);
    form.Ctx.Handlers.setText(QStringLiteral("CompendiumUrl1"), [] { return QString(); });
    form.Ctx.Handlers.setText(QStringLiteral("CompendiumUrl2"), [] { return QStringLiteral("https://example.invalid/docu/x.pdf"); });
    switchTo(5);
    EXPECT_TRUE(dosing->isHidden());
    EXPECT_FALSE(wp->isHidden());
    EXPECT_FALSE(anemones->isHidden()); // the page's own address
    const auto shown = [&] {
        QStringList out;
        for (QWidget* w : form.pages.get<InfoPage>()->CreditsMemos) if (!w->isHidden()) out << w->objectName();
        if (!form.pages.get<InfoPage>()->ImgQuenloInfo->isHidden()) out << form.pages.get<InfoPage>()->ImgQuenloInfo->objectName();
        return out;
    };
    // Without credits texts and without the forum's address there is nothing to show.
    EXPECT_EQ(shown(), QStringList());
    // With them, the language chooses.
    for (QPlainTextEdit* memo : form.pages.get<InfoPage>()->CreditsMemos) memo->setPlainText(memo->objectName());
    EndpointSettings forum = DefaultEndpoints();
    forum.ForumSiteRoot = QStringLiteral("https://forum.example.org");
    SetEndpoints(forum);
    switchTo(5);
    EXPECT_EQ(shown(), QStringList({"MemoCredNl", "ImgQuenloInfo"}));
    switchTo(2);
    EXPECT_EQ(shown(), QStringList({"MemoCredE"}));
    switchTo(1);
    EXPECT_EQ(shown(), QStringList({"MemoCredD"}));
    // Spanish and Italian have no credits of their own: the English ones, not those shown before.
    for (int language : {6, 7}) {
        switchTo(5);
        switchTo(language);
        EXPECT_EQ(shown(), QStringList({"MemoCredE"})) << language;
    }
    SetEndpoints(DefaultEndpoints());
}

TEST_F(UpdateLanguageTest, ASwitchIsNoEditAndAnUnknownLanguageIsBounded) {
    form.State.TankCount = 2;
    form.State.TankList[1].HasChanged = true;
    // The rerun handlers mark the current tank changed, as the pages' own change handlers do.
    form.Ctx.Handlers.setHandler(QStringLiteral("SEMsSatCaChange"), [&] {
        for (int i = 0; i < 2; ++i) form.State.TankList[i].HasChanged = true;
    });
    switchTo(3);
    EXPECT_FALSE(form.State.TankList[0].HasChanged);
    EXPECT_TRUE(form.State.TankList[1].HasChanged);
    // A language number from outside that is none of the seven gives the system's (C: English,
    // de_DE: German).
    switchTo(9);
    const int system = LanguageFromLocale(QLocale::system());
    EXPECT_EQ(Language, system);
    EXPECT_EQ(form.MainMenu->MenuEntries[0].button->text(), UiText(261, system));
}

TEST_F(UpdateLanguageTest, FlagsOfTheMorePanelAndOfTheWizard) {
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(Hint(form.MenuMore->ImgLan[n - 1]), LanguageFlagHint(n)) << n;
    form.MenuMore->ShowMenuMore();
    form.MenuMore->ImgMenuMore->hide();
    Q_EMIT form.MenuMore->ImgLan[3]->clicked();
    EXPECT_EQ(Language, 4);
    EXPECT_TRUE(form.MenuMore->ExpanderMenuMore->isHidden());
    EXPECT_FALSE(form.MenuMore->ImgMenuMore->isHidden());
    EXPECT_EQ(form.MainMenu->MenuEntries[0].button->text(), UiText(261, 4));
    form.MenuMore->ShowMenuMore();
    EXPECT_EQ(form.MenuMore->ImgLanSelect->x(), form.MenuMore->ImgLan[3]->x() - 15);
    // The hints are the flags' own and stay whatever the language.
    EXPECT_EQ(Hint(form.MenuMore->ImgLan[0]), LanguageFlagHint(1));

    // The wizard's flags, English first, with the frame around the current one; the wizard binds
    // them itself, and wiring the window again binds nothing twice.
    TFirstStartWizard& wizard = *form.pages.get<TFirstStartWizard>();
            int applied = 0;
    form.Ctx.Handlers.setHandler(QStringLiteral("PaintSaltCombobox"), [&] { ++applied; });
    form.State.IsFirstStart = true;
    Q_EMIT wizard.ImgFlag[2]->clicked(); // Swedish
    EXPECT_EQ(Language, 3);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(form.State.IsFirstStart);
    EXPECT_EQ(wizard.FrameFlags->x(), wizard.ImgFlag[2]->x() - 3);
    Q_EMIT wizard.ImgFlag[1]->clicked(); // English
    EXPECT_EQ(wizard.FrameFlags->x(), wizard.ImgFlag[1]->x() - 3);
    EXPECT_EQ(form.MainMenu->MenuEntries[0].button->text(), UiText(261, 2));
}

// Qt's own buttons speak the chosen language: the message box the user answers, at the start's
// language and after every switch, from the system's Qt translations.
TEST_F(UpdateLanguageTest, QtsOwnButtonsAreInTheChosenLanguage) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (int language : {1, 4})
        ASSERT_TRUE(QFileInfo::exists(QDir(folder).filePath(QtTranslationFile(language))))
            << "Qt's translations are not installed in " << folder.toStdString() << " (package qt6-translations-l10n)";
    const auto buttonsShown = [] {
        QStringList texts;
        SetDialogResponder({});
        QTimer::singleShot(0, [&texts] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            box->button(QMessageBox::No)->click();
        });
        MessageDlg(QStringLiteral("?"), mtConfirmation, mbYes | mbNo);
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        texts.sort();
        return texts;
    };
    const struct { int language; QStringList buttons; } cases[] = {
        {1, {QStringLiteral("&Ja"), QStringLiteral("&Nein")}},
        {4, {QStringLiteral("&Non"), QStringLiteral("&Oui")}},
        {2, {QStringLiteral("&No"), QStringLiteral("&Yes")}},
        {1, {QStringLiteral("&Ja"), QStringLiteral("&Nein")}},
    };
    for (const auto& c : cases) {
        switchTo(c.language);
        EXPECT_EQ(buttonsShown(), c.buttons) << c.language;
    }
}

