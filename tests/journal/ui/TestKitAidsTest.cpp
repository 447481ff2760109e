// The photometer converter through the real entry form, and the measuring timer with the clock of
// its countdowns driven by the test and its sound recorded.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "journal/ui/JournalWindow.h"
#include "app/TForm1.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/FormatSettings.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/RefSolutionsTab.h"
#include "i18n/TextTable.h"
#include "journal/ui/TFormHannaChecker.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/TMeasureTimerForm.h"
#include "journal/ui/WaterParamsPage.h"
#include "storage/SettingsModel.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"

namespace {

// Runs the converter inside the real main window: the fixture owns the window, withConverter opens
// a new entry and answers the dialogs that follow, and the tests read the results back from the
// entry form's editors.
class Photometer : public JournalWindowTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates `form`, which GiveTanks dereferences.
        JournalWindowTest::SetUp();
        GiveTanks(*form, 1, [](TTAnkRec& t, int) { t.name = QStringLiteral("Reef 1"); });
        answerWith(mrOk);
    }
    // The numbers are those of the alkalinity test's table: 1 writes dKH, 2 meq/l and 3 ppm.
    // Choose the unit before opening an entry, since the tester that opens depends on it.
    void setAlkalinityUnit(int unit) {
        form->Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(unit);
    }
    TFormWPEdit& wp() { return *form->pages.get<TFormWPEdit>(); }
    // A new entry: before(f) in the entry form, then the button; the converter does converter(c).
    void withConverter(const std::function<void(TFormWPEdit&)>& before, QPushButton* TFormWPEdit::*button,
                       const std::function<void(TFormHannaChecker&)>& converter) {
        // One responder serves both dialogs. It is called first for the entry form, and again for
        // the converter while the button's click is still running. It holds the parameters by
        // reference, so it must not outlive this call.
        SetFormResponder([&](QDialog& d) {
            // Whatever is not the converter is taken to be the entry form without a check, so no
            // third kind of dialog may go through the responder here.
            if (auto* c = qobject_cast<TFormHannaChecker*>(&d)) {
                converter(*c);
                return 0;
            }
            auto& f = static_cast<TFormWPEdit&>(d);
            before(f);
            (f.*button)->click();
            // The click returns only once the converter has been dealt with, so `after` sees the
            // editor with the accepted value in it.
            after(f);
            return 0;
        });
        // The responder has to be in place before this request, which opens the entry form and
        // runs the whole exchange before it returns.
        form->pages.get<WaterParamsPage>()->AddNewWPRequested();
        SetFormResponder({});
    }
    // Checks made in the entry form after the converter is done; by default none. A test assigns
    // it before withConverter, and it stays until replaced. The loops assign it anew in each round
    // because it refers to that round's row.
    std::function<void(TFormWPEdit&)> after = [](TFormWPEdit&) {};
    static QString shown(const QLabel* l) { return l->text(); }
    // A value text as the user's number format writes it ("0.337" with a decimal comma "0,337").
    static QString inUsersFormat(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('.'), LocaleDecimalSeparator()); }

};

TEST_F(Photometer, EachTesterFromItsButtonIntoItsEditor) {
    struct Case {
        const char* what;
        QPushButton* TFormWPEdit::*button;
        int slot;
        double before;    // the editor's value when the button is pressed
        int tag;          // the tester opened
        double display;   // the display it opens with
        double typed;     // what the user reads off the photometer
        double written;   // the editor's value after "Accept value"
    };
    const Case cases[] = {
        // 0.25 mg/l x 1000 = 250 ppb; 100 ppb / 1000 x 1.023 = 0.1023 -> 0.102
        {"nitrite", &TFormWPEdit::BtnHannaN2, 1, 0.25, 1, 250, 100, 0.102},
        // 0.1 / 1.023 x 1000 / 3.066 = 31.88 -> 32 ppb; 100 ppb x 3.29 / 1000 x 1.023 = 0.336567 -> 0.337
        {"phosphate", &TFormWPEdit::BtnHannaPO4, 5, 0.1, 10, 32, 100, 0.337},
        // 430 mg/l as it stands; 415 stays 415
        {"calcium", &TFormWPEdit::BtnHannaCa, 4, 430, 20, 430, 415, 415},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither 0 nor -1 is expected by a row, so a converter that never opens fails the checks
        // after the call instead of passing on leftovers.
        int tag = 0;
        double display = -1;
        after = [&](TFormWPEdit& f) {
            EXPECT_TRUE(f.CheckBoxOfSlot(c.slot)->isChecked());
            // The tolerance is far smaller than the rounding step: an unrounded 0.336567 would
            // miss 0.337 by about 0.0004. So the value stored in the editor must itself be
            // rounded, not just its text.
            EXPECT_NEAR(LinkedValue(f.EditOfSlot(c.slot)), c.written, 1e-9);
        };
        // The editor gets its value before the click because the converter's opening display is
        // computed from it, as 0.25 mg/l gives 250.
        withConverter([&](TFormWPEdit& f) { SetLinked(f.EditOfSlot(c.slot), c.before); }, c.button,
                      [&](TFormHannaChecker& h) {
                          tag = h.Tag;
                          display = h.SEHannaDisplay->Value();
                          h.SEHannaDisplay->setValue(c.typed);
                          h.BtnAcceptValue->click();
                      });
        EXPECT_EQ(tag, c.tag);
        EXPECT_DOUBLE_EQ(display, c.display);
    }
}

