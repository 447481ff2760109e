/*
 * Drives the first-start wizard through its widgets, from the language page over the take-over
 * page to the units page and out into the main menu. The fixture builds a main window on an empty
 * data folder and runs FormCreate, which stops at the wizard; tests then click, type and answer
 * boxes, and read the visible page, the start-up stages and the shared state. Message boxes and
 * forms never wait for a user, because responders installed by the fixture or the test answer
 * them. Where a test needs its own hooks or the real settings file, it builds a second window. The
 * last test checks the terms texts and needs no window.
 */
#include <gtest/gtest.h>
#include <QStyleOptionFrame>
#include <QStyle>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/TFDisclaimer.h"
#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "online/NimboAccount.h"
#include "RecordingServices.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TermsOfUse.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/TypedKeys.h"
#include "storage/TextFile.h"
#include "support/StepsByName.h"

namespace {

// A first start: no settings file until a backup restores one.
class Wizard : public ProcessStateTest {
protected:
    // The order matters: the data folder, the language, the recorded services and the responder
    // must all be in place before FormCreate, because the start already reads settings and builds
    // the wizard's first page.
    void SetUp() override {
        // Empties the generic data folder, so that settings left by an earlier test cannot turn
        // this into a later start.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
        SetCurrentLanguage(2);
        RecordStartupCalls(form, calls, settingsRestored);
        SetDialogResponder([this](const DialogRecord& d) {
            messages.push_back(d.text);
            // Read anew at each box, so a test changes the reply simply by assigning answer before
            // the next click.
            return answer;
        });
        // The wizard is made when the first start shows its first page.
        ASSERT_EQ(form.findChild<TFirstStartWizard*>(), nullptr);
        form.FormCreate();
        wizard = form.findChild<TFirstStartWizard*>();
        ASSERT_NE(wizard, nullptr);
        // Drops what the start itself recorded; from here on calls holds only what the wizard sets
        // off.
        calls.clear();
    }
    // The responder of SetUp captures this fixture, so it has to go before the fixture does. Its
    // replacement fails whichever test opens a box without expecting one.
    void TearDown() override {
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        SetFormResponder({});
    }
    int page() const { return form.PageControlMainView->TabIndex(); }
    static bool shown(const QWidget* w) { return !w->isHidden(); }
    // Sets the index and then emits Change itself, so that the list's handler runs as it would
    // after a user's pick.
    void choose(TComboBox* list, int item) {
        list->setItemIndex(item);
        Q_EMIT list->Change();
    }
    void toTakeOver() { wizard->BtnStartUp01->click(); }
    // Takes the route of item 2, the registration group, and skips the registration with Yes. The
    // question this raises is cleared from messages, so a test starts on the units page with an
    // empty list.
    void toUnits() {
        toTakeOver();
        wizard->RGStartup02_KorviID->setItemIndex(2);
        answer = mrYes;
        wizard->BtnSkipNimboRegister->click();
        messages.clear();
    }

    TForm1 form;
    // Not owned here: it is a child of form, found again by type after FormCreate, and lives as
    // long as form does.
    TFirstStartWizard* wizard = nullptr;
    // Handed to RecordStartupCalls before the start and set by the backup test's hook when its
    // restore succeeds.
    bool settingsRestored = false;
    std::vector<std::string> calls;
    std::vector<QString> messages;
    int answer = mrOk;

private:
};

// Converts the names to std::string, so that they compare with plain literals and a failed check
// prints them readably.
std::vector<std::string> stages(const TForm1& f) {
    std::vector<std::string> out;
    for (const QString& s : f.Start.StageLog) out.push_back(s.toStdString());
    return out;
}

} // namespace

