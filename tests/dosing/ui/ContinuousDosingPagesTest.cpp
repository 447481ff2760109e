// The continuous-dosing pages of the real window: the consumption page's three take-overs into
// the liquid-dosing page, the balance question, the tank switch, the consumption note, the
// assistant's navigation and the information form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/Seawater.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/Consumption.h"
#include "dosing/LiquidDosing.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/CamAssistantPages.h"
#include "dosing/ui/ConsumptionPage.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/LiquidDosingPage.h"
#include "dosing/ui/TBalLiqInfoForm.h"
#include "dosing/ui/TFormBalAsk.h"
#include "dosing/ui/RecipeWindow.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/SaltingPage.h"
#include "support/TankSheetDriver.h"
#include "support/TypedKeys.h"

namespace {

using Dialogs = RecordedDialogs;

class ContinuousDosing : public RecipeWindowTest {
protected:
    void SetUp() override {
        RecipeWindowTest::SetUp();
        // A plain recipe with all three containers, applied to two tanks.
        apply(kStandardRecipe);
        GiveTanks(*form, 2, [](TTAnkRec& t, int i) {
            t.name = QStringLiteral("Tank %1").arg(i + 1);
            t.TankID = QStringLiteral("ID%1").arg(i);
            t.Vol = 100 + 100 * i;
            t.caAlkMgConsumptionCa = 4 + i;
            t.caAlkMgConsumptionAlk = 0.5 + i;
            t.caAlkMgConsumptionMg = 2 + i;
        });
    }
    LiquidDosingPage& liquid() { return *form->pages.get<LiquidDosingPage>(); }
    ConsumptionPage& consumption() { return *form->pages.get<ConsumptionPage>(); }
    int shownPage() { return form->PageControlMainView->TabIndex(); }
    void balancedMode(bool on) { page().RG_Ca_Alk_Adaptation->setItemIndex(on ? 1 : 0); }
    static QString fixed(double v, int decimals) { return FormatRealFixed(v, decimals); }
    // A recipe of the table that doses C, A and M and leaves the balance to the user.
    static constexpr int kStandardRecipe = 116;
};

TEST_F(ContinuousDosing, MeasuredConsumptionIsTakenOverAndComputedSilently) {
    form->showPage(Page::CamConsumption);
    ConsumptionPage& c = consumption();
    c.SECANrOfDays->setValue(4);
    c.SECaDefEnd->setValue(400);
    c.SECaDefStart->setValue(420);
    EXPECT_EQ(c.ECaDefTotal->text(), fixed(5, 2));
    EXPECT_EQ(c.PBarCaCons2->position(), 500);
    c.SECaDefEnd->setValue(430);
    EXPECT_EQ(c.ECaDefTotal->text(), fixed(0, 2)) << "a rise is no consumption";
    c.SECaDefEnd->setValue(400);

    Dialogs none; // nothing is asked on the way
    c.BtnCAMConsumptionMeasuring->click();
    EXPECT_TRUE(none.texts.empty());
    EXPECT_EQ(shownPage(), Page::CamContinuous);
    EXPECT_EQ(liquid().SECaPerDay->text(), fixed(5, 1));
    EXPECT_FALSE(liquid().EDoseBalLiqCa->text().isEmpty()) << "the doses are computed";
    EXPECT_EQ(liquid().EDoseBalLiqCa->text(), liquid().LastResult().Text[kContC]);
    // The correct-again panel blinks by its own timer: off and on again within a few intervals.
    QWidget* adaptAgain = liquid().PanInfoBalLiq_AdaptAgain;
    ASSERT_TRUE(adaptAgain->isVisibleTo(form.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !adaptAgain->isVisibleTo(form.get()); }, 3000)) << "the panel goes off";
    EXPECT_TRUE(QTest::qWaitFor([&] { return adaptAgain->isVisibleTo(form.get()); }, 3000)) << "and comes on again";
    // Every change of the consumption clears the doses again.
    liquid().SECaPerDay->setValue(6);
    EXPECT_TRUE(liquid().EDoseBalLiqCa->text().isEmpty());
    EXPECT_FALSE(liquid().BtnBSaveBalLiqDeficitAsComment->isVisibleTo(form.get()));
}