// Works on the converter directly, with no entry form and no dialog loop. The same form goes
// through all the steps, so each one starts from the tag and display the last one left.
TEST_F(Photometer, TheShownValuesTheCaptionAndTheSwitches) {
    TFormHannaChecker& h = wp().HannaChecker();
    // HI736: 100 ppb -> 0.337 mg/l.
    h.Prepare(10, 100);
    // Called by hand because the test never shows the window; the captions and panels checked
    // below are read after it.
    h.FormShow();
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Hanna Checker HI736"));
    EXPECT_EQ(shown(h.LPO4Value), inUsersFormat("0.337 mg/l"));
    // isVisibleTo asks whether the panel would show if the form did. Plain isVisible would be
    // false for both panels, as the form itself is hidden.
    EXPECT_TRUE(h.PanPO4->isVisibleTo(&h));
    EXPECT_FALSE(h.PanN2->isVisibleTo(&h));
    EXPECT_EQ(h.LSwitchTesterType->text(), UiText(1541));
    // A display below 0 becomes 0.
    h.SEHannaDisplay->setValue(-5);
    EXPECT_EQ(h.SEHannaDisplay->Value(), 0.0);
    EXPECT_EQ(shown(h.LPO4Value), inUsersFormat("0.000 mg/l"));
    // 10 -> 11: the display starts again from 0, in ppm with 2 decimals.
    h.SEHannaDisplay->setValue(100);
    // The 100 just set makes the reset visible: without it a display already at 0 would prove
    // nothing.
    h.LSwitchTesterTypeClick();
    EXPECT_EQ(h.Tag, 11);
    EXPECT_EQ(h.SEHannaDisplay->Value(), 0.0);
    EXPECT_EQ(h.SEHannaDisplay->decimals(), 2);
    EXPECT_DOUBLE_EQ(h.SEHannaDisplay->singleStep(), 0.01);
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Hanna Checker HI713"));
    EXPECT_EQ(h.LSwitchTesterType->text(), UiText(1542));
    h.SEHannaDisplay->setValue(0.25);
    EXPECT_EQ(shown(h.LPO4Value), inUsersFormat("0.256 mg/l")); // 0.25 x 1.023 = 0.25575
    // Going back clears the 0.25 as well. This pair never carries a reading over, unlike 30 and 31
    // below, which convert it.
    h.LSwitchTesterTypeClick();
    EXPECT_EQ(h.Tag, 10);
    EXPECT_EQ(h.SEHannaDisplay->Value(), 0.0);
    EXPECT_EQ(h.SEHannaDisplay->decimals(), 0);
    // HI772: 8.0 dKH -> 8 / 2.809 = 2.8 meq/l and 8 x 17.85 = 142.8 -> 143 ppm.
    h.Prepare(30, 8.0);
    h.FormShow();
    EXPECT_EQ(shown(h.LAlkDkHMeq), inUsersFormat("2.8 mEq/l"));
    // No number format is applied here because a whole number has no decimal separator to replace.
    EXPECT_EQ(shown(h.LAlkDkHPPM), QStringLiteral("143 ppm"));
    EXPECT_EQ(h.LSwitchTesterType->text(), UiText(1431));
    // 30 -> 31 converts: 142.8 ppm, shown whole.
    h.LSwitchTesterTypeClick();
    EXPECT_EQ(h.Tag, 31);
    // The display holds the rounded 143, not 142.8, and the way back starts from that.
    EXPECT_EQ(h.SEHannaDisplay->Value(), 143.0);
    EXPECT_EQ(shown(h.LAlkPPMDkH), inUsersFormat("8.0 °dKH")); // 143 / 17.85 = 8.011
    EXPECT_EQ(h.LSwitchTesterType->text(), UiText(1430));
    // 31 -> 30: 143 / 17.85 = 8.0 dKH.
    h.LSwitchTesterTypeClick();
    EXPECT_EQ(h.Tag, 30);
    // 143 / 17.85 is 8.011, so this equality needs the result rounded to one decimal. That brings
    // the round trip back to the value it began with.
    EXPECT_DOUBLE_EQ(h.SEHannaDisplay->Value(), 8.0);
    // Testers without a second one show no switch.
    for (int tag : {1, 20}) {
        h.Prepare(tag, 10);
        h.FormShow();
        EXPECT_FALSE(h.LSwitchTesterType->isVisibleTo(&h)) << tag;
    }
}

