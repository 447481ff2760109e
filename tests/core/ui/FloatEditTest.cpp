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
#include <cmath>
#include <memory>
#include <vector>

#include "core/InLocale.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"

namespace {

class FloatEdit : public InLocale {
protected:
    void SetUp() override {
        InLocale::SetUp();
        if (HasFatalFailure()) return;
        SetCurrentLanguage(2);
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

// The one rule of a committed edit, over typed text, range and decimals, in every locale: the
// outcome does not depend on the locale, the reason's numbers take the editor's separator.
class EditorCommit : public InLocale {
protected:
    void SetUp() override {
        InLocale::SetUp();
        SetCurrentLanguage(2);
    }
};
ORLO_IN_EVERY_LOCALE(EditorCommit);

TEST_P(EditorCommit, TheRuleOfACommittedEdit) {
    using O = CommitOutcome;
    const EditorRange any;                          // no range of its own: +-1e15
    const EditorRange psu{0, 40};                   // the entry form's salinity
    const EditorRange factor{0.7, 0.999};           // an own salt's salt factor
    const EditorRange minutes{0.1, 1e15, true, 0.1}; // "below 0.1 becomes 0.1"
    const EditorRange wholeMl{1, 1e15, true, 1};     // whole ml, "0 or less becomes 1"
    const EditorRange gallons{1, 1e15, true, 10};    // the wizard's volume, "0 or less becomes 10"
    const EditorRange rounds{0, 1e15, false, 0, true};
    const EditorRange container{100, 100000, true, 1000, false, true, 0}; // "0 or less becomes 1000"
    const struct {
        const char* typed;
        const EditorRange* range;
        int decimals;
        O outcome;
        double value;
    } cases[] = {
        {"0.5", &minutes, 1, O::Taken, 0.5},       {"0,5", &minutes, 1, O::Taken, 0.5},
        {"0.75", &minutes, 1, O::Taken, 0.8},      // two decimals typed, one shown: 0.75 -> 0.8 (halves to even)
        {"0.05", &minutes, 1, O::Became, 0.1},     // shown as 0.0, below the range
        {"0", &minutes, 1, O::Became, 0.1},        {"05", &minutes, 1, O::Taken, 5},
        {"-10", &wholeMl, 0, O::Became, 1},        {"0", &wholeMl, 0, O::Became, 1},
        {"05", &wholeMl, 0, O::Taken, 5},          {"1", &wholeMl, 0, O::Taken, 1},
        {"0", &gallons, 0, O::Became, 10},         {"601", &gallons, 0, O::Taken, 601},
        {"80.5", &gallons, 0, O::NotWhole, 0},     {"431,5", &any, 0, O::NotWhole, 0},
        {"2.", &any, 0, O::NotWhole, 0},           {"80.5", &rounds, 0, O::Taken, 80},
        {"81,5", &rounds, 0, O::Taken, 82},        {"-0,4", &rounds, 0, O::Taken, 0}, // rounded first: -0.4 is 0
        {"40", &psu, 2, O::Taken, 40},             {"0", &psu, 2, O::Taken, 0},
        {"40.01", &psu, 2, O::OutOfRange, 0},      {"55", &psu, 2, O::OutOfRange, 0},
        {"-5", &psu, 2, O::OutOfRange, 0},         {"-0", &psu, 2, O::Taken, 0},
        {"0", &factor, 3, O::OutOfRange, 0},       {"0,999", &factor, 3, O::Taken, 0.999},
        {"0.6996", &factor, 3, O::Taken, 0.7},     // rounded to the shown 0.700 first
        {"1000000000000000", &any, 2, O::Taken, 1e15}, {"1000000000000001", &any, 2, O::OutOfRange, 0},
        {"", &psu, 2, O::Unchanged, 0},            {"-", &psu, 2, O::Unchanged, 0},
        {",", &psu, 2, O::Unchanged, 0},           {"abc", &psu, 2, O::NotANumber, 0},
        {"1.026,5", &any, 3, O::NotANumber, 0},    {"1e3", &any, 2, O::NotANumber, 0},
        {"nan", &any, 2, O::NotANumber, 0},        {"inf", &any, 2, O::NotANumber, 0},
        {"0", &container, 0, O::Became, 1000},     {"-250", &container, 0, O::Became, 1000},
        {"50", &container, 0, O::OutOfRange, 0},   {"100", &container, 0, O::Taken, 100},
    };
    for (const auto& c : cases) {
        const CommittedNumber r = CommitTypedNumber(QString::fromLatin1(c.typed), *c.range, c.decimals);
        EXPECT_EQ(r.outcome, c.outcome) << c.typed;
        if (r.outcome == O::Taken || r.outcome == O::Became) {
            EXPECT_EQ(r.value, c.value) << c.typed;
            EXPECT_FALSE(std::signbit(r.value) && r.value == 0) << c.typed << " gave -0";
        }
    }
    const QChar sep = QLocale().decimalPoint().front();
    EXPECT_EQ(RefusalText({O::OutOfRange, 0}, factor, sep),
              QStringLiteral("Outside the range 0%1 to 0%2 – the value stays unchanged.").arg(sep + QStringLiteral("7"), sep + QStringLiteral("999")));
    EXPECT_EQ(RefusalText({O::NotWhole, 0}, any, sep), UiText(3000));
    EXPECT_EQ(RefusalText({O::NotANumber, 0}, any, sep), UiText(1993));
    EXPECT_TRUE(RefusalText({O::Became, 1}, wholeMl, sep).isEmpty());
}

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

// An editor of whole numbers refuses a decimal separator at once, as it refuses a text that is
// not a number: "4.5" is never read as 45, nor "450." as 450.
TEST_P(FloatEdit, AnEditorOfWholeNumbersRefusesADecimalSeparatorVisibly) {
    edit->setDecimals(0);
    const char* const typed[] = {"450.", "450,", "4.5", "80,5", "431,5", ","};
    for (const char* t : typed) {
        edit->setValue(7);
        type(QString::fromLatin1(t));
        EXPECT_EQ(edit->findChild<QLineEdit*>()->text(), QString::fromLatin1(t)) << t;
        EXPECT_EQ(edit->Value(), 7) << t;
        EXPECT_TRUE(framedRed()) << t;
        EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == UiText(3000)) << t << ": " << QToolTip::text().toStdString();
        pressEnter();
        EXPECT_EQ(edit->Value(), 7) << t;
        EXPECT_EQ(edit->text(), QStringLiteral("7")) << t;
    }
    edit->setValue(7);
    type(QStringLiteral("-3"));
    pressEnter();
    EXPECT_EQ(edit->Value(), -3);
    EXPECT_FALSE(framedRed());
}

// Where the value is rounded, the whole-number editor takes a typed real rounded, halves to even.
TEST_P(FloatEdit, AWholeNumberEditorThatRoundsTakesTheRoundedValue) {
    edit->setDecimals(0);
    edit->setRoundsToWhole(true);
    const struct { const char* typed; double value; } cases[] = {{"80.5", 80}, {"81,5", 82}, {"80.51", 81}, {"7", 7}};
    for (const auto& c : cases) {
        edit->setValue(1);
        type(QString::fromLatin1(c.typed));
        EXPECT_FALSE(framedRed()) << c.typed;
        pressEnter();
        EXPECT_EQ(edit->Value(), c.value) << c.typed;
        EXPECT_EQ(edit->text(), QString::number(c.value)) << c.typed;
    }
}

// The design range holds for typed values, checked when the edit is committed: every step on the
// way to a valid value may lie outside the range without being refused or taken.
TEST_P(FloatEdit, AValueBelowTheRangeBecomesItsValueAtTheCommitNotPerKeystroke) {
    edit->setDecimals(1);
    edit->setDesignRange(0.1, 1e15);
    edit->setBelowBecomes(0.1);
    edit->setValue(30);
    std::vector<double> seen;
    QObject::connect(edit, &TFloatSpinEdit::Change, edit, [&] { seen.push_back(edit->Value()); });
    type(QStringLiteral("0.5"));
    EXPECT_FALSE(framedRed());
    EXPECT_EQ(edit->Value(), 0.5);
    pressEnter();
    EXPECT_EQ(edit->Value(), 0.5);
    for (double v : seen) EXPECT_GE(v, 0.1) << "a value below the range was taken while typing";
    // "0" and "-3" become 0.1 when committed, by Enter or by leaving the editor.
    type(QStringLiteral("0"));
    EXPECT_EQ(edit->Value(), 0.5) << "not taken while typing";
    pressEnter();
    EXPECT_EQ(edit->Value(), 0.1);
    EXPECT_EQ(edit->text(), QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("1"));
    EXPECT_FALSE(framedRed());
    type(QStringLiteral("-3"));
    edit->clearFocus();
    EXPECT_EQ(edit->Value(), 0.1);
    // "05" is 5.
    type(QStringLiteral("05"));
    pressEnter();
    EXPECT_EQ(edit->Value(), 5);
}

TEST_P(FloatEdit, AValueOutsideTheRangeIsRefusedAtTheCommitNamingTheRange) {
    edit->setDesignRange(0.7, 0.999);
    edit->setValue(0.869);
    std::vector<double> seen;
    QObject::connect(edit, &TFloatSpinEdit::Change, edit, [&] { seen.push_back(edit->Value()); });
    const QString sep = QLocale().decimalPoint();
    // The range as the editor writes numbers: "0,7" under a decimal comma.
    const QString reason = QStringLiteral("Outside the range 0") + sep + QStringLiteral("7 to 0") + sep + QStringLiteral("999 – the value stays unchanged.");
    const char* const outside[] = {"0", "1", "-0,8", "0.6999", "1.5"};
    for (const char* t : outside) {
        type(QString::fromLatin1(t));
        EXPECT_FALSE(framedRed()) << t << ": told while typing";
        pressEnter();
        EXPECT_EQ(edit->Value(), 0.869) << t;
        EXPECT_EQ(edit->text(), shown(0.869)) << t;
        EXPECT_TRUE(framedRed()) << t;
        EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == reason) << t << ": " << QToolTip::text().toStdString();
    }
    // The ends of the range are inside it; leaving the editor commits as Enter does.
    type(QStringLiteral("0,999"));
    pressEnter();
    EXPECT_EQ(edit->Value(), 0.999);
    type(QStringLiteral("0.7"));
    edit->clearFocus();
    EXPECT_EQ(edit->Value(), 0.7);
    type(QStringLiteral("5"));
    edit->clearFocus();
    EXPECT_EQ(edit->Value(), 0.7);
    EXPECT_TRUE(framedRed());
    for (double v : seen) EXPECT_TRUE(v >= 0.7 && v <= 0.999) << v << " was taken";
}

// A calculate picture takes no focus: its click commits the editor being typed in before the
// page reads it, as a button that takes the focus does.
TEST_P(FloatEdit, AClickOnAPictureCommitsTheEditFirst) {
    edit->setDecimals(0);
    edit->setDesignRange(1, 1e15);
    edit->setBelowBecomes(1);
    edit->setValue(50);
    auto* calculate = new TImage(window.get());
    calculate->setGeometry(120, 10, 40, 24);
    calculate->show();
    double read = -1;
    QObject::connect(calculate, &TImage::clicked, calculate, [&] { read = edit->Value(); });
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-10"));
    QTest::mouseClick(calculate, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(read, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
}

// A value set in code is taken as it is, inside the range or not; the arrows then step no
// further out of the range.
TEST_P(FloatEdit, AValueSetInCodeIsKeptAndTheArrowsStepNoFurtherOut) {
    edit->setDecimals(1);
    edit->setDesignRange(0, 40);
    edit->setValue(55);
    EXPECT_EQ(edit->Value(), 55);
    edit->stepBy(1);
    EXPECT_EQ(edit->Value(), 55);
    edit->stepBy(-1);
    EXPECT_EQ(edit->Value(), 54.9);
    edit->setValue(39.9);
    edit->stepBy(3);
    EXPECT_EQ(edit->Value(), 40);
    edit->setValue(0.1);
    edit->stepBy(-5);
    EXPECT_EQ(edit->Value(), 0);
}

} // namespace
