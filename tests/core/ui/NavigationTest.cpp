/*
 * Drives a complete TForm1 window and checks where navigation lands: the tab of
 * PageControlMainView, the settings tab of PageControl2, and the x position that tells pages in
 * view (0) from pages parked past the right edge. Commands enter through emitted clicks and key
 * events or through calls such as MenuCommand and JumpToSettings, and the results are read back
 * from the same window. The Navigation fixture shows a window past its first start with one tank
 * and a scripted answer to message boxes. NavigationOfANewWindow leaves the window to each test,
 * because fetching a tab with pages.get makes it, which would spoil checks of what has been built.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include "core/ui/Dialogs.h"
#include "app/BackControls.h"
#include "app/MainMenu.h"
#include "app/MenuMore.h"
#include "app/TForm1.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/WayBack.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/SettingsFixture.h"
#include "app/SettingsWiring.h"
#include "storage/ui/BackupTab.h"

namespace {

class Navigation : public ProcessStateTest {
protected:
    void SetUp() override {
        // Both flags steer the slides: during a first start pages appear at once and a plain
        // return to the menu is ignored, and without the child forms the pages stay parked.
        form.State.IsFirstStart = false;
        form.ChildFormsCreated = true;
        // One tank in the chooser; the question that offers to create one is recorded and declined.
        setHasTank(true);
        SetDialogResponder([this](const DialogRecord& d) {
            // The text is looked up in the table instead of written out, so the comparison does
            // not depend on a language. The flag reflects the latest box: another text sets it to
            // false and fails the test.
            askedForTank = d.text == UiText(1758);
            EXPECT_TRUE(askedForTank) << d.text.toStdString();
            return static_cast<int>(mrNo);
        });
        form.show();
    }
    // The responder from SetUp captures this, so it is replaced while the fixture still exists.
    // The new one captures nothing and turns a box that appears while the form is being destroyed
    // into a failure.
    void TearDown() override { SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    }); }
    // Keeps the chooser and TankCount in step. Clearing first makes repeated calls harmless: two
    // calls with true still leave one entry and a count of 1.
    void setHasTank(bool has) {
        form.pages.get<TanksTab>()->CBoxMyTanks->clear();
        if (has) form.pages.get<TanksTab>()->CBoxMyTanks->addItem(QStringLiteral("Reef"));
        form.State.TankCount = has ? 1 : 0;
    }
    TImage* picture(const char* name) { return form.findChild<TImage*>(QString::fromLatin1(name)); }
    // Emits the signal directly, without a mouse event, so the picture need not be on the current
    // page. The pointer must not be null.
    void click(TImage* img) { Q_EMIT img->clicked(); }
    // One hidden button is enough for false, so a false result means that the menu is not
    // completely shown, not that all its buttons are gone.
    bool menuButtonsVisible() {
        for (const auto& e : form.MainMenu->MenuEntries)
            if (!e.button->isVisible()) return false;
        return true;
    }
    // 0 means the pages fill the view; W() or more means they are parked to the right, out of
    // sight.
    int left() const { return form.PageControlMainView->x(); }

    TForm1 form;
    bool askedForTank = false;
};

} // namespace

TEST_F(Navigation, StartsOnTheMainMenuWithThePagesParkedOutside) {
    EXPECT_TRUE(form.MainMenuShown);
    EXPECT_EQ(form.W(), 738);
    // Tests for at least the width because the start position need not equal the W() + 1 that a
    // slide out leaves.
    EXPECT_GE(left(), form.W());
    EXPECT_TRUE(menuButtonsVisible());
    // The tests below address pages and tabs by number, so a changed count is a reason to check
    // those numbers too.
    EXPECT_EQ(form.PageControlMainView->count(), 43);
    EXPECT_EQ(form.PageControl2->count(), 10);
}

TEST_F(Navigation, EveryMenuEntryBringsItsPageForward) {
    const struct { const char* button; int page; bool needsTank; } cases[] = {
        {"BtnMM_WPs", 0, true},      {"BtnMM_Animals", 1, true}, {"BtnMM_Calendar", 2, true},
        {"BtnMM_Salting", 31, true}, {"BTNMM_Nutrients", 4, true}, {"BtmMM_CAM", 14, true},
        {"BtnMM_Convert", 26, false}, {"BtnMM_FAQ", 27, false},
        {"BtnSaltingDirect", 3, true}, {"BtnNutrientsRedDirect", 9, true}, {"BtnNutrientsAddDirect", 10, true},
        {"BtnCamCorrectDirect", 16, true}, {"BtnCamAdaptDirect", 17, true},
    };
    for (const auto& c : cases) {
        // Each round starts from the menu, with the pages parked. Otherwise x 0 and a false
        // MainMenuShown could be left over from the round before.
        form.Switch2MainMenue(true);
        askedForTank = false;
        auto* button = form.findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        button->click();
        EXPECT_EQ(form.PageControlMainView->TabIndex(), c.page) << c.button;
        EXPECT_EQ(left(), 0) << c.button;
        EXPECT_FALSE(form.MainMenuShown) << c.button;
        EXPECT_FALSE(askedForTank) << c.button << ": a tank exists, nothing to ask";
        EXPECT_FALSE(menuButtonsVisible()) << c.button;
    }
}

TEST_F(Navigation, MenuIconsRunTheSameCommand) {
    // Convert needs no tank; its button leads to the same page 26 in the table above.
    click(picture("ImgMM_Convert"));
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 26);
    EXPECT_EQ(left(), 0);
}

TEST_F(Navigation, WithoutATankTheMenuStays) {
    setHasTank(false);
    // Page 5 is a marker: no menu entry in the table above leads there, and BtnMM_WPs would switch
    // to 0. Finding 5 afterwards shows that the declined command left the page alone.
    form.PageControlMainView->setTabIndex(5);
    form.findChild<QPushButton*>(QStringLiteral("BtnMM_WPs"))->click();
    EXPECT_TRUE(askedForTank);
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 5);
    EXPECT_TRUE(form.MainMenuShown);
    EXPECT_GE(left(), form.W());
}

TEST_F(Navigation, MoreEntriesOpenTheirSettingsTabs) {
    // A tab of -1 marks an entry outside the settings page, such as the info page 28; the check of
    // PageControl2 is skipped for it.
    const struct { const char* label; int page; int tab; } cases[] = {
        {"LMenuMoreMiscSettings", 30, 0}, {"LMenuMoreNimbo", 30, 1}, {"LMenuMoreLocalBackup", 30, 2},
        {"LMenuMoreMiscProxy", 30, 3}, {"LMenuMore_MyTanks", 30, 4}, {"LMenuMore_OptWPs", 30, 5},
        {"LMenuMore_MeasureRefSolutions", 30, 6}, {"LMenuMore_CAM_Recipe_Setting", 30, 7},
        {"LMenuMore_MySaltMixtures", 30, 8}, {"LMenuMore_WebUpdate", 30, 9}, {"LMenuMore_Info", 28, -1},
    };
    setHasTank(false); // none of these needs a tank
    for (const auto& c : cases) {
        form.Switch2MainMenue(true);
        // The panel is opened anew for each label, because choosing an entry closes it.
        form.MenuMore->ShowMenuMore();
        Q_EMIT form.findChild<TLinkLabel*>(QString::fromLatin1(c.label))->clicked();
        EXPECT_EQ(form.PageControlMainView->TabIndex(), c.page) << c.label;
        if (c.tab >= 0) { EXPECT_EQ(form.PageControl2->TabIndex(), c.tab) << c.label; }
        EXPECT_FALSE(form.MenuMore->ExpanderMenuMore->isVisible()) << c.label;
        EXPECT_EQ(left(), 0) << c.label;
    }
}

TEST_F(Navigation, SlideInAndOutInTwentySteps) {
    form.MenuCommand(26, -1, false);
    // The position is read without running the event loop in between, so the slide has to be
    // finished when MenuCommand returns.
    EXPECT_EQ(left(), 0);
    Q_EMIT form.BackControls->toMenu();
    // The pages end one pixel past the edge: with a width of 738 that is x 739.
    EXPECT_EQ(left(), form.W() + 1);
    EXPECT_TRUE(form.MainMenuShown);
    EXPECT_TRUE(menuButtonsVisible());
    // Back to the menu while it already shows is ignored.
    form.PageControlMainView->move(5, 0);
    Q_EMIT form.BackControls->toMenu();
    // 5 is neither end of a slide. Had the command run again, the pages would now stand at W() +
    // 1.
    EXPECT_EQ(left(), 5);
}

TEST_F(Navigation, SlidesWaitForTheSmallFormsAndFirstStartShowsPagesAtOnce) {
    form.ChildFormsCreated = false;
    form.MainMenuShown = false;
    form.Switch2PageControls();
    // With ChildFormsCreated false the call leaves the pages parked, even though MainMenuShown is
    // already false.
    EXPECT_GE(left(), form.W());
    // ChildFormsCreated is still false here, so it is the first start alone that brings the pages
    // in.
    form.State.IsFirstStart = true;
    form.Switch2PageControls();
    EXPECT_EQ(left(), 0);
    EXPECT_FALSE(form.MainMenuShown);
    form.Switch2MainMenue(false); // ignored during the first start
    EXPECT_EQ(left(), 0);
    // The argument true overrides the first-start guard that stopped the call before it.
    form.Switch2MainMenue(true);
    EXPECT_EQ(left(), form.W() + 1);
}

TEST_F(Navigation, PreviousPagePicturesGoToTheirFixedPage) {
    // The targets are fixed: the clicks follow one another without visiting the page each picture
    // belongs to, so the page shown before has no say in the result.
    const struct { const char* name; int target; } cases[] = {
        {"ImgBack2Last_N3", 4}, {"ImgBack2Last_NCheck", 4}, {"ImgBack2Last_NMinRec", 9}, {"ImgBack2Last_NPluRec", 10},
        {"ImgBack2Last_CAMLearn", 14}, {"ImgBack2Last_CAMRequirments", 14}, {"ImgBack2Last_CAMCalc", 17},
        {"ImgBack2Last_S1", 31}, {"ImgBack2Last_S6", 31}, {"ImgBack2SaltWizard", 31},
        {"ImgWPSLClick", 2}, {"ImgWPSRClick", 1}, {"ImgAnimalsLClick", 0}, {"ImgAnimalsRClick", 2},
        {"ImgCalenderLClick", 1}, {"ImgCalenderRClick", 0},
    };
    // Brings the pages into view once; the clicks that follow should change the tab and leave x at
    // 0.
    form.MenuCommand(26, -1, false);
    for (const auto& c : cases) {
        TImage* img = picture(c.name);
        ASSERT_NE(img, nullptr) << c.name;
        click(img);
        EXPECT_EQ(form.PageControlMainView->TabIndex(), c.target) << c.name;
        EXPECT_EQ(left(), 0) << c.name; // no slide
    }
}

TEST_F(Navigation, ShortcutHidesThePreviousPagePictureOfItsTarget) {
    TImage* back = picture("ImgBack2Last_CAMAdapt");
    // isHidden reads the widget's own flag. isVisible would also be false just because the
    // picture's page is not the current one.
    EXPECT_FALSE(back->isHidden());
    form.findChild<QPushButton*>(QStringLiteral("BtnCamCorrectDirect"))->click();
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 16);
    EXPECT_TRUE(back->isHidden());
}

TEST_F(Navigation, JumpIntoTheSettingsAndBack) {
    form.MenuCommand(3, -1, true);
    // Page 3 with settings tab 2 is the origin. The jump changes both numbers, to 30 and 4, and
    // the way back has to restore both.
    form.PageControl2->setTabIndex(2);
    form.JumpToSettings(SettingsTab::Tanks, {form.pages.get<TanksTab>()->BorderChangeTankData});
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 30);
    EXPECT_EQ(form.PageControl2->TabIndex(), 4);
    TImage* back = form.BackControls->BackToOriginPictures[SettingsTab::Tanks];
    EXPECT_FALSE(back->isHidden());
    EXPECT_FALSE(form.pages.get<TanksTab>()->BorderChangeTankData->isHidden());
    click(back);
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 3);
    EXPECT_EQ(form.PageControl2->TabIndex(), 2);
    EXPECT_TRUE(back->isHidden());
}

// The settings tabs are made when the settings page shows them, and only those: a jump from a page
// into the targets tab and back gives the settings page back the tank tab the start left it on,
// without making it; a tab chosen in the menu is made, not the tab the page showed before.
class NavigationOfANewWindow : public ProcessStateTest {};
TEST_F(NavigationOfANewWindow, OnlyTheSettingsTabShownIsMade) {
    TForm1 form;
    form.State.IsFirstStart = false;
    form.ChildFormsCreated = true;
    // park sets the tab index without making the tab's page, which the check for TanksTab after
    // the jump relies on.
    form.PageControl2->park(SettingsTab::Tanks); // as the start leaves it, behind the main menu
    form.MenuCommand(3, -1, false);
    form.JumpToSettings(SettingsTab::Targets, {});
    EXPECT_TRUE(form.pages.built<TargetsTab>());
    EXPECT_FALSE(form.pages.built<TanksTab>());
    Q_EMIT form.BackControls->BackToOriginPictures[SettingsTab::Targets]->clicked();
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 3);
    EXPECT_EQ(form.PageControl2->TabIndex(), SettingsTab::Tanks);
    EXPECT_FALSE(form.pages.built<TanksTab>()) << "the way back made the tab it gave back";
    form.MenuCommand(Page::Settings, SettingsTab::Backup, false);
    EXPECT_TRUE(form.pages.built<TBackupTab>());
    EXPECT_FALSE(form.pages.built<TanksTab>()) << "the settings page made the tab it showed before the chosen one";
    // Choosing the tank tab itself does make it, which shows that the earlier checks for an
    // unbuilt tab were not passing because it cannot be built.
    form.MenuCommand(Page::Settings, SettingsTab::Tanks, false);
    EXPECT_TRUE(form.pages.built<TanksTab>());
}

// A start with a tank leaves the settings page on the tank tab behind the main menu, where the shown
// window shows it: the tab made when the user opens it shows its controls.
TEST_F(NavigationOfANewWindow, TheTankTabOpenedAfterTheStartShowsItsControls) {
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator");
    // Removed here as well as at the end, because a failed ASSERT returns from the test before the
    // last line and would leave the folder for the next run.
    QDir(root).removeRecursively();
    {
        const QTemporaryDir scratch;
        const QByteArray bytes = SettingsFileOfTanks(scratch.path(), {{QStringLiteral("Reef"), 400, 40, 35.2}}, 35.2);
        ASSERT_FALSE(bytes.isEmpty());
        QDir().mkpath(root);
        QFile f(root + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file closes at the end of this block, which flushes its buffer before the window
        // below starts from it.
        f.write(bytes);
    }
    {
        TForm1 form;
        // The settings file is wired before FormCreate, so that the start finds the tank written
        // above.
        WireSettingsFile(form);
        form.FormCreate();
        form.ChildFormsCreated = true;
        form.show();
        ASSERT_EQ(form.PageControlMainView->TabIndex(), Page::Settings);
        // Qt counts a widget as visible even when it is covered or lies outside its parent's area,
        // so a parked tab passes.
        ASSERT_TRUE(form.SettingsTabs[SettingsTab::Tanks]->isVisible()) << "the parked tab is on the shown window";
        ASSERT_FALSE(form.pages.built<TanksTab>());
        // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
        // This tab is built in just that state, so its controls appear only if the making shows
        // them.
        form.MenuCommand(Page::Settings, SettingsTab::Tanks, false);
        ASSERT_TRUE(form.pages.built<TanksTab>());
        const TanksTab& sheet = *form.pages.get<TanksTab>();
        // The casts give the list a single element type, which the loop needs to deduce it. The
        // last widget is looked up by name and may be null, hence the test of w before its use.
        for (const QWidget* w : {static_cast<const QWidget*>(sheet.LSettingMyTank), static_cast<const QWidget*>(sheet.CBoxMyTanks),
                                 static_cast<const QWidget*>(sheet.PanTankdata), static_cast<const QWidget*>(sheet.GBFreshWater),
                                 static_cast<const QWidget*>(form.pages.get<UnitSettingsPage>()->GBUnitSystem),
                                 static_cast<const QWidget*>(form.SettingsTabs[SettingsTab::Tanks]->findChild<QWidget*>(QStringLiteral("PanSalinityMeasurement")))})
            EXPECT_TRUE(w && w->isVisible()) << (w ? w->objectName().toStdString() : "missing");
        // What the tab hides stays hidden: the jump's border, the Fahrenheit twin not in use.
        EXPECT_FALSE(sheet.BorderChangeTankData->isVisible());
        EXPECT_FALSE(sheet.SERelDensTempF->isVisible());
    }
    QDir(root).removeRecursively();
}

TEST_F(Navigation, RecipeTabWayBackBeforeAnyJumpGoesToTheStartValues) {
    // Only the recipe tab shows its way back before any jump.
    for (int tab : {SettingsTab::Tanks, SettingsTab::Targets, SettingsTab::RefSolutions})
        EXPECT_TRUE(form.BackControls->BackToOriginPictures[static_cast<size_t>(tab)]->isHidden()) << tab;
    TImage* back = form.BackControls->BackToOriginPictures[SettingsTab::CamRecipes];
    EXPECT_FALSE(back->isHidden());
    // The tabs are set directly instead of through JumpToSettings, so no origin is recorded and
    // the click falls back to page 0 and tab 0.
    form.PageControlMainView->setTabIndex(30);
    form.PageControl2->setTabIndex(7);
    click(back);
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 0);
    EXPECT_EQ(form.PageControl2->TabIndex(), 0);
    EXPECT_TRUE(back->isHidden());
}

TEST_F(Navigation, TheWayBackFromTheReferenceSolutionsTellsThePages) {
    QList<int> returned;
    QObject::connect(form.pages.get<TWayBack>(), &TWayBack::returnedFromSettings, &form, [&](int tab) { returned << tab; });
    form.PageControlMainView->setTabIndex(0);
    form.JumpToSettings(SettingsTab::RefSolutions, {});
    EXPECT_FALSE(form.BorderTimer.isActive()); // no border, no timer
    // Answers the dialog in place of a user, so that the click below can return.
    SetFormResponder([](QDialog&) { return 0; }); // the entry form that the journal opens again
    click(form.BackControls->BackToOriginPictures[SettingsTab::RefSolutions]);
    SetFormResponder({});
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 0);
    // Comparing the whole list also catches a signal sent twice or with another tab.
    EXPECT_EQ(returned, QList<int>{SettingsTab::RefSolutions});
}

TEST_F(Navigation, HighlightBordersHideAfterThreeSecondsFromTheFirstJump) {
    QElapsedTimer sinceFirstJump;
    // Started before the jump, so the measured time is never shorter than the age of the border
    // timer.
    sinceFirstJump.start();
    form.JumpToSettings(SettingsTab::Targets, {form.pages.get<TargetsTab>()->BorderSalinityTarget});
    QTest::qWait(1000);
    form.JumpToSettings(SettingsTab::Tanks, {form.pages.get<TanksTab>()->BorderTapwaterData01, form.pages.get<TanksTab>()->BorderTapwaterData02});
    // The second jump does not restart the three seconds.
    EXPECT_LE(form.BorderTimer.remainingTime(), 3000 - sinceFirstJump.elapsed() + 100);
    EXPECT_FALSE(form.pages.get<TanksTab>()->BorderTapwaterData01->isHidden());
    while (sinceFirstJump.elapsed() < 3300) QTest::qWait(50);
    // One timeout hides the borders of both jumps, so those of the second are seen for about two
    // seconds. The wait to 3300 ms leaves 300 ms of slack.
    for (QFrame* f : {form.pages.get<TargetsTab>()->BorderSalinityTarget, form.pages.get<TanksTab>()->BorderTapwaterData01, form.pages.get<TanksTab>()->BorderTapwaterData02})
        EXPECT_TRUE(f->isHidden());
    EXPECT_FALSE(form.BorderTimer.isActive());
}

TEST_F(Navigation, KeyboardPageSwitchingShowsTheCaAlkMgAssistant) {
    form.MenuCommand(26, -1, false);
    QKeyEvent ctrlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    // Sent straight to the page, so the test needs no keyboard focus. sendEvent delivers at once
    // and does not take ownership, which is why the event may live on the stack.
    QCoreApplication::sendEvent(form.Pages[26], &ctrlTab);
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 14);
}

TEST_F(Navigation, MorePanelOpensWithTheLanguageMarkerAndCloses) {
    SetCurrentLanguage(2);
    form.MenuMore->ShowMenuMore();
    EXPECT_TRUE(form.MenuMore->ExpanderMenuMore->isVisible());
    // ImgLan counts from 0 and languages from 1, so language 2 is ImgLan[1]; the marker sits 15
    // pixels to its left.
    EXPECT_EQ(form.MenuMore->ImgLanSelect->x(), form.MenuMore->ImgLan[1]->x() - 15); // English
    QTest::keyClick(form.MenuMore->ExpanderMenuMore, Qt::Key_Escape);
    EXPECT_FALSE(form.MenuMore->ExpanderMenuMore->isVisible());
    // Opened again to try the second way of closing, a click on the background.
    form.MenuMore->ShowMenuMore();
    click(form.ImgBackground);
    EXPECT_FALSE(form.MenuMore->ExpanderMenuMore->isVisible());
    EXPECT_TRUE(form.MenuMore->ImgMenuMore->isVisible());
}