TEST_F(Photometer, AlkalinityIntoTheEditorOfEachUnitTheOthersFollow) {
    struct Case {
        int unit;
        int tag;
        double typed;
        double dKH; // the form's dKH edit afterwards
    };
    const Case cases[] = {
        {1, 30, 8.4, 8.4},            // dKH written as read
        {2, 30, 8.4, Alkalinity2dKH(8.4 / 2.809)}, // 8.4 / 2.809 meq/l written, the dKH edit follows by its own factor
        {3, 31, 150, AlkPPM2dKH(150)}, // 150 ppm written, the dKH edit follows by its own factor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        setAlkalinityUnit(c.unit);
        int tag = 0;
        after = [&](TFormWPEdit& f) {
            EXPECT_TRUE(f.CheckBoxOfSlot(6)->isChecked());
            // The editor of the chosen unit is written straight from the reading, hence the tight
            // check: 8.4 / 2.809 is about 2.990 meq/l.
            if (c.unit == 2) { EXPECT_NEAR(LinkedValue(f.EWp6Alk), 8.4 / 2.809, 1e-9); }
            if (c.unit == 3) { EXPECT_DOUBLE_EQ(LinkedValue(f.EWp6PPM), 150.0); }
            const double dkh = LinkedValue(f.EditOfSlot(6));
            EXPECT_NEAR(dkh, c.dKH, 0.01);
            // The other editors follow the one written.
            if (c.unit != 2) { EXPECT_NEAR(LinkedValue(f.EWp6Alk), dKH2Alkalinity(dkh), 0.01); }
            // Only editors that were not written directly are compared with the dKH value, and
            // more loosely, as they are derived from it. Unit 1 checks both followers, unit 2 only
            // ppm and unit 3 only meq/l.
            if (c.unit != 3) { EXPECT_NEAR(LinkedValue(f.EWp6PPM), dKH2AlkPPM(dkh), 1.0); }
        };
        // The starting 7.0 lies well away from the expected values of about 8.4, so an editor that
        // was never written fails.
        withConverter([](TFormWPEdit& f) { SetLinked(f.EditOfSlot(6), 7.0); }, &TFormWPEdit::BtnHannaAlk,
                      [&](TFormHannaChecker& h) {
                          tag = h.Tag;
                          h.SEHannaDisplay->setValue(c.typed);
                          // Enter in the display accepts.
                          QTest::keyClick(h.SEHannaDisplay, Qt::Key_Return);
                      });
        EXPECT_EQ(tag, c.tag);
    }
}

// ---- The measuring timer ----

class RecordedSound : public ITimerSound {
public:
    // The counter belongs to the fixture and is only pointed to, so a test can read it while the
    // form owns this object.
    explicit RecordedSound(int* plays) : plays_(plays) {}
    void PlayTimerSound() override { ++*plays_; }

private:
    int* plays_;
};

// The timer form on its own, without the main window. Seconds pass only when a test calls tick.
class MeasureTimer : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        form = std::make_unique<TMeasureTimerForm>(settings);
        // Put in place before FormShow, because showing the form can already start countdowns.
        form->Sound = std::make_unique<RecordedSound>(&plays);
        form->FormShow();
    }
    void tick(int seconds) {
        // One call of the handler counts as one second for every running countdown. The tests that
        // count seconds run no event loop in between, so the form's own timer adds none.
        for (int i = 0; i < seconds; ++i) form->MeasureTimerTimer();
    }
    void set(int n, int minutes, int seconds) {
        form->SETimerMin[n]->setValue(minutes);
        form->SETimerSec[n]->setValue(seconds);
    }
    // Declared before `form` so that it is destroyed after it: the form reads from these settings
    // and stores into them.
    TSettingsModel settings;
    std::unique_ptr<TMeasureTimerForm> form;
    int plays = 0;
};

