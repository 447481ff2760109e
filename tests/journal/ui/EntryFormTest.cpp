// The measurement entry form and the reference-solution tab in the real window, offscreen.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QCheckBox>
#include <QTimer>
#include <QDateTimeEdit>

#include "core/ui/widgets/DateField.h"
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "journal/ui/JournalWindow.h"
#include "app/BackControls.h"
#include "app/TForm1.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/DateField.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/NutrientCheckPage.h"
#include "dosing/ui/RefSolutionsTab.h"
#include "i18n/MiniFaq.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "journal/JournalTestSupport.h"
#include "journal/Measurements.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/TMeasureTimerForm.h"
#include "journal/ui/WPGridView.h"
#include "journal/ui/WPGauge.h"
#include "journal/ui/WaterParamsPage.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"
#include "support/ProcessState.h"
#include "support/SmallDisk.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"
#include "support/TypedKeys.h"
#include "support/TankSheetDriver.h"

namespace {

// Base for the tests that need no visible window. Its helpers open the entry form through the
// page's own requests, and the form responder plays the user while that request is still running.
// The form object outlives its closing, so a test can read wp() afterwards. Records in
// LocalMeasurements are counted from 1.
class EntryForm : public JournalWindowTest {
protected:
    // The base set-up has to come first, because the main window it makes is what the tank is put
    // into. With mrNo as the standing answer, a test that wants a question accepted sets another
    // answer itself.
    void SetUp() override {
        JournalWindowTest::SetUp();
        GiveTanks(*form, 1, [](TTAnkRec& t, int) { t.name = QStringLiteral("Reef 1"); });
        answerWith(mrNo);
    }
    // Asking for the form with get builds it when it does not exist yet. A test about whether the
    // form was made must use built or ifBuilt instead, or the question itself would create it.
    TFormWPEdit& wp() { return *form->pages.get<TFormWPEdit>(); }
    RefSolutionsTab& tab6() { return *form->pages.get<RefSolutionsTab>(); }
    WaterParamsPage& page() { return *form->pages.get<WaterParamsPage>(); }
    // Opens a new entry; inside, the user does what `user` does.
    void newEntry(const std::function<void(TFormWPEdit&)>& user) {
        // The 0 returned here is just the result of the dialog. What gets saved depends on whether
        // `user` clicked the save button, not on this value.
        SetFormResponder([&](QDialog&) {
            user(wp());
            return 0;
        });
        page().AddNewWPRequested();
        // The responder holds `user` by reference, so it has to be removed before this function
        // returns. Left in place, it would also answer the next dialog of the test with the wrong
        // actions.
        SetFormResponder({});
    }
    // The number is the record's place in LocalMeasurements, counted from 1 and not a row of the
    // grid; the two differ because the grid shows the newest record first. Use RecordIndexOfID or
    // recordIndexOfRow to get it.
    void editRecord(int n, const std::function<void(TFormWPEdit&)>& user) {
        SetFormResponder([&](QDialog&) {
            user(wp());
            return 0;
        });
        page().EditRecordRequested(n);
        SetFormResponder({});
    }
    // The keeper ticks the slots measured: a first entry ticks none by itself.
    static void tick(TFormWPEdit& f, std::initializer_list<int> measured) {
        // A box already ticked is left alone, since a click would untick it. A click is used
        // rather than setChecked because it also sends the clicked signal, as the keeper's own
        // click does.
        for (const int slot : measured)
            if (!f.CheckBoxOfSlot(slot)->isChecked()) f.CheckBoxOfSlot(slot)->click();
    }
    // The user replaces the editor's text key by key.
    static void type(TFloatSpinEdit* e, double v) {
        // Selecting everything first makes the first key replace the old text instead of being
        // inserted into it. Fifteen significant digits keep values such as 1.0264 whole, and
        // QString::number writes a decimal point whatever the locale. No Enter follows, so the
        // editor has to take the value from the keys alone.
        e->selectAll();
        QTest::keyClicks(e, QString::number(v, 'g', 15));
    }
    // The correction this sets up is target over measured. The tests use 422 and 380, which gives
    // 422 / 380 = 1.1105, so an entered 400 becomes 444.21.
    void calibrateCalcium(double target, double measured) {
        tab6().CBCalibrate[CalCa]->setChecked(true);
        SetLinked(tab6().SERefTarget[CalCa], target);
        SetLinked(tab6().SERefMeasured[CalCa], measured);
    }

};

// The form opened as the program opens it: shown and modal over the shown main window, its event
// loop running while the user does what `user` does; closed afterwards when still open.
class EntryFormOnScreen : public EntryForm {
protected:
    // Clicks and keys in this class go to native windows, so the main window must be on the screen
    // before a test starts. The wait is an assertion because nothing that follows could work
    // without it.
    void SetUp() override {
        EntryForm::SetUp();
        form->resize(1200, 800);
        form->show();
        form->showPage(Page::WaterParams);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The timer is a window of its own that stays open when the entry form closes, so it is closed
    // here before the base tears down the main window. Using ifBuilt avoids making a timer just to
    // close it.
    void TearDown() override {
        if (form && form->pages.ifBuilt<TMeasureTimerForm>()) form->pages.ifBuilt<TMeasureTimerForm>()->close();
        EntryForm::TearDown();
    }
    // AddNewWPRequested does not return until the modal form closes, so the user's part is queued
    // beforehand and runs inside the form's event loop. The references it captures stay valid
    // because this function is still waiting at that time.
    void newEntryOnScreen(const std::function<void(TFormWPEdit&)>& user) {
        // Shows afterwards that the queued part ran at all. Without this check, a form that never
        // opened would let a test pass with none of its expectations tried.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            TFormWPEdit& f = wp();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            EXPECT_EQ(QApplication::activeModalWidget(), &f) << "the form is modal";
            user(f);
            ran = true;
            // Ends the modal loop when `user` did not save or close; otherwise the test would
            // hang. An ASSERT that fails inside `user` leaves only that lambda, so this line is
            // still reached.
            if (f.isVisible()) f.reject();
        });
        page().AddNewWPRequested();
        EXPECT_TRUE(ran);
    }
    // A click as the window system delivers it: onto the widget's window at the widget's point,
    // where a window that a modal form blocks takes nothing.
    static void clickOnScreen(QWidget* w, QPoint at = {}) {
        // The point is given in the widget's own coordinates and translated to those of its
        // window. A null point means the centre, so the exact corner (0, 0) cannot be asked for;
        // the date test uses x = 8 to hit the first section.
        QWidget* top = w->window();
        const QPoint p = w->mapTo(top, at.isNull() ? w->rect().center() : at);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, p);
    }
    // The keys go to the window, which passes them to whichever widget has the focus; `w` merely
    // names the window. The caller therefore clicks into the field first. Characters outside
    // Latin-1 cannot be typed this way.
    static void typeOnScreen(QWidget* w, const QString& keys) {
        for (const QChar c : keys) QTest::keyClick(w->window()->windowHandle(), c.toLatin1());
    }
};