TEST_F(Wizard, ThePagesFollowEachOtherAndTheTermsMustBeAcceptedToGoOn) {
    ASSERT_EQ(page(), Page::WizardLanguage);
    EXPECT_TRUE(form.State.IsFirstStart);
    // The box starts ticked, so "Continue" works at once; unticked it does not.
    EXPECT_TRUE(wizard->CBDisclamerOK->isChecked());
    EXPECT_TRUE(wizard->BtnStartUp01->isEnabled());
    wizard->CBDisclamerOK->setChecked(false);
    EXPECT_FALSE(wizard->BtnStartUp01->isEnabled());
    wizard->BtnStartUp01->click();
    // click() does nothing on a disabled button, so the handler is called directly as well: it has
    // to refuse to go on by itself while the terms are not accepted.
    wizard->BtnStartUp01Click();
    EXPECT_EQ(page(), Page::WizardLanguage);
    wizard->CBDisclamerOK->setChecked(true);
    wizard->BtnStartUp01->click();
    ASSERT_EQ(page(), Page::WizardTakeOver);

    // Nothing chosen: no group; each choice shows its own group, and typed entries stay.
    for (const QGroupBox* g : {wizard->GBStartup02_LoginNimbo, wizard->GBStartup02_LoadWinVerBackup, wizard->GBStartup02_Register})
        EXPECT_FALSE(shown(g));
    // Item 0 is the login group, 1 the backup group and 2 the registration group; choosing one
    // must hide the one shown before.
    wizard->RGStartup02_KorviID->setItemIndex(0);
    EXPECT_TRUE(shown(wizard->GBStartup02_LoginNimbo));
    wizard->EStart02_LoginEMail->setText(QStringLiteral("reef@example.org"));
    wizard->RGStartup02_KorviID->setItemIndex(1);
    EXPECT_FALSE(shown(wizard->GBStartup02_LoginNimbo));
    EXPECT_TRUE(shown(wizard->GBStartup02_LoadWinVerBackup));
    EXPECT_FALSE(shown(wizard->GBStartup02_Register));
    wizard->RGStartup02_KorviID->setItemIndex(2);
    EXPECT_TRUE(shown(wizard->GBStartup02_Register));
    EXPECT_FALSE(shown(wizard->GBStartup02_LoadWinVerBackup));
    EXPECT_EQ(wizard->EStart02_LoginEMail->text(), QStringLiteral("reef@example.org"));

    // Going on without an account asks once more; No stays, Yes leads to the units page.
    answer = mrNo;
    wizard->BtnSkipNimboRegister->click();
    EXPECT_EQ(page(), Page::WizardTakeOver);
    answer = mrYes;
    wizard->BtnSkipNimboRegister->click();
    EXPECT_EQ(page(), Page::WizardUnits);
    // One question for the No and one for the Yes, so nothing before them opened a box.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], UiText(1890));
    EXPECT_EQ(wizard->ComboStartUp4UnitSystem->placeholderText(), UiText(1915));
    EXPECT_TRUE(form.State.IsFirstStart);
}

// A first start: the settings loader shows the wizard and runs the terms box's handler, so
// "Continue" follows the box as it stands then (here unticked before the start, without its
// click), and the handler answers by its name from then on.
TEST_F(Wizard, TheSettingsLoaderRunsTheTermsBoxHandlerAtAFirstStart) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator");
    QDir(folder).removeRecursively();
    TForm1 f;
    WireSettingsFile(f);
    // Getting the page here makes the wizard before FormCreate, which leaves room to change the
    // box before the loader runs.
    TFirstStartWizard& w = *f.pages.get<TFirstStartWizard>();
    {
        // With the signals blocked the box changes without its handler running. The button is
        // therefore still enabled just before FormCreate, and only the start can be what disables
        // it.
        const QSignalBlocker quiet(w.CBDisclamerOK);
        w.CBDisclamerOK->setChecked(false);
    }
    ASSERT_TRUE(w.BtnStartUp01->isEnabled());
    f.FormCreate();
    ASSERT_TRUE(f.State.IsFirstStart);
    ASSERT_EQ(f.PageControlMainView->TabIndex(), Page::WizardLanguage);
    EXPECT_FALSE(w.BtnStartUp01->isEnabled());
    {
        const QSignalBlocker quiet(w.CBDisclamerOK);
        w.CBDisclamerOK->setChecked(true);
    }
    // The box is ticked silently again, so the button can only become enabled through the step
    // looked up by its name. Exactly one step may carry that name, and it must be able to answer.
    const std::vector<TNamedStep> disclaimer = StepsNamed(LoaderStepsByName(f.Ctx.Loader), QStringLiteral("CBDisclamerOKClick"));
    ASSERT_EQ(disclaimer.size(), 1u);
    ASSERT_TRUE(disclaimer[0].answers());
    disclaimer[0].run();
    EXPECT_TRUE(w.BtnStartUp01->isEnabled());
}