// A negative daily consumption typed becomes 0, a container size of 0 or less 1000 ml: the editor
// shows what it became and the tank keeps it. A size between 0 and the smallest container is
// still refused and the size stays.
TEST_F(ContinuousDosing, TypedValuesBelowTheirRangeBecomeWhatTheirRuleNames) {
    const TTAnkRec& tank = form->State.TankList[0];
    form->show();
    form->showPage(Page::CamContinuous);
    const struct {
        TFloatSpinEdit* editor;
        const char* typed;
        double shown;
        const double* kept;
    } consumptions[] = {
        {liquid().SECaPerDay, "-3", 0, &tank.caAlkMgConsumptionCa},
        {liquid().SEAlkPerDay, "-0,5", 0, &tank.caAlkMgConsumptionAlk},
        {liquid().SEMgPerDay, "-12.5", 0, &tank.caAlkMgConsumptionMg},
        {liquid().SEMgPerDay, "7", 7, &tank.caAlkMgConsumptionMg},
    };
    for (const auto& c : consumptions) {
        TypeAndEnter(c.editor, c.typed);
        EXPECT_EQ(c.editor->value(), c.shown) << c.typed;
        EXPECT_EQ(c.editor->text(), c.editor->textFromValue(c.shown)) << c.typed;
        EXPECT_EQ(*c.kept, c.shown) << c.typed;
    }

    form->showPage(Page::Settings, SettingsTab::CamRecipes);
    TFloatSpinEdit* size = page().SECanSizeCa;
    TypeAndEnter(size, "2500");
    ASSERT_EQ(tank.ContainerSizeC, 2500);
    const struct { const char* typed; int shown; } sizes[] = {{"0", 1000}, {"-250", 1000}, {"50", 1000}, {"3000", 3000}, {"50", 3000}};
    for (const auto& c : sizes) {
        TypeAndEnter(size, c.typed);
        EXPECT_EQ(size->value(), c.shown) << c.typed;
        EXPECT_EQ(size->text(), QString::number(c.shown)) << c.typed;
        EXPECT_EQ(tank.ContainerSizeC, c.shown) << c.typed;
    }
}

TEST_F(ContinuousDosing, ANewTanksDayEditorsShowTheOneDayTheyCount) {
    // The tanks hold 0 days (a new tank): the editors show 1, and 420 -> 400 in that one day is
    // 20 mg/l a day.
    ConsumptionPage& c = consumption();
    for (int i : {0, 1}) {
        SelectTankAsUser(*form, i);
        ASSERT_EQ(form->State.TankList[static_cast<size_t>(i)].caAlkMgConsumptionCaTage, 0);
        for (TFloatSpinEdit* days : {c.SECANrOfDays, c.SEAlkNrOfDays, c.SEMgNrOfDays}) EXPECT_EQ(days->value(), 1) << i;
    }
    c.SECaDefEnd->setValue(400);
    c.SECaDefStart->setValue(420);
    EXPECT_EQ(c.ECaDefTotal->text(), fixed(20, 2));
}

TEST_F(ContinuousDosing, MeasurementShowsTheDropBesideTheRecommendedDelta) {
    ConsumptionPage& c = consumption();
    c.SECANrOfDays->setValue(4);
    c.SECaDefEnd->setValue(400);
    c.SECaDefStart->setValue(420);
    EXPECT_EQ(c.EDeltaCAM_Ca->text(), fixed(20, 2));
    c.SEMgNrOfDays->setValue(2);
    c.SEMgDefEnd->setValue(1290);
    c.SEMgDefStart->setValue(1300);
    EXPECT_EQ(c.EDeltaCAM_Mg->text(), fixed(10, 2));
    EXPECT_EQ(c.EMgDefTotal->text(), fixed(5, 2));
    // Alkalinity from 9 to 7 dKH, typed in each unit: the drop and the usual range of a reading
    // in that unit.
    struct Case { int unit; TFloatSpinEdit* ConsumptionPage::*start; TFloatSpinEdit* ConsumptionPage::*end;
                  double from, to; QString drop, delta; };
    const QString range = QStringLiteral("..");
    const Case cases[] = {
        {1, &ConsumptionPage::SEAlkDefStart, &ConsumptionPage::SEAlkDefEnd, 9, 7, fixed(2, 2),
         fixed(1, 1) + range + fixed(3, 1) + QString::fromUtf8("°dH")},
        {2, &ConsumptionPage::SEAlkDefStartMeq, &ConsumptionPage::SEAlkDefEndMeq, 3.204, 2.492, fixed(0.71, 2),
         fixed(0.4, 1) + range + fixed(1.1, 1) + QStringLiteral("mEq/l")},
        {3, &ConsumptionPage::SEAlkDefStartPPM, &ConsumptionPage::SEAlkDefEndPPM, 160.7, 125, fixed(35.7, 1),
         fixed(17.9, 1) + range + fixed(53.6, 1) + QStringLiteral("ppm")},
    };
    for (const Case& k : cases) {
        form->Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(k.unit);
        (c.*k.end)->setValue(k.to);
        (c.*k.start)->setValue(k.from);
        EXPECT_EQ(c.EDeltaCAM_Alk->text(), k.drop) << k.unit;
        EXPECT_EQ(c.LConsumptionDeltaAlk->text(), k.delta) << k.unit;
        EXPECT_TRUE(c.LConsumptionDeltaAlk->isVisibleTo(c.PanConsumptionByMeasuring)) << k.unit;
    }
}