// The user clicks into the day of the date field and types a past date: that date is saved,
// although the clock of a new entry ticked meanwhile.
TEST_F(EntryFormOnScreen, ADateTypedIntoTheFieldIsTheDateSaved) {
    const QDate today = QDate::currentDate();
    // The keys run through the sections without separators: 05 11 2025 09 30 gives 5 November
    // 2025, 9:30, because a full section moves the cursor on to the next. The first case stops
    // after the day, so month, year and time stay what the field showed. The others end in the
    // past, with the first minute of a year and the last one of another among them.
    const struct {
        const char* keys; // typed from the day on
        QDateTime saved;  // in local time
        bool onlyTheDay;
    } cases[] = {
        {"05", {}, true},
        {"051120250930", QDateTime(QDate(2025, 11, 5), QTime(9, 30)), false},
        {"150320241845", QDateTime(QDate(2024, 3, 15), QTime(18, 45)), false},
        {"010120230001", QDateTime(QDate(2023, 1, 1), QTime(0, 1)), false},
        {"311220242359", QDateTime(QDate(2024, 12, 31), QTime(23, 59)), false},
    };
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QDateTime typedAs;
        newEntryOnScreen([&](TFormWPEdit& f) {
            f.MWPComment->setPlainText(QStringLiteral("typed date"));
            QDateTimeEdit* field = f.WPCalPanel;
            // The day is the first section: a click at the start of the text.
            clickOnScreen(field, QPoint(8, field->height() / 2));
            typeOnScreen(field, QString::fromLatin1(c.keys));
            // Taken right after the last key and before any waiting, so the later comparison shows
            // whether a clock tick overwrote the typed date. The wait of 1300 ms is longer than
            // one second for that reason.
            typedAs = field->dateTime();
            // The clock ticks at least once.
            QTest::qWait(1300);
            EXPECT_EQ(field->dateTime(), typedAs) << "the typed date stays";
            clickOnScreen(f.BtnSaveWPs);
        });
        // All cases save into the same window, so the count grows by one with each. A save that
        // was refused, or one that replaced an earlier record, would break the sequence here.
        ASSERT_EQ(form->State.LocalMeasurements.count(), ++saved);
        // With just the day typed there is no fixed time to expect, so the time comes from the
        // field itself and the check is on the date: day 5 of the current month.
        const QDateTime expected = c.onlyTheDay ? QDateTime(QDate(today.year(), today.month(), 5), typedAs.time()) : c.saved;
        EXPECT_EQ(typedAs.date(), expected.date());
        // The list is kept by date, so the record just saved can be anywhere in it: the one from
        // 2023 goes in front of those from 2024 and 2025. That is why all stored dates are
        // gathered and searched.
        QStringList stored;
        for (const TMeasurementRec& r : form->State.LocalMeasurements)
            stored << TDateTimeToQDateTime(UTCToLocalTime(r.date)).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        // Both sides are compared to the minute, in local time. Records hold UTC, so the stored
        // date is converted back before it is written out.
        const QString shown = expected.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        EXPECT_TRUE(stored.contains(shown)) << shown.toStdString() << " among " << stored.join(", ").toStdString();
    }
}

// The measuring timer opened from the modal form takes the user's clicks and keys while the form
// stays open, and the form takes them again afterwards; the timer outlasts the form.
TEST_F(EntryFormOnScreen, TheTimerOpenedFromTheFormWorksWhileTheFormIsOpen) {
    newEntryOnScreen([&](TFormWPEdit& f) {
        clickOnScreen(f.BtnTimer);
        ASSERT_TRUE(form->pages.ifBuilt<TMeasureTimerForm>());
        TMeasureTimerForm& timer = *form->pages.ifBuilt<TMeasureTimerForm>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&timer));
        EXPECT_TRUE(f.isVisible()) << "the form stays open";
        // A name typed into the first countdown, and its start button clicked.
        clickOnScreen(timer.ETimer[0]);
        timer.ETimer[0]->selectAll();
        typeOnScreen(timer.ETimer[0], QStringLiteral("no3"));
        EXPECT_TRUE(timer.ETimer[0]->text().endsWith(QStringLiteral("no3"))) << timer.ETimer[0]->text().toStdString();
        // Countdown 0 is started and stopped again, which tries both buttons and leaves it idle.
        // The one still running at the end of the test is then countdown 1 alone.
        clickOnScreen(timer.BtnStart[0]);
        EXPECT_TRUE(timer.Countdowns().Running(0)) << "the click started the countdown";
        clickOnScreen(timer.BtnStop[0]);
        EXPECT_FALSE(timer.Countdowns().Running(0));
        // Back in the form, which still takes a click.
        clickOnScreen(f.MWPComment);
        typeOnScreen(f.MWPComment, QStringLiteral("ok"));
        EXPECT_TRUE(f.MWPComment->toPlainText().endsWith(QStringLiteral("ok")));
        // Started as the last act in the form and left running, so that the checks after the form
        // has closed can tell a timer still counting from one that is merely visible.
        clickOnScreen(timer.BtnStart[1]);
    });
    // The form closed, the running timer stays on the screen.
    ASSERT_TRUE(form->pages.ifBuilt<TMeasureTimerForm>());
    EXPECT_TRUE(form->pages.ifBuilt<TMeasureTimerForm>()->isVisible());
    EXPECT_TRUE(form->pages.ifBuilt<TMeasureTimerForm>()->Countdowns().Running(1));
}

// The red note under the form comes and goes without moving the date, the copy buttons and the
// save button above it.
TEST_F(EntryFormOnScreen, TheLowerRowStaysWhereItIsWhenTheRedNoteGoes) {
    newEntryOnScreen([&](TFormWPEdit& f) {
        QCheckBox* box = f.CheckBoxOfSlot(kSlotRedox);
        TFloatSpinEdit* redox = f.EditOfSlot(kSlotRedox);
        // Everything is unticked first so that redox alone decides about the note. Another ticked
        // value outside its limits could otherwise keep the note up when redox is back in range.
        clickOnScreen(f.BtnWP_UnMarkAll);
        clickOnScreen(box);
        ASSERT_TRUE(box->isChecked());
        const auto typeRedox = [&](const char* value) {
            redox->setFocus();
            redox->selectAll();
            QTest::keyClicks(redox, QString::fromLatin1(value));
            QTest::qWait(50); // the layout follows on the next turn of the loop
        };
        // The corners are taken in the form's coordinates, so a move of the whole form would not
        // count as a shift. A single pixel of difference in one of the five controls makes the
        // comparison fail.
        const auto lowerRow = [&] {
            std::vector<QPoint> at;
            for (QWidget* w : std::initializer_list<QWidget*>{f.WPCalPanel, f.BtnCopySaltCalc, f.BtnCopyCaMg, f.BtnSaveWPs, f.BtnTimer})
                at.push_back(w->mapTo(&f, QPoint()));
            return at;
        };
        // 100 lies below the range of 250 to 450 and brings the note, 300 lies inside and takes it
        // away, and 600 lies above and brings it back. The row is thus compared after a hide and
        // after a show.
        typeRedox("100");
        ASSERT_TRUE(f.LWPAnnotation->isVisible()) << "the value is red";
        const std::vector<QPoint> withNote = lowerRow();
        typeRedox("300");
        ASSERT_FALSE(f.LWPAnnotation->isVisible());
        EXPECT_EQ(lowerRow(), withNote);
        typeRedox("600");
        EXPECT_EQ(lowerRow(), withNote);
    });
}