TEST_F(Wizard, TheFlagsChangeTheLanguageAtOnceAndTheFrameFollows) {
    int applied = 0;
    for (int language = 1; language <= 7; ++language) {
        SCOPED_TRACE(language);
        // Languages count from 1 and the flags from 0, so language 4 is ImgFlag[3]. The frame sits
        // 3 pixels to the left of the chosen flag.
        Q_EMIT wizard->ImgFlag[static_cast<size_t>(language - 1)]->clicked();
        EXPECT_EQ(Language, language);
        EXPECT_EQ(wizard->FrameFlags->x(), wizard->ImgFlag[static_cast<size_t>(language - 1)]->x() - 3);
        EXPECT_EQ(wizard->BtnStartUp01->text(), UiText(1400, language));
        EXPECT_EQ(wizard->LWelcomeTxt->text(), UiText(1873, language));
        // The terms form shows the new language the next time it opens.
        std::vector<QString> visibleMemos;
        // Looks into the terms form instead of showing it to a user. Hidden memos are left out, so
        // a count of one means that exactly one text is on display, and it must be that of the
        // current language.
        SetFormResponder([&](QDialog& d) {
            for (const QPlainTextEdit* m : d.findChildren<QPlainTextEdit*>())
                if (!m->isHidden()) visibleMemos.push_back(m->toPlainText());
            return 0;
        });
        wizard->BtnShowDisclaimer->click();
        ASSERT_EQ(visibleMemos.size(), 1u);
        EXPECT_EQ(visibleMemos[0], TermsOfUseText(language));
    }
    // The flags are shown English first.
    EXPECT_LT(wizard->ImgFlag[1]->x(), wizard->ImgFlag[0]->x());
    // Once the window's language application is wired, the flags run it.
    QObject::connect(form.pages.get<TLanguageApplication>(), &TLanguageApplication::applied, [&] { ++applied; });
    Q_EMIT wizard->ImgFlag[3]->clicked();
    EXPECT_EQ(Language, 4);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(wizard->FrameFlags->x(), wizard->ImgFlag[3]->x() - 3);
    EXPECT_EQ(page(), Page::WizardLanguage);
}

// The room a line edit gives its text (and its placeholder): the contents less its own margins.
static int TextRoom(const QLineEdit* e) {
    QStyleOptionFrame opt;
    // Builds the style option by hand with the values that decide the contents rectangle; an edit
    // without a frame gets a line width of 0, so the style takes nothing off for a border.
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins m = e->textMargins();
    // For example, a contents rectangle 200 wide with text margins of 3 and 3 leaves 200 - 3 - 3 -
    // 4 = 190 pixels.
    return r.width() - m.left() - m.right() - 2 * 2; // two pixels on each side, as the edit keeps
}

// The e-mail fields of the account routes show their whole placeholder in every language.
TEST_F(Wizard, TheEmailFieldsShowTheirWholePlaceholderInEveryLanguage) {
    for (int language = 1; language <= 7; ++language) {
        SCOPED_TRACE(language);
        Q_EMIT wizard->ImgFlag[static_cast<size_t>(language - 1)]->clicked();
        for (const QLineEdit* e : {wizard->EStart02_LoginEMail, wizard->EStartUp02_RegisterEMail}) {
            // Makes sure the placeholder has already changed to this language; otherwise the width
            // below would be measured on the wrong text.
            ASSERT_EQ(e->placeholderText(), UiText(745, language));
            EXPECT_LE(e->fontMetrics().horizontalAdvance(e->placeholderText()), TextRoom(e)) << e->objectName().toStdString();
        }
    }
}

TEST_F(Wizard, TheBackupRouteRestoresAndResumesAtTheSettingsStage) {
    toTakeOver();
    wizard->RGStartup02_KorviID->setItemIndex(1);
    QString chosen;
    std::vector<QString> restored;
    // Both hooks capture by reference, so the three clicks below meet a cancelled dialog (empty
    // name), a failing restore and a working one without the hooks being set again.
    wizard->Hooks.ChooseBackupFile = [&] { return chosen; };
    bool restoreSucceeds = false;
    wizard->Hooks.LoadBackupAtStartup = [&](const QString& file) {
        restored.push_back(file);
        // Keeps the recorded loader in step with the hook: the start that resumes after a success
        // is meant to find settings.
        settingsRestored = restoreSucceeds;
        return restoreSucceeds;
    };
    // A cancelled dialog restores nothing; a failed restore keeps the user on the page.
    wizard->BtnStartup02_LoadBackup->click();
    EXPECT_TRUE(restored.empty());
    chosen = QStringLiteral("/tmp/reef.KVzip");
    wizard->BtnStartup02_LoadBackup->click();
    // The count is 1 after two clicks: the cancelled dialog never reached the restore hook.
    EXPECT_EQ(restored.size(), 1u);
    EXPECT_EQ(page(), Page::WizardTakeOver);
    EXPECT_TRUE(form.State.IsFirstStart);
    EXPECT_TRUE(calls.empty());

    restoreSucceeds = true;
    wizard->BtnStartup02_LoadBackup->click();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[1], chosen);
    // "Settings" stands twice because the first start stopped there to show the wizard, and the
    // restore resumes at that same stage. The server check and the connection are not run again.
    EXPECT_EQ(stages(form), (std::vector<std::string>{"ServerCheck", "Connection", "Settings", "Settings", "Nimbo", "Paint", "Update"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"load", "login", "paint", "update"}));
    EXPECT_TRUE(form.State.StartupDone);
    EXPECT_FALSE(form.State.IsFirstStart);
    EXPECT_EQ(form.PageControlMainView->x(), form.W() + 1); // the main menu shows
}