TEST_F(ContinuousDosing, DosageMethodOfAOneProductRecipeSaysItCannotCompute) {
    form->ApplyLanguage();
    form->showPage(Page::CamConsumption);
    ConsumptionPage& c = consumption();
    // A recipe whose one product raises calcium and alkalinity together.
    const int linked = 130;
    ASSERT_EQ(CamRecipes[linked].Def_Ca_Alk_Mode, 2);
    apply(linked);
    const auto shown = [&](const QWidget* w) { return w->isVisibleTo(form.get()); };
    c.BtnCAMConsumptionByDosage->click();
    EXPECT_TRUE(shown(c.LDosageCalcualtionNotPossible));
    EXPECT_EQ(c.LDosageCalcualtionNotPossible->text(), UiText(1987));
    EXPECT_FALSE(shown(c.PanConsumptionByDosage));
    // Another method hides the note, and so does a recipe with a dosage of its own.
    c.BtnCAMConsumptionByEstimation->click();
    EXPECT_FALSE(shown(c.LDosageCalcualtionNotPossible));
    EXPECT_TRUE(shown(c.PanConsumptionByEstimation));
    c.BtnCAMConsumptionByDosage->click();
    apply(kStandardRecipe);
    EXPECT_FALSE(shown(c.LDosageCalcualtionNotPossible));
    EXPECT_TRUE(shown(c.PanConsumptionByDosage));
}

TEST_F(ContinuousDosing, DosageStartsFromTheDosesOfThePresentConsumption) {
    // Tank 1: 100 l, 4 mg/l Ca, 0.5 dKH and 2 mg/l Mg a day; the recipe dosed so far is the one in use.
    form->State.DosageCamRecipeNr = kStandardRecipe;
    Q_EMIT liquid().LSwitch2DefineCAMConsumption->clicked();
    ConsumptionPage& c = consumption();
    EXPECT_EQ(shownPage(), Page::CamConsumption);
    EXPECT_TRUE(c.PanConsumptionByDosage->isVisibleTo(form.get()));
    EXPECT_EQ(LinkedValue(c.SEBalConsumptionVolInLiter), 100);
    // The doses are those the liquid-dosing page computes for the consumption ...
    liquid().BtnBalLiqCalculate->click();
    const std::pair<TFloatSpinEdit*, int> doses[] = {{c.SEDosageInMlCa, kContC}, {c.SEDosageInMlAlk, kContA}, {c.SEDosageInMlMg, kContM}};
    for (const auto& [editor, container] : doses) {
        EXPECT_GT(liquid().LastResult().Ml[static_cast<size_t>(container)], 0) << container;
        EXPECT_NEAR(LinkedValue(editor), liquid().LastResult().Ml[static_cast<size_t>(container)], 1e-9) << container;
    }
    // ... and the panel shows what they amount to with the recipe dosed so far.
    EXPECT_GT(LinkedValue(c.SECAMCalcCa), 0);
    EXPECT_EQ(c.ECalcDailyCons_Ca->text(), fixed(LinkedValue(c.SECAMCalcCa), 2) + QStringLiteral(" [mg/l]"));
    EXPECT_EQ(c.ECalcDailyCons_Alk->text(), fixed(LinkedValue(c.SECAMCalcAlk), 2) + QString::fromUtf8(" [°dH]"));
}

TEST_F(ContinuousDosing, CoupledAlkalinityFollowsCalcium) {
    apply(0);
    balancedMode(true);
    ConsumptionPage& c = consumption();
    c.SECANrOfDays->setValue(1);
    c.SECaDefEnd->setValue(400);
    c.SECaDefStart->setValue(405);
    EXPECT_EQ(c.SEAlkDefEnd->text(), fixed(6, 2));
    EXPECT_EQ(c.SEAlkDefStart->text(), fixed(6.7009, 2));
    EXPECT_EQ(c.EAlkDefTotal->text(), fixed(0.7009, 2));
    // Typed on the liquid page: 1.4 dKH a day is 9.987 mg/l calcium.
    liquid().SEAlkPerDay->setValue(1.4);
    EXPECT_NEAR(ParseFloatLenient(liquid().ECaConsumption_ADay_mgl->text()), 9.987, 0.001);
    // Ignored, the two boxes tick together and the elements go apart.
    liquid().CBBallingIgnoreBalancedDosingLiq->setChecked(true);
    EXPECT_TRUE(c.CBBallingIgnoreBalancedDosingLiq2->isChecked());
    liquid().SEAlkPerDay->setValue(2);
    EXPECT_NEAR(ParseFloatLenient(liquid().ECaConsumption_ADay_mgl->text()), 9.987, 0.001);
}

TEST_F(ContinuousDosing, CoupledTheFollowingElementLooksInactiveAndSaysWhy) {
    apply(0);
    balancedMode(true);
    const auto inactive = [](const TFloatSpinEdit* e) { return !e->styleSheet().isEmpty() && e->toolTip() == UiText(1226); };
    const auto active = [](const TFloatSpinEdit* e) { return e->styleSheet().isEmpty() && e->toolTip().isEmpty(); };
    // Coupled, then ignored, then coupled again: each look follows the last choice.
    for (const bool ignore : {false, true, false}) {
        SCOPED_TRACE(ignore ? "ignored" : "coupled");
        liquid().CBBallingIgnoreBalancedDosingLiq->setChecked(ignore);
        EXPECT_TRUE(active(liquid().SECaPerDay));
        for (const TFloatSpinEdit* e : {liquid().SEAlkPerDay, liquid().SEAlkPerDayMeq, liquid().SEAlkPerDayPPM})
            EXPECT_TRUE(ignore ? active(e) : inactive(e)) << e->objectName().toStdString();
    }
}

