/*
 * Drives the widget wrappers and dialog helpers as code and as a user would, and checks which of
 * the two runs a handler. The combo box and the page control stay silent when set in code, while
 * the spin edit and the radio group signal a real change from either side. Forms and message boxes
 * are answered by responder callbacks instead of a person; these outlive the call that sets them,
 * so the tests replace them at their end. The file dialog test runs a real dialog and types into
 * it from a timer.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/ui/Dialogs.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"

TEST(Controls, ComboSetInCodeRunsNoHandler) {
    TComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QSignalSpy change(&combo, &TComboBox::Change);
    // Both setters are tried, the wrapper's own and the one inherited from QComboBox, as neither
    // may run the handler.
    combo.setItemIndex(2);
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(change.count(), 0);
    // A user's choice does run it.
    Q_EMIT combo.activated(0);
    // Qt emits activated only for a choice by the user, whereas currentIndexChanged also follows a
    // change in code. That difference is what keeps Change silent above.
    EXPECT_EQ(change.count(), 1);
}

TEST(Controls, SpinEditHasNoLimitsAndReadsBackTheShownValue) {
    TFloatSpinEdit edit(nullptr, 1, 0.1);
    // The design range is remembered but clamps nothing: 1234567.89 lies far above 40 and is still
    // taken, rounded to the one decimal shown.
    edit.setDesignRange(0, 40);
    QSignalSpy change(&edit, &TFloatSpinEdit::Change);
    edit.setValue(1234567.89);
    EXPECT_DOUBLE_EQ(edit.Value(), 1234567.9);
    edit.setValue(-55.56);
    EXPECT_DOUBLE_EQ(edit.Value(), -55.6);
    EXPECT_EQ(change.count(), 2);
    // The same shown value runs no handler.
    edit.setValue(-55.61);
    // -55.61 rounds to -55.6, the value already held, so the count stays at 2.
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(edit.designMaximum(), 40);
}

TEST(Controls, RadioGroupSetInCodeRunsItsClickOnce) {
    TRadioGroup group;
    group.setItems({QStringLiteral("SI"), QStringLiteral("US")});
    QSignalSpy click(&group, &TRadioGroup::Click);
    // Unlike the combo box, the group runs its handler for an index set in code, but only if the
    // index really changes; the repeat below adds nothing.
    group.setItemIndex(1);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(click.count(), 1);
    group.setItemIndex(1);
    EXPECT_EQ(click.count(), 1);
    group.button(0)->click(); // the user
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(click.count(), 2);
    // Rewriting the items (a language switch) keeps the index and runs nothing.
    group.setItems({QStringLiteral("metrisch"), QStringLiteral("US")});
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(click.count(), 2);
}

TEST(Controls, TagsAndHints) {
    QLabel label;
    // A widget that was never tagged reads as 0, so 0 cannot be told apart from no tag.
    EXPECT_EQ(Tag(&label), 0);
    SetTag(&label, 3);
    EXPECT_EQ(Tag(&label), 3);
    // The first "|" splits a hint into title and body. Without one, the whole text serves as the
    // body.
    EXPECT_EQ(ShortHint(QStringLiteral("Title|Body text")), QStringLiteral("Title"));
    EXPECT_EQ(LongHint(QStringLiteral("Title|Body text")), QStringLiteral("Body text"));
    EXPECT_EQ(LongHint(QStringLiteral("Only")), QStringLiteral("Only"));
    // Each character the markup escapes is escaped wherever it stands; plain text stays as it is.
    const std::pair<const char*, const char*> hints[] = {
        {"A<b|x & y", "<b>A&lt;b</b><p>x &amp; y</p>"},
        {"say \"hi\"|a > b", "<b>say &quot;hi&quot;</b><p>a &gt; b</p>"},
        {"Plain|text\nnext", "<b>Plain</b><p>text<br>next</p>"},
        {"Same", "<p>Same</p>"},
        // A hint of several lines and no "|" is title and body at once: it shows once.
        {"Two\r\nlines", "<p>Two<br>lines</p>"},
        {"a & b\nc", "<p>a &amp; b<br>c</p>"},
    };
    // One label is used throughout, so each hint must also fully replace the tooltip of the one
    // before.
    for (const auto& [hint, tip] : hints) {
        SetHint(&label, QString::fromUtf8(hint));
        EXPECT_EQ(label.toolTip(), QString::fromUtf8(tip)) << hint;
    }
}

TEST(Controls, PageControlKeyboardSwitchingRaisesChange) {
    TPageControl pages;
    for (int i = 0; i < 3; ++i) pages.addWidget(new QWidget);
    QSignalSpy change(&pages, &TPageControl::Change);
    // Starts on the last of the three pages, so Ctrl+Tab has no page after it and must still raise
    // Change.
    pages.setTabIndex(2); // in code: no handler
    EXPECT_EQ(change.count(), 0);
    // Sent straight to the control, so no window has to be shown or hold the focus.
    QKeyEvent ctrlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::sendEvent(&pages, &ctrlTab);
    EXPECT_EQ(change.count(), 1);
}

TEST(Controls, ABlinkingPictureTogglesWhileItsTagIsSetAndHidesAndStopsAtZero) {
    QWidget window;
    auto* picture = new QLabel(&window);
    TBlinkTimer blink(picture, 500);
    // isVisible() is true only while the parent window is shown too, so the checks on the picture
    // need this.
    window.show();
    blink.start();
    EXPECT_EQ(Tag(picture), 1);
    EXPECT_TRUE(picture->isVisible());
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        // Called by hand in place of the timer's timeout, so the test does not wait out the
        // intervals.
        blink.tick();
        seen.push_back(picture->isVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(blink.isActive());
    // A Tag of 0 hides it at the next tick and the blinking ends.
    SetTag(picture, 0);
    blink.tick();
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(blink.isActive());
    // stop() hides the picture at once, whereas clearing the Tag takes effect only at the next
    // tick.
    blink.start();
    blink.stop();
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(blink.isActive());
}

TEST(Controls, APercentBarBeyondItsMaximumStaysFullAndShowsItsNumber) {
    TPercentBar bar;
    bar.resize(100, 16);
    bar.setBarColor(Qt::blue);
    // Counts the filled columns along pixel row 1. The red of an overfull bar counts as well, so
    // the same count serves both positions below.
    const auto filledColumns = [&bar] {
        const QImage img = bar.grab().toImage();
        int filled = 0;
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, 1) == QColor(Qt::blue) || img.pixelColor(x, 1) == QColor(220, 60, 50)) ++filled;
        return filled;
    };
    bar.setPosition(50);
    const int half = filledColumns();
    // 49 is half of 98, the width without its outermost pixel at either end.
    EXPECT_NEAR(half, 49, 2);
    bar.setPosition(120);
    EXPECT_EQ(bar.text(), "120 %");
    EXPECT_GE(filledColumns(), 97);
    EXPECT_EQ(bar.grab().toImage().pixelColor(3, 1), QColor(220, 60, 50)) << "beyond the maximum the bar turns red";
}

TEST(Dialogs, FormsShownModallyAreAnsweredByTheResponder) {
    TInfoForm info;
    QString seenHeader;
    // The responder runs while ShowInfo waits and its return value becomes the dialog's result.
    // The cast to TInfoForm holds because no other form is shown while it is installed.
    SetFormResponder([&](QDialog& d) {
        seenHeader = static_cast<TInfoForm&>(d).LInfoHeader->text();
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(info.ShowInfo(QStringLiteral("Info"), QStringLiteral("Header"), QStringLiteral("line"), false, true),
              QDialog::Accepted);
    EXPECT_EQ(seenHeader, QStringLiteral("Header"));
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Info"));
    EXPECT_FALSE(info.MInfo->isReadOnly());
    // Taken out again because the lambda refers to a local of this test, which is gone once the
    // test ends.
    SetFormResponder({});
}

// Work under the busy cursor that asks or tells the user something: the box shows the normal
// cursor, and the busy one is back once it is answered.
TEST(Dialogs, ABoxThatWaitsForTheUserShowsTheNormalCursor) {
    // With no override cursor Qt returns null, which is read here as the normal arrow.
    const auto cursor = [] {
        const QCursor* c = QApplication::overrideCursor();
        return c ? c->shape() : Qt::ArrowCursor;
    };
    std::vector<Qt::CursorShape> seen;
    SetDialogResponder([&](const DialogRecord&) {
        seen.push_back(cursor());
        return static_cast<int>(mrOk);
    });
    {
        // The busy cursor lasts as long as this object, so the inner block decides when it must be
        // gone again.
        BusyCursor busy;
        MessageDlg(QStringLiteral("Saved"), mtInformation, mbOK);
        EXPECT_EQ(cursor(), Qt::WaitCursor);
        ShowMessage(QStringLiteral("Done"));
        EXPECT_EQ(cursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    MessageDlg(QStringLiteral("Not busy"), mtInformation, mbOK);
    EXPECT_EQ(seen, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor, Qt::ArrowCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Replaces the lambda that refers to this test's locals with one that fails on a message box
    // nobody expected.
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
}

// A path typed into the open dialog, its suggestions on the screen, and Return: the file is
// chosen and no list of suggestions stays behind on the window, in the dialog that the window
// keeps for its next use.
TEST(Dialogs, TheOpenDialogLeavesNoSuggestionsBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two names share the start "reef-", so typing that much leaves something to suggest.
    for (const char* name : {"reef-1.jpg", "reef-2.jpg"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QWidget window;
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QFileDialog dialog(&window);
    // A native dialog has no Qt child widgets, and the test has to find the file name field and
    // its completer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The second round uses the same dialog object again, which is where something left over from
    // the first would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bool suggested = false;
        // Queued before the dialog opens and run by the dialog's own event loop, since
        // ChooseOpenFileDialog returns only once the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            dialog.setDirectory(dir.path());
            QTest::qWait(200); // the folder is read
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QDir(dir.path()).filePath(QStringLiteral("reef-")));
            QTest::qWait(300);
            suggested = name->completer() && name->completer()->popup()->isVisible();
            QTest::keyClicks(name, QStringLiteral("1.jpg"));
            QTest::keyClick(name, Qt::Key_Return);
            // A dialog still open here would keep ChooseOpenFileDialog waiting for ever, so it is
            // closed by force after the failure is noted.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "Return did not choose the file";
                dialog.reject();
            }
        });
        const QString chosen = ChooseOpenFileDialog(dialog, QStringLiteral("Import a picture"), QStringLiteral("Pictures (*.jpg)"));
        EXPECT_TRUE(suggested) << "the suggestions were shown";
        EXPECT_EQ(QFileInfo(chosen).fileName(), QStringLiteral("reef-1.jpg"));
        // Gives events that were posted while closing the time to be handled before looking for
        // leftovers.
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        for (QCompleter* c : dialog.findChildren<QCompleter*>()) EXPECT_FALSE(c->popup()->isVisible());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &window) ADD_FAILURE() << "still shown: " << w->metaObject()->className();
    }
}

TEST(Dialogs, FileDialogFiltersFromTextRows) {
    // Each pattern is offered as written, in capitals and in small letters, without repeats:
    // "*.KVzip" gives three forms, "*.JPG" only two. A row without "|" gives an empty filter.
    const struct { const char* row; const char* filter; } cases[] = {
        {"Graphic files |*.JPG;*.jpeg", "Graphic files (*.JPG *.jpg *.jpeg *.JPEG)"},
        {"Korvi Backup |*.KVzip", "Korvi Backup (*.KVzip *.KVZIP *.kvzip)"},
        {"Pictures|*.png|All files|*.*", "Pictures (*.png *.PNG);;All files (*.*)"},
        {"no pattern at all", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FileDialogFilter(QString::fromUtf8(c.row)).toStdString(), c.filter) << c.row;
}