// Without a desktop folder the dialog of the backup route opens in the home folder with no file
// name filled in (given the missing folder it would offer "Desktop" as the file to open).
TEST_F(Wizard, TheBackupDialogOpensInAFolderThatExists) {
    // A home without a desktop folder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Kept so that the variable can be put back: HOME belongs to the whole process, and later
    // tests depend on it too.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    ASSERT_FALSE(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).exists());

    form.show();
    // The marker tells a dialog that was never found from one whose file name is empty; the check
    // at the end accepts only the latter.
    QString folder, fileName = QStringLiteral("(no dialog)");
    // ChooseBackupFile blocks until its dialog closes, so the timer has to be queued beforehand.
    // It fires in the dialog's own event loop, reads the folder and the name, and then rejects the
    // dialog so that the call returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        folder = dialog->directory().absolutePath();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) fileName = edit->text();
        dialog->reject();
    });
    EXPECT_EQ(wizard->Hooks.ChooseBackupFile(), QString());
    // Put back before the checks, as the dialog is closed by now and the values needed are already
    // copied.
    qputenv("HOME", realHome);
    EXPECT_EQ(folder, home.path());
    EXPECT_EQ(fileName, QString());
}

TEST_F(Wizard, TheFirstTankRouteCreatesTheTankWithTheChosenUnitsAndEndsInTheMainMenu) {
    struct Case {
        int units, salinity, alkalinity;
        double litres, waterChangeLitres;
    };
    // The second case is in gallons: 100 x 3.78541 = 378.541 litres and 10 x 3.78541 = 37.8541
    // litres. The first is in litres and passes through unchanged. No volume is set below, so
    // these are also the wizard's preset amounts.
    const Case cases[] = {{0, 2, 1, 100, 10}, {1, 1, 2, 378.541, 37.8541}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        TForm1 f;
        TFirstStartWizard* w = f.pages.get<TFirstStartWizard>(); // made before the start: the test replaces a hook
        std::vector<std::string> log;
        TFirstTankRequest request;
        // Stands in for the settings loader at a first start: it marks the start as the first,
        // brings up the wizard and reports that nothing was loaded.
        f.Ctx.Services.LoadIniFile = [&] {
            f.State.IsFirstStart = true;
            f.ShowFirstStartWizard();
            return false;
        };
        f.Ctx.Services.SaveIniFile = [&] { log.push_back("save settings"); };
        // Logs the tank index along with the step, so "paint 0" proves that the new tank was
        // already the current one when painting began.
        f.Ctx.Steps.PaintStage.add(1000, [&] { log.push_back("paint " + std::to_string(f.State.CurrentTankIndex)); });
        // Fills in only the name and the count, as little as the rest needs. The units, methods
        // and targets checked in the tank record below therefore do not come from this hook.
        w->Hooks.AddFirstTank = [&](const TFirstTankRequest& r) {
            request = r;
            log.push_back("add");
            f.State.TankList[0].name = r.Name;
            f.State.TankCount = 1;
            return true;
        };
        f.FormCreate();
        w->BtnStartUp01->click();
        w->RGStartup02_KorviID->setItemIndex(2);
        answer = mrYes;
        w->BtnSkipNimboRegister->click();
        ASSERT_EQ(f.PageControlMainView->TabIndex(), Page::WizardUnits);

        // The lists appear one after another; the tank details once step 1 is complete.
        EXPECT_FALSE(shown(w->ComboStartUp4SalinityTool));
        choose(w->ComboStartUp4UnitSystem, c.units);
        EXPECT_EQ(w->LStartup4_Txt01_a->text(), UiText(c.units == 0 ? 1905 : 1906));
        EXPECT_EQ(w->LStartUp04TankVolUnit->text(), UiText(138, c.units + 1));
        EXPECT_TRUE(shown(w->ComboStartUp4SalinityTool));
        EXPECT_FALSE(shown(w->ComboStartUp4AlcalinityTool));
        EXPECT_FALSE(shown(w->GBSartup04_2));
        choose(w->ComboStartUp4SalinityTool, c.salinity);
        EXPECT_TRUE(shown(w->ComboStartUp4AlcalinityTool));
        EXPECT_FALSE(shown(w->GBSartup04_2));
        choose(w->ComboStartUp4AlcalinityTool, c.alkalinity);
        EXPECT_TRUE(shown(w->GBSartup04_2));
        EXPECT_TRUE(shown(w->ImgStartup04Checked1));
        // One character is not a name: no "Continue", and Enter does nothing.
        w->EStartup04_TankName->setText(QStringLiteral("R"));
        EXPECT_FALSE(shown(w->BtnStartUp04));
        // Enter must obey the same rule as the button: with a name of one character nothing may be
        // added, saved or painted.
        QTest::keyClick(w->EStartup04_TankName, Qt::Key_Return);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(f.PageControlMainView->TabIndex(), Page::WizardUnits);
        w->EStartup04_TankName->setText(QStringLiteral("Reef"));
        EXPECT_TRUE(shown(w->BtnStartUp04));
        EXPECT_TRUE(f.State.IsFirstStart);

        QTest::keyClick(w->EStartup04_TankName, Qt::Key_Return);
        // The order is part of the check: the tank must exist before the settings are saved, and
        // both come before the painting.
        EXPECT_EQ(log, (std::vector<std::string>{"add", "save settings", "paint 0"}));
        EXPECT_EQ(request.Name, QStringLiteral("Reef"));
        EXPECT_NEAR(request.Litres, c.litres, 1e-9);
        EXPECT_NEAR(request.WaterChangeLitres, c.waterChangeLitres, 1e-9);
        EXPECT_EQ(request.SalinityForm, c.salinity);
        const TTAnkRec& t = f.State.TankList[0];
        EXPECT_EQ(t.UsedUnitSystem, c.units);
        // The tank record keeps the list's index from 0, while the state counts from 1: units 1
        // gives System 2, and alkalinity 2 gives Alkalinity 3.
        EXPECT_EQ(f.State.Units.System, c.units + 1);
        EXPECT_EQ(t.UsedMethodSaltMeasurement, c.salinity);
        EXPECT_EQ(t.UsedToolSaltMeasurement, -1);
        EXPECT_EQ(t.UsedMethodAlkMeasurement, c.alkalinity);
        EXPECT_EQ(f.State.Units.Alkalinity, c.alkalinity + 1);
        EXPECT_DOUBLE_EQ(t.salTarget, 34.8);
        EXPECT_EQ(t.CaActual, 440);
        EXPECT_TRUE(t.PurifiedWater);
        EXPECT_DOUBLE_EQ(t.relDichteTemp, 25.0);
        EXPECT_EQ(f.State.CurrentTankIndex, 0);
        EXPECT_EQ(f.State.LastTankIndex, 0);
        EXPECT_TRUE(f.State.StartupDone);
        EXPECT_FALSE(f.State.IsFirstStart);
        EXPECT_EQ(stages(f).back(), "Update");
        EXPECT_EQ(f.PageControlMainView->x(), f.W() + 1);
        messages.clear();
    }
}