// The form is made at its first opening, under the busy cursor, and shows without it.
TEST_F(EntryForm, TheFormIsMadeUnderTheBusyCursor) {
    // If the form existed already, the request below would build nothing and the watch would have
    // nothing to count.
    ASSERT_FALSE(form->pages.built<TFormWPEdit>());
    // What the cursor is while the form's controls come into being.
    struct Watch : QObject {
        int made = 0, busy = 0;
        // Installed on the application, this sees the events of all objects, and a ChildAdded
        // whose receiver is the entry form means a control was just put directly into it. Controls
        // inside its tab pages have other parents and are not counted. Returning false lets each
        // event go on as usual.
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::ChildAdded && qobject_cast<TFormWPEdit*>(o)) {
                ++made;
                if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor) ++busy;
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    bool busyOnShow = true;
    SetFormResponder([&](QDialog&) {
        busyOnShow = QApplication::overrideCursor() != nullptr;
        return 0;
    });
    page().AddNewWPRequested();
    qApp->removeEventFilter(&watch);
    SetFormResponder({});
    // Guards the comparison that follows: with no control seen, 0 busy out of 0 made would pass
    // without proving anything.
    ASSERT_GT(watch.made, 0);
    EXPECT_EQ(watch.busy, watch.made) << "busy while every control was made";
    EXPECT_FALSE(busyOnShow) << "the open form is not busy";
    // Override cursors form a stack, so a single one set and not restored would still be here
    // after the form has closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EntryForm, EverySlotHasItsControlsByTheComposedNames) {
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        SCOPED_TRACE(slot);
        // The controls are named by WpId and not by the slot number, so the id has to be looked up
        // first. Slots count from 1 up to and including kEntrySlots.
        const int id = WPDefs()[static_cast<size_t>(slot)].WpId;
        auto* box = wp().WPControlAs<QCheckBox>(QStringLiteral("CBWP"), id);
        auto* edit = wp().WPControlAs<TFloatSpinEdit>(QStringLiteral("ewp"), id);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_NE(wp().WPControlAs<QLabel>(QStringLiteral("LWPU"), id), nullptr);
        EXPECT_NE(wp().WPControlAs<QLabel>(QStringLiteral("LWP"), id), nullptr);
        // The category decides the tab page: 1 belongs on TS_WP, and any other on TS_AdditionalWP.
        // isAncestorOf also finds a control that sits deeper inside the page.
        QWidget* pageOfSlot = WPDefs()[static_cast<size_t>(slot)].Category == 1 ? wp().TS_WP : wp().TS_AdditionalWP;
        EXPECT_TRUE(pageOfSlot->isAncestorOf(box));
        EXPECT_TRUE(pageOfSlot->isAncestorOf(edit));
    }
    // A composed name with no control behind it gives a null pointer, which callers have to test
    // for.
    EXPECT_EQ(wp().WPControl(QStringLiteral("EWp"), 62), nullptr);
    // The photometer buttons and the timer are there.
    for (QWidget* w : std::initializer_list<QWidget*>{wp().BtnHannaN2, wp().BtnHannaPO4, wp().BtnHannaCa, wp().BtnHannaAlk, wp().BtnTimer})
        EXPECT_TRUE(w->isVisibleTo(&wp()));
}

TEST_F(EntryForm, TheTemperatureQuestionOfADensityReading) {
    // Item 1 makes the salinity a density reading. A density gives no salinity without the water's
    // temperature, so the form ties the two boxes together, and the item is chosen before the form
    // opens.
    form->pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(1);
    newEntry([&](TFormWPEdit& f) {
        QCheckBox* sal = f.CheckBoxOfSlot(kSlotSalinity);
        QCheckBox* temp = f.CheckBoxOfSlot(kSlotTemperature);
        temp->setChecked(false);
        EXPECT_FALSE(sal->isChecked()) << "no salinity without the temperature";
        messages.clear();
        // The same click is tried with both answers. No leaves the salinity unticked, and Yes
        // ticks the temperature along with it. Unticking the temperature afterwards has to take
        // the salinity away too, with no question.
        answer = mrNo;
        sal->click();
        EXPECT_EQ(messages, QStringList{UiText(894)});
        EXPECT_FALSE(sal->isChecked());
        answer = mrYes;
        sal->click();
        EXPECT_TRUE(sal->isChecked());
        EXPECT_TRUE(temp->isChecked());
        temp->click();
        EXPECT_FALSE(sal->isChecked()) << "unchecking the temperature unchecks the salinity";
        messages.clear();
        // This button ticks the temperature as well, so the question has no point here, whichever
        // of the two boxes is ticked first.
        f.BtnWP_MarkAll->click();
        EXPECT_TRUE(messages.isEmpty()) << "Enable all asks nothing";
        EXPECT_TRUE(sal->isChecked());
    });
}

TEST_F(EntryForm, RedoxIsRedOutside250To450WhenChecked) {
    newEntry([&](TFormWPEdit& f) {
        QCheckBox* box = f.CheckBoxOfSlot(kSlotRedox);
        TFloatSpinEdit* e = f.EditOfSlot(kSlotRedox);
        f.BtnWP_UnMarkAll->click();
        box->setChecked(true);
        // The normal text colour is read from another editor, which is unticked here, rather than
        // written as a constant. The test then does not depend on the palette in use.
        const QColor black = f.EditOfSlot(1)->palette().color(QPalette::Text);
        // Both limits belong to the good range: exactly 250 and exactly 450 stay black, and 249.9
        // is already red.
        for (const double v : {250.0, 450.0}) {
            type(e, v);
            EXPECT_EQ(e->palette().color(QPalette::Text), black) << v;
        }
        // isVisibleTo asks whether the label would show inside the form. The answer holds whether
        // or not the form itself is on the screen at this moment.
        EXPECT_FALSE(f.LWPAnnotation->isVisibleTo(&f));
        // One decimal is allowed so that 249.9, just under the limit, can be typed as it stands.
        e->setDecimals(1);
        type(e, 249.9);
        EXPECT_EQ(e->palette().color(QPalette::Text), QColor(220, 0, 0));
        EXPECT_TRUE(f.LWPAnnotation->isVisibleTo(&f));
        // An unticked slot is not measured, so its number is no longer judged and the red goes
        // although 249.9 is still in the editor.
        box->setChecked(false);
        EXPECT_NE(e->palette().color(QPalette::Text), QColor(220, 0, 0));
    });
}

TEST_F(EntryForm, ACalibratedNewEntryIsStoredCorrectedAndItsEditAsEntered) {
    calibrateCalcium(422, 380);
    QString hint;
    newEntry([&](TFormWPEdit& f) {
        EXPECT_TRUE(f.WPCalPanel && f.TimerCalPanel.isActive()) << "a new entry follows the clock";
        tick(f, {4});
        type(f.EditOfSlot(4), 400);
        // The hint previews the corrected value while the editor keeps the 400 as typed. It is
        // picked up before saving and compared below with what was really stored, so preview and
        // record cannot drift apart.
        hint = Hint(f.EditOfSlot(4));
        EXPECT_TRUE(f.LWPCorrection02->isVisibleTo(&f));
        EXPECT_TRUE(f.LWPCorrection02->text().contains(QStringLiteral("Ca")));
        EXPECT_TRUE(f.ImgCaCor->isVisibleTo(&f));
        EXPECT_TRUE(Hint(f.EditOfSlot(2)).isEmpty()) << "nitrate is not calibrated";
        f.BtnSaveWPs->click();
    });
    ASSERT_EQ(form->State.LocalMeasurements.count(), 1);
    const double stored = form->State.LocalMeasurements[1].Values[4];
    // The full ratio is used, not the three decimals shown on the settings tab: 400 * 422 / 380 =
    // 444.2105, whereas 400 * 1.111 would give 444.4. The grid shows the same value as 444.
    EXPECT_NEAR(stored, 400 * 422.0 / 380, 1e-9);
    EXPECT_EQ(hint, UiText(1292) + FormatRealFixed(stored, 2) + " [mg/l]");
    const int row = page().Grid.rowOfId(form->State.LocalMeasurements[1].ID);
    EXPECT_EQ(page().Grid.cellText(row, WPDefs()[4].GridColumn), "444");

    // The stored value already contains the correction, so an edit must not apply it again: 444.21
    // would become 493.31 by merely opening and saving. For the same reason the 410 typed here is
    // stored as 410 and not as 455.32.
    editRecord(1, [&](TFormWPEdit& f) {
        EXPECT_FALSE(f.TimerCalPanel.isActive()) << "editing never starts the clock";
        EXPECT_EQ(f.WPCalPanel->dateTime(), TDateTimeToQDateTime(UTCToLocalTime(form->State.LocalMeasurements[1].date)));
        EXPECT_DOUBLE_EQ(LinkedValue(f.EditOfSlot(4)), stored);
        EXPECT_TRUE(Hint(f.EditOfSlot(4)).isEmpty()) << "no preview on an edit";
        EXPECT_FALSE(f.LWPCorrection02->isVisibleTo(&f));
        type(f.EditOfSlot(4), 410);
        f.BtnSaveWPs->click();
    });
    EXPECT_DOUBLE_EQ(form->State.LocalMeasurements[1].Values[4], 410);
}