TEST_F(ContinuousDosing, UnbalancedDosageAsksHowToGoOn) {
    apply(0);
    balancedMode(true);
    ConsumptionPage& c = consumption();
    const double r = form->State.CaAlkBalanceRatio;
    const auto dose = [&](double ca, double alk) {
        SetLinked(c.SECAMCalcCa, ca);
        SetLinked(c.SECAMCalcAlk, alk);
        SetLinked(c.SECAMCalcMg, 3);
    };
    int asked = 0;
    const auto answer = [&](QPushButton* TFormBalAsk::*button) {
        SetFormResponder([&asked, button](QDialog& d) {
            ++asked;
            auto& f = static_cast<TFormBalAsk&>(d);
            EXPECT_EQ(f.LBalStoichiometricInfo->text(), UiText(1227));
            (f.*button)->click();
            return f.result();
        });
    };
    answer(&TFormBalAsk::BtnIgnoreLimitation);
    liquid().CBBallingIgnoreBalancedDosingLiq->setChecked(false);
    dose(10, 1.40);
    c.BtnCAMConsumptionDosing->click();
    EXPECT_EQ(asked, 0) << "1.4018 lies within 2 % of 1.40";
    EXPECT_EQ(liquid().SECaPerDay->text(), fixed(10, 1));

    struct Case { QPushButton* TFormBalAsk::*button; double ca, alk; };
    const Case cases[] = {{&TFormBalAsk::BtnIgnoreLimitation, 10, 1.5},
                          {&TFormBalAsk::BtnFollowConsumptionAlk, 1.5 / r, 1.5},
                          {&TFormBalAsk::BtnFollowConsumptionCa, 10, 10 * r}};
    for (const Case& k : cases) {
        liquid().CBBallingIgnoreBalancedDosingLiq->setChecked(false);
        asked = 0;
        answer(k.button);
        dose(10, 1.5);
        c.BtnCAMConsumptionDosing->click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(liquid().CBBallingIgnoreBalancedDosingLiq->isChecked());
        EXPECT_NEAR(ParseFloatLenient(liquid().ECaConsumption_ADay_mgl->text()), k.ca, 1e-6);
        EXPECT_NEAR(ParseFloatLenient(liquid().EAlkConsumption_ADay_DKH->text()), k.alk, 1e-6);
        EXPECT_EQ(liquid().SEMgPerDay->text(), fixed(3, 1));
        EXPECT_EQ(shownPage(), Page::CamContinuous);
    }
    SetFormResponder({});
}

TEST_F(ContinuousDosing, EstimateInPpmKeepsTheEditorsConsistent) {
    form->State.Units.Alkalinity = 3;
    ConsumptionPage& c = consumption();
    c.RGCAMConsumptionEstimation->setItemIndex(3);
    EXPECT_TRUE(c.LCAMConsumptionEstimated->text().contains(QStringLiteral("Alk:") + fixed(32.13, 2) + QStringLiteral(" [ppm]")));
    c.BtnCAMConsumptionEstimation->click();
    EXPECT_EQ(form->State.Units.Alkalinity, 3) << "the unit is restored";
    EXPECT_NEAR(LinkedValue(liquid().SEAlkPerDay), 1.8, 1e-9);
    EXPECT_NEAR(LinkedValue(liquid().SEAlkPerDayMeq), dKH2Alkalinity(1.8), 1e-9);
    EXPECT_NEAR(LinkedValue(liquid().SEAlkPerDayPPM), dKH2AlkPPM(1.8), 1e-9);
    EXPECT_NEAR(LinkedValue(liquid().SECaPerDay), 1.8 / kStandardCaAlkBalanceRatio, 1e-9);
    EXPECT_EQ(liquid().SEMgPerDay->text(), fixed(1, 1));
}

TEST_F(ContinuousDosing, TankSwitchRepaintsTheConsumptionWithoutAnEdit) {
    SelectTankAsUser(*form, 1);
    EXPECT_EQ(liquid().SECaPerDay->text(), fixed(5, 1));
    EXPECT_EQ(liquid().ECaConsumption_ADay_mgl->text(), QStringLiteral("5"));
    EXPECT_EQ(liquid().PBarCaConsumption->position(), 500);
    EXPECT_EQ(liquid().LSWLiterBalLiq->text(), QStringLiteral("200"));
    EXPECT_FALSE(form->State.TankList[1].HasChanged) << "the switch is no edit of the new tank";
    // An edit goes into the tank's record.
    liquid().SEMgPerDay->setValue(7);
    EXPECT_EQ(form->State.TankList[1].caAlkMgConsumptionMg, 7);
    EXPECT_TRUE(form->State.TankList[1].HasChanged);
    SelectTankAsUser(*form, 0);
    EXPECT_EQ(liquid().SEMgPerDay->text(), fixed(2, 1));
}