TEST_F(Wizard, TheRealTankStepKeepsTheExactLitresOfTheVolumesInTheTankAndTheSettingsFile) {
    // The tank step as the program wires it: the new-tank form's add mode, the real settings file.
    struct Case {
        int units;
        double tank, waterChange;       // as typed, in the chosen unit
        double litres, waterChangeLitres;
        const char* line30;             // the tank's line of the settings file
    };
    // The gallon rows use 3.78541 litres each: 55 x 3.78541 = 208.19755 and 7 x 3.78541 =
    // 26.49787. The digits must reach the file unrounded.
    const Case cases[] = {
        {1, 100, 10, 378.541, 37.8541, "378.541 37.8541 Reef"},
        {1, 55, 7, 208.19755, 26.49787, "208.19755 26.49787 Reef"},
        {0, 250, 25, 250, 25, "250 25 Reef"},
    };
    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator/Korvi.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line30);
        // Each round saves real settings, so the folder is removed again; otherwise the second
        // round would not be a first start.
        QDir(QFileInfo(settings).path()).removeRecursively();
        TForm1 f;
        WireSettingsFile(f);
        f.FormCreate();
        TFirstStartWizard* w = f.findChild<TFirstStartWizard*>();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(f.State.IsFirstStart);
        w->BtnStartUp01->click();
        w->RGStartup02_KorviID->setItemIndex(2);
        answer = mrYes;
        w->BtnSkipNimboRegister->click();
        ASSERT_EQ(f.PageControlMainView->TabIndex(), Page::WizardUnits);
        choose(w->ComboStartUp4UnitSystem, c.units);
        choose(w->ComboStartUp4SalinityTool, 0);
        choose(w->ComboStartUp4AlcalinityTool, 0);
        w->SEStartUp04TankVol->setValue(c.tank);
        w->SEStartUp04WWVol->setValue(c.waterChange);
        w->EStartup04_TankName->setText(QStringLiteral("Reef"));
        w->BtnStartUp04->click();
        ASSERT_EQ(f.State.TankCount, 1);
        const TTAnkRec& t = f.State.TankList[0];
        EXPECT_EQ(t.name, QStringLiteral("Reef"));
        EXPECT_NEAR(t.Vol, c.litres, 1e-9);
        EXPECT_NEAR(t.WWvol, c.waterChangeLitres, 1e-9);
        EXPECT_TRUE(f.State.StartupDone);
        f.FormClose();
        QStringList lines;
        ASSERT_TRUE(ReadTextFileLines(settings, lines));
        // The tank's line is the 30th, index 29, so a shorter file has to stop the test before the
        // access below.
        ASSERT_GE(lines.size(), 30);
        EXPECT_EQ(lines[29].toStdString(), c.line30);
        messages.clear();
    }
    // Leaves no settings file behind for tests that expect a first start.
    QDir(QFileInfo(settings).path()).removeRecursively();
}