// Typed key by key and committed with Enter: the whole-number calcium refuses "431,5" (never
// 4315), a negative alkalinity and a salinity above 40 psu are refused, and what is saved is
// what the editors kept.
TEST_F(EntryForm, ValuesTypedKeyByKeyAreHeldToTheirRanges) {
    // Per slot: the value taken first, then texts refused one after the other (the value stays).
    const struct { int slot; const char* taken; double value; std::vector<const char*> refused; } cases[] = {
        {4, "431", 431, {"431,5", "431.5", "-50"}}, // Ca, whole mg/l
        {6, "7,5", 7.5, {"-5"}},                    // KH in dKH
        {12, "35,2", 35.2, {"55", "-5"}},           // salinity 0..40 psu
    };
    newEntry([&](TFormWPEdit& f) {
        tick(f, {4, 6, 12});
        for (const auto& c : cases) {
            TFloatSpinEdit* e = f.EditOfSlot(c.slot);
            TypeAndEnter(e, c.taken);
            EXPECT_EQ(e->Value(), c.value) << c.slot;
            for (const char* t : c.refused) {
                TypeAndEnter(e, t);
                EXPECT_EQ(e->Value(), c.value) << c.slot << ": " << t;
            }
        }
        f.BtnSaveWPs->click();
    });
    ASSERT_EQ(form->State.LocalMeasurements.count(), 1);
    const TMeasurementRec& r = form->State.LocalMeasurements[1];
    EXPECT_EQ(r.Values[4], 431);
    EXPECT_EQ(r.Values[6], 7.5);
    // Salinity is kept as it was read, in a field for its kind of reading: RawSalinity here,
    // RawDensity and RawRelDensity for the two density readings. SalinityToolState tells which
    // kind it was.
    EXPECT_DOUBLE_EQ(r.RawSalinity, 35.2);
}

TEST_F(EntryForm, ADoubleClickOnARowOfTheGridEditsItsRecord) {
    AppState& s = form->State;
    TMeasurementRec older = Measurement("OLD", EncodeDateTime(2024, 4, 1, 7, 30), {{4, 410}});
    TMeasurementRec newest = Measurement("NEW", EncodeDateTime(2024, 4, 9, 18, 5), {{4, 433}, {13, 25.5}});
    // State 1 marks the reading as a density, so the form has to show the 1.0231 from RawDensity
    // when it opens this record, whatever kind the user has chosen for new entries.
    newest.SalinityToolState = 1;
    newest.RawDensity = 1.0231;
    TMeasurementRec note = Measurement("NOTE", EncodeDateTime(2024, 4, 5, 9, 0));
    note.comment = QStringLiteral("Skimmer cleaned");
    for (const TMeasurementRec* r : {&older, &note, &newest}) s.LocalMeasurements.append(*r); // the list is kept by date
    page().PaintWPChart();
    form->resize(1200, 800);
    form->show();
    form->showPage(Page::WaterParams);
    TWPGridView& g = *page().SGridWP;
    // A double-click at a point of the grid: the record the form opened, and its caption.
    const auto doubleClick = [&](QPoint at) {
        // -1 stays when no form opens, and it cannot be mistaken for a record, since those count
        // from 1. The form carries the index of the record it edits in Tag.
        int tag = -1;
        SetFormResponder([&](QDialog& d) {
            tag = wp().Tag;
            EXPECT_EQ(d.windowTitle(), UiText(248));
            return 0;
        });
        // A double-click of the mouse begins with a plain press and release, so the grid gets
        // these first and can make the row current as it does for the user.
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
        SetFormResponder({});
        return tag;
    };
    // The row at the top of the view, as the user sees it.
    const QPoint top = g.visualRect(g.indexAt(QPoint(10, 3))).center();
    // `top` was worked out before the filter and is not moved. The same spot on the screen must
    // now open NOTE, the row that has come up to that place, and NEW again once the filter is
    // cleared.
    page().EWPGridFilter->setText(QStringLiteral("05.04.2024"));
    EXPECT_EQ(doubleClick(top), RecordIndexOfID(s, "NOTE")) << "the one row the filter leaves";
    page().EWPGridFilter->clear();
    for (const char* id : {"OLD", "NOTE", "NEW"}) {
        SCOPED_TRACE(id);
        const QPoint at = g.visualRect(g.indexOfGridRow(page().Grid.rowOfId(QLatin1String(id)))).center();
        EXPECT_EQ(doubleClick(at), RecordIndexOfID(s, QLatin1String(id)));
    }
    EXPECT_EQ(doubleClick(top), RecordIndexOfID(s, "NEW")) << "the newest row on top";
    // The newest record's reading shows in the form it was read in.
    EXPECT_EQ(wp().SalinityState, 1);
    // The last double-click opened NEW, and its values are still in the closed form. The salinity
    // editor shows the density as read, not a salinity converted from it.
    EXPECT_DOUBLE_EQ(LinkedValue(wp().EditOfSlot(kSlotSalinity)), 1.0231);
    EXPECT_DOUBLE_EQ(LinkedValue(wp().EditOfSlot(4)), 433);
}

