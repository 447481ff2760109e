// Typing reals into a floating-point spin edit in the C, German and Swedish locales.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <memory>

#include "core/InLocale.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"

namespace {

class FloatEdit : public InLocale {
protected:
    void SetUp() override {
        InLocale::SetUp();
        if (HasFatalFailure()) return;
        Language = 2;
        // Made after the locale is set: a widget takes its locale when it is made.
        window = std::make_unique<QWidget>();
        window->resize(200, 60);
        edit = new TFloatSpinEdit(window.get(), 3, 0.1);
        edit->setGeometry(10, 10, 96, 24);
        edit->setValue(1.0);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        QToolTip::hideText();
        window.reset();
        InLocale::TearDown();
    }

    // The user replaces the editor's text.
    void type(const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void pressEnter() { QTest::keyClick(edit, Qt::Key_Return); }
    // The editor's text for a value, as the locale writes it (without group separators).
    static QString shown(double v) {
        QLocale l;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(v, 'f', 3);
    }
    // What the user sees at the editor's left edge, where the red frame is painted.
    bool framedRed() {
        const QColor c = edit->grab().toImage().pixelColor(1, edit->height() / 2);
        return c.red() > 160 && c.green() < 90 && c.blue() < 90;
    }
    bool refusalTold() { return QToolTip::isVisible() && QToolTip::text() == QStringLiteral("Not a number – the value stays unchanged."); }

    std::unique_ptr<QWidget> window;
    TFloatSpinEdit* edit = nullptr;
};

ORLO_IN_EVERY_LOCALE(FloatEdit);

TEST_P(FloatEdit, TheDecimalCommaAndPointAlikeWhateverTheLocale) {
    const struct { const char* typed; double value; } cases[] = {
        {"1.026", 1.026}, {"1,026", 1.026}, {"35.5", 35.5}, {"35,5", 35.5}, {"-2,5", -2.5}, {"1026", 1026},
        {"0.0005", 0.0}, // a fourth decimal is not taken: "0.000"
    };
    for (const auto& c : cases) {
        edit->setValue(7);
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->Value(), c.value) << c.typed;
        EXPECT_FALSE(framedRed()) << c.typed;
        pressEnter();
        EXPECT_EQ(edit->Value(), c.value) << c.typed;
        EXPECT_EQ(edit->text(), shown(c.value)) << c.typed;
    }
}

TEST_P(FloatEdit, ATextThatIsNoNumberIsRefusedVisiblyAndTheValueStays) {
    const char* const refused[] = {"1.026,5", "1,026.5", "abc", "1 026", "12x", "1e3", "1.000.000"};
    for (const char* typed : refused) {
        edit->setValue(1.5);
        type(QString::fromLatin1(typed));
        // While the text is shown as typed, the value is the one from before the edit.
        EXPECT_EQ(edit->findChild<QLineEdit*>()->text(), QString::fromLatin1(typed));
        EXPECT_EQ(edit->Value(), 1.5) << typed;
        EXPECT_TRUE(framedRed()) << typed;
        EXPECT_TRUE(refusalTold()) << typed << ": " << QToolTip::text().toStdString();
        pressEnter();
        EXPECT_EQ(edit->Value(), 1.5) << typed;
        EXPECT_EQ(edit->text(), shown(1.5)) << typed;
        EXPECT_TRUE(framedRed()) << typed << " after the edit";
    }
    // Typing a number again takes the frame and the note away.
    type(QStringLiteral("abc"));
    EXPECT_TRUE(framedRed());
    type(QStringLiteral("2,25"));
    EXPECT_EQ(edit->Value(), 2.25);
    EXPECT_FALSE(framedRed());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// The red frame stays a moment after a refused edit ended, then goes by itself; the spin box's
// own timers (the arrow held down) still step the value.
TEST_P(FloatEdit, TheRedFrameGoesAMomentAfterARefusedEditEndedAndAHeldArrowStillSteps) {
    type(QStringLiteral("abc"));
    pressEnter();
    EXPECT_TRUE(framedRed());
    QTest::qWait(TFloatSpinEdit::kRefusedFrameMs / 3);
    EXPECT_TRUE(framedRed()) << "the frame went before its time";
    EXPECT_TRUE(QTest::qWaitFor([this] { return !framedRed(); }, TFloatSpinEdit::kRefusedFrameMs + 2000));

    edit->setValue(1.0);
    QStyleOptionSpinBox option;
    option.initFrom(edit);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QPoint up = edit->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, edit).center();
    QTest::mousePress(edit, Qt::LeftButton, {}, up);
    EXPECT_TRUE(QTest::qWaitFor([this] { return edit->Value() > 1.25; }, 3000)) << edit->Value();
    QTest::mouseRelease(edit, Qt::LeftButton, {}, up);
}

// An editor of whole numbers does not take a decimal separator: "450." would show as typed and
// read as 450, a number the editor cannot show.
TEST_P(FloatEdit, AnEditorOfWholeNumbersTakesNoDecimalSeparator) {
    edit->setDecimals(0);
    const struct { const char* typed; const char* shows; double value; } cases[] = {
        {"450.", "450", 450}, {"450,", "450", 450}, {"4.5", "45", 45}, {",", "7", 7}, {"-3", "-3", -3},
    };
    for (const auto& c : cases) {
        edit->setValue(7);
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->findChild<QLineEdit*>()->text(), QString::fromLatin1(c.shows)) << c.typed;
        EXPECT_EQ(edit->Value(), c.value) << c.typed;
    }
}

} // namespace