TEST_F(Wizard, ANameTheTankFormRefusesEndsTheWizardWithoutATank) {
    toUnits();
    // Plays the refusal of the tank form. Two blanks have the length that the name field asks for,
    // so the wizard goes on, and it is the hook that turns the name down.
    wizard->Hooks.AddFirstTank = [](const TFirstTankRequest&) { return false; };
    choose(wizard->ComboStartUp4UnitSystem, 0);
    choose(wizard->ComboStartUp4SalinityTool, 0);
    choose(wizard->ComboStartUp4AlcalinityTool, 0);
    wizard->EStartup04_TankName->setText(QStringLiteral("  "));
    wizard->BtnStartUp04->click();
    // -1 stands for no tank. The start is still completed, so the user reaches the program and is
    // not held in the wizard.
    EXPECT_EQ(form.State.CurrentTankIndex, -1);
    EXPECT_EQ(form.State.LastTankIndex, -1);
    EXPECT_TRUE(form.State.StartupDone);
    EXPECT_FALSE(form.State.IsFirstStart);
}

// Closes on the language page, on the take-over page and halfway through the units page. Nothing
// may be recorded at any of the three, and the start stays a first start that is not done.
TEST_F(Wizard, ClosingBeforeTheEndSavesNothing) {
    form.close();
    form.FormClose();
    toTakeOver();
    form.close();
    form.FormClose();
    wizard->RGStartup02_KorviID->setItemIndex(2);
    answer = mrYes;
    wizard->BtnSkipNimboRegister->click();
    choose(wizard->ComboStartUp4UnitSystem, 0);
    form.close();
    form.FormClose();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(form.State.IsFirstStart);
    EXPECT_FALSE(form.State.StartupDone);
}

// A machine without a connection: the system says so and the probe host is not reachable.
class NoNetwork : public INetworkState {
public:
    TSystemReach Reach() override { return TSystemReach::NotConnected; }
    TConnectionKinds Kinds() override { return {}; }
};