TEST_F(EntryForm, TheGridsEditItemOpensOneSelectedRecord) {
    AppState& s = form->State;
    s.LocalMeasurements.append(Measurement("A", LocalToUtcByQt(2024, 4, 1, 7, 30), {{4, 410}}));
    s.LocalMeasurements.append(Measurement("B", LocalToUtcByQt(2024, 4, 9, 18, 5), {{4, 433}}));
    page().PaintWPChart();
    TWPGridView& g = *page().SGridWP;
    // Selects the rows and then calls the grid's right-click handler directly with the first of
    // them, so at least one id is needed. The menu is hidden at once; its item is triggered by the
    // caller.
    const auto rightClick = [&](std::initializer_list<const char*> ids) {
        g.clearSelection();
        for (const char* id : ids)
            g.selectionModel()->select(g.indexOfGridRow(page().Grid.rowOfId(QLatin1String(id))),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        page().SGridWPRightClickCell(g.selectedGridRows().front(), QPoint(10, 10));
        page().PopupWP->hide();
    };
    int shown = 0;
    // The same responder stays for both attempts. `shown` counts the openings, so the second
    // attempt, with two rows selected, must leave it at 1 and give a message instead.
    SetFormResponder([&](QDialog&) {
        ++shown;
        EXPECT_EQ(wp().Tag, RecordIndexOfID(s, "B"));
        EXPECT_EQ(wp().windowTitle(), UiText(248));
        EXPECT_EQ(wp().BtnSaveWPs->text(), UiText(199));
        // The record was made from 18:05 local time and is stored in UTC. Seeing 18:05 again shows
        // that the way there and back agrees in whatever time zone the test runs.
        EXPECT_EQ(wp().WPCalPanel->dateTime(), QDateTime(QDate(2024, 4, 9), QTime(18, 5)));
        EXPECT_DOUBLE_EQ(LinkedValue(wp().EditOfSlot(4)), 433);
        return 0;
    });
    rightClick({"B"});
    page().EditWP->trigger();
    EXPECT_EQ(shown, 1);
    messages.clear();
    rightClick({"A", "B"});
    page().EditWP->trigger();
    EXPECT_EQ(shown, 1) << "two rows open nothing";
    EXPECT_EQ(messages, QStringList{UiText(1416)});
    SetFormResponder({});
}

TEST_F(EntryForm, TheFormOpensOverTheMainWindow) {
    form->resize(740, 550);
    form->show();
    const QRect screen = form->screen()->availableGeometry();
    // Moves the main window, opens a new entry and brings back the form's rectangle with and
    // without its window frame. Both are read while the form is open, since they depend on where
    // it was placed for this opening.
    const auto openAt = [&](QPoint mainTopLeft) {
        form->move(mainTopLeft);
        QRect frame, client;
        SetFormResponder([&](QDialog& d) {
            frame = d.frameGeometry();
            client = d.geometry();
            return 0;
        });
        page().AddNewWPRequested();
        SetFormResponder({});
        EXPECT_GT(frame.width(), 300) << "at the size of its layout";
        return std::pair{frame, client};
    };
    // Two positions are tried because a form centred on the screen, or one that stayed where it
    // first opened, could match one of them by chance but not both.
    for (const QPoint topLeft : {QPoint(300, 200), QPoint(420, 260)}) {
        SCOPED_TRACE(topLeft.x());
        const QRect frame = openAt(topLeft).first;
        const QRect main = form->frameGeometry();
        EXPECT_TRUE(main.contains(frame.center())) << "over the main window, not the middle of the screen";
        // Centres are whole pixels, so halving an odd width or height can shift each direction by
        // one. The two directions added together allow 2.
        EXPECT_LE((frame.center() - main.center()).manhattanLength(), 2);
    }
    // Near the screen's corner the form, larger than the window, keeps its top left on the screen.
    const QRect client = openAt(QPoint(10, 10)).second;
    EXPECT_GE(client.left(), screen.left());
    EXPECT_GE(client.top(), screen.top());
}

// An edit with every value unticked and no comment keeps the form open: with "Save water values"
// ticked the message asks for a value ticked or a comment and the box stays ticked, as often as
// the keeper presses save; with the box unticked too it names the two boxes. A value ticked again
// is saved.
TEST_F(EntryForm, AnEditWithNothingToSaveKeepsTheFormOpen) {
    form->State.LocalMeasurements.append(Measurement("E", EncodeDateTime(2024, 4, 2, 7, 30), {{4, 410}}));
    page().PaintWPChart();
    QStringList shown;
    bool accepted = true;
    editRecord(1, [&](TFormWPEdit& f) {
        ASSERT_TRUE(f.CBSaveWP->isChecked());
        f.CheckBoxOfSlot(4)->click();
        f.MWPComment->clear();
        // The result is set back to Rejected before the click, so an Accepted afterwards can come
        // from this press alone. Messages are cleared for each press and also gathered in `shown`.
        const auto press = [&] {
            messages.clear();
            f.setResult(QDialog::Rejected);
            f.BtnSaveWPs->click();
            shown << messages;
            return f.result() == QDialog::Accepted;
        };
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(press()) << "press " << i;
            EXPECT_EQ(messages, QStringList{UiText(4404)}) << "press " << i;
            EXPECT_TRUE(f.CBSaveWP->isChecked()) << "left as the keeper left it, press " << i;
        }
        f.CBSaveWP->click();
        EXPECT_FALSE(press());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(UiText(799)));
        // The general text is followed by one line for each of the two boxes, so the keeper can
        // see by name which ones to tick. Lines are parted by a carriage return and a line feed.
        EXPECT_TRUE(messages[0].endsWith("- " + UiText(674) + "\r\n- " + UiText(675)));
        EXPECT_FALSE(f.CBSaveWP->isChecked());
        EXPECT_TRUE(form->State.LocalMeasurements[1].Measured[4]) << "nothing saved";
        f.CheckBoxOfSlot(4)->click();
        accepted = press();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    });
    // Two messages from the repeated press and one from the press with both boxes empty. The press
    // that was accepted adds none.
    EXPECT_EQ(shown.size(), 3);
    EXPECT_TRUE(accepted) << "a value ticked again is saved";
    EXPECT_TRUE(form->State.LocalMeasurements[1].Measured[4]);
}

TEST_F(EntryForm, USUnitsEnterFahrenheitAndGallonsAndStoreMetric) {
    // Set before the form opens, so the form comes up with the Fahrenheit editor in the place of
    // the usual temperature editor.
    form->State.Units.System = 2;
    newEntry([&](TFormWPEdit& f) {
        EXPECT_TRUE(f.EWp13Fah->isVisibleTo(&f));
        EXPECT_FALSE(f.EditOfSlot(kSlotTemperature)->isVisibleTo(&f));
        tick(f, {kSlotTemperature});
        type(f.EWp13Fah, 80.6);
        f.CheckBoxOfSlot(kSlotEvaporated)->setChecked(true);
        type(f.EWP60Fract, 2);
        f.MWPComment->setPlainText(QStringLiteral("line 1\nline 2"));
        f.BtnSaveWPs->click();
    });
    ASSERT_EQ(form->State.LocalMeasurements.count(), 1);
    const TMeasurementRec& r = form->State.LocalMeasurements[1];
    // Records stay metric whatever the units on the screen: (80.6 - 32) * 5 / 9 = 27 degrees
    // Celsius, and 2 gallons * 3.78541 = 7.57082 litres. The line break in the comment is stored
    // as carriage return and line feed.
    EXPECT_NEAR(r.Values[kSlotTemperature], 27, 1e-9);
    EXPECT_NEAR(r.Values[kSlotEvaporated], 7.57082, 1e-9);
    EXPECT_EQ(r.comment, "line 1\r\nline 2");
}

// A first entry shows ticked only what it saves: its start values are offered with no slot
// ticked; what the keeper ticks and types is measured, a value typed over the rounding of a held
// value is the typed value (143 ppm over 8 dKH = 142.8 ppm shown as 143), and a start value ticked
// as it stands is measured. With nothing ticked, "Add" asks for a value ticked and leaves
// "Save water values" ticked, as often as it is pressed.
TEST_F(EntryForm, AFirstEntryShowsTickedOnlyWhatItSaves) {
    form->State.Units.Alkalinity = 3;
    newEntry([&](TFormWPEdit& f) {
        for (int slot = 1; slot <= kEntrySlots; ++slot)
            EXPECT_FALSE(f.CheckBoxOfSlot(slot)->isChecked()) << "slot " << slot << " ticked at the start";
        ASSERT_EQ(f.EWp6PPM->text(), QStringLiteral("143"));
        f.CheckBoxOfSlot(kSlotAlkalinity)->click();
        f.EWp6PPM->selectAll();
        // The typed text equals the text already shown, so a check for changed text would miss it
        // and keep the held 8 dKH. The expected value is 143 / 17.85 = 8.0112 dKH.
        QTest::keyClicks(f.EWp6PPM, QStringLiteral("143"));
        f.CheckBoxOfSlot(4)->click();
        type(f.EditOfSlot(4), 430);
        f.BtnSaveWPs->click();
    });
    ASSERT_EQ(form->State.LocalMeasurements.count(), 1);
    const TMeasurementRec& r = form->State.LocalMeasurements[1];
    EXPECT_NEAR(r.Values[kSlotAlkalinity], 143 / 17.85, 1e-9) << "the typed ppm, not 8 dKH";
    EXPECT_DOUBLE_EQ(r.Values[4], 430);
    for (int slot = 1; slot <= kEntrySlots; ++slot)
        EXPECT_EQ(r.Measured[static_cast<size_t>(slot)], slot == kSlotAlkalinity || slot == 4) << "slot " << slot;
    // Nothing ticked: the message names what to do, twice alike; then a start value ticked.
    form->State.LocalMeasurements.clear();
    // The list was emptied just before, so this is a first entry again and there is no earlier
    // record to take values from.
    newEntry([&](TFormWPEdit& f) {
        for (int press = 0; press < 2; ++press) {
            messages.clear();
            f.BtnSaveWPs->click();
            EXPECT_EQ(messages, QStringList{UiText(4403)}) << "press " << press;
            EXPECT_TRUE(f.CBSaveWP->isChecked()) << "left as the keeper left it";
            EXPECT_EQ(form->State.LocalMeasurements.count(), 0);
        }
        // Nothing is typed here: ticking the box alone makes the offered start value a measured
        // one.
        QCheckBox* ph = f.CheckBoxOfSlot(8);
        ph->click();
        ASSERT_TRUE(ph->isChecked());
        messages.clear();
        f.BtnSaveWPs->click();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    });
    ASSERT_EQ(form->State.LocalMeasurements.count(), 1);
    EXPECT_TRUE(form->State.LocalMeasurements[1].Measured[8]);
    EXPECT_FALSE(form->State.LocalMeasurements[1].Measured[4]);
}

