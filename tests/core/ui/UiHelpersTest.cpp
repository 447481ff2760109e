/*
 * Checks the waiting, grid selection and message box helpers, and that the main window opens and
 * closes under its caption. The Delay tests use timers as witnesses: whether their slots ran tells
 * if events were handled during the wait.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTimer>

#include "core/ui/Dialogs.h"
#include "app/TForm1.h"
#include "core/ui/UiHelpers.h"

// A zero timer fires only when events are handled, so ran staying false shows that neither call
// ran the event loop; processEvents then proves that the timer was pending.
TEST(Delay, ZeroReturnsAtOnceWithoutHandlingEvents) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    Delay(0);
    EXPECT_FALSE(ran);
    Delay(-5);
    EXPECT_FALSE(ran);
    QApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(Delay, WaitsWhileEventsAreHandled) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QElapsedTimer clock;
    clock.start();
    Delay(120);
    // Both limits are loose: 5 ms are allowed for coarse timing, and of the roughly 24 ticks that
    // fit into 120 ms only 3 are asked for, so a busy machine passes.
    EXPECT_GE(clock.elapsed(), 115);
    EXPECT_GE(ticks, 3);
}

TEST(Delay, AQuitRequestEndsTheWaitAndThenTheProgram) {
    // Stays -1 if Delay has not returned by the time exec ends.
    qint64 waited = -1;
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        Delay(10000);
        waited = clock.elapsed();
    });
    QTimer::singleShot(30, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_GE(waited, 0);
    EXPECT_LT(waited, 2000);
}

TEST(GridSelection, CellsInsideTheSelectionRectangle) {
    QTableWidget grid(10, 6);
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    EXPECT_FALSE(IsCellInGridSelection(&grid, 0, 0));
    // The range is given as top, left, bottom, right, while the function takes the column before
    // the row. Rows 3 to 5 and columns 0 to 4 are selected, so column 5, row 4 lies outside.
    grid.setRangeSelected(QTableWidgetSelectionRange(3, 0, 5, 4), true);
    const struct { int col, row; bool in; } cases[] = {{0, 3, true}, {0, 5, true}, {4, 4, true}, {0, 2, false}, {0, 6, false}, {5, 4, false}};
    for (const auto& c : cases) EXPECT_EQ(IsCellInGridSelection(&grid, c.col, c.row), c.in) << c.col << "," << c.row;
    grid.clearSelection();
    grid.setRangeSelected(QTableWidgetSelectionRange(3, 1, 5, 4), true);
    for (int row = 0; row < 10; ++row) EXPECT_FALSE(IsCellInGridSelection(&grid, 0, row)) << row;
    EXPECT_FALSE(IsCellInGridSelection(nullptr, 0, 0));
}

TEST(Dialogs, TheResponderSeesEveryMessage) {
    std::vector<DialogRecord> seen;
    SetDialogResponder([&](const DialogRecord& d) { seen.push_back(d); return static_cast<int>(mrYes); });
    EXPECT_EQ(MessageDlg(QStringLiteral("Delete?"), mtConfirmation, mbYes | mbNo), mrYes);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("OrloCalculator"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete?"));
    EXPECT_EQ(seen[0].buttons, static_cast<TMsgDlgButtons>(mbYes | mbNo));
    // The first responder refers to the local seen, so it must be replaced before the test
    // returns.
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
}

TEST(MainWindow, CaptionedOrloCalculator) {
    TForm1 form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("OrloCalculator"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.close());
}