TEST_F(ContinuousDosing, ConsumptionNoteAsksBeforeTheSameNoteToday) {
    std::vector<QString> notes;
    form->Ctx.Services.AppendCommentMeasurement = [&](const QString& text, bool) {
        notes.push_back(text);
        TMeasurementRec m;
        m.comment = text;
        m.date = LocalTimeToUTC(Now());
        form->State.LocalMeasurements.append(m);
        return true;
    };
    std::vector<QString> notices;
    form->Ctx.Notices.Show = [&](const QString& t, TMsgDlgType) { notices.push_back(t); };
    if (form->Ctx.Notices.Held()) form->Ctx.Notices.Release(); // the start-up is over
    notices.clear();
    liquid().BtnBSaveBalLiqDeficitAsCommentClick();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].startsWith(UiText(439) + QStringLiteral("Ca:") + fixed(4, 1)));
    EXPECT_EQ(notices, std::vector<QString>{UiText(654)});
    {
        Dialogs cancel(mrCancel);
        liquid().BtnBSaveBalLiqDeficitAsCommentClick();
        EXPECT_EQ(cancel.texts, std::vector<QString>{UiText(487)});
        EXPECT_EQ(notes.size(), 1u) << "cancelled";
    }
    Dialogs ok(mrOk);
    liquid().BtnBSaveBalLiqDeficitAsCommentClick();
    EXPECT_EQ(notes.size(), 2u);
}

TEST_F(ContinuousDosing, AConsumptionNoteThatCannotBeSavedIsNoSuccess) {
    // The data folder is a file: the tank's folder cannot be made. The user reads why, and not
    // that the consumption has been recorded.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    form->State.DataFolder = blocked;
    std::vector<QString> notices;
    form->Ctx.Notices.Show = [&](const QString& t, TMsgDlgType) { notices.push_back(t); };
    if (form->Ctx.Notices.Held()) form->Ctx.Notices.Release();
    notices.clear();
    liquid().BtnBSaveBalLiqDeficitAsCommentClick();
    ASSERT_FALSE(notices.empty());
    for (const QString& n : notices) EXPECT_NE(n, UiText(654));
    EXPECT_TRUE(notices.front().contains(UiText(2053))) << notices.front().toStdString();
}

TEST_F(ContinuousDosing, InvalidContainerAsksOnlyWhenNotSilent) {
    form->pages.get<TDosingContext>()->Balling.ContainersValid = false;
    liquid().CalcBalLiq(true); // silent: stops without a word
    EXPECT_TRUE(liquid().EDoseBalLiqCa->text().isEmpty());
    {
        Dialogs no(mrNo);
        liquid().BtnBalLiqCalculate->click();
        EXPECT_EQ(no.texts, std::vector<QString>{UiText(987)});
        EXPECT_FALSE(liquid().EDoseBalLiqCa->text().isEmpty()) << "No computes";
    }
    Dialogs yes(mrYes);
    liquid().BtnBalLiqCalculate->click();
    EXPECT_EQ(shownPage(), Page::Settings);
    EXPECT_EQ(page().PControlBallingRecipe->currentIndex(), 0);
    form->pages.get<TDosingContext>()->Balling.ContainersValid = true;
}

TEST_F(ContinuousDosing, AssistantLeadsToItsPagesAndBack) {
    CamAssistantPages& a = *form->pages.get<CamAssistantPages>();
    struct Case { QObject* control; int page; const char* back; };
    const Case cases[] = {{a.LCAM_LearnDosing, 15, "ImgBack2Last_CAMLearn"},
                          {a.BtnDoseCAM_CorrectValues, Page::CamCorrect, "ImgBack2Last_CAMAdapt"},
                          {a.BtnDoseCAMSteadily, Page::CamContinuous, "ImgBack2Last_CAMliq"},
                          {a.LCAMValuesHigh, 22, "ImgBack2Last_CAMValues2High"}};
    for (const Case& c : cases) {
        form->showPage(Page::CamAssistant);
        if (auto* b = qobject_cast<QPushButton*>(c.control))
            b->click();
        else
            Q_EMIT static_cast<TLinkLabel*>(c.control)->clicked();
        EXPECT_EQ(shownPage(), c.page) << c.back;
        auto* back = form->findChild<TImage*>(QString::fromLatin1(c.back));
        ASSERT_TRUE(back) << c.back;
        EXPECT_TRUE(back->isVisibleTo(form.get())) << c.back;
        Q_EMIT back->clicked();
        EXPECT_EQ(shownPage(), Page::CamAssistant) << c.back;
    }
    form->ApplyLanguage();
    EXPECT_FALSE(a.ImgDosingLearn1->toolTip().isEmpty()) << "the pictures explain themselves";
}

