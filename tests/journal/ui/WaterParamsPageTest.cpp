/*
 * Runs the journal page inside a real main window and compares its grid, clipboard, measurement
 * files and exported workbook with expected values. Message boxes and dialogs are answered by
 * responders set beforehand, so no step waits for a user. JournalPage puts records straight into
 * the form's State and then calls repaint() to bring them into the grid. Menu actions follow
 * rightClick(), which fills the page's Remembered rows that their handlers work with. What was
 * saved is checked by reading the files into a second AppState or by opening a window after a
 * restart. FreshUsProfile starts from an emptied data folder and goes through the first-start
 * wizard instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <fcntl.h>
#include <unistd.h>

#include "journal/ui/JournalWindow.h"
#include "app/TForm1.h"
#include "core/WaterValues.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/Wizard.h"
#include "app/SettingsWiring.h"
#include "core/Numbers.h"
#include "journal/WaterParams.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "journal/JournalTestSupport.h"
#include "journal/WorkbookCheck.h"
#include "journal/Measurements.h"
#include "journal/ui/WPGridView.h"
#include "journal/ui/WaterParamsPage.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"
#include "storage/MeasurementFile.h"
#include "storage/StorageTestSupport.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"

namespace {

// ADD_FAILURE records the failure and lets the lambda go on to return an answer, which an ASSERT
// macro could not do in a function with a result. The code that opened the box gets mrCancel and
// carries on.
void failOnUnexpectedMessages() {
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
}

// A first start in US units with alkalinity in ppm: the journal's unit row names those units at
// once, without a restart, empty and after the first measurement, and follows a unit switch.
class FreshUsProfile : public ProcessStateTest {
protected:
    void SetUp() override {
        // The folder is emptied before the form exists, so that FormCreate finds no saved profile
        // and offers the wizard. The removal takes the whole tree below GenericDataLocation, which
        // therefore has to be a disposable folder when this runs.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
        SetCurrentLanguage(2);
        SetDialogResponder([](const DialogRecord&) { return static_cast<int>(mrYes); });
    }
    void TearDown() override {
        // Empty responders replace the ones set during the test, so that none of its answers
        // reaches a later test.
        SetDialogResponder({});
        SetFormResponder({});
    }
};

TEST_F(FreshUsProfile, TheJournalsUnitRowNamesTheUnitsChosenInTheWizard) {
    TForm1 f;
    WireSettingsFile(f);
    f.FormCreate();
    auto* w = f.findChild<TFirstStartWizard*>();
    ASSERT_NE(w, nullptr);
    // Change is emitted by hand after the index is set, so that the wizard's handlers run as they
    // do when a user picks an item.
    const auto choose = [](TComboBox* list, int item) {
        list->setItemIndex(item);
        Q_EMIT list->Change();
    };
    w->BtnStartUp01->click();
    w->RGStartup02_KorviID->setItemIndex(2);
    w->BtnSkipNimboRegister->click();
    choose(w->ComboStartUp4UnitSystem, 1);      // US
    choose(w->ComboStartUp4SalinityTool, 0);
    choose(w->ComboStartUp4AlcalinityTool, 2); // ppm
    w->SEStartUp04TankVol->setValue(100);
    w->SEStartUp04WWVol->setValue(10);
    w->EStartup04_TankName->setText(QStringLiteral("Reef"));
    w->BtnStartUp04->click();
    ASSERT_TRUE(f.State.StartupDone);
    // The codes in the state are one above the list indexes chosen in the wizard: item 1 of the
    // unit systems gives 2, item 2 of the alkalinity units gives 3.
    ASSERT_EQ(f.State.Units.System, 2);
    ASSERT_EQ(f.State.Units.Alkalinity, 3);
    WaterParamsPage& page = *f.pages.get<WaterParamsPage>();
    // Grid row 1 is the unit row. WPDefs turns the slots 13, 6 and 4 into grid columns. Their
    // order matters, because front() is later read as the unit of slot 13.
    const auto unitRow = [&] {
        QStringList units;
        for (int slot : {13, 6, 4}) units << page.Grid.cellText(1, WPDefs()[static_cast<size_t>(slot)].GridColumn);
        return units;
    };
    const QStringList us{"[" + WPUnitText(13, {2, 3}) + "]", "[" + WPUnitText(6, {2, 3}) + "]", "[" + WPUnitText(4, {2, 3}) + "]"};
    // If the default units had the same texts, the comparison with the US units would pass without
    // proving anything, so the test stops here in that case.
    ASSERT_NE(us, (QStringList{"[" + WPUnitText(13, {}) + "]", "[" + WPUnitText(6, {}) + "]", "[" + WPUnitText(4, {}) + "]"}));
    EXPECT_EQ(unitRow(), us) << "the empty log";
    // The first measurement, in °F.
    TMeasurementRec r = Measurement("M1", NowUtc(), {{13, 25}});
    // The record goes straight into the state, so the page has to be painted again before the grid
    // can show it.
    f.State.LocalMeasurements.append(r);
    page.PaintWPChart();
    EXPECT_EQ(unitRow(), us) << "with a value in °F";
    // The record holds 25 °C and the grid shows °F: 25 × 9 / 5 + 32 = 77. The first data row
    // follows directly after the kWPHeaderRows header rows.
    EXPECT_EQ(page.Grid.cellText(kWPHeaderRows, WPDefs()[13].GridColumn), FormatRealFixed(77, WPDefs()[13].Decimals));
    // The user switches to metric units.
    f.pages.get<UnitSettingsPage>()->RB_SI_Units->click();
    EXPECT_EQ(unitRow().front(), "[" + WPUnitText(13, {1, 3}) + "]");
    f.FormClose();
}

// The main window with one tank of three measurements (one deleted), the start-up done.
class JournalPage : public JournalWindowTest {
protected:
    void SetUp() override {
        // The base class comes first, because the form whose state is filled here has to exist.
        JournalWindowTest::SetUp();
        AppState& s = form->State;
        oneTank(QStringLiteral("Reef 1"));
        // Slot 2 is the NO3 column, where 5.123 is shown as 5.12. Slot 41 is stored in mg/l and
        // shown in µg/l, so 0.0123 appears as 12.3. The clipboard and workbook tests rely on both
        // values.
        TMeasurementRec a = Measurement("A", EncodeDateTime(2024, 1, 10, 8, 0), {{2, 5.123}, {41, 0.0123}});
        a.comment = QString::fromUtf8("Wasserwechsel äöü");
        TMeasurementRec b = Measurement("B", EncodeDateTime(2024, 1, 11, 8, 0), {{6, 8.05}, {12, 0}});
        // The salinity is a field of its own beside the slot values. It fills grid column 1, where
        // A has nothing.
        b.RawSalinity = 35;
        // C is the newest record, so it would head the grid if deleted records were shown.
        TMeasurementRec c = Measurement("C", EncodeDateTime(2024, 1, 12, 8, 0), {{2, 9}});
        c.LocallyDeleted = true;
        for (const auto& r : {a, b, c}) s.LocalMeasurements.append(r);
        // The units and the rows are both refreshed by hand, since the records were appended to
        // the state without going through the page.
        page().UpdateWPGridUnits();
        repaint();
    }
    void TearDown() override {
        // The form responders capture local variables of the test body by reference, and those are
        // gone by now. The message responder is replaced before the form is destroyed, so that a
        // box opened during destruction fails the test instead of going unnoticed.
        SetFormResponder({});
        failOnUnexpectedMessages();
        form.reset();
    }
    void repaint() {
        // PaintWPChart fills the grid from the state. The call with row -1 and no identifier then
        // selects the last row in sight, so each test starts from a known selection.
        page().PaintWPChart();
        page().ColFilterWPChart(-1, {});
    }
    WaterParamsPage& page() { return *form->pages.get<WaterParamsPage>(); }
    TWPGridView& grid() { return *page().SGridWP; }
    // The texts of a column in the rows the view shows, top to bottom.
    QStringList shown(int column) {
        // gridRowAtVisible counts only the rows the filter leaves, while the text comes from the
        // grid model. A column the view hides can therefore be read too.
        QStringList out;
        for (int k = 0; k < grid().visibleDataRows(); ++k) out << page().Grid.cellText(grid().gridRowAtVisible(k), column);
        return out;
    }
    // Remembers the rows as a right click on the first of them does.
    void rightClick(std::initializer_list<const char*> ids) {
        // The old selection goes first, and each identifier then adds its whole row to the new
        // one. The identifiers must belong to rows of the grid, because front() below needs at
        // least one selected row.
        grid().clearSelection();
        for (const char* id : ids) {
            const QModelIndex i = grid().indexOfGridRow(page().Grid.rowOfId(QString::fromLatin1(id)));
            grid().selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        const int first = grid().selectedGridRows().front();
        // This call stores the selected rows in Remembered. A handler such as DeleteWPClick called
        // afterwards works with those rows.
        page().SGridWPRightClickCell(first, QPoint(10, 10));
        // The click opens the menu, which is closed at once so that no open popup catches the
        // mouse events of later steps.
        page().PopupWP->hide();
    }

};

TEST_F(JournalPage, TheGridShowsTheRecordsOrTheInvitationToEnterSome) {
    // isVisibleTo tells whether the widget would be visible if the page were shown. isVisible
    // would be false throughout, as the window itself is not on screen in this test.
    EXPECT_TRUE(grid().isVisibleTo(form->Pages[Page::WaterParams]));
    EXPECT_FALSE(page().ImgEnterWPsHere->isVisibleTo(form->Pages[Page::WaterParams]));
    EXPECT_EQ(shown(WPGridIdColumn), (QStringList{"B", "A"})) << "newest first, the deleted record nowhere";
    EXPECT_EQ(page().SIWaterparameters->value(), 2);
    // The header shows the labels and units of the model's first two rows; they are no data rows.
    EXPECT_TRUE(grid().isRowHidden(0));
    EXPECT_TRUE(grid().isRowHidden(1));
    EXPECT_EQ(grid().model()->index(0, 12).data().toString(), "NO3");
    // 24 is the height of the label row and 21 that of the unit row, which is left out when only
    // the notes are shown.
    EXPECT_EQ(grid().gridHeader()->height(), 24 + 21);

    form->State.LocalMeasurements.clear();
    repaint();
    EXPECT_FALSE(grid().isVisibleTo(form->Pages[Page::WaterParams]));
    EXPECT_TRUE(page().ImgEnterWPsHere->isVisibleTo(form->Pages[Page::WaterParams]));
    EXPECT_EQ(page().LEnterWPsHere->text(), UiText(1784, 2));
}

TEST_F(JournalPage, TheTextsOfTheChosenLanguage) {
    // The expected words come from the text table with language 1, so a change of wording there
    // does not break this test. A label that was not updated still carries its text of language 2.
    SetLanguage(form->Ctx, 1);
    EXPECT_EQ(page().LWPandDocu->text(), UiText(261, 1));
    EXPECT_EQ(page().CBHideEmptyWPs->text(), UiText(1412, 1));
    EXPECT_EQ(page().CBoxDocuGridDisplay->itemText(3), UiText(687, 1));
    EXPECT_EQ(page().LWPChartMenueInfo->text(), UiText(651, 1));
    EXPECT_EQ(ShortHint(Hint(page().EWPGridFilter)), ShortHint(UiText(1414, 1)));
    const QList<QAction*> items = page().PopupWP->actions();
    // actions() counts separators as well, so the indexes below include them. The size is asserted
    // first because a shorter list would be read past its end.
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[0]->text(), UiText(1422, 1));
    EXPECT_EQ(items[2]->text(), UiText(1424, 1));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[5]->text(), UiText(659, 1));
    EXPECT_EQ(items[7]->text(), UiText(128, 1));
    // The header row and its long names follow the language; the units stay.
    EXPECT_EQ(grid().model()->index(0, 0).data().toString(), UiText(62, 1));
    EXPECT_EQ(grid().model()->index(0, 16).data(Qt::ToolTipRole).toString(), UiText(96, 1));
    EXPECT_EQ(grid().model()->index(1, 16).data().toString(), "[mg/l]");
}

TEST_F(JournalPage, ClickOnTheDateHeaderReversesTheOrderAndTheFileKeepsIt) {
    // The rectangle covers the header cell of the date column in viewport coordinates, so its
    // center is a point where the click is sure to hit that cell.
    const QRect section(grid().gridHeader()->sectionViewportPosition(0), 0, grid().columnWidth(0), 10);
    QTest::mouseClick(grid().gridHeader()->viewport(), Qt::LeftButton, {}, section.center());
    EXPECT_EQ(shown(WPGridIdColumn), (QStringList{"A", "B"}));
    TSettingsModel m;
    // CollectSettings gathers what would be written to the settings file, so the order is checked
    // without closing the window.
    form->Ctx.Loader.CollectSettings.run(m);
    EXPECT_FALSE(m.WPGridNewestFirst);
    // A click on another header cell changes nothing.
    QTest::mouseClick(grid().gridHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid().gridHeader()->sectionViewportPosition(12) + 5, 5));
    EXPECT_EQ(shown(WPGridIdColumn), (QStringList{"A", "B"}));
}

TEST_F(JournalPage, TheFilterHidesRowsAndTheIndicator) {
    // A's nitrate, typed with either decimal separator (the notes are not searched).
    QTest::keyClicks(page().EWPGridFilter, QStringLiteral("5,12"));
    EXPECT_EQ(shown(WPGridIdColumn), QStringList{"A"});
    EXPECT_TRUE(page().SIWaterparameters->isVisibleTo(page().PanWPGridFilter));
    EXPECT_EQ(page().SIWaterparameters->value(), 1);
    EXPECT_TRUE(page().ImgWPGridDelFilter->isVisibleTo(page().PanWPGridFilter));
    EXPECT_TRUE(page().LWBGridFilterIsActive->isVisibleTo(page().PanWPGridFilter));
    page().EWPGridFilter->setText(QStringLiteral("no such text"));
    EXPECT_TRUE(shown(0).isEmpty());
    // With no row left the indicator disappears instead of showing 0, while the image that clears
    // the filter must stay usable for the next step.
    EXPECT_FALSE(page().SIWaterparameters->isVisibleTo(page().PanWPGridFilter));
    QTest::mouseClick(page().ImgWPGridDelFilter, Qt::LeftButton);
    EXPECT_TRUE(page().EWPGridFilter->text().isEmpty());
    EXPECT_EQ(shown(WPGridIdColumn), (QStringList{"B", "A"}));
    EXPECT_FALSE(page().ImgWPGridDelFilter->isVisibleTo(page().PanWPGridFilter));
}

TEST_F(JournalPage, SelectionByIdentifierAndByRow) {
    // An identifier takes precedence over the row number, which is 0 in both calls. Without one,
    // the number is a grid row, where 0 and 1 are header rows, B is row 2 and A is row 3.
    page().ColFilterWPChart(0, QStringLiteral("B"));
    EXPECT_EQ(grid().selectedGridRows(), std::vector<int>{page().Grid.rowOfId("B")}) << "the first data row too";
    page().ColFilterWPChart(0, QStringLiteral("A"));
    EXPECT_EQ(grid().selectedGridRows(), std::vector<int>{page().Grid.rowOfId("A")});
    page().ColFilterWPChart(2, {});
    EXPECT_EQ(grid().selectedGridRows(), std::vector<int>{2});
    page().ColFilterWPChart(-1, {});
    EXPECT_EQ(grid().selectedGridRows(), std::vector<int>{3}) << "the last row in sight";
    // The grid ends at row 3, so row 7 does not exist and the earlier selection stays.
    page().ColFilterWPChart(7, {});
    EXPECT_EQ(grid().selectedGridRows(), std::vector<int>{3}) << "a row past the grid selects nothing new";
}

TEST_F(JournalPage, ViewsAndHideEmpty) {
    page().CBoxDocuGridDisplay->setItemIndex(1);
    // The handler is called directly after setItemIndex, so that the view changes as it does after
    // a user's choice.
    page().CBoxDocuGridDisplayChange();
    EXPECT_FALSE(grid().isColumnHidden(63)) << "zinc in all parameters";
    EXPECT_FALSE(grid().isColumnHidden(11)) << "nitrite too";
    page().CBHideEmptyWPs->setChecked(true);
    EXPECT_TRUE(grid().isColumnHidden(11)) << "no record measured nitrite";
    EXPECT_FALSE(grid().isColumnHidden(63));
    page().CBoxDocuGridDisplay->setItemIndex(3);
    page().CBoxDocuGridDisplayChange();
    // Columns 1 to 68 hold values, column 0 the date and column 69 the notes. With the notes only,
    // those two share the whole width of the viewport.
    for (int c = 1; c <= 68; ++c) EXPECT_TRUE(grid().isColumnHidden(c)) << c;
    EXPECT_EQ(grid().gridHeader()->height(), 24) << "no unit row with the notes only";
    EXPECT_EQ(grid().columnWidth(0) + grid().columnWidth(69), grid().viewport()->width());
}

// In the default view (typical values) the value columns keep their widths and leave the notes
// column beyond the grid's right edge: a pointer resting on any cell of a row without a comment
// of its own shows the row's note under the notes heading. Where the notes column is in view
// (notes only), the cells show nothing of it; a row without a note shows nothing either.
TEST_F(JournalPage, TheNoteOfARowShowsOverItsCellsWhileTheNotesColumnIsOutOfView) {
    // Tool tips and cell rectangles need a window on screen with its layout done, hence show(),
    // the tab change and processEvents before any position is read.
    form->show();
    form->PageControlMainView->setTabIndex(Page::WaterParams);
    QApplication::processEvents();
    const auto rest = [&](const char* id, int column) {
        // A tip that was shown goes after a short delay.
        QToolTip::hideText();
        // Waits in steps of 20 ms, at most 2 s, until the old tip has gone. Otherwise its text
        // could be taken for the answer to the next event.
        for (int k = 0; k < 100 && QToolTip::isVisible(); ++k) QTest::qWait(20);
        const QModelIndex i = grid().indexOfGridRow(page().Grid.rowOfId(QString::fromLatin1(id))).siblingAtColumn(column);
        const QPoint at = grid().visualRect(i).center();
        // The event goes to the viewport, because a scroll area's cells live there and their
        // rectangles are in its coordinates. Sending it directly avoids waiting for a real pointer
        // to rest.
        QHelpEvent e(QEvent::ToolTip, at, grid().viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid().viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    page().CBoxDocuGridDisplay->setItemIndex(0);
    page().CBoxDocuGridDisplayChange();
    ASSERT_EQ(grid().columnWidth(69), 300);
    // 130 for the date and the value columns' own widths before the notes: beyond the 490 px.
    ASSERT_GT(grid().columnViewportPosition(69) + 300, grid().viewport()->width());
    EXPECT_EQ(rest("A", 12), QStringLiteral("Note: ") + QString::fromUtf8("Wasserwechsel äöü"));
    EXPECT_EQ(rest("A", 0), QStringLiteral("Note: ") + QString::fromUtf8("Wasserwechsel äöü"));
    // B has no note, so an empty string has to come back. That also shows that the tip for A is
    // not left over.
    EXPECT_EQ(rest("B", 12), QString());
    SetLanguage(form->Ctx, 1);
    EXPECT_EQ(rest("A", 12), UiText(106, 1) + QStringLiteral(": ") + QString::fromUtf8("Wasserwechsel äöü"));
    page().CBoxDocuGridDisplay->setItemIndex(3);
    page().CBoxDocuGridDisplayChange();
    EXPECT_EQ(rest("A", 0), QString());
    // Over the notes column itself the note comes without the heading in front, even when that
    // column is in view.
    EXPECT_EQ(rest("A", 69), QString::fromUtf8("Wasserwechsel äöü"));
    QToolTip::hideText();
}

// The grid shows a column of another salinity form only where a record holds one or while it is
// the form readings are entered in: the choice on the salting page reaches the journal.
TEST_F(JournalPage, TheSalinityFormChosenOnTheSaltingPageShowsItsColumn) {
    const int conductivityColumn = 4, conductivityForm = 2;
    ASSERT_TRUE(grid().isColumnHidden(conductivityColumn)) << "no record holds a conductivity";
    form->pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(conductivityForm);
    EXPECT_EQ(form->State.Water->SalinityInputFormat(), conductivityForm);
    EXPECT_FALSE(grid().isColumnHidden(conductivityColumn));
    // Item 0 is another form, and since no record holds a conductivity the column has no reason
    // left to stay.
    form->pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(0);
    EXPECT_TRUE(grid().isColumnHidden(conductivityColumn));
}

TEST_F(JournalPage, DeletingMarksTheRecordsAndTheFileKeepsThem) {
    rightClick({"B", "A"});
    EXPECT_EQ(page().Remembered.count, 2);
    // answerWith sets the answer for the next boxes and starts a new list of messages, so each
    // comparison below sees only the boxes of its own step.
    answerWith(mrNo);
    page().DeleteWPClick();
    EXPECT_EQ(messages, QStringList{UiText(1419, 2)});
    EXPECT_EQ(shown(WPGridIdColumn).size(), 2) << "nothing deleted after No";

    // With the filter set, several rows are refused.
    page().EWPGridFilter->setText(QStringLiteral("-"));
    rightClick({"B", "A"});
    answerWith(mrYes);
    page().DeleteWPClick();
    EXPECT_EQ(messages, QStringList{UiText(1924, 2)});
    page().EWPGridFilter->clear();

    rightClick({"A"});
    answerWith(mrYes);
    page().DeleteWPClick();
    EXPECT_EQ(messages, QStringList{UiText(1418, 2)});
    EXPECT_EQ(shown(WPGridIdColumn), QStringList{"B"});
    // A fresh state is filled from the files alone. All three records come back, because deleting
    // sets a mark and keeps the record.
    AppState reread;
    ASSERT_EQ(LoadAllMeasurements_Local(reread, QDir(data.path()).filePath("TANK-0001"), 1), 3);
    EXPECT_TRUE(reread.LocalMeasurements[RecordIndexOfID(reread, "A")].LocallyDeleted);
    EXPECT_FALSE(reread.LocalMeasurements[RecordIndexOfID(reread, "B")].LocallyDeleted);
}

TEST_F(JournalPage, CopyOneRowToTheClipboard) {
    DecimalSeparatorScope comma(QLatin1Char(','));
    // The cells keep the texts they were painted with, so the grid is painted again under the
    // decimal comma.
    repaint();
    rightClick({"A"});
    page().CopyClpValuesClick();
    // Fields are separated by tabs and columns without a value are left out: A gives 5.123 as
    // 5,12, then 0.0123 mg/l as 12,3 µg/l, then its note. A tab also follows the last field,
    // before the line end.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("5,12\t12,3\tWasserwechsel äöü\t\r\n"));
    page().CopyClpClick();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("NO3=5,12[mg/l]; ")));
    rightClick({"B", "A"});
    answerWith(mrOk);
    page().CopyClpClick();
    // With two rows remembered CopyClpClick answers with a message box, as it describes a single
    // row.
    EXPECT_EQ(messages, QStringList{UiText(1416, 2)});
}

TEST_F(JournalPage, AnotherPagesNoteIsSavedAndShown) {
    // The service is checked first, because calling one that was never connected would end the
    // test with an exception.
    ASSERT_TRUE(form->Ctx.Services.AppendCommentMeasurement);
    EXPECT_TRUE(form->Ctx.Services.AppendCommentMeasurement(QStringLiteral("Salted 200 g"), false));
    EXPECT_EQ(shown(WPGridNoteColumn).front(), "Salted 200 g") << "the newest row";
    AppState reread;
    // The three records of the fixture and the new note make four in the files.
    ASSERT_EQ(LoadAllMeasurements_Local(reread, QDir(data.path()).filePath("TANK-0001"), 1), 4);
}

// --- The workbook -----------------------------------------------------------------------------

TEST_F(JournalPage, WorkbookExportReadBackCellByCell) {
    // The comma must not turn the workbook's numbers into texts: the cells below are expected as
    // numbers with their own formats.
    DecimalSeparatorScope comma(QLatin1Char(','));
    form->State.Units.Alkalinity = 2;
    page().UpdateWPGridUnits();
    // Only the notes are shown and the filter leaves one row: the workbook holds everything.
    page().CBoxDocuGridDisplay->setItemIndex(3);
    page().EWPGridFilter->setText(QStringLiteral("5.12"));
    repaint();
    ASSERT_EQ(shown(WPGridIdColumn), QStringList{"A"});
    rightClick({"A"});
    QTemporaryDir out;
    const QString target = out.filePath("export.xlsx");
    QString defaultName, title;
    // The responder runs in place of the user. It reads the title and the proposed name before
    // selectFile replaces that name with the target.
    SetFormResponder([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        title = fd.windowTitle();
        defaultName = fd.selectedFiles().value(0);
        fd.selectFile(target);
        return static_cast<int>(QDialog::Accepted);
    });
    page().SaveAsExcelClick();
    EXPECT_EQ(title, UiText(128, 2));
    EXPECT_TRUE(defaultName.endsWith("WaterParameter_1.xlsx")) << defaultName.toStdString();
    ASSERT_TRUE(QFile::exists(target));
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size() == 1) << "no temporary file is left";

    // Records hold UTC, and the workbook shows local time. Converting here keeps the expected text
    // right in whatever time zone the test runs.
    const QDateTime localA = QDateTime(QDate(2024, 1, 10), QTime(8, 0), Qt::UTC).toLocalTime();
    const QString dateA = localA.toString("dd.MM.yyyy") + "   " + localA.toString("hh:mm:ss");
    // Sheet rows and columns count from 1, and the grid starts at sheet row 5, so a cell at grid
    // row r and column c lands at r + 5 and c + 1. A's nitrate at row 3, column 12 is sheet cell
    // 8, 13. B's alkalinity of 8.05 becomes 8.05 / 2.8 = 2.875, rounded to 2.9 mEq/l. A missing
    // value is written as a dash, a missing note as an empty cell.
    QJsonArray cells{
        sheetText(1, 1, UiText(91, 2)), sheetText(2, 1, UiText(62, 2)), sheetText(2, 2, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)),
        sheetText(3, 1, UiText(78, 2)), sheetText(3, 2, "[Reef 1 / 300l]  "), sheetEmpty(4, 1),
        sheetText(5, 1, UiText(62, 2)), sheetText(5, 2, "Sal."), sheetText(5, 18, "Alk"), sheetText(5, 70, UiText(106, 2)),
        sheetText(6, 2, "[psu]"), sheetText(6, 18, "[mEq/l]"), sheetText(6, 64, QString::fromUtf8("[µg/l]")),
        // Grid row 2 (B, newest) at sheet row 7, grid row 3 (A) at sheet row 8.
        sheetNumber(7, 2, 35, "0.00"), sheetNumber(7, 18, 2.9, "0.0"), sheetText(7, 13, "-"), sheetEmpty(7, 70),
        sheetText(8, 1, dateA), sheetNumber(8, 13, 5.12, "0.00"), sheetNumber(8, 64, 12.3, "0.0"), sheetText(8, 2, "-"),
        sheetText(8, 70, QString::fromUtf8("Wasserwechsel äöü")), sheetEmpty(8, 71), sheetEmpty(9, 1),
    };
    // The bounds follow from the same shift: the notes column 69 gives 70 and the last grid row 3
    // gives 8, so nothing may stand outside the table.
    const QString problems = checkWorkbook(target, {{"cells", cells}, {"maxColumn", 70}, {"maxRow", 8}});
    EXPECT_TRUE(problems.isEmpty()) << problems.toStdString();
}

// The workbook's save dialog opens on the desktop, else in the home folder; never in the working
// directory.
TEST_F(JournalPage, TheWorkbookDialogOpensOnTheDesktopElseAtHome) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // Qt takes the home folder from HOME on this platform, so an empty temporary folder stands for
    // a user without a desktop folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto folderShown = [&] {
        QString folder;
        SetFormResponder([&](QDialog& d) {
            // The folder is noted and the dialog rejected, so no workbook is written.
            folder = static_cast<QFileDialog&>(d).directory().absolutePath();
            return static_cast<int>(QDialog::Rejected);
        });
        rightClick({"A"});
        // Triggering the menu's action, not the handler, also covers the connection between the
        // two.
        page().SaveAsExcel->trigger();
        SetFormResponder({});
        return folder;
    };
    // If both folders were the same, the test could not tell the home folder from the working
    // directory.
    ASSERT_NE(QDir::currentPath(), QDir(home.path()).absolutePath());
    EXPECT_EQ(folderShown(), QDir(home.path()).absolutePath()) << "no desktop: the home folder";
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Desktop")));
    EXPECT_EQ(folderShown(), QDir(home.path()).filePath(QStringLiteral("Desktop")));
    qputenv("HOME", oldHome);
}

TEST_F(JournalPage, AWorkbookInUseIsLeftUntouched) {
    QTemporaryDir out;
    const QString target = out.filePath("busy.xlsx");
    writeFile(target, "the user's own workbook");
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Zeroed fields lock the file from its start to its end, and l_pid has to be 0 for this kind
    // of lock. An F_OFD_SETLK lock belongs to the open file description, so it also conflicts with
    // a second open in the same process. An ordinary F_SETLK lock belongs to the process and would
    // not hold off the page under test.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    rightClick({"A"});
    SetFormResponder([&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(target);
        return static_cast<int>(QDialog::Accepted);
    });
    answerWith(mrOk);
    page().SaveAsExcelClick();
    ::close(fd);
    EXPECT_EQ(messages, QStringList{UiText(838, 2)});
    EXPECT_EQ(readFile(target), QByteArray("the user's own workbook"));
}

TEST_F(JournalPage, NoWorkbookAndNoChartsWithoutAMeasurement) {
    answerWith(mrOk);
    // Nothing is remembered, so the export has no row to start from and must end in a message
    // before a dialog opens.
    page().Remembered = {};
    page().SaveAsExcelClick();
    form->State.LocalMeasurements.clear();
    repaint();
    int forms = 0;
    SetFormResponder([&](QDialog&) { ++forms; return 0; });
    page().BtnWPShowDiagrammClick();
    // answerWith was called once, so the list holds both messages, one from the export and one
    // from the charts.
    EXPECT_EQ(messages, (QStringList{UiText(150, 2), UiText(150, 2)}));
    EXPECT_EQ(forms, 0);
}

TEST(JournalSettingsFile, TheGridsAndTheChartWindowsChoicesSurviveARestart) {
    ProcessStateGuard language(2);
    // The first function changes the choices in one window. The second gets a new window after the
    // restart, so what it sees must have come through the saved settings.
    AcrossARestart(
        [](TForm1& form) {
            WaterParamsPage& p = *form.pages.get<WaterParamsPage>();
            p.CBoxDocuGridDisplay->setItemIndex(2);
            p.CBHideEmptyWPs->setChecked(true);
            p.SGridWPClickCell(0); // oldest first
            // The values are assigned by position, so the order of the members matters: 3 is
            // RGGraphDisplay, 2 is RGGraphYAxis and 1000 is the width, as read back below.
            p.ChartSettings = {3, 2, true, 40, 50, 1000, 700, false};
            form.State.ParamDefaults[4] = 425;
            // The value and its flag are kept separately, so both have to survive.
            form.State.ParamDefaultFlags[4] = true;
        },
        [](TForm1& next) {
            const WaterParamsPage& p = *next.pages.get<WaterParamsPage>();
            EXPECT_EQ(p.CBoxDocuGridDisplay->ItemIndex(), 2);
            EXPECT_TRUE(p.CBHideEmptyWPs->isChecked());
            EXPECT_FALSE(p.Grid.newestFirst());
            EXPECT_EQ(p.ChartSettings.RGGraphDisplay, 3);
            EXPECT_EQ(p.ChartSettings.RGGraphYAxis, 2);
            EXPECT_TRUE(p.ChartSettings.CBOptValues);
            EXPECT_EQ(p.ChartSettings.width, 1000);
            EXPECT_EQ(next.State.ParamDefaults[4], 425);
            EXPECT_TRUE(next.State.ParamDefaultFlags[4]);
        });
}

} // namespace