TEST_F(EntryForm, ARelativeDensityShowsTheGridsPsu) {
    // Item 3 of the input format is the relative density, which a record stores as state 2; the
    // two numberings are not the same. Its reference temperature comes from the tanks tab and is
    // set to 20 before the form opens.
    form->pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(3);
    SetLinked(form->pages.get<TanksTab>()->SERelDensTemp, 20);
    newEntry([&](TFormWPEdit& f) {
        tick(f, {kSlotTemperature, kSlotSalinity});
        type(f.EditOfSlot(kSlotTemperature), 27);
        // Four decimals are needed to type 1.0264 as it is; the last digits matter for the
        // salinity worked out from it.
        f.EditOfSlot(kSlotSalinity)->setDecimals(4);
        type(f.EditOfSlot(kSlotSalinity), 1.0264);
        EXPECT_TRUE(f.LSalDisplay->isVisibleTo(&f));
        f.BtnSaveWPs->click();
    });
    ASSERT_EQ(form->State.LocalMeasurements.count(), 1);
    const TMeasurementRec& r = form->State.LocalMeasurements[1];
    EXPECT_EQ(r.SalinityToolState, 2);
    EXPECT_DOUBLE_EQ(r.RawRelDensity, 1.0264);
    EXPECT_GT(r.SalinityPsu, 30);
    // The label is read after the form has closed and still holds its last text. It must agree
    // with the salinity stored in the record, to the one decimal shown.
    EXPECT_EQ(wp().LSalDisplay->text(), FormatRealFixed(r.SalinityPsu, 1) + " [psu]");
    EXPECT_DOUBLE_EQ(form->State.EntrySalinityReadings[ReadingRelDensity], 1.0264);
}

TEST_F(EntryForm, ANewEntryStartsFromTheSelectedRecord) {
    // Slot 17 is stored in a unit a thousand times larger than the one shown, so 0.0004 in the
    // record appears as 0.4 in the editor. Slot 2 is absent from the record and has to stay
    // unticked in the new entry.
    form->State.LocalMeasurements.append(Measurement("S", EncodeDateTime(2024, 4, 2, 7, 30), {{4, 433}, {17, 0.0004}}));
    page().PaintWPChart();
    page().ColFilterWPChart(0, QStringLiteral("S"));
    newEntry([&](TFormWPEdit& f) {
        EXPECT_EQ(f.windowTitle(), UiText(656));
        EXPECT_EQ(f.BtnSaveWPs->text(), UiText(548));
        EXPECT_DOUBLE_EQ(LinkedValue(f.EditOfSlot(4)), 433);
        EXPECT_NEAR(LinkedValue(f.EditOfSlot(17)), 0.4, 1e-12);
        EXPECT_FALSE(f.CheckBoxOfSlot(2)->isChecked());
        EXPECT_FALSE(f.BtnResetCalPanel->isVisibleTo(&f));
    });
}

// A save in the entry form, new or edited, brings the nutrient check up to date at once (it shows
// the latest measured nitrate: 6.53 before, 6.40 after, without a tank switch), and the grid stays
// on the row that was current instead of jumping to the last row in sight.
TEST_F(EntryForm, ASaveRefreshesTheNutrientCheckAndKeepsTheGridOnItsRow) {
    AppState& s = form->State;
    // Thirty records are more than the test needs on the screen, which leaves room for the grid to
    // jump. The last day alone has 6.53, so the value shown tells which record the nutrient check
    // took.
    for (int day = 1; day <= 30; ++day)
        s.LocalMeasurements.append(Measurement(QStringLiteral("M%1").arg(day), EncodeDateTime(2024, 4, day, 8, 0), {{2, day == 30 ? 6.53 : 5.0}}));
    form->resize(1200, 800);
    form->show();
    form->showPage(Page::WaterParams);
    page().PaintWPChart();
    NutrientCheckPage& check = *form->pages.get<NutrientCheckPage>();
    // Called once to load the page. No further call follows, so a later change of the shown
    // nitrate must come from the save itself.
    check.tankShown(0); // as the tank switch left it
    EXPECT_DOUBLE_EQ(LinkedValue(check.SE_NutrientInfo_NO3), 6.53);

    const auto saveNitrate = [&](double no3) {
        // The value is copied into the returned action because it is a parameter of the outer
        // lambda and is gone by the time the form runs the action.
        return [&, no3](TFormWPEdit& f) {
            f.CheckBoxOfSlot(2)->setChecked(true);
            type(f.EditOfSlot(2), no3);
            f.BtnSaveWPs->click();
        };
    };
    newEntry(saveNitrate(6.40));
    ASSERT_EQ(s.LocalMeasurements.count(), 31);
    EXPECT_DOUBLE_EQ(LinkedValue(check.SE_NutrientInfo_NO3), 6.40) << "the new entry is the latest";

    // The third row from the top, the newest first: a row well inside the view, not its last one.
    TWPGridView& g = *page().SGridWP;
    ASSERT_GT(g.visibleDataRows(), 4);
    // Visible rows count from 0, so 2 is the third. The new entry, dated now, and the one of 30
    // April stand above it, which makes this the record of 29 April.
    const int row = g.gridRowAtVisible(2);
    g.selectGridRow(row, QAbstractItemView::EnsureVisible);
    // The index is looked up before the edit. Comparing it again afterwards shows that the same
    // row is current and also that it still stands for the same record.
    const int record = page().Grid.recordIndexOfRow(row);
    editRecord(record, saveNitrate(7.25));
    EXPECT_EQ(g.currentGridRow(), row);
    EXPECT_EQ(page().Grid.recordIndexOfRow(g.currentGridRow()), record);
    EXPECT_DOUBLE_EQ(s.LocalMeasurements[record].Values[2], 7.25);
    EXPECT_DOUBLE_EQ(LinkedValue(check.SE_NutrientInfo_NO3), 6.40) << "an older record edited leaves the latest as it was";
}

// One date format, the grid's, in the form too: in US units a record of 16 December 2026, 6:08
// reads "16.12.2026" in the grid and "16.12.2026 06:08" in the form, not "12/16/26 6:08 AM".
TEST_F(EntryForm, TheFormShowsTheDateAsTheGridDoes) {
    form->pages.get<UnitSettingsPage>()->RB_US_Units->click();
    AppState& s = form->State;
    s.LocalMeasurements.append(Measurement("D", LocalToUtcByQt(2026, 12, 16, 6, 8), {{4, 430}}));
    page().PaintWPChart();
    const int row = page().Grid.rowOfId(QStringLiteral("D"));
    EXPECT_TRUE(page().Grid.cellText(row, 0).startsWith(QStringLiteral("16.12.2026"))) << page().Grid.cellText(row, 0).toStdString();
    editRecord(RecordIndexOfID(s, "D"), [&](TFormWPEdit& f) { EXPECT_EQ(f.WPCalPanel->text(), QStringLiteral("16.12.2026 06:08")); });
}