TEST_F(ContinuousDosing, InformationFormShowsReachCompensationAndLabels) {
    liquid().BtnBalLiqCalculate->click();
    TBalLiqInfoForm& f = *form->pages.get<TBalLiqInfoForm>();
    // The reach of the containers, closed up 2 pixels apart.
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(2);
    EXPECT_EQ(f.PContrInfo->currentIndex(), 2);
    const auto& days = form->pages.get<TDosingContext>()->HandOver.ContainerReachDays;
    int y = 0;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(f.LContX[i]->text(), QString::number(days[i]) + QLatin1Char(' ') + UiText(304));
        EXPECT_EQ(f.PanContReachX[i]->isVisibleTo(&f), days[i] >= 1);
        if (days[i] < 1) continue;
        EXPECT_EQ(f.PanContReachX[i]->y(), y);
        y += f.PanContReachX[i]->height() + 2;
    }
    // The compensation: 100 days, the view on the last day within 0.3 psu.
    Dialogs none;
    liquid().BtnAdjustBalLiqSalinityRaise->click();
    EXPECT_EQ(f.PContrInfo->currentIndex(), 3);
    EXPECT_EQ(f.SGBalLiqSalinityCompensation->rowCount(), 100);
    EXPECT_EQ(f.SETanksActualSalinity->text(), fixed(CompensationSalinityFor(form->pages.get<TSaltingModel>()->Values.ActualSalinityPsu), 2));
    const auto selected = f.SGBalLiqSalinityCompensation->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    const QString rise = f.SGBalLiqSalinityCompensation->item(selected[0].row(), 4)->text();
    EXPECT_LE(ParseFloatLenient(rise.section(QLatin1Char(' '), 0, 0)), 0.3);
    // The labels: the recipe's letters and the container's fill-up.
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(4);
    EXPECT_EQ(f.LCaLetter->text(), CamRecipes[kStandardRecipe].ContLetter_Ca);
    EXPECT_EQ(f.LR_C3->text(), UiText(2500) + QString::number(form->pages.get<TDosingContext>()->Balling.Editors.ContainerMl[0]) + UiText(2501));
    EXPECT_EQ(f.LRes_C3->text(), UiText(2506) + QStringLiteral("100") + UiText(2507));
    // The maker's address is printed only once it is configured: the placeholder is left out.
    for (QLabel* footer : f.Footers)
        if (footer) { EXPECT_TRUE(footer->text().isEmpty()) << footer->text().toStdString(); }
    const auto unconfigured = form->pages.get<TDosingContext>()->MakerSite;
    form->pages.get<TDosingContext>()->MakerSite = [] { return QStringLiteral("https://www.example.org/"); };
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(4);
    for (QLabel* footer : f.Footers)
        if (footer) { EXPECT_EQ(footer->text(), QStringLiteral("https://www.example.org/")); }
    form->pages.get<TDosingContext>()->MakerSite = unconfigured;
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(4);
    EXPECT_FALSE(f.PanSepTraceA->isVisibleTo(&f) || f.PanSepTraceB->isVisibleTo(&f));
    EXPECT_EQ(f.width(), f.PanAlk->x() + f.PanAlk->width() + 10) << "sized to the second column of cards";
}

TEST_F(ContinuousDosing, SalinityCompensationTakesTheTargetReadingAt25DegreesByTheInputFormat) {
    // The tank salinity of the compensation, by the salinity input format: the actual reading in
    // psu, else the target reading at 25 °C; a relative density through the pure water's density
    // at its reference temperature (0.9971 g/cm3 at 25 °C in the pure-water table). The actual
    // readings below (1.0250 at 20 °C: 35.36 psu; 50 mS/cm: 36.72 psu) are not taken. The
    // salinities are the salting model's: page 3 is never made.
    TSaltingModel& salt = *form->pages.get<TSaltingModel>();
    using E = TSaltingModel::TEditor;
    SetLinked(form->pages.get<TanksTab>()->SERelDensTemp, 25);
    struct Case { const char* what; int format; double actual, target; double psu; };
    const Case cases[] = {
        {"psu: the actual reading", 0, 35.5, 34.0, 35.50},
        {"density 1.0264 at 25 °C: 39.09 psu", 1, 1.0250, 1.0264, 39.09},
        {"conductivity 53 mS/cm at 25 °C: 34.95 psu", 2, 50, 53, 34.95},
        {"relative density 1.029385 x 0.9971 = 1.02640 g/cm3 at 25 °C: 39.09 psu", 3, 1.0250, 1.029385, 39.09},
        {"density 1.0400 at 25 °C: 54 psu, outside 25..45, gives 34.8", 1, 1.0250, 1.0400, 34.80},
    };
    Dialogs none;
    for (const Case& c : cases) {
        salt.setInputFormat(c.format);
        salt.put(E::TempC, 20);
        salt.put(E::ActualReading, c.actual);
        salt.SETanksActualSalDensChange();
        salt.put(E::TargetReading, c.target);
        salt.SETanksTargetSalDensChange();
        liquid().BtnAdjustBalLiqSalinityRaise->click();
        EXPECT_EQ(form->pages.get<TBalLiqInfoForm>()->SETanksActualSalinity->text(), fixed(c.psu, 2)) << c.what;
        EXPECT_NEAR(form->pages.get<TDosingContext>()->HandOver.CompensationSalinity, c.psu, 0.005) << c.what;
    }
    // Written to the letter, the relative density would be the conversion page's field (start
    // value 1.02617), whatever the tank holds: 1.02617 x 0.9971 = 1.02319 g/cm3 at 25 °C, 34.86 psu
    // instead of the tank's 39.09 above.
    EXPECT_NEAR(Density2Salinity(25, 1.02617 * DensityH2O(25)), 34.86, 0.005);
    // The one-off correction takes the same reading (density 1.0264 at 25 °C).
    salt.setInputFormat(1);
    salt.put(E::TargetReading, 1.0264);
    salt.SETanksTargetSalDensChange();
    CaAlkMgPage& oneOff = *form->pages.get<CaAlkMgPage>();
    oneOff.CBCa->setChecked(true);
    SetLinked(oneOff.SEActualCa, 400);
    SetLinked(oneOff.SETargetCa, 440);
    oneOff.BtnBal1xAdaptationSaltAdaptationClick();
    EXPECT_EQ(form->pages.get<TDosingContext>()->HandOver.CompensationDays, 1);
    EXPECT_EQ(form->pages.get<TBalLiqInfoForm>()->SETanksActualSalinity->text(), fixed(39.09, 2));
    EXPECT_FALSE(form->pages.built<SaltingPage>());
}