TEST_F(Wizard, TheAccountRoutesReportThatTheServiceCannotBeReached) {
    // Replaces the account's network before the first click; ownership passes to the account with
    // the unique_ptr.
    form.Account->SetNetwork(std::make_unique<NoNetwork>());
    answer = mrOk;
    toTakeOver();
    wizard->RGStartup02_KorviID->setItemIndex(0);
    // The takeover button waits for an e-mail address and a password of two characters.
    wizard->EStart02_LoginEMail->setText(QStringLiteral("reef"));
    EXPECT_TRUE(shown(wizard->LStartup02_MustBeEmail));
    wizard->EStart02_LoginEMail->setText(QStringLiteral("reef@example.org"));
    EXPECT_FALSE(shown(wizard->LStartup02_MustBeEmail));
    wizard->EStart02_LoginPW->setText(QStringLiteral("x"));
    EXPECT_FALSE(wizard->BtnLoginNimbo_Startup02->isEnabled());
    wizard->EStart02_LoginPW->setText(QStringLiteral("xy"));
    ASSERT_TRUE(wizard->BtnLoginNimbo_Startup02->isEnabled());
    EXPECT_EQ(wizard->BtnLoginNimbo_Startup02->text(), UiText(1883).toUpper());
    wizard->BtnLoginNimbo_Startup02->click();
    wizard->BtnStartup02ForgotPW->click();
    // The reset asks first; its request cannot reach the service.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], UiText(1925));
    EXPECT_EQ(messages[1], UiText(712));
    EXPECT_TRUE(messages[2].startsWith(UiText(714) + QStringLiteral("Error encountered during GET: "))) << messages[2].toStdString();

    // The registration: the repeat field comes with the first password; equal passwords only.
    wizard->RGStartup02_KorviID->setItemIndex(2);
    EXPECT_FALSE(shown(wizard->EStartUp02_RegisterPW2));
    wizard->EStartUp02_RegisterEMail->setText(QStringLiteral("reef@example.org"));
    wizard->EStartUp02_RegisterPW->setText(QStringLiteral("coral"));
    EXPECT_TRUE(shown(wizard->EStartUp02_RegisterPW2));
    wizard->EStartUp02_RegisterPW2->setText(QStringLiteral("corals"));
    EXPECT_TRUE(shown(wizard->LStartup02_PWDifferent));
    EXPECT_FALSE(wizard->BtnRegisterNimbo_Startup02->isEnabled());
    wizard->EStartUp02_RegisterPW2->setText(QStringLiteral("coral"));
    EXPECT_FALSE(shown(wizard->LStartup02_PWDifferent));
    ASSERT_TRUE(wizard->BtnRegisterNimbo_Startup02->isEnabled());
    wizard->BtnRegisterNimbo_Startup02->click();
    EXPECT_TRUE(shown(wizard->LStartup2_ErrorMsg));
    // The registration reports its failure in a label on the page, unlike the login and the reset,
    // which open message boxes.
    EXPECT_EQ(wizard->LStartup2_ErrorMsg->text(), UiText(616));
    EXPECT_EQ(page(), Page::WizardTakeOver);
    EXPECT_TRUE(form.State.IsFirstStart);
    EXPECT_TRUE(calls.empty());
}

// The darkest ink a control paints: black text while it can be used, a pale grey while it cannot.
int darkestInk(QWidget* w) {
    const QImage shown = w->grab().toImage();
    // Starts at white and only ever goes down, so a single dark pixel decides the result. Pixels
    // are compared by their grey value from 0 to 255.
    int darkest = 255;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) darkest = std::min(darkest, qGray(shown.pixel(x, y)));
    return darkest;
}

TEST_F(Wizard, TheAccountButtonsLookUnusableUntilTheyCanBeUsed) {
    form.show();
    toTakeOver();
    // An address begun but not complete: neither login button can be used yet.
    wizard->EStart02_LoginEMail->setText(QStringLiteral("reef"));
    struct Case {
        int route;
        std::vector<QPushButton*> buttons;
        std::function<void()> complete;
    };
    // Each case names the choice that shows its buttons and the entries that complete them. The
    // login entries also enable the button for a forgotten password.
    const Case cases[] = {
        {0, {wizard->BtnLoginNimbo_Startup02, wizard->BtnStartup02ForgotPW}, [this] {
             wizard->EStart02_LoginEMail->setText(QStringLiteral("reef@example.org"));
             wizard->EStart02_LoginPW->setText(QStringLiteral("xy"));
         }},
        {2, {wizard->BtnRegisterNimbo_Startup02}, [this] {
             wizard->EStartUp02_RegisterEMail->setText(QStringLiteral("reef@example.org"));
             wizard->EStartUp02_RegisterPW->setText(QStringLiteral("coral"));
             wizard->EStartUp02_RegisterPW2->setText(QStringLiteral("coral"));
         }},
    };
    for (const Case& c : cases) {
        wizard->RGStartup02_KorviID->setItemIndex(c.route);
        // Measured before the entries are completed and kept in the order of the buttons, so that
        // index i compares the same button in its two states.
        std::vector<int> unusable;
        for (QPushButton* b : c.buttons) {
            ASSERT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            unusable.push_back(darkestInk(b));
        }
        c.complete();
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            QPushButton* b = c.buttons[i];
            ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
            const int usable = darkestInk(b);
            EXPECT_LT(usable, 80) << b->objectName().toStdString();
            // The gap is relative: a button whose darkest ink is 40 when usable must be lighter
            // than 100 when disabled. The limit of 80 above keeps the usable state itself dark.
            EXPECT_GT(unusable[i], usable + 60) << b->objectName().toStdString() << " looks the same disabled";
        }
    }
}

