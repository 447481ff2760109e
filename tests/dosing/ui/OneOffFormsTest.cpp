// The information form of the one-off correction and the ionic balance form, filled from the
// correction's results as the correction page fills them, and looked at as the user sees them.
#include <gtest/gtest.h>

#include <limits>

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

#include "core/ui/Dialogs.h"
#include "core/Numbers.h"
#include "dosing/OneOffCorrection.h"
#include "dosing/ui/TCaMgInfoForm.h"
#include "dosing/ui/TFormIonicBalance.h"
#include "dosing/ui/TLineMeter.h"
#include "i18n/TextTable.h"

namespace {

// Computes a correction, or fills in balance values by hand, and compares what the two forms then
// display. The texts, colours, bars and meters are read from the widgets, and some meter colours
// from a grabbed picture. Modal display is replaced by a responder that returns mrOk, so ShowFor
// comes back without a user. The text table is filled once for the suite, before a form is
// created. TearDown drops the responder, whose lambdas refer to locals of the finished test, and
// returns to language 2 after the test that uses German.
class OneOffForms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FillUiTextTable(); }
    void SetUp() override { SetCurrentLanguage(2); }
    void TearDown() override {
        SetFormResponder({});
        SetCurrentLanguage(2);
    }
    // 100 l at the standard concentrations, calcium from actual to target in one day.
    static TOneOffInput Calcium(double actual, double target) {
        TOneOffInput in;
        in.VolumeLitres = 100;
        in.CBCa = true;
        in.ActualCa = actual, in.TargetCa = target;
        in.ActualAlkdKH = in.TargetAlkdKH = 8;
        in.ActualMg = in.TargetMg = 1300;
        in.Recipe.AllowDryDosage = true;
        in.Editors.MsCa = 800;
        in.Editors.Containers.RealCa = 800;
        in.MaxCaPerDay = 50;
        return in;
    }
    static QColor textColour(const QPlainTextEdit* m) { return m->palette().color(QPalette::Text); }
    // The colour painted at the middle of the meter's column at the height of a value.
    static QColor paintedAt(TLineMeter& m, int v) {
        const QImage img = m.grab().toImage();
        const int top = 8, bottom = m.height() - 8;
        const int y = bottom - static_cast<int>(double(v - m.minimum()) / (m.maximum() - m.minimum()) * (bottom - top) + 0.5);
        return img.pixelColor(34 + 13, y + 4); // below the marker line
    }
};

// One form is filled three times, so a colour must also return to black: the warnings turn red in
// the second case and black again in the third.
TEST_F(OneOffForms, InformationFormShowsCriticalValuesAndMissedTargetsInRed) {
    struct Case { const char* what; double actual, target, max; bool warningsRed, attainRed; };
    const Case cases[] = {
        {"all fine", 420, 440, 50, false, false},
        {"490 mg/l after dosing: explicitly high", 450, 490, 50, true, false},
        {"a target missed", 340, 440, 10, false, true},
    };
    TCaMgInfoForm form;
    for (const Case& c : cases) {
        TOneOffInput in = Calcium(c.actual, c.target);
        in.MaxCaPerDay = c.max;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        form.Fill(r);
        EXPECT_EQ(form.MemoCaMgInfo->toPlainText(), r.Summary) << c.what;
        EXPECT_EQ(form.MemoCaMgWarnings->toPlainText(), r.Warnings) << c.what;
        EXPECT_EQ(form.MemoAttainWarnings->toPlainText(), r.Attainment) << c.what;
        EXPECT_EQ(textColour(form.MemoCaMgWarnings), c.warningsRed ? QColor(Qt::red) : QColor(Qt::black)) << c.what;
        EXPECT_EQ(textColour(form.MemoAttainWarnings), c.attainRed ? QColor(Qt::red) : QColor(Qt::black)) << c.what;
    }
    EXPECT_EQ(form.LProgWarnings->text(), QStringLiteral("Check for critical water parameters after dosage"));
}

// The expected texts name language 1 explicitly, and the window title is "Information" in German
// as well.
TEST_F(OneOffForms, InformationFormIsCaptionedAlikeInEveryLanguageAndShownModally) {
    SetCurrentLanguage(1);
    TCaMgInfoForm form;
    const TOneOffResult r = CalculateBalling1xAdaptation(Calcium(400, 440));
    int shown = 0;
    // Stands in for the modal loop: the form is examined while it would be open, and mrOk closes
    // it. The count matters because these expectations would be skipped silently if the form were
    // never shown.
    SetFormResponder([&](QDialog& d) {
        ++shown;
        EXPECT_EQ(&d, &form);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Information"));
        EXPECT_EQ(form.LProgInfos->text(), UiText(211, 1));
        EXPECT_TRUE(form.MemoCaMgInfo->toPlainText().contains(UiText(191, 1)));
        return static_cast<int>(mrOk);
    });
    form.ShowFor(r);
    EXPECT_EQ(shown, 1);
}