TEST_F(ContinuousDosing, ClearedDosesLeaveNoReachOnTheInformationForm) {
    liquid().BtnBalLiqCalculate->click();
    TBalLiqInfoForm& f = *form->pages.get<TBalLiqInfoForm>();
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(2);
    const auto& days = form->pages.get<TDosingContext>()->HandOver.ContainerReachDays;
    ASSERT_GT(days[0], 0);
    EXPECT_EQ(f.LContX[0]->text(), QString::number(days[0]) + QLatin1Char(' ') + UiText(304));
    // The consumption changes while the form is open: the doses are emptied and so is the reach.
    SetLinked(liquid().SECaPerDay, 9);
    liquid().SECaPerDayChange();
    EXPECT_TRUE(liquid().EDoseBalLiqCa->text().isEmpty());
    for (size_t i = kContC; i <= kContF; ++i) EXPECT_EQ(f.LContX[i]->text(), QStringLiteral("---")) << i;
    // A new calculation fills them again.
    liquid().BtnBalLiqCalculate->click();
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(2);
    EXPECT_EQ(f.LContX[0]->text(), QString::number(days[0]) + QLatin1Char(' ') + UiText(304));
}

TEST_F(ContinuousDosing, TheTankVolumeOfTheDosageMethodIsShownAndActsByTheDosingUnit) {
    // US units with the dosing volume in millilitres: the litre editor shows and acts, captioned
    // in litres; in fluid ounces the gallon editor does. 52.8 gal = 52.8 x 3.78541 = 199.87 l,
    // twice the 100 l: the same dose raises the tank half as much.
    UnitSettingsPage& units = *form->pages.get<UnitSettingsPage>();
    units.RB_US_Units->click();
    units.CBUnitySystemBalLiq->setItemIndex(1); // millilitres
    units.CBUnitySystemBalLiqChange();
    ASSERT_EQ(form->State.Units.System, 2);
    ASSERT_EQ(form->State.Units.DosingVolume, 1);
    ConsumptionPage& c = consumption();
    form->showPage(Page::CamConsumption);
    c.BtnCAMConsumptionByDosageClick();
    EXPECT_TRUE(c.SEBalConsumptionVolInLiter->isVisibleTo(form.get()));
    EXPECT_FALSE(c.SEBalConsumptionVolInGal->isVisibleTo(form.get()));
    EXPECT_EQ(c.LCAMConsumptionByDosingVolUnity->text(), UnitText(138, 1));
    SetLinked(c.SEBalConsumptionVolInLiter, 100);
    SetLinked(c.SEDosageInMlCa, 10);
    const double at100 = LinkedValue(c.SECAMCalcCa);
    ASSERT_GT(at100, 0);
    SetLinked(c.SEBalConsumptionVolInLiter, 199.87);
    EXPECT_NEAR(LinkedValue(c.SECAMCalcCa), at100 * 100 / 199.87, 1e-9);
    EXPECT_NEAR(LinkedValue(c.SEBalConsumptionVolInGal), 199.87 / 3.78541, 1e-9) << "the hidden twin follows";

    units.CBUnitySystemBalLiq->setItemIndex(2); // fluid ounces
    units.CBUnitySystemBalLiqChange();
    EXPECT_FALSE(c.SEBalConsumptionVolInLiter->isVisibleTo(form.get()));
    EXPECT_TRUE(c.SEBalConsumptionVolInGal->isVisibleTo(form.get()));
    EXPECT_EQ(c.LCAMConsumptionByDosingVolUnity->text(), UnitText(138, 2));
    SetLinked(c.SEBalConsumptionVolInLiter, 100);
    SetLinked(c.SEDosageInMlCaFract, MilliLiter2Fl_oz(10));
    ASSERT_NEAR(LinkedValue(c.SECAMCalcCa), at100, 1e-9);
    SetLinked(c.SEBalConsumptionVolInGal, 52.8);
    EXPECT_NEAR(LinkedValue(c.SEBalConsumptionVolInLiter), 52.8 * 3.78541, 1e-9);
    EXPECT_NEAR(LinkedValue(c.SECAMCalcCa), at100 * 100 / (52.8 * 3.78541), 1e-9);
}