TEST_F(EntryForm, TheSavedValuesGoToTheSaltCalculatorOnlyWhenAsked) {
    form->pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(1); // density, read at a temperature
    TSaltingModel& salt = *form->pages.get<TSaltingModel>();
    using E = TSaltingModel::TEditor;
    // A marker value that differs from the 425 typed below, so that a copy made without being
    // asked would show.
    salt.put(E::Ca, 400);
    // The pass without copying has to come first. After a copy the calculator would already hold
    // the typed values, and the check for the untouched 400 could not be made.
    for (const bool autoCopy : {false, true}) {
        SCOPED_TRACE(autoCopy);
        newEntry([&](TFormWPEdit& f) {
            tick(f, {kSlotTemperature, kSlotSalinity, 4, 3, kSlotAlkalinity});
            type(f.EditOfSlot(kSlotTemperature), 26.5);
            type(f.EditOfSlot(kSlotSalinity), 1.025);
            type(f.EditOfSlot(4), 425);
            type(f.EditOfSlot(3), 1290);
            type(f.EditOfSlot(kSlotAlkalinity), 7.6);
            f.CBAutoCopyWW->setChecked(autoCopy);
            f.BtnSaveWPs->click();
        });
        if (!autoCopy) {
            EXPECT_DOUBLE_EQ(salt.linked(E::Ca), 400);
            continue;
        }
        EXPECT_DOUBLE_EQ(salt.linked(E::ActualReading), 1.025);
        EXPECT_DOUBLE_EQ(salt.linked(E::Ca), 425);
        EXPECT_DOUBLE_EQ(salt.linked(E::Mg), 1290);
        EXPECT_DOUBLE_EQ(salt.linked(E::KH), 7.6);
        EXPECT_DOUBLE_EQ(salt.linked(E::TempC), 26.5) << "a density needs the water's temperature";
    }
    EXPECT_EQ(form->State.LocalMeasurements.count(), 2);
}

TEST_F(EntryForm, TheCaAlkMgButtonFillsTheStatusPage) {
    CaAlkMgPage& cam = *form->pages.get<CaAlkMgPage>();
    // The three start values differ from those typed below, so none of the later checks can pass
    // without a copy having been made.
    SetLinked(cam.SEActualCa, 400);
    SetLinked(cam.SEActualAlkdKH, 7);
    SetLinked(cam.SEActualMG, 1250);
    newEntry([&](TFormWPEdit& f) {
        tick(f, {4, 3, kSlotAlkalinity});
        type(f.EditOfSlot(4), 425);
        type(f.EditOfSlot(3), 1290);
        type(f.EditOfSlot(kSlotAlkalinity), 7.6);
        f.BtnCopyCaMg->click();
    });
    EXPECT_DOUBLE_EQ(LinkedValue(cam.SEActualCa), 425);
    EXPECT_DOUBLE_EQ(LinkedValue(cam.SEActualAlkdKH), 7.6);
    EXPECT_DOUBLE_EQ(LinkedValue(cam.SEActualMG), 1290);
    EXPECT_EQ(form->State.LocalMeasurements.count(), 0) << "a copy saves nothing";
}

TEST_F(EntryForm, TheKnowledgeBaseOpensNothingWithoutAConnection) {
    form->State.Connection.InternetConnected = false;
    newEntry([&](TFormWPEdit& f) {
        int linked = 0, plain = 0;
        for (int slot = 1; slot <= kEntrySlots; ++slot) {
            const int id = WPDefs()[static_cast<size_t>(slot)].WpId;
            auto* label = f.WPControlAs<QWidget>(QStringLiteral("LWP"), id);
            // Labels can be absent, and a slot may have no link at all; both are passed over. A
            // linked slot without a page of its own must have an empty address and no hint, where
            // KbUrls is indexed by WpId and not by slot.
            if (!label || !HasKnowledgeBaseLink(slot)) continue;
            const bool page = !WPDefTexts()[static_cast<size_t>(slot)].KbSlugEn.isEmpty();
            EXPECT_EQ(Hint(label), page ? UiText(1972) : QString()) << slot;
            EXPECT_EQ(f.KbUrls[static_cast<size_t>(id)].isEmpty(), !page) << slot;
            ++(page ? linked : plain);
        }
        // Both kinds must have turned up in the loop, or one half of its expectations would never
        // have been tried.
        EXPECT_GT(linked, 0);
        EXPECT_GT(plain, 0);
        messages.clear();
        f.LWPClick(WPDefs()[2].WpId);
        f.LFMKnowledgeBaseClick();
        const QString offline = UiText(616) + "\r\n" + UiText(617);
        // One message for the click on a single value's label and one for the general link. Both
        // have the same two-part text, and neither click opens anything.
        EXPECT_EQ(messages, (QStringList{offline, offline}));
    });
}

TEST_F(EntryForm, TheGaugesDrawTheLimitsAndTheValue) {
    SetLinked(form->pages.get<TargetsTab>()->MinCa, 390);
    SetLinked(form->pages.get<TargetsTab>()->MaxCa, 450);
    newEntry([&](TFormWPEdit& f) {
        TWPGauge* ca = f.Gauges[static_cast<size_t>(EntryGaugeOfSlot(4))];
        // A limit is a vertical line at its own value, here from 0 to 10 in height, and the
        // measured value is a point at half that height. The x coordinate is in the unit of the
        // value, so 420 appears at 420.
        EXPECT_EQ(ca->lowerLine(), QLineF(390, 0, 390, 10));
        EXPECT_EQ(ca->upperLine(), QLineF(450, 0, 450, 10));
        EXPECT_FALSE(ca->point().has_value()) << "not ticked";
        tick(f, {4, kSlotSalinity});
        type(f.EditOfSlot(4), 420);
        ASSERT_TRUE(ca->point().has_value());
        EXPECT_EQ(*ca->point(), QPointF(420, 5));
        f.CheckBoxOfSlot(4)->setChecked(false);
        EXPECT_FALSE(ca->point().has_value());
        // A limit changed on the targets sheet moves the line.
        SetLinked(form->pages.get<TargetsTab>()->MaxCa, 460);
        EXPECT_EQ(ca->upperLine(), QLineF(460, 0, 460, 10));
        TWPGauge* alk = f.Gauges[static_cast<size_t>(EntryGaugeOfSlot(kSlotAlkalinity))];
        // The limits are changed while the form is open, which shows that the gauges follow the
        // targets sheet at once and not just at the next opening.
        SetLinked(form->pages.get<TargetsTab>()->MinKh, 6.5);
        SetLinked(form->pages.get<TargetsTab>()->MaxKh, 9.5);
        EXPECT_EQ(alk->lowerLine(), QLineF(6.5, 0, 6.5, 10));
        EXPECT_EQ(alk->upperLine(), QLineF(9.5, 0, 9.5, 10));
        TWPGauge* sal = f.Gauges[static_cast<size_t>(EntryGaugeOfSlot(kSlotSalinity))];
        ASSERT_TRUE(sal->point().has_value());
        EXPECT_DOUBLE_EQ(sal->point()->y(), 50);
    });
}

// --- Settings tab 6 --------------------------------------------------------------------------

TEST_F(EntryForm, TheCalibrationPanelShowsWarningsAndCorrections) {
    RefSolutionsTab& t = tab6();
    QWidget* tab = form->SettingsTabs[SettingsTab::RefSolutions];
    calibrateCalcium(422, 380);
    EXPECT_EQ(t.LRefCorrection[CalCa]->text(), "x " + FormatRealFixed(1.111, 3));
    EXPECT_TRUE(t.LRefCorrection[CalCa]->isVisibleTo(tab));
    EXPECT_FALSE(t.LRefDeviationWarn[CalCa]->isVisibleTo(tab));
    // 422 / 380 = 1.111 gave no warning, while 422 / 366 = 1.153 is far enough from 1 to bring it.
    SetLinked(t.SERefMeasured[CalCa], 366);
    EXPECT_TRUE(t.LRefDeviationWarn[CalCa]->isVisibleTo(tab));
    // The second mode corrects by adding instead of multiplying, so the label changes from a
    // factor to the difference 422 - 366 = 56. The change handler is called directly after the
    // item is set.
    t.CBCorrectionWP_Mode->setItemIndex(1);
    t.CBCorrectionWP_ModeChange();
    EXPECT_EQ(t.LRefCorrection[CalCa]->text(), "-> 56");
    EXPECT_EQ(t.LReferenceSol04->text(), UiText(1402));
    t.CBCalibrate[CalCa]->setChecked(false);
    EXPECT_FALSE(t.SERefTarget[CalCa]->isEnabled());
    EXPECT_FALSE(t.SERefMeasured[CalCa]->isEnabled());
    EXPECT_FALSE(t.LRefCorrection[CalCa]->isVisibleTo(tab));
    EXPECT_FALSE(t.LRefDeviationWarn[CalCa]->isVisibleTo(tab));
    // An unticked parameter whose measured value is 0 still warns.
    EXPECT_TRUE(t.LRefDeviationWarn[CalK]->isVisibleTo(tab));
}

