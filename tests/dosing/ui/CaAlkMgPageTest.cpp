// The Ca/Alk/Mg status page of the real window: the alkalinity editors in their units, the tank
// marked by edits, the coupled targets, the results cleared by every input, the cells of a
// correction against the model's result, the information and ionic balance forms, the
// correct-again question of the liquid-dosing page and the printed page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/FourZone.h"
#include "dosing/OneOffCorrection.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/ConsumptionPage.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/TBalLiqInfoForm.h"
#include "dosing/ui/TCaMgInfoForm.h"
#include "dosing/ui/TFormIonicBalance.h"
#include <QPlainTextEdit>
#include "dosing/ui/RecipeWindow.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "tables/CamRecipes.h"
#include "support/TankSheetDriver.h"

namespace {

using Answers = RecordedDialogs;

// Gives each test the window on the correction page, with the standard recipe applied and a reef
// tank as the first in the list. The tests set editors and click as a user would, then compare the
// page with the tank's record, the model or recorded dialogs.
class CaAlkMgStatus : public RecipeWindowTest {
protected:
    // The base class goes first, because the steps after it use the form. The window's own
    // information handler is saved before a counter replaces it, so calculations in these tests
    // only raise infoShown; a test that wants the real form assigns windowsInfoForm back.
    void SetUp() override {
        RecipeWindowTest::SetUp();
        apply(kStandardRecipe);
        giveReef([](TTAnkRec& t) {
            t.caAlkMgAusgleichDosierungCal = true;
            t.caAlkMgAusgleichDosierungAlk = true;
            t.caAlkMgAusgleichDosierungMg = true;
        });
        form->showPage(Page::CamCorrect);
        windowsInfoForm = p().ShowCaMgInfo;
        p().ShowCaMgInfo = [this](const TOneOffResult&) { ++infoShown; };
    }
    CaAlkMgPage& p() { return *form->pages.get<CaAlkMgPage>(); }
    // Returns a reference into the window's list, so clearing HasChanged here acts on the record
    // that the page's edits mark.
    TTAnkRec& tank() { return form->State.TankList[0]; }
    // Only writes the setting. It neither converts the editors' values nor recalculates anything
    // itself.
    void setUnit(int alkalinityUnit) { form->State.Units.Alkalinity = alkalinityUnit; }
    // The page's targets: Ca 440 and 8 dKH; the settings' Mg target is 1300.
    void targets(double ca = 440, double dkh = 8) {
        p().SETargetCa->setValue(ca);
        p().SETArgetAlkdKH->setValue(dkh);
    }
    // Row 0 is not examined, so text there does not count as a result. Every cell below it must
    // have an item, since item() returns null for a cell without one.
    static bool gridEmpty(const QTableWidget* g) {
        for (int r = 1; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                if (!g->item(r, c)->text().isEmpty()) return false;
        return true;
    }
    // The size checks come first because a grid that is too small would give null items in the
    // loop. A failing ASSERT leaves only this helper, and the calling test goes on. Note the
    // argument orders: the table takes row then column, the model's cell() and isBold() take
    // column then row.
    static void expectCells(const QTableWidget* g, const TOneOffGrid& cells, const char* what) {
        ASSERT_EQ(g->columnCount(), cells.Columns) << what;
        ASSERT_EQ(g->rowCount(), cells.Rows) << what;
        for (int r = 0; r < cells.Rows; ++r)
            for (int c = 0; c < cells.Columns; ++c) {
                EXPECT_EQ(g->item(r, c)->text(), cells.cell(c, r)) << what << " column " << c << " row " << r;
                EXPECT_EQ(g->item(r, c)->font().bold(), cells.isBold(c, r)) << what << " column " << c << " row " << r;
                // The highlight colour is required of bold cells only; the colour of other cells
                // is not checked.
                if (cells.isBold(c, r)) {
                    EXPECT_EQ(g->item(r, c)->foreground().color(), QColor(51, 148, 255)) << what;
                }
            }
    }
    static constexpr int kStandardRecipe = 116;
    int infoShown = 0;
    std::function<void(const TOneOffResult&)> windowsInfoForm; // the window's own
};

TEST_F(CaAlkMgStatus, TheTankIsPaintedIntoThePage) {
    EXPECT_DOUBLE_EQ(LinkedValue(p().SEActualCa), 400);
    EXPECT_DOUBLE_EQ(LinkedValue(p().SEActualAlkdKH), 7);
    // The same alkalinity stands in three editors, one for each unit. The two that are not dKH
    // hold converted values, hence the small tolerance in place of an exact comparison.
    EXPECT_NEAR(LinkedValue(p().SEActualAlkmEq), dKH2Alkalinity(7), 1e-9);
    EXPECT_NEAR(LinkedValue(p().SEActualAlkPPM), dKH2AlkPPM(7), 1e-9);
    EXPECT_DOUBLE_EQ(LinkedValue(p().SEActualMG), 1250);
    // The model of the tank's values: 400 mg/l at 7 dKH lies below L1 = 378.9 + ... = zone 0.
    EXPECT_EQ(p().Zone(), FourZoneOf(400, 7).Zone);
    ASSERT_EQ(p().Chart4Zone->Points(p().Series1).size(), 1);
    EXPECT_EQ(p().Chart4Zone->Points(p().Series1).at(0), QPointF(400, 7));
    EXPECT_EQ(p().Chart4Zone->Widget()->toolTip(), FourZoneHint(FourZoneOf(400, 7).Zone));
}

// The subtitle stands under the title, in every language: the title's line of text (its font's
// height, centred in its label) ends where the subtitle's begins.
TEST_F(CaAlkMgStatus, TheSubtitleStandsUnderTheTitle) {
    // Returns the top and bottom of the text line in the coordinates of the label's parent, so the
    // two results compare only for labels with the same parent. Text that is not aligned to the
    // top is taken as vertically centred: contents 30 high with a font 16 high start 7 below the
    // top.
    const auto textLine = [](QLabel* l) {
        // Polishing applies the style to the label, including a font set there; without it the
        // height could be measured with the wrong font.
        l->ensurePolished();
        const int h = QFontMetrics(l->font()).height();
        const QRect r = l->contentsRect();
        const int top = (l->alignment() & Qt::AlignTop) ? r.top() : r.top() + (r.height() - h) / 2;
        return std::pair{l->y() + top, l->y() + top + h};
    };
    for (int language = 1; language <= 7; ++language) {
        SCOPED_TRACE(language);
        SetLanguage(form->Ctx, language);
        // With an empty subtitle the position check would pass without showing anything.
        ASSERT_FALSE(p().LHeaderBalling1xAdaptationInfo->text().isEmpty());
        EXPECT_LE(textLine(p().LHeaderBalling).second, textLine(p().LHeaderBalling1xAdaptationInfo).first);
    }
}

TEST_F(CaAlkMgStatus, TheRecipeShownBringsItsSmallPictureAndName) {
    // The standard recipe comes twice, so the picture and the name must also change back and
    // cannot simply stay at the last new recipe.
    for (const int row : {kStandardRecipe, 3, kStandardRecipe}) {
        SCOPED_TRACE(row);
        apply(row);
        EXPECT_EQ(p().ImgBal1xAdaptatationChoosenRec->picture().toImage(), form->ImageLists.ILCamPicResSml.picture(row).toImage());
        // Two null pictures would compare equal in the check above, so this one makes that
        // comparison meaningful.
        EXPECT_FALSE(p().ImgBal1xAdaptatationChoosenRec->picture().isNull());
        EXPECT_EQ(p().LBalLiqRecipe1xAdaptation->text(), CamRecipeName(row));
    }
}

TEST_F(CaAlkMgStatus, AlkalinityEditorsMirrorOnlyInTheirUnitAndOnlyOnceTheWindowIsReady) {
    setUnit(1);
    // The editor takes the 9 while the window is not ready, yet the meq/l editor still holds the
    // value for 7. The next step uses 10, so that it is a real change from 9.
    form->State.MainGuiReady = false;
    p().SEActualAlkdKH->setValue(9);
    EXPECT_NEAR(LinkedValue(p().SEActualAlkmEq), dKH2Alkalinity(7), 1e-9) << "no mirroring before the window is ready";
    form->State.MainGuiReady = true;
    p().SEActualAlkdKH->setValue(10);
    EXPECT_NEAR(LinkedValue(p().SEActualAlkmEq), dKH2Alkalinity(10), 1e-9);
    EXPECT_NEAR(LinkedValue(p().SEActualAlkPPM), dKH2AlkPPM(10), 1e-9);
    EXPECT_EQ(p().Chart4Zone->Points(p().Series1).at(0), QPointF(400, 10));

    // The meq/l editor while the unit is dKH: nothing mirrors, the model stays, the tank is marked.
    tank().HasChanged = false;
    p().SEActualAlkmEq->setValue(2);
    EXPECT_DOUBLE_EQ(LinkedValue(p().SEActualAlkdKH), 10);
    EXPECT_EQ(p().Chart4Zone->Points(p().Series1).at(0), QPointF(400, 10));
    EXPECT_TRUE(tank().HasChanged);

    // In meq/l the meq/l editor leads.
    setUnit(2);
    p().SEActualAlkmEq->setValue(3);
    EXPECT_NEAR(LinkedValue(p().SEActualAlkdKH), Alkalinity2dKH(3), 1e-9);
    EXPECT_NEAR(p().Chart4Zone->Points(p().Series1).at(0).y(), 3, 1e-9) << "the chart shows meq/l";
}

TEST_F(CaAlkMgStatus, EditsMarkTheTankOnlyOnceTheStartUpIsDone) {
    struct Case {
        const char* what;
        std::function<void(CaAlkMgPage&, double)> edit;
    };
    // Each edit adds v to the starting value, so the two calls per case set different values and
    // both are real changes: Ca goes to 401 and then 402, dKH to 7.1 and then 7.2. The record
    // checks after the loop rely on these last values.
    const Case cases[] = {
        {"actual Ca", [](CaAlkMgPage& p, double v) { p.SEActualCa->setValue(400 + v); }},
        {"actual dKH", [](CaAlkMgPage& p, double v) { p.SEActualAlkdKH->setValue(7 + v / 10); }},
    };
    for (const Case& c : cases) {
        form->State.StartupDone = false;
        // Cleared for each case, because the previous case ends with the tank marked.
        tank().HasChanged = false;
        c.edit(p(), 1);
        EXPECT_FALSE(tank().HasChanged) << c.what;
        form->State.StartupDone = true;
        c.edit(p(), 2);
        EXPECT_TRUE(tank().HasChanged) << c.what;
    }
    // The record takes the page's values.
    EXPECT_EQ(tank().CaActual, 402);
    EXPECT_DOUBLE_EQ(tank().AlkActual, 7.2);
}

TEST_F(CaAlkMgStatus, CoupledTargetsFollowTheRecipesRatio) {
    page().RG_Ca_Alk_Adaptation->setItemIndex(1);
    // Coupled, the alkalinity target is the actual value plus the calcium rise times this ratio.
    // For Ca 400 to 430 that is 30 * 0.14017666 = 4.205, so 7 dKH becomes 11.205.
    form->State.CaAlkBalanceRatio = 0.14017666;
    ASSERT_FALSE(p().CBBallingIgnoreBalancedDosing->isChecked());
    p().SETargetCa->setValue(430);
    EXPECT_NEAR(LinkedValue(p().SETArgetAlkdKH), 7 + 4.205, 0.0005);
    EXPECT_FALSE(p().SETArgetAlkdKH->toolTip().isEmpty()) << "the following editor says why";
    // isVisibleTo asks whether a label would show if the viewport did, so the answer does not
    // depend on the window being on screen.
    for (QLabel* z : {p().LZ1, p().LZ2, p().LZ3, p().LZ4}) EXPECT_FALSE(z->isVisibleTo(p().Chart4Zone->Viewport())) << "zones hidden when coupled";
    EXPECT_TRUE(p().Chart4Zone->Widget()->toolTip().isEmpty()) << "and the zone's hint with them";
    // The formula would give a negative rise here, 20 mg/l below the actual 400, and so a target
    // under 7 dKH. The target stops at the actual value instead.
    p().SETargetCa->setValue(380);
    EXPECT_DOUBLE_EQ(LinkedValue(p().SETArgetAlkdKH), 7) << "a target below the actual keeps the actual";
    // Uncoupled, the targets are free.
    page().RG_Ca_Alk_Adaptation->setItemIndex(0);
    // The 7 left by the previous step must stay although calcium rises by 50 mg/l, which shows
    // that the ratio no longer applies.
    p().SETargetCa->setValue(450);
    EXPECT_DOUBLE_EQ(LinkedValue(p().SETArgetAlkdKH), 7);
    for (QLabel* z : {p().LZ1, p().LZ2, p().LZ3, p().LZ4}) EXPECT_TRUE(z->isVisibleTo(p().Chart4Zone->Viewport()));
    EXPECT_EQ(p().Chart4Zone->Widget()->toolTip(), FourZoneHint(p().Zone()));
}

TEST_F(CaAlkMgStatus, WarningsOfTheActualValues) {
    // Ca and Alk each add a part, joined by a semicolon in that order, while Mg at 1300 adds none.
    // The later values, 420 and 8, remove both parts, and the picture goes with the text.
    p().SEActualCa->setValue(320);
    p().SEActualAlkdKH->setValue(13);
    p().SEActualMG->setValue(1300);
    EXPECT_EQ(p().LWarningBal1xAdaptation->text(), QStringLiteral("Ca ") + UiText(205) + QStringLiteral("; Alk ") + UiText(209));
    EXPECT_TRUE(p().ImgWarningBal1xAdaptation->isVisibleTo(form->Pages[Page::CamCorrect]));
    p().SEActualCa->setValue(420);
    p().SEActualAlkdKH->setValue(8);
    EXPECT_TRUE(p().LWarningBal1xAdaptation->text().isEmpty());
    EXPECT_FALSE(p().ImgWarningBal1xAdaptation->isVisibleTo(form->Pages[Page::CamCorrect]));
}

TEST_F(CaAlkMgStatus, TheCellsAreTheModelsResult) {
    struct Case {
        const char* what;
        int unitSystem, alkalinity, view;
    };
    // The cases vary unit system, alkalinity unit and view together, and do not cover every
    // combination. All four grids are compared in each case, including those of the view that is
    // not showing.
    const Case cases[] = {{"metric, dKH, dry", 1, 1, 0}, {"US, meq/l, liquid", 2, 2, 1}, {"metric, ppm, liquid", 1, 3, 1}};
    for (const Case& c : cases) {
        form->State.Units.System = c.unitSystem;
        setUnit(c.alkalinity);
        c.view ? p().LBal1xAdapat_Switch2LiqClick() : p().LBal1xAdapat_Switch2DryClick();
        targets();
        p().BtnCalcBal1xAdaptation->click();
        // The expected result comes from the same model, fed with the page's own input. The test
        // therefore covers the click and the painting of the cells; it does not prove the model's
        // arithmetic.
        const TOneOffResult expected = CalculateBalling1xAdaptation(p().ReadCorrectionInput());
        ASSERT_EQ(expected.Outcome, TOneOffOutcome::Computed) << c.what;
        expectCells(p().GridDosage, expected.GridDosage, c.what);
        expectCells(p().GridDosageTotal, expected.GridDosageTotal, c.what);
        expectCells(p().GridDosageLiq, expected.GridDosageLiq, c.what);
        expectCells(p().GridDosageLiqTotal, expected.GridDosageLiqTotal, c.what);
        // Equal grids could both be empty, so one cell is required to hold a dose.
        EXPECT_FALSE(p().GridDosageTotal->item(1, 0)->text().isEmpty()) << c.what << ": calcium is dosed";
        EXPECT_EQ(p().PanBal1xAdaptation_Liq->isVisibleTo(form->Pages[Page::CamCorrect]), c.view == 1) << c.what;
        EXPECT_TRUE(p().BtnPrint->isVisibleTo(form->Pages[Page::CamCorrect])) << c.what;
        // The points after dosing, none in ppm.
        EXPECT_EQ(p().Chart4Zone->Points(p().Series2).size(), expected.FourZonePointsSet ? expected.Series2.size() : 0) << c.what;
        ASSERT_EQ(p().ChartMg->Points(p().PointSeries4).size(), 1) << c.what;
        EXPECT_EQ(p().ChartMg->Points(p().PointSeries4).at(0), expected.MgDosedPoint) << c.what;
    }
}

TEST_F(CaAlkMgStatus, EveryInputChangeClearsTheResultsAndHidesThePrintButton) {
    struct Case {
        const char* what;
        std::function<void(CaAlkMgPage&)> change;
    };
    // Each new value differs from the one the editor holds at that moment, for example 401 against
    // 400 or 7.1 against the tank's 7. Setting the same value again would not be a change, and
    // nothing would have to be cleared.
    const Case cases[] = {
        {"actual Ca", [](CaAlkMgPage& p) { p.SEActualCa->setValue(401); }},
        {"target Ca", [](CaAlkMgPage& p) { p.SETargetCa->setValue(445); }},
        {"actual dKH", [](CaAlkMgPage& p) { p.SEActualAlkdKH->setValue(7.1); }},
        {"target dKH", [](CaAlkMgPage& p) { p.SETArgetAlkdKH->setValue(8.2); }},
        {"actual Mg", [](CaAlkMgPage& p) { p.SEActualMG->setValue(1260); }},
        {"Ca tick", [](CaAlkMgPage& p) { p.CBCa->setChecked(!p.CBCa->isChecked()); }},
        {"Alk tick", [](CaAlkMgPage& p) { p.CBAlk->setChecked(!p.CBAlk->isChecked()); }},
        {"Mg tick", [](CaAlkMgPage& p) { p.CBMg->setChecked(!p.CBMg->isChecked()); }},
    };
    QWidget* page16 = form->Pages[Page::CamCorrect];
    for (const Case& c : cases) {
        // Every round has to start from a computed result. The previous change may have left a
        // tick off or a value altered, so ticks, targets and actual Ca are set again before
        // calculating. The changed actual dKH and Mg may stay, since calcium still has 40 mg/l to
        // rise.
        for (QCheckBox* b : {p().CBCa, p().CBAlk, p().CBMg}) b->setChecked(true);
        targets(440, 8);
        p().SEActualCa->setValue(400);
        p().BtnCalcBal1xAdaptation->click();
        // These two checks are preconditions: if the grid were empty or the button hidden already,
        // the checks after the change would prove nothing.
        ASSERT_FALSE(gridEmpty(p().GridDosage)) << c.what;
        ASSERT_TRUE(p().BtnPrint->isVisibleTo(page16)) << c.what;
        c.change(p());
        EXPECT_TRUE(gridEmpty(p().GridDosage)) << c.what;
        EXPECT_TRUE(gridEmpty(p().GridDosageLiq)) << c.what;
        EXPECT_TRUE(gridEmpty(p().GridDosageTotal)) << c.what;
        EXPECT_TRUE(gridEmpty(p().GridDosageLiqTotal)) << c.what;
        EXPECT_FALSE(p().BtnPrint->isVisibleTo(page16)) << c.what;
        EXPECT_EQ(p().Chart4Zone->Points(p().Series2).size(), 0) << c.what;
    }
}

TEST_F(CaAlkMgStatus, NothingTickedOrNothingToRaiseKeepsThePreviousResult) {
    targets();
    p().BtnCalcBal1xAdaptation->click();
    const QString total = p().GridDosageTotal->item(1, 0)->text();
    ASSERT_FALSE(total.isEmpty());
    {
        // Unticking clears, and the calculation then refuses.
        Answers ok(mrOk);
        for (QCheckBox* b : {p().CBCa, p().CBAlk, p().CBMg}) b->setChecked(false);
        p().BtnCalcBal1xAdaptation->click();
        ASSERT_EQ(ok.texts.size(), 1u);
        EXPECT_EQ(ok.texts[0], UiText(1791));
    }
}

TEST_F(CaAlkMgStatus, TheInformationFormOpensOnlyWhenTheChoiceAndTheResultAskForIt) {
    struct Case {
        const char* what;
        bool showWarnings;
        double targetCa;
    };
    // More than seven days' worth misses the target; a small deficit reaches it.
    const Case cases[] = {{"target missed, warnings shown", true, 600},
                          {"target missed, warnings not shown", false, 600},
                          {"target met", true, 410}};
    for (const Case& c : cases) {
        form->State.ShowWarnings = c.showWarnings;
        p().SEActualCa->setValue(400);
        // The alkalinity target equals the actual 7 dKH, so calcium alone decides between the
        // cases: a rise of 200 mg/l misses the target, a rise of 10 reaches it.
        targets(c.targetCa, 7);
        infoShown = 0;
        p().BtnCalcBal1xAdaptation->click();
        const TOneOffResult expected = CalculateBalling1xAdaptation(p().ReadCorrectionInput());
        EXPECT_EQ(infoShown, expected.ShowInfoForm ? 1 : 0) << c.what;
        // The limit of 500 only separates the two targets in the table, 600 and 410; it is not a
        // limit of the model. The form needs both conditions, a missed target and the warnings
        // choice.
        EXPECT_EQ(expected.ShowInfoForm, c.showWarnings && c.targetCa > 500) << c.what;
    }
}

TEST_F(CaAlkMgStatus, TheIonicBalanceLeavesTheWarningsChoiceAsFound) {
    for (bool choice : {true, false}) {
        form->State.ShowWarnings = choice;
        targets(500, 8);
        infoShown = 0;
        // Starts as the opposite of the choice, so the check below fails if the handler is not
        // called as well as if it sees the wrong value.
        bool sawChoice = !choice;
        TIonicBalanceValues shown;
        // The handler refers to this pass's local variables, so every pass installs its own before
        // the click.
        p().ShowIonicBalance = [&](const TIonicBalanceValues& v) {
            shown = v;
            sawChoice = form->State.ShowWarnings;
        };
        p().LIonicBalance->clicked();
        EXPECT_EQ(form->State.ShowWarnings, choice);
        EXPECT_EQ(sawChoice, choice) << "restored before the form shows";
        EXPECT_EQ(infoShown, 0) << "the correction runs without its information form";
        EXPECT_DOUBLE_EQ(shown.CaStart, 400);
        // The dosed amount is the difference between end and start, not between target and start,
        // so it stays right when a correction falls short of the target.
        EXPECT_DOUBLE_EQ(shown.CaDosed, shown.CaEnd - shown.CaStart);
        EXPECT_GT(shown.CaDosed, 0);
        EXPECT_DOUBLE_EQ(shown.AlkDosed, shown.AlkEnd - shown.AlkStart);
    }
}

TEST_F(CaAlkMgStatus, TheIonicBalanceAfterACorrectionThatComputedNothingShowsThePreviousValues) {
    // Ca 400 -> 440, Alk 7 -> 8, Mg 1250 -> 1300 corrected; then nothing ticked: row 1791, the
    // previous results stay and the form shows them.
    targets(440, 8);
    TIonicBalanceValues shown;
    int forms = 0;
    p().ShowIonicBalance = [&](const TIonicBalanceValues& v) {
        shown = v;
        ++forms;
    };
    // The link runs the correction itself; no calculation was clicked before. This first run
    // leaves the results that the second one must show again.
    p().LIonicBalance->clicked();
    ASSERT_EQ(forms, 1);
    const TIonicBalanceValues before = shown;
    EXPECT_DOUBLE_EQ(before.CaStart, 400);
    EXPECT_DOUBLE_EQ(before.CaTarget, 440);
    EXPECT_DOUBLE_EQ(before.AlkStart, 7);
    EXPECT_DOUBLE_EQ(before.MgStart, 1250);
    // Unticking empties the result grids, so the values shown next cannot come from the cells.
    // They come from the last correction that was computed, and the form opens even though the new
    // one was refused.
    for (QCheckBox* b : {p().CBCa, p().CBAlk, p().CBMg}) b->setChecked(false);
    {
        Answers ok(mrOk);
        p().LIonicBalance->clicked();
        EXPECT_EQ(ok.texts, std::vector<QString>{UiText(1791)});
    }
    ASSERT_EQ(forms, 2);
    EXPECT_DOUBLE_EQ(shown.CaStart, 400);
    EXPECT_DOUBLE_EQ(shown.CaEnd, before.CaEnd);
    EXPECT_DOUBLE_EQ(shown.AlkEnd, before.AlkEnd);
    EXPECT_DOUBLE_EQ(shown.MgEnd, before.MgEnd);
    EXPECT_DOUBLE_EQ(shown.CaDosed, before.CaDosed);
    EXPECT_GT(shown.CaDosed, 0);
}

TEST_F(CaAlkMgStatus, CorrectAgainTakesTheConsumptionsEndValuesAndComputes) {
    ConsumptionPage& c = *form->pages.get<ConsumptionPage>();
    // All three values differ from those on the page, 400, 7 and 1250, so each later check can
    // tell a value taken over from one left alone.
    SetLinked(c.SECaDefEnd, 380);
    SetLinked(c.SEAlkDefEnd, 6.5);
    SetLinked(c.SEMgDefEnd, 1200);
    targets();
    {
        // This recorder lives only in its own block, so its No does not reach the second question,
        // which is answered with Yes.
        Answers no(mrNo);
        form->caAlkMg().correctAgain();
        ASSERT_EQ(no.texts.size(), 1u);
        EXPECT_EQ(no.texts[0], UiText(1060));
        EXPECT_DOUBLE_EQ(LinkedValue(p().SEActualCa), 400) << "No changes nothing";
    }
    // The click starts from another page, so the tab check below shows that the answer Yes
    // switches back to the correction page.
    form->showPage(Page::CamContinuous);
    Answers yes(mrYes);
    // A click on the panel itself.
    auto* panel = form->findChild<QWidget*>(QStringLiteral("PanInfoBalLiq_AdaptAgain"));
    // The panel is looked up by its object name. Renaming it makes the lookup return null, and the
    // assertion stops the test before the pointer is used.
    ASSERT_NE(panel, nullptr);
    panel->show();
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisibleTo(form->Pages[Page::CamContinuous])) << "the panel goes";
    ASSERT_EQ(yes.texts.size(), 1u);
    EXPECT_DOUBLE_EQ(LinkedValue(p().SEActualCa), 380);
    EXPECT_DOUBLE_EQ(LinkedValue(p().SEActualAlkdKH), 6.5);
    // The other two units must follow the new dKH value as well, or the three editors would
    // disagree after the question.
    EXPECT_NEAR(LinkedValue(p().SEActualAlkmEq), dKH2Alkalinity(6.5), 1e-9);
    EXPECT_NEAR(LinkedValue(p().SEActualAlkPPM), dKH2AlkPPM(6.5), 1e-9);
    EXPECT_DOUBLE_EQ(LinkedValue(p().SEActualMG), 1200);
    EXPECT_EQ(form->PageControlMainView->TabIndex(), Page::CamCorrect);
    const TOneOffResult expected = CalculateBalling1xAdaptation(p().ReadCorrectionInput());
    expectCells(p().GridDosageTotal, expected.GridDosageTotal, "after the question");
    EXPECT_FALSE(p().GridDosageTotal->item(1, 0)->text().isEmpty());
}

TEST_F(CaAlkMgStatus, ThePrintButtonPrintsOnePageWithoutTheButtons) {
    targets();
    p().BtnCalcBal1xAdaptation->click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page16.pdf"));
    bool buttonsHidden = false;
    // The responder runs while the print dialog is open, the moment at which the buttons must
    // already be hidden. It sends the output to a PDF file in the temporary directory, so no paper
    // is printed. Any other dialog is rejected.
    SetFormResponder([&](QDialog& d) {
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        if (!dialog) return int(QDialog::Rejected);
        buttonsHidden = !p().BtnPrint->isVisible() && !p().BtnCalcBal1xAdaptation->isVisible();
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    // isVisible is true only when the window is shown too. Without this line the buttons would
    // count as hidden all along, and the check inside the responder would pass for the wrong
    // reason.
    form->show();
    p().BtnPrint->click();
    // The responder refers to local variables of this test, so it is removed before they go out of
    // scope.
    SetFormResponder({});
    EXPECT_TRUE(buttonsHidden);
    EXPECT_TRUE(p().BtnPrint->isVisible());
    EXPECT_TRUE(p().BtnCalcBal1xAdaptation->isVisible());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Counts the page objects in the file. The character after the name matters: a line feed,
    // carriage return or space marks a single page, while the page tree's /Type /Pages must not be
    // counted.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1) << "one page";
}

TEST_F(CaAlkMgStatus, TheSalinityCompensationTakesOneDayOfThisCorrection) {
    targets();
    // The button computes the correction without a click on the calculate button. The reference to
    // the last correction is therefore taken after it.
    p().BtnBal1xAdaptationSaltAdaptation->click();
    const TBalLiqHandOver& h = form->pages.get<TDosingContext>()->HandOver;
    const TOneOffResult& r = p().LastCorrection();
    EXPECT_EQ(h.CompensationDays, 1);
    // Rules out that the comparison of the handed-over amount below merely finds two zeros equal.
    EXPECT_GT(r.NaCl.NaClFormed, 0) << "the recipe's chlorides and carbonates form sodium chloride";
    EXPECT_DOUBLE_EQ(h.CompensationNaCl, r.NaCl.NaClFormed);
    EXPECT_DOUBLE_EQ(h.CompensationFreeSalt, r.NaCl.NaClFreeSaltAmount);
    EXPECT_TRUE(form->pages.get<TBalLiqInfoForm>()->isVisible());
    EXPECT_EQ(form->pages.get<TBalLiqInfoForm>()->PContrInfo->currentIndex(), 3);
    // The form stays open after the button's handler returns, so the test hides it again.
    form->pages.get<TBalLiqInfoForm>()->hide();
}

TEST_F(CaAlkMgStatus, TheWindowsFormsShowTheCorrection) {
    // A target missed with the warnings shown: the information form comes up with the result.
    p().ShowCaMgInfo = windowsInfoForm;
    form->State.ShowWarnings = true;
    targets(600, 8); // more than seven days' worth of calcium
    QString attainment;
    int forms = 0;
    SetFormResponder([&](QDialog& d) {
        ++forms;
        // The memo is read inside the responder, while the form is still open, and compared with
        // the model's text afterwards.
        if (auto* info = qobject_cast<TCaMgInfoForm*>(&d)) attainment = info->MemoAttainWarnings->toPlainText();
        return int(QDialog::Accepted);
    });
    p().BtnCalcBal1xAdaptation->click();
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(attainment, p().LastCorrection().Attainment);
    EXPECT_TRUE(attainment.contains(UiText(289)));
    // The ionic balance form, and no information form on the way.
    forms = 0;
    bool ionic = false;
    SetFormResponder([&](QDialog& d) {
        ++forms;
        ionic = qobject_cast<TFormIonicBalance*>(&d) != nullptr;
        return int(QDialog::Accepted);
    });
    p().LIonicBalance->clicked();
    SetFormResponder({});
    EXPECT_EQ(forms, 1);
    EXPECT_TRUE(ionic);
}

TEST_F(CaAlkMgStatus, TheLinkToDailyDosingSpreadsByTheStandardMaxima) {
    RecipeSettingsPage& r = page();
    // Sets up a state that the link must undo: the other dose speed with a maximum of 30 mg/l a
    // day. The click method is called explicitly, so its handling runs as after a user's choice.
    r.RGCAMAlkDoseSpeed->setItemIndex(1);
    r.RGCAMAlkDoseSpeedClick();
    SetLinked(r.MaxCaPerDay, 30);
    targets();
    p().LSwitchToDailyBalsDosing->clicked();
    EXPECT_EQ(r.RGCAMAlkDoseSpeed->ItemIndex(), 0);
    EXPECT_DOUBLE_EQ(LinkedValue(r.MaxCaPerDay), 10);
    const TOneOffResult& last = p().LastCorrection();
    // The rise from 400 to 440 takes 40 / 10 = 4 days with the maximum the link has set. With the
    // 30 entered before, two days would be enough, so the count shows that the new maximum was
    // used.
    EXPECT_EQ(last.nCa, 4) << "40 mg/l at 10 a day";
    const TOneOffResult expected = CalculateBalling1xAdaptation(p().ReadCorrectionInput());
    expectCells(p().GridDosage, expected.GridDosage, "spread by the maxima");
}

} // namespace