TEST_F(MeasureTimer, ACountdownRunsDownPlaysOnceAndSwapsTheButtons) {
    TMeasureTimerForm& f = *form;
    set(0, 1, 2); // 62 seconds
    f.BtnStart[0]->click();
    EXPECT_TRUE(f.MeasureTimer.isActive());
    EXPECT_FALSE(f.BtnStart[0]->isEnabled());
    EXPECT_TRUE(f.BtnStop[0]->isEnabled());
    EXPECT_EQ(f.LTimer[0]->font().pointSize(), 18);
    tick(1);
    // 61 seconds are left. The seconds are not padded, so this reads 1:1 and not 1:01.
    EXPECT_EQ(f.LTimer[0]->text(), QStringLiteral("1:1 sec"));
    tick(2);
    EXPECT_EQ(f.LTimer[0]->text(), QStringLiteral("0:59 sec"));
    tick(58);
    EXPECT_EQ(f.LTimer[0]->text(), QStringLiteral("0:1 sec"));
    EXPECT_EQ(plays, 0);
    tick(1);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(f.LTimer[0]->text(), QStringLiteral("time is up!"));
    EXPECT_EQ(f.LTimer[0]->font().pointSize(), 9);
    EXPECT_TRUE(f.BtnStart[0]->isEnabled());
    EXPECT_FALSE(f.BtnStop[0]->isEnabled());
    // The countdowns share one clock, which stops when the last of them ends.
    EXPECT_FALSE(f.MeasureTimer.isActive()) << "nothing runs any more";
    // Further calls of the handler after the end must neither play again nor restart anything.
    tick(5);
    EXPECT_EQ(plays, 1) << "once";
}

TEST_F(MeasureTimer, ZeroDoesNotStartAndTheBoundsOfTheEditors) {
    TMeasureTimerForm& f = *form;
    set(2, 0, 0);
    f.BtnStart[2]->click();
    EXPECT_FALSE(f.MeasureTimer.isActive());
    EXPECT_TRUE(f.BtnStart[2]->isEnabled());
    EXPECT_EQ(f.LTimer[2]->text(), QStringLiteral("--:--"));
    EXPECT_EQ(f.SETimerMin[2]->designMaximum(), 120.0);
    EXPECT_EQ(f.SETimerSec[2]->designMaximum(), 59.0);
    EXPECT_EQ(f.SETimerMin[2]->designMinimum(), 0.0);
    // 120 minutes and 59 seconds: 7259 seconds, 120:59 after none has passed, 120:58 after one.
    set(2, 120, 59);
    f.BtnStart[2]->click();
    tick(1);
    // 7258 = 120 x 60 + 58: the minutes are not carried into hours.
    EXPECT_EQ(f.LTimer[2]->text(), QStringLiteral("120:58 sec"));
}

TEST_F(MeasureTimer, FunctionKeysToggleStartSelectedAndStopAll) {
    TMeasureTimerForm& f = *form;
    // Each row needs a time above zero, as a countdown of zero does not start.
    for (int n = 0; n < 5; ++n) set(n, 0, 10 + n);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    // The key's number is one more than the row's index: F3 is row 2 and F1 is row 0.
    QTest::keyClick(f.ETimer[0], Qt::Key_F3); // the form sees the key before the name edit
    EXPECT_TRUE(f.Countdowns().Running(2));
    // The second press goes to the form itself and stops the countdown, which puts the idle text
    // back.
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_FALSE(f.Countdowns().Running(2));
    EXPECT_EQ(f.LTimer[2]->text(), QStringLiteral("--:--"));
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(f.Countdowns().Running(n)) << n;
    // "Start selected" starts the marked ones, "Stop all" stops every one.
    f.CBTimer[1]->setChecked(true);
    f.CBTimer[4]->setChecked(true);
    EXPECT_EQ(f.BtnStartAll->text(), QStringLiteral("Start selected"));
    f.BtnStartAll->click();
    const bool running[] = {false, true, false, false, true};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(f.Countdowns().Running(n), running[n]) << n;
    // Row 0 is not marked, so "Stop all" below has to stop a countdown started by its key as well
    // as the two marked ones.
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_TRUE(f.Countdowns().Running(0));
    EXPECT_EQ(f.BtnStopAll->text(), QStringLiteral("Stop all"));
    f.BtnStopAll->click();
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(f.Countdowns().Running(n)) << n;
    EXPECT_FALSE(f.MeasureTimer.isActive());
    f.close();
}