// The two fields have replacements of their own: 10 for the tank volume and 1 for the water
// change. There is no upper cut at 1500.
TEST_F(Wizard, VolumesOfZeroOrLessAreReplacedAndLargerOnesKept) {
    toUnits();
    wizard->SEStartUp04TankVol->setValue(0);
    EXPECT_EQ(wizard->SEStartUp04TankVol->Value(), 10);
    wizard->SEStartUp04WWVol->setValue(-5);
    EXPECT_EQ(wizard->SEStartUp04WWVol->Value(), 1);
    wizard->SEStartUp04TankVol->setValue(1500);
    EXPECT_EQ(wizard->SEStartUp04TankVol->Value(), 1500);
}

// Typed key by key: the gallons are whole numbers, "80.5" is refused (never read as 805), what is
// 0 or less becomes 10 or 1 when the edit is committed, and a large volume is taken.
TEST_F(Wizard, VolumesTypedKeyByKey) {
    toUnits();
    QWidget* window = wizard->SEStartUp04TankVol->window();
    window->show();
    window->activateWindow();
    // Key presses reach the edits only while the window is active and can hold the focus, so the
    // test stops here if it does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    TFloatSpinEdit* tank = wizard->SEStartUp04TankVol;
    TFloatSpinEdit* wc = wizard->SEStartUp04WWVol;
    // Enter in the volume moves on to the water change, which commits the volume.
    TypeAndEnter(tank, "1500");
    EXPECT_EQ(tank->Value(), 1500);
    EXPECT_TRUE(wc->hasFocus());
    // Each refused entry must leave the last good volume, 1500, in both the value and the visible
    // text; a dropped separator would show up as 805.
    const char* const notWhole[] = {"80.5", "80,5", "450."};
    for (const char* t : notWhole) {
        TypeAndEnter(tank, t);
        EXPECT_EQ(tank->Value(), 1500) << t;
        EXPECT_EQ(tank->text(), QStringLiteral("1500")) << t;
    }
    TypeAndEnter(tank, "80");
    EXPECT_EQ(tank->Value(), 80);
    TypeAndEnter(tank, "0");
    EXPECT_EQ(tank->Value(), 10);
    // A leading zero is no reason to refuse or replace the entry: "05" is read as 5, unlike the
    // "0" before it, which becomes 10.
    TypeAndEnter(tank, "05");
    EXPECT_EQ(tank->Value(), 5);
    TypeAndEnter(wc, "-5");
    EXPECT_EQ(wc->Value(), 1);
    TypeAndEnter(wc, "601");
    EXPECT_EQ(wc->Value(), 601);
}

// Language 2, English, is the yardstick. Each other language must have as many paragraphs, differ
// from the English in each of them, and stay within a similar total length.
TEST(TermsOfUse, EveryLanguageHasItsOwnTextOfSimilarLength) {
    const QStringList english = TermsOfUseParagraphs(2);
    ASSERT_GE(english.size(), 5);
    // Common English words give away a text left untranslated. The English text must hold more
    // than 30 of them; the others may hold 2 at most, which leaves room for a chance match with a
    // foreign word.
    const QRegularExpression englishWord(QStringLiteral("\\b(the|and|you|your|with|for|this|that|are|not|from)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto englishWords = [&](const QString& text) {
        int n = 0;
        for (auto it = englishWord.globalMatch(text); it.hasNext(); it.next()) ++n;
        return n;
    };
    // A double, so that the ratio below is not cut to a whole number. For an English text of 5000
    // characters, the others must lie between 4000 and 6750.
    const double englishLength = TermsOfUseText(2).size();
    EXPECT_GT(englishWords(TermsOfUseText(2)), 30);
    for (int language = 1; language <= 7; ++language) {
        SCOPED_TRACE(language);
        const QStringList paragraphs = TermsOfUseParagraphs(language);
        // Stops the test when the counts differ, because the loop below reads both lists with the
        // same index.
        ASSERT_EQ(paragraphs.size(), english.size());
        for (int i = 0; i < paragraphs.size(); ++i) {
            EXPECT_FALSE(paragraphs[i].trimmed().isEmpty()) << i;
            if (language != 2) {
                EXPECT_NE(paragraphs[i], english[i]) << i;
            }
        }
        if (language != 2) {
            EXPECT_LE(englishWords(TermsOfUseText(language)), 2);
        }
        const double ratio = TermsOfUseText(language).size() / englishLength;
        EXPECT_GT(ratio, 0.8);
        EXPECT_LT(ratio, 1.35);
    }
    // 0 and 8 lie just outside the languages 1 to 7 and must give an empty text rather than that
    // of a neighbouring language.
    EXPECT_TRUE(TermsOfUseText(0).isEmpty());
    EXPECT_TRUE(TermsOfUseText(8).isEmpty());
}