TEST_F(ContinuousDosing, InformationFormIsSizedToThePageShown) {
    liquid().BtnBalLiqCalculate->click();
    TBalLiqInfoForm& f = *form->pages.get<TBalLiqInfoForm>();
    const auto right = [](const QWidget* w) { return w->x() + w->width(); };
    const auto bottom = [](const QWidget* w) { return w->y() + w->height(); };
    const auto whole = [](const QLabel* l) { return l->height() >= l->heightForWidth(l->width()); };
    for (const int language : {2, 1}) {
        SetCurrentLanguage(language);
        SCOPED_TRACE(language);
        // 0 and 5: the explanation with 16 pixels beside it and 36 below.
        const std::pair<int, QLabel* TBalLiqInfoForm::*> explained[] = {{0, &TBalLiqInfoForm::LDetermineConsumptionInfo},
                                                                         {5, &TBalLiqInfoForm::LAdaptationInfo}};
        for (const auto& [page, info] : explained) {
            f.ShowPage(page);
            const QLabel* l = f.*info;
            EXPECT_TRUE(whole(l)) << page;
            EXPECT_EQ(f.size(), QSize(right(l) + 16, bottom(l) + 36)) << page;
        }
        // 1: three panels as wide as the widest step and each as high as its own.
        f.ShowPage(1);
        int widest = 0;
        for (const QLabel* l : f.LMixLiqSolutions) widest = std::max(widest, l->width());
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(whole(f.LMixLiqSolutions[i])) << i;
            EXPECT_EQ(f.Panel[i]->width(), widest + f.LMixLiqSolutions[0]->x() + 20) << i;
            EXPECT_LE(bottom(f.LMixLiqSolutions[i]), f.Panel[i]->height()) << i;
            if (i > 0) {
                EXPECT_GT(f.Panel[i]->y(), bottom(f.Panel[i - 1])) << i;
            }
        }
        EXPECT_EQ(f.size(), QSize(right(f.Panel[0]) + 12, bottom(f.Panel[2]) + 36));
        // 2: as wide as the salinity explanation, or its own text when that is wider; below the
        // reach of the containers.
        f.ShowPage(2);
        EXPECT_TRUE(whole(f.LDailyDose_1));
        EXPECT_GE(f.PanContReach->y(), bottom(f.LBalLigContReach));
        EXPECT_EQ(f.width(), std::max(right(f.LDosingRaiesSalinityInfo), right(f.LDailyDose_1)) + 16);
        EXPECT_EQ(f.height(), bottom(f.PanContReach) + 36);
        // 3: a fixed size; the table spans the form.
        f.ShowPage(3);
        EXPECT_EQ(f.size(), QSize(765, 443));
        EXPECT_EQ(f.SGBalLiqSalinityCompensation->width(), 765);
        // 4: the second column of cards, the button centred below them.
        f.ShowPage(4);
        EXPECT_EQ(f.width(), right(f.PanAlk) + 10);
        EXPECT_EQ(f.height(), bottom(f.BtnCopy2ClipBoard) + 36);
        EXPECT_EQ(f.BtnCopy2ClipBoard->x(), (f.width() - f.BtnCopy2ClipBoard->width()) / 2);
    }
    SetCurrentLanguage(2);
    f.hide();
}

TEST_F(ContinuousDosing, LabelsOfARecipeWithoutDrySaltsShowOnlyTheRaise) {
    int premixed = -1;
    for (int r = 1; r < kCamRecipeCount && premixed < 0; ++r)
        if (!CamRecipes[r].AllowDryDosage && CamRecipes[r].Ca > 0 && CamRecipes[r].Prod_Txt_Ca.isEmpty()) premixed = r;
    ASSERT_GE(premixed, 0);
    TBalLiqInfoForm& f = *form->pages.get<TBalLiqInfoForm>();
    for (const int row : {kStandardRecipe, premixed}) {
        apply(row);
        liquid().BtnBalLiqCalculate->click();
        form->pages.get<TDosingContext>()->ShowBalLiqInfo(4);
        const bool dry = CamRecipes[row].AllowDryDosage;
        ASSERT_TRUE(f.PanC->isVisibleTo(&f)) << row;
        for (const QLabel* l : {f.LR_C1, f.LR_C2, f.LR_C3}) EXPECT_EQ(l->isVisibleTo(&f), dry) << row << " " << l->objectName().toStdString();
        for (const QLabel* l : {f.LRes_C1, f.LRes_C2, f.LRes_C3}) EXPECT_TRUE(l->isVisibleTo(&f)) << row << " " << l->objectName().toStdString();
    }
    f.hide();
}

TEST_F(ContinuousDosing, LabelsGoToTheClipboardOrSayTheyDidNot) {
    TBalLiqInfoForm& f = *form->pages.get<TBalLiqInfoForm>();
    form->pages.get<TDosingContext>()->ShowBalLiqInfo(4);
    QGuiApplication::clipboard()->clear();
    {
        Dialogs ok;
        f.BtnCopy2ClipBoard->click();
        EXPECT_EQ(ok.texts, std::vector<QString>{UiText(945)});
        EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    }
    // A page that cannot be pictured is reported, not claimed as copied.
    f.Pages[4]->setFixedSize(0, 0);
    Dialogs failed;
    f.BtnCopy2ClipBoard->click();
    EXPECT_EQ(failed.texts, std::vector<QString>{UiText(2509)});
}

} // namespace