TEST_F(MeasureTimer, TheMarkedOnesStartWhenTheWindowOpens) {
    // SetUp has already shown the form once with the default settings; the second FormShow below
    // must read these new values.
    settings.TimerStartMarked = true;
    settings.TimerAutostart = {false, false, true, false, false};
    settings.TimerSeconds = {3, 3, 30, 3, 3};
    form->FormShow();
    EXPECT_TRUE(form->Countdowns().Running(2));
    EXPECT_FALSE(form->Countdowns().Running(0));
    EXPECT_TRUE(form->MeasureTimer.isActive());
    // Closing stores the values and stops the clock.
    form->ETimer[2]->setText(QStringLiteral("Mg test"));
    // Row 2 still has its 30 seconds to run, so it is the closing that stops the clock, not the
    // end of a countdown.
    form->FormClose();
    EXPECT_FALSE(form->MeasureTimer.isActive());
    EXPECT_EQ(settings.TimerNames[2], QStringLiteral("Mg test"));
}

TEST(MeasureTimerSettings, TheValuesComeBackAfterARestart) {
    ProcessStateGuard guard(2);
    SetDialogResponder([](const DialogRecord&) { return int(mrOk); });
    AcrossARestart(
        [](TForm1& w) {
            TMeasureTimerForm& f = *w.pages.get<TMeasureTimerForm>();
            f.FormShow();
            f.ETimer[3]->setText(QStringLiteral("Kalium"));
            f.SETimerMin[3]->setValue(7);
            f.SETimerSec[3]->setValue(45);
            f.SETimerMin[4]->setValue(120);
            f.CBTimer[3]->setChecked(true);
            f.CBTimerAuto->setChecked(true);
            // The edits reach the settings when the form closes; without this call the second run
            // would have nothing to find.
            f.FormClose();
        },
        [](TForm1& w) {
            // `built` only asks, while `get` creates the form, so this check has to come before
            // the next line.
            EXPECT_FALSE(w.pages.built<TMeasureTimerForm>()) << "made on its first show";
            TMeasureTimerForm& f = *w.pages.get<TMeasureTimerForm>();
            f.Sound.reset();
            f.FormShow();
            EXPECT_EQ(f.ETimer[3]->text(), QStringLiteral("Kalium"));
            EXPECT_EQ(f.SETimerMin[3]->Value(), 7.0);
            EXPECT_EQ(f.SETimerSec[3]->Value(), 45.0);
            EXPECT_EQ(f.SETimerMin[4]->Value(), 120.0);
            EXPECT_TRUE(f.CBTimer[3]->isChecked());
            EXPECT_FALSE(f.CBTimer[2]->isChecked());
            EXPECT_TRUE(f.CBTimerAuto->isChecked());
            // 7:45 is 465 seconds, so the countdown cannot have run out by the time it is checked.
            EXPECT_TRUE(f.Countdowns().Running(3)) << "the marked one started with the window";
            // The names never set keep their defaults; the seconds their start value 3.
            EXPECT_EQ(f.ETimer[0]->text(), QStringLiteral("Timer 1"));
            EXPECT_EQ(f.SETimerSec[0]->Value(), 3.0);
            f.FormClose();
        });
    // The responder is not tied to this test's scope, so it is removed by hand.
    SetDialogResponder({});
}

TEST(MeasureTimerButtons, TheEntryFormAndSettingsTab6OpenOneTimer) {
    ProcessStateGuard guard(2);
    QTemporaryDir data;
    // Declared after the guard and the scratch folder, so the window is destroyed before either of
    // them goes.
    TForm1 w;
    w.State.MainGuiReady = w.State.StartupDone = true;
    w.State.DataFolder = data.path();
    EXPECT_FALSE(w.pages.built<TMeasureTimerForm>());
    w.pages.get<RefSolutionsTab>()->BtnTimer->click();
    ASSERT_TRUE(w.pages.built<TMeasureTimerForm>());
    TMeasureTimerForm* timer = w.pages.ifBuilt<TMeasureTimerForm>();
    EXPECT_TRUE(timer->isVisible());
    // Not modal, so the windows behind it stay usable while it counts.
    EXPECT_FALSE(timer->isModal());
    // Closing only hides the form. The pointer stays valid, and the second button must bring back
    // the same object.
    timer->close();
    EXPECT_FALSE(timer->isVisible());
    w.pages.get<TFormWPEdit>()->BtnTimer->click();
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(w.pages.ifBuilt<TMeasureTimerForm>(), timer);
    timer->close();
}

} // namespace