// Calcium rises by 40 mg/l and alkalinity from 7 to 8 dKH. The balance figures in these tests fit
// 14 x calcium rise / alkalinity rise: 14 x 40 / 1 = 560 here.
TEST_F(OneOffForms, IonicBalanceShowsTheCorrectionsValues) {
    TOneOffInput in = Calcium(400, 440);
    in.CBAlk = true, in.ActualAlkdKH = 7;
    in.Editors.MsAlk = 80;
    in.Editors.Containers.RealAlk1 = 80;
    in.MaxdKHPerDay = 2;
    const TIonicBalanceValues v = CalculateBalling1xAdaptation(in).IonicBalance;
    TFormIonicBalance form;
    int shown = 0;
    SetFormResponder([&](QDialog&) {
        ++shown;
        return static_cast<int>(mrOk);
    });
    form.ShowFor(v, 0);
    EXPECT_EQ(shown, 1);
    // Computed with the same values and mode as the form, to supply the figures that are not
    // written out below.
    const TIonicBalanceDisplay d = IonicBalanceDisplay(v, 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ion balance"));
    EXPECT_EQ(form.LCa_01->text(), QStringLiteral("400"));
    EXPECT_EQ(form.LAlk_01->text(), FormatRealFixed(7, 1));
    EXPECT_EQ(form.LCa_03->text(), QStringLiteral("440"));
    // 400 of 440 is 90.9 %, shown as 91. Magnesium is not corrected, so its bar is full.
    EXPECT_EQ(form.PBarIonBal01Ca->value(), 91);
    EXPECT_EQ(form.PBarIonBal03Ca->value(), 100);
    EXPECT_EQ(form.PBarIonBal01Alk->value(), d.BarAlkStart);
    EXPECT_EQ(form.PBarIonBal03Mg->value(), 100);
    // 40 mg/l against 1 dKH, in the deficit and in the dosage alike.
    EXPECT_EQ(form.LMeterIonBal_CA2_Consumption->value(), 560);
    EXPECT_EQ(form.LMeterIonBal_CA2_Dosage->value(), 560);
    // Both meters share one scale, which ends at a round figure above the larger value: 600 for
    // 560.
    EXPECT_EQ(form.LMeterIonBal_CA2_Consumption->maximum(), 600);
    EXPECT_EQ(form.LMeterIonBal_CA2_Dosage->maximum(), 600);
    EXPECT_EQ(form.LMeterIonBal_CA2_Consumption->step(), d.Scale.Step);
    EXPECT_EQ(form.LRecommendation_02a->text(), UiText(1160));
    // Deficit and dosage have the same balance, so there is no second recommendation. The next
    // test, where they differ, expects one.
    EXPECT_TRUE(form.LRecommendation_02b->text().isEmpty());
    EXPECT_TRUE(form.ImgCaAlkBalance->toolTip().contains(UiText(1168)));
    EXPECT_DOUBLE_EQ(form.Values.CaMatchEnd, 100);
}

// The dosage meets the alkalinity target but gives 42 mg/l of calcium instead of 50: 14 x 42 / 7 =
// 84 against 14 x 50 / 7 = 100. The values are set directly and FormShow is called, so no modal
// display is involved.
TEST_F(OneOffForms, IonicBalanceRecommendsAnotherRecipeWhenDosageAndDeficitDiffer) {
    TIonicBalanceValues v;
    v.CaStart = 400, v.CaTarget = 450, v.AlkStart = 7, v.AlkTarget = 14; // balance 100
    v.CaDosed = 42, v.AlkDosed = 7;                                       // balance 84
    v.CaEnd = 442, v.AlkEnd = 14, v.MgStart = v.MgEnd = 1300;
    TFormIonicBalance form;
    form.Values = v;
    form.CaAlkMode = 1;
    form.FormShow();
    EXPECT_EQ(form.LRecommendation_02a->text(), UiText(1162));
    EXPECT_EQ(form.LRecommendation_02b->text(), UiText(1164));
    EXPECT_EQ(form.LMeterIonBal_CA2_Consumption->value(), 100);
    EXPECT_EQ(form.LMeterIonBal_CA2_Dosage->value(), 84);
    EXPECT_EQ(form.LMeterIonBal_CA2_Consumption->maximum(), 100);
}

// The deficit's balance is 14 x 50 / 7 = 100 and the dosage's 14 x 50 / 5 = 140, so the common
// scale ends at 150. Only the consumption meter draws the scale.
TEST_F(OneOffForms, TheTwoMetersAndTheHelpCursor) {
    TFormIonicBalance form;
    form.Values.CaStart = 400, form.Values.CaTarget = 450, form.Values.AlkStart = 7, form.Values.AlkTarget = 14;
    form.Values.CaDosed = 50, form.Values.AlkDosed = 5;
    form.FormShow();
    form.show();
    TLineMeter& consumption = *form.LMeterIonBal_CA2_Consumption;
    TLineMeter& dosage = *form.LMeterIonBal_CA2_Dosage;
    EXPECT_TRUE(consumption.scaleShown());
    EXPECT_FALSE(dosage.scaleShown());
    EXPECT_EQ(consumption.markerColour(), QColor(Qt::black));
    EXPECT_EQ(dosage.markerColour(), QColor(0, 255, 0));
    ASSERT_EQ(consumption.maximum(), 150); // dosage 140
    EXPECT_EQ(paintedAt(consumption, 100), QColor(0, 160, 0));
    EXPECT_EQ(paintedAt(consumption, 40), QColor(202, 210, 45));
    EXPECT_EQ(paintedAt(dosage, 130), QColor(202, 210, 45));
    // The good range includes both ends, 85 and 120. The neighbours 84 and 121 already have the
    // other colour.
    for (const auto& [v, good] : {std::pair{84, false}, {85, true}, {120, true}, {121, false}})
        EXPECT_EQ(consumption.colourAt(v) == QColor(202, 210, 45), !good) << v;

    // The events are sent by hand and delivered at once, so the test does not depend on where the
    // real pointer is.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(form.ImgCaAlkBalance, &enter);
    EXPECT_EQ(form.ImgCaAlkBalance->cursor().shape(), Qt::WhatsThisCursor);
    QApplication::sendEvent(form.ImgCaAlkBalance, &leave);
    EXPECT_EQ(form.ImgCaAlkBalance->cursor().shape(), Qt::ArrowCursor);
}

// The ratio, about 1.4e304, still fits a double but not an int. The value is held at the largest
// int, and the scale ends at a round number just below it.
TEST_F(OneOffForms, HugeDosedEndsGiveAScaleThatPaintsAndTheStrongestRecommendation) {
    // A dosage whose calcium raise dwarfs its alkalinity raise: the balance is far beyond any int.
    TFormIonicBalance form;
    form.Values.CaStart = 400, form.Values.CaTarget = 450, form.Values.AlkStart = 7, form.Values.AlkTarget = 14;
    form.Values.CaDosed = 1e300, form.Values.AlkDosed = 1e-3;
    form.Values.CaEnd = 1e300, form.Values.AlkEnd = 7, form.Values.MgStart = form.Values.MgEnd = 1300;
    form.FormShow();
    TLineMeter& dosage = *form.LMeterIonBal_CA2_Dosage;
    EXPECT_EQ(dosage.minimum(), 0);
    EXPECT_EQ(dosage.maximum(), 2147483600);
    EXPECT_EQ(dosage.value(), std::numeric_limits<int>::max());
    EXPECT_EQ(form.LRecommendation_02a->text(), UiText(1162));
    form.show();
    // The scale's ticks run up to its end and stop there: the meter paints.
    EXPECT_EQ(paintedAt(*form.LMeterIonBal_CA2_Consumption, dosage.maximum() / 2), QColor(202, 210, 45));
}

// Start and target are equal, so both rises are 0 and a ratio would divide 0 by 0. The meters show
// 0 on an empty range instead. Only the grab is checked, since paintedAt would divide by that
// range.
TEST_F(OneOffForms, NothingCorrectedLeavesTheMetersAtZero) {
    TFormIonicBalance form;
    form.Values.CaStart = form.Values.CaTarget = form.Values.CaEnd = 440;
    form.Values.AlkStart = form.Values.AlkTarget = form.Values.AlkEnd = 8;
    form.FormShow();
    EXPECT_EQ(form.LMeterIonBal_CA2_Consumption->maximum(), 0);
    EXPECT_EQ(form.LMeterIonBal_CA2_Dosage->value(), 0);
    EXPECT_TRUE(form.ImgCaAlkBalance->toolTip().isEmpty());
    form.show();
    EXPECT_FALSE(form.LMeterIonBal_CA2_Consumption->grab().isNull()); // paints an empty range
}

} // namespace