TEST_F(EntryForm, TheThirdSolutionIsTakenOverAndTheTankKeepsIt) {
    RefSolutionsTab& t = tab6();
    // Nitrate gets a target and a tick beforehand because the chosen solution has none. Taking the
    // solution over must then untick it but leave the 12 in place, so the keeper's own number is
    // not lost.
    SetLinked(t.SERefTarget[CalN3], 12);
    t.CBCalibrate[CalN3]->setChecked(true);
    t.ComboRefSolParams->setItemIndex(2);
    t.ComboRefSolParamsChange();
    EXPECT_TRUE(t.LRefSolNote->text().isEmpty());
    t.BtnAdaptRefSolClick();
    EXPECT_FALSE(t.CBCalibrate[CalN3]->isChecked());
    EXPECT_FALSE(t.CBCalibrate[CalPO4]->isChecked());
    EXPECT_DOUBLE_EQ(LinkedValue(t.SERefTarget[CalN3]), 12);
    // The parameters the third solution does contain, with the values it must write into the
    // targets. Each of them also gets ticked.
    const std::pair<TRefCalParam, double> taken[] = {{CalCa, 421}, {CalKH, 7.5}, {CalMg, 1313}, {CalK, 408}, {CalStro, 8.1}};
    for (const auto& [p, v] : taken) {
        EXPECT_TRUE(t.CBCalibrate[p]->isChecked()) << p;
        EXPECT_DOUBLE_EQ(LinkedValue(t.SERefTarget[p]), v) << p;
    }
    // The tank is read with no save in between, so the values must have gone into its record as
    // part of taking the solution over.
    const TTAnkRec& tank = form->State.TankList[0];
    EXPECT_TRUE(tank.ReferenceCaOnOff);
    EXPECT_EQ(tank.ReferenceMgSoll, 1313);
    EXPECT_FALSE(tank.ReferenceNO3OnOff);
    t.ComboRefSolParams->setItemIndex(1);
    t.ComboRefSolParamsChange();
    EXPECT_EQ(t.LRefSolNote->text(), UiText(1992));
}

TEST_F(EntryForm, AModeChangeMarksTheTankChanged) {
    // Cleared first, since earlier steps could have set the mark and the later check would then
    // say nothing about the mode change.
    form->State.TankList[0].HasChanged = false;
    tab6().CBCorrectionWP_Mode->setItemIndex(1);
    tab6().CBCorrectionWP_ModeChange();
    EXPECT_TRUE(form->State.TankList[0].HasChanged);
    EXPECT_EQ(form->State.TankList[0].ReferenceCorType, 1);
}

TEST_F(EntryForm, TheInformationOfTab6IsMiniFaqEntry9InTheFaqLanguage) {
    SetLanguage(form->Ctx, 1); // the mini FAQ follows the program's language
    QStringList headers;
    SetFormResponder([&](QDialog& d) {
        if (auto* info = qobject_cast<TInfoForm*>(&d)) headers << info->LInfoHeader->text();
        return 0;
    });
    Q_EMIT tab6().BtnShowInfoRefSolutions->clicked();
    Q_EMIT tab6().MFaq_WW09_direct->clicked();
    SetFormResponder({});
    EXPECT_EQ(FaqLanguage, 1);
    // Two headers, one from each control, and both the same: the two controls lead to one entry.
    EXPECT_EQ(headers, QStringList(2, BuiltInMiniFaq().Title(9, 1)));
}

TEST_F(EntryForm, TheBackPictureOfTab6ShowsTheFormAgain) {
    // Leaves the entry form by its own button to the settings. That is what makes the back picture
    // appear on the tab; the picture brings the form back once and then hides again.
    newEntry([&](TFormWPEdit& f) { f.BtnChangeReferenceSolSettingsClick(); });
    EXPECT_EQ(form->PageControl2->TabIndex(), SettingsTab::RefSolutions);
    TImage* back = form->BackControls->BackToOriginPictures[SettingsTab::RefSolutions];
    EXPECT_FALSE(back->isHidden());
    int shown = 0;
    SetFormResponder([&](QDialog& d) {
        // Counts just the entry form itself, so a different dialog opening in its place would
        // leave the count at 0.
        shown += &d == &wp();
        return 0;
    });
    Q_EMIT back->clicked();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(back->isHidden());
}

} // namespace

// A measurement added in the form on a full disk: the save is refused with an error box naming the
// file, the file keeps the records it had, and the next start reads those.
TEST_F(EntryFormOnScreen, AMeasurementAddedOnAFullDiskIsToldAndTheOldRecordsStay) {
    // Has to run before the disk is mounted over the data folder, so that the mount stays inside
    // this test's own namespace.
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    SmallDisk disk(1 << 20, data.path());
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    oneTank(QStringLiteral("Reef 1")); // chosen in the chooser: the saves go to its folder
    QCoreApplication::processEvents(); // the window is up: its notices show at once
    const auto add = [&](double calcium) {
        newEntry([&](TFormWPEdit& f) {
            tick(f, {4});
            type(f.EditOfSlot(4), calcium);
            f.BtnSaveWPs->click();
        });
    };
    add(410);
    add(420);
    const QString tankFolder = TankFolderPath(form->State.DataFolder, form->State.currentTank()->TankID);
    const QString file = QDir(tankFolder).filePath(MeasurementFileName);
    // The file is nothing but records of one fixed size, so its length gives their number. This
    // fixes the state before the disk is filled.
    ASSERT_EQ(QFileInfo(file).size(), 2 * MeasurementRecordSize);
    ASSERT_TRUE(disk.LeaveFree(0));
    std::vector<DialogRecord> boxes;
    SetDialogResponder([&](const DialogRecord& d) {
        boxes.push_back(d);
        return mrOk;
    });
    add(430);
    // The space is given back before the checks, so that they and the later clean-up do not run on
    // a full disk.
    disk.Unfill();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, mtError);
    EXPECT_TRUE(boxes[0].text.contains(file)) << boxes[0].text.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), 2 * MeasurementRecordSize);
    // Hidden files are listed too, so a half-written or temporary file left behind by the refused
    // save would show up beside the measurement file.
    EXPECT_EQ(QDir(tankFolder).entryList(QDir::Files | QDir::Hidden), QStringList{MeasurementFileName});

    // An empty state given just the folder and the tank plays the next start. What it holds
    // afterwards comes from the file and not from the memory of the running window.
    AppState next;
    next.DataFolder = form->State.DataFolder;
    next.TankCount = 1;
    next.CurrentTankIndex = 0;
    next.TankList[0] = form->State.TankList[0];
    ASSERT_EQ(LoadAllMeasurements_Local(next, tankFolder, 1), 2);
    EXPECT_DOUBLE_EQ(next.LocalMeasurements[1].Values[4], 410);
    EXPECT_DOUBLE_EQ(next.LocalMeasurements[2].Values[4], 420);
}
