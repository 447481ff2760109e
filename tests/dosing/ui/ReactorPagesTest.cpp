// The calcium reactor and kalkwasser pages of the real window, driven as the user drives them, the
// navigation of the assistant run by name, and the pages' settings across a restart.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/BackControls.h"
#include "app/TForm1.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/Reactor.h"
#include "dosing/ui/CaReactorPage.h"
#include "dosing/ui/CamAssistantPages.h"
#include "dosing/ui/KalkwasserPage.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "storage/SettingsModel.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"
#include "support/WindowFixture.h"
#include "support/TypedKeys.h"
#include "support/TankSheetDriver.h"
#include "dosing/ui/CaXInfoPages.h"

namespace {

// Sets measurements, volumes and units on the calcium reactor and kalkwasser pages and compares
// the doses, notes and enabled editors that follow. A tank is given first, because both pages
// divide or multiply by its volume. The same quantity has editors in several units, and the one
// belonging to the chosen unit acts while its twins are derived. Expected texts are written with a
// point and pass through shown, which puts in the locale's decimal separator: "2.4" becomes "2,4"
// where a comma is used. The restart test stands outside the fixture and brings its own windows.
QString shown(const char* text) {
    QString t = QString::fromUtf8(text);
    t.replace(QLatin1Char('.'), LocaleDecimalSeparator());
    return t;
}

// Adds the tank, the unit choice and short names for the two pages to a window that is already set
// up.
class ReactorPages : public ReadyWindowTest {
protected:
    // The tank carries its own unit system, 1 for US and 0 for metric, so the units of the pages
    // follow from the tank given. A volume of 0 is allowed and used to test that case.
    void giveTank(double litres, bool us = false) {
        GiveTanks(*form, 1, [&](TTAnkRec& t, int) {
            t.name = QStringLiteral("Reef");
            t.TankID = QStringLiteral("ID0");
            t.Vol = litres;
            t.UsedUnitSystem = us ? 1 : 0;
        });
    }
    // The unit goes through the host's interface and not into the state, so the pages are told of
    // the change. In these tests 1 is dKH, 2 is meq/l and 3 is ppm.
    void alkalinityUnit(int unit) {
        form->Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(unit);
    }
    // A value typed by the user.
    static void type(TFloatSpinEdit* e, double v) { e->setValue(v); }
    CaReactorPage& reactor() { return *form->pages.get<CaReactorPage>(); }
    KalkwasserPage& kalk() { return *form->pages.get<KalkwasserPage>(); }
    bool visible(const QWidget* w) {
        form->showPage(Page::Settings);
        return w->isVisibleTo(w->parentWidget());
    }
};

// The flow is millilitres x 1440 / minutes: 50 x 1440 / 30 = 2400 ml a day, shown as 2.4 litres.
// Zero minutes would be a division by zero, so the smallest time is 0.1, and the smallest volume
// is 1 ml.
TEST_F(ReactorPages, TheFlowFollowsMillilitresAndMinutes) {
    giveTank(400);
    CaReactorPage& p = reactor();
    type(p.CaX_Measure_ml, 50);
    type(p.CaX_Measure_mins, 30);
    EXPECT_EQ(p.LCaXFlowrate->text(), UiText(1548) + QStringLiteral(" ") + shown("2.4") + QStringLiteral(" ") + UiText(1546));
    EXPECT_DOUBLE_EQ(p.CaXFlowPerDay, 2400);
    // Zero minutes become 0.1 before the flow is computed.
    type(p.CaX_Measure_mins, 0);
    EXPECT_EQ(p.CaX_Measure_mins->value(), 0.1);
    EXPECT_DOUBLE_EQ(p.CaXFlowPerDay, 50 * 1440 / 0.1);
    type(p.CaX_Measure_ml, 0);
    EXPECT_EQ(p.CaX_Measure_ml->value(), 1);
}

// The twins show the start values' water in meq/l and ppm from the first start on, and the
// result's captions follow the language like the rest of the page.
// Typed key by key and committed with Enter: every valid value can be typed, "0 or less"
// becomes 1 and "below 0.1" becomes 0.1 only at the commit, and the whole millilitres refuse a
// decimal separator. 50 ml in 0.5 minutes: 50 x 1440 / 0.5 = 144000 ml = 144.0 litres a day.
TEST_F(ReactorPages, MinutesAndMillilitresTypedKeyByKey) {
    giveTank(400);
    CaReactorPage& p = reactor();
    TypeAndEnter(p.CaX_Measure_ml, "50");
    // Both separators are accepted for the minutes. "05" is 5 minutes, which gives 50 x 1440 / 5 =
    // 14400 ml, shown as 14.4. "0" and "0.05" both end at 0.1 minutes, which gives 720.0.
    const struct { const char* typed; double minutes; const char* litresPerDay; } minutes[] = {
        {"0.5", 0.5, "144.0"}, {"0,5", 0.5, "144.0"}, {"05", 5, "14.4"}, {"0", 0.1, "720.0"}, {"0.05", 0.1, "720.0"}, {"30", 30, "2.4"},
    };
    for (const auto& c : minutes) {
        TypeAndEnter(p.CaX_Measure_mins, c.typed);
        EXPECT_EQ(p.CaX_Measure_mins->value(), c.minutes) << c.typed;
        EXPECT_EQ(p.LCaXFlowrate->text(), UiText(1548) + QStringLiteral(" ") + shown(c.litresPerDay) + QStringLiteral(" ") + UiText(1546))
            << c.typed;
    }
    // The order of the rows matters: "12.5" is refused and leaves the 5 that the row before it
    // entered.
    const struct { const char* typed; double ml; } millilitres[] = {{"-10", 1}, {"0", 1}, {"05", 5}, {"12.5", 5}, {"120", 120}};
    for (const auto& c : millilitres) {
        TypeAndEnter(p.CaX_Measure_ml, c.typed);
        EXPECT_EQ(p.CaX_Measure_ml->value(), c.ml) << c.typed;
    }
    TypeAndEnter(p.SECaX_Measure_TankCa, "-50");
    EXPECT_EQ(p.SECaX_Measure_TankCa->value(), 1);
}

// The dKH editor holds the start value, and each twin must equal its conversion rounded to the
// twin's own number of decimals. Nothing is typed beforehand, so the twins cannot have been filled
// by an edit.
TEST_F(ReactorPages, TheTwinsAndCaptionsFollowFromTheStart) {
    giveTank(400);
    CaReactorPage& p = reactor();
    for (const int unit : {2, 3}) {
        alkalinityUnit(unit);
        TFloatSpinEdit* tank = unit == 2 ? p.SECaX_Measure_TankAlkMeq : p.SECaX_Measure_TankAlkPPM;
        TFloatSpinEdit* reactor = unit == 2 ? p.SECaX_Measure_ReactorAlkMeq : p.SECaX_Measure_ReactorAlkPPM;
        EXPECT_TRUE(tank->isVisibleTo(form->Pages[20])) << unit;
        EXPECT_EQ(tank->value(), RoundFloat(DkhToAlkalinity(p.SECaX_Measure_TankAlk->value(), unit), tank->decimals())) << unit;
        EXPECT_EQ(reactor->value(), RoundFloat(DkhToAlkalinity(p.SECaX_Measure_ReactorAlk->value(), unit), reactor->decimals())) << unit;
    }
    EXPECT_TRUE(p.RBCaX_Measure_Ca->isChecked()) << "a unit switch keeps the measured element";
    // The label is found before the language changes, so the same object has to take the new text.
    auto* caption = form->Pages[20]->findChild<QLabel*>(QStringLiteral("LCaXResultAlkTxt"));
    ASSERT_NE(caption, nullptr);
    SetLanguage(form->Ctx, 1);
    EXPECT_EQ(caption->text(), UiText(144, 1));
}

// Water leaving the reactor with less calcium than the tank, 420 against 430, cannot cover any
// consumption. The note then shows and both results are dashes.
TEST_F(ReactorPages, CalciumMeasuredShowsTheNoteOrTheCoveredConsumption) {
    giveTank(400);
    CaReactorPage& p = reactor();
    p.RBCaX_Measure_Ca->setChecked(true);
    type(p.CaX_Measure_ml, 50);
    type(p.CaX_Measure_mins, 30);
    type(p.SECaX_Measure_TankCa, 430);
    type(p.SECaX_Measure_ReactorCa, 420);
    EXPECT_TRUE(p.LCaX_CheckMeasurements->isVisibleTo(form->Pages[20]));
    EXPECT_EQ(p.LCaXResultCa->text(), QStringLiteral("---"));
    EXPECT_EQ(p.LCaXResultAlk->text(), QStringLiteral("---"));
    type(p.SECaX_Measure_ReactorCa, 800);
    EXPECT_FALSE(p.LCaX_CheckMeasurements->isVisibleTo(form->Pages[20]));
    // (800 - 430) x 2.4 l / 400 l = 2.22 mg/l a day. The alkalinity follows from the calcium: 2.22
    // x 0.14017666 = 0.31 dKH.
    EXPECT_EQ(p.LCaXResultCa->text(), shown("2.22 mg/l"));
    EXPECT_EQ(p.LCaXResultAlk->text(), shown("0.31 °dKH"));
    // The alkalinity editors are off while calcium is measured.
    EXPECT_TRUE(p.SECaX_Measure_ReactorCa->isEnabled());
    EXPECT_FALSE(p.SECaX_Measure_TankAlk->isEnabled());
}

// The volume is the divisor of the result, so 0 litres gives dashes. The note stays hidden because
// the measurements themselves are plausible, 800 above 430.
TEST_F(ReactorPages, WithoutATankVolumeNothingIsDivided) {
    giveTank(0);
    CaReactorPage& p = reactor();
    type(p.SECaX_Measure_ReactorCa, 800);
    type(p.SECaX_Measure_TankCa, 430);
    EXPECT_FALSE(p.LCaX_CheckMeasurements->isVisibleTo(form->Pages[20]));
    EXPECT_EQ(p.LCaXResultCa->text(), QStringLiteral("---"));
    EXPECT_EQ(p.LCaXResultAlk->text(), QStringLiteral("---"));
}

// With meq/l chosen, typing into the meq editors sets the dKH and ppm twins, and the result is
// computed from the dKH values.
TEST_F(ReactorPages, AlkalinityInMeqActsOnlyThroughTheMeqEditors) {
    giveTank(400);
    alkalinityUnit(2);
    CaReactorPage& p = reactor();
    p.RBCaX_Measure_Alk->setChecked(true);
    EXPECT_FALSE(p.SECaX_Measure_ReactorCa->isEnabled());
    EXPECT_TRUE(p.SECaX_Measure_TankAlkMeq->isVisibleTo(form->Pages[20]));
    EXPECT_FALSE(p.SECaX_Measure_TankAlk->isVisibleTo(form->Pages[20]));
    type(p.CaX_Measure_ml, 50);
    type(p.CaX_Measure_mins, 30);
    type(p.SECaX_Measure_ReactorAlkMeq, 10);
    type(p.SECaX_Measure_TankAlkMeq, 3);
    // 3 meq/l is 3 x 2.809 = 8.427 dKH, shown as 8.4. The ppm twin is expected from the unrounded
    // conversion, not from the 8.4.
    EXPECT_DOUBLE_EQ(p.SECaX_Measure_TankAlk->value(), RoundFloat(Alkalinity2dKH(3), 1));
    EXPECT_EQ(p.SECaX_Measure_TankAlkPPM->value(), RoundFloat(dKH2AlkPPM(Alkalinity2dKH(3)), 0));
    // Repeats the page's calculation with the rounded dKH values its editors hold. The flow of
    // 2400 comes from 50 ml in 30 minutes.
    TCaXInput in;
    in.measureCa = false;
    in.reactorAlk = p.SECaX_Measure_ReactorAlk->value();
    in.tankAlk = p.SECaX_Measure_TankAlk->value();
    in.flowMlPerDay = 2400;
    in.tankLitres = 400;
    const QString expected = CaXAlkResultText(CaX_Dosage(in), 2);
    EXPECT_EQ(p.LCaXResultAlk->text(), expected);
    EXPECT_TRUE(p.LCaXResultAlk->text().endsWith(QStringLiteral(" mEq")));
    // The ppm twin edited meanwhile changes nothing else.
    const double dKH = p.SECaX_Measure_TankAlk->value();
    const double meq = p.SECaX_Measure_TankAlkMeq->value();
    // The ppm editor does not belong to the chosen unit, so its change must reach neither the
    // twins nor the result.
    type(p.SECaX_Measure_TankAlkPPM, 500);
    EXPECT_EQ(p.SECaX_Measure_TankAlk->value(), dKH);
    EXPECT_EQ(p.SECaX_Measure_TankAlkMeq->value(), meq);
    EXPECT_EQ(p.LCaXResultAlk->text(), expected);
}

// Clicking the volume leads to the place where it is edited, the tanks tab of the settings page,
// and shows the picture there that leads back.
TEST_F(ReactorPages, TheTankVolumeLabelsAndTheJumpToTheTankData) {
    giveTank(400);
    EXPECT_EQ(reactor().LCaXTankvol->text(), shown("400.0 L"));
    EXPECT_EQ(kalk().LKalkTankVol->text(), shown("400.0 L"));
    form->showPage(20);
    reactor().LCaXTankvolClick();
    EXPECT_EQ(form->PageControlMainView->TabIndex(), Page::Settings);
    EXPECT_EQ(form->PageControl2->TabIndex(), SettingsTab::Tanks);
    EXPECT_TRUE(form->pages.get<TanksTab>()->BorderChangeTankData->isVisible() || form->pages.get<TanksTab>()->BorderChangeTankData->isVisibleTo(form.get()));
    QWidget* back = form->BackControls->BackToOriginPictures[SettingsTab::Tanks];
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisibleTo(back->parentWidget()));
}

// 400 l x 2 mg/l x 0.1228 / 100 = 0.98 l of saturated solution a day. A vessel of 1 l just holds
// that, so the warning about its size stays away until the volume is set to 0.
TEST_F(ReactorPages, KalkwasserSaturatedForFourHundredLitres) {
    giveTank(400);
    KalkwasserPage& p = kalk();
    p.CKalkTypeSelect->setItemIndex(0);
    p.CKalkTypeSelectChange();
    type(p.SEKalkCaRaise, 2);
    type(p.SEKalkMixVol, 1);
    EXPECT_EQ(p.LKalkReqAmount->text(), shown("0.98 [L]"));
    EXPECT_FALSE(p.LWarnKalkMixingVesselSmall->isVisibleTo(form->Pages[24]));
    EXPECT_TRUE(p.LWarnKalkpH->isVisibleTo(form->Pages[24]));
    EXPECT_FALSE(p.LWarnKalkBacteriaFood->isVisibleTo(form->Pages[24]));
    EXPECT_FALSE(p.PanKalkVinegar->isVisibleTo(form->Pages[24]));
    EXPECT_EQ(p.LKalkRaiseInfoCa->text(), KalkCaInfoText(0));
    type(p.SEKalkMixVol, 0);
    EXPECT_TRUE(p.LWarnKalkMixingVesselSmall->isVisibleTo(form->Pages[24]));
    // The rise's twins follow the calcium: 2 mg/l are 0.28 dKH.
    EXPECT_EQ(p.SEKalkAlkRaise->text(), shown("0.28"));
}

// The amounts go by the mixing vessel and not by the tank: 4 l x 8.9 g = 35.6 g of powder, with 48
// ml of vinegar. The warnings change places with the type: the one about bacteria food shows and
// the one about pH does not.
TEST_F(ReactorPages, KalkwasserWithVinegarMixesTheContainer) {
    giveTank(400);
    KalkwasserPage& p = kalk();
    p.CKalkTypeSelect->setItemIndex(1);
    p.CKalkTypeSelectChange();
    type(p.SEKalkMixVol, 4);
    EXPECT_EQ(p.LKalkCaOH2Amount->text(), shown("35.6 [g]"));
    EXPECT_EQ(p.LKalkSpoonAmount->text(), shown("3.2 ") + UiText(1573));
    EXPECT_EQ(p.LKalkVinegarAmount->text(), QStringLiteral("48 [ml]"));
    EXPECT_TRUE(p.PanKalkVinegar->isVisibleTo(form->Pages[24]));
    EXPECT_TRUE(p.LWarnKalkBacteriaFood->isVisibleTo(form->Pages[24]));
    EXPECT_FALSE(p.LWarnKalkpH->isVisibleTo(form->Pages[24]));
}

// The typed gallons are turned into whole litres: 2 x 3.785 = 7.57, taken as 8.
TEST_F(ReactorPages, KalkwasserInUsUnitsTakesGallonsAsWholeLitres) {
    giveTank(400, true);
    KalkwasserPage& p = kalk();
    EXPECT_TRUE(p.SEKalkMixVolGal->isVisibleTo(form->Pages[24]));
    EXPECT_FALSE(p.SEKalkMixVol->isVisibleTo(form->Pages[24]));
    type(p.SEKalkMixVolGal, 2);
    EXPECT_EQ(p.SEKalkMixVol->value(), 8); // 7.57 l
    EXPECT_TRUE(p.LKalkReqAmount->text().endsWith(QStringLiteral(" [gal]")));
    EXPECT_TRUE(p.LKalkCaOH2Amount->text().endsWith(UnitText(139, 2)));
}

TEST_F(ReactorPages, KalkwasserInUsUnitsMixesForTheGallonsShown) {
    // A first start keeps 5 l and shows them as 1 gal. In US units the amounts are for the 1 gal
    // shown, taken as 4 l like a typed gallon: 4 x 8.9 g = 35.6 g, 3.2 teaspoons (5 l would be 4.0).
    giveTank(400, true);
    KalkwasserPage& p = kalk();
    // The start values are asserted because the amounts below rest on them. 5 l is 1.32 gal, shown
    // as 1.
    ASSERT_EQ(p.SEKalkMixVol->value(), 5);
    ASSERT_EQ(p.SEKalkMixVolGal->value(), 1);
    p.CKalkTypeSelect->setItemIndex(1);
    p.CKalkTypeSelectChange();
    EXPECT_EQ(p.LKalkSpoonAmount->text(), shown("3.2 ") + UiText(1573));
    EXPECT_EQ(p.SEKalkMixVol->value(), 5) << "the kept litres are not rewritten";
}

// 17.85 ppm is 1.0 dKH, and 1 / 0.14017666 = 7.13 gives 7.1 mg/l of calcium.
TEST_F(ReactorPages, KalkwasserAlkalinityInPpmCouplesTheCalcium) {
    giveTank(400);
    alkalinityUnit(3);
    KalkwasserPage& p = kalk();
    type(p.SEKalkAlkRaisePPM, 17.85);
    EXPECT_EQ(p.SEKalkCaRaise->value(), RoundFloat(1 / 0.14017666, 1));
    EXPECT_EQ(p.SEKalkAlkRaise->value(), 1.0);
    // The dKH editor is not the unit's: typing into it changes nothing.
    type(p.SEKalkAlkRaise, 3);
    EXPECT_EQ(p.SEKalkCaRaise->value(), RoundFloat(1 / 0.14017666, 1));
}

TEST_F(ReactorPages, KalkwasserDosesTheCalciumThatTheAlkalinityGives) {
    // 0.5 meq/l = 0.5 x 2.809 = 1.4045 dKH; Ca = 1.4045 / 0.14017666 = 10.0195 mg/l, shown 10.0.
    // 160 l x 10.0195 x 0.1228 / 100 = 1.9686 l a day ("1.97"); the rounded 10.0 would give 1.96.
    giveTank(160);
    alkalinityUnit(2);
    KalkwasserPage& p = kalk();
    p.CKalkTypeSelect->setItemIndex(0);
    p.CKalkTypeSelectChange();
    type(p.SEKalkAlkRaiseMeq, 0.5);
    EXPECT_EQ(p.SEKalkCaRaise->text(), shown("10.0"));
    EXPECT_EQ(p.LKalkReqAmount->text(), shown("1.97 [L]"));
    // Typed in mg/l the calcium is taken as typed: 160 x 12 x 0.1228 / 100 = 2.3578.
    type(p.SEKalkCaRaise, 12);
    EXPECT_EQ(p.LKalkReqAmount->text(), shown("2.36 [L]"));
    EXPECT_EQ(p.SEKalkAlkRaiseMeq->text(), shown("0.60")) << "12 x 0.14017666 / 2.809 = 0.5988";
}

// While the loading flag is set, changed editors must not start a calculation. With the 5 mg/l
// taken up, the amount would be 400 x 5 x 0.1228 / 100 = 2.46 instead of the 0.98 that stays.
TEST_F(ReactorPages, NothingIsComputedWhileTheSettingsAreRead) {
    giveTank(400);
    KalkwasserPage& k = kalk();
    type(k.SEKalkCaRaise, 2);
    const QString before = k.LKalkReqAmount->text();
    form->Settings.SettingsLoading = true;
    type(k.SEKalkCaRaise, 5);
    type(reactor().SECaX_Measure_ReactorCa, 900);
    // The flag is taken back before the comparison, so ending the loading state by itself does not
    // recompute either.
    form->Settings.SettingsLoading = false;
    EXPECT_EQ(k.LKalkReqAmount->text(), before);
}

TEST_F(ReactorPages, ChoosingATankComputesBothPages) {
    GiveTanks(*form, 2, [](TTAnkRec& t, int i) {
        t.name = QStringLiteral("Tank %1").arg(i + 1);
        t.TankID = QStringLiteral("ID%1").arg(i);
        t.Vol = i == 0 ? 400 : 200;
    });
    type(kalk().SEKalkCaRaise, 2);
    EXPECT_EQ(kalk().LKalkReqAmount->text(), shown("0.98 [L]"));
    SelectTankAsUser(*form, 1);
    EXPECT_EQ(kalk().LKalkReqAmount->text(), shown("0.49 [L]"));
    // The reactor's result for 200 l is kept as text and only has to differ from the one for 400
    // l, so this part does not depend on the start values' exact result.
    const QString half = reactor().LCaXResultCa->text();
    SelectTankAsUser(*form, 0);
    EXPECT_NE(reactor().LCaXResultCa->text(), half);
}

TEST_F(ReactorPages, TheAssistantsLinksLeadToTheirPages) {
    CamAssistantPages& a = *form->pages.get<CamAssistantPages>();
    const struct {
        QObject* control;
        int page;
    } cases[] = {{a.LLearnCaX, 19}, {a.BtnCaXMeasure, 20}, {a.BtnCaXAdjust, 21},
                 {a.LLearnKalk, 23}, {a.BtnKalkwasserDosage, 24}, {a.LCCRequirementsLearn, 25}};
    for (const auto& c : cases) {
        // Each case starts from the assistant again, so a link that does nothing leaves the wrong
        // page number behind.
        form->showPage(Page::CamAssistant);
        // The table mixes buttons and link labels. Whatever is not a QPushButton is cast to
        // TLinkLabel unchecked, so a new entry must be one of these two kinds.
        if (auto* b = qobject_cast<QPushButton*>(c.control)) b->click();
        else Q_EMIT static_cast<TLinkLabel*>(c.control)->clicked();
        EXPECT_EQ(form->PageControlMainView->TabIndex(), c.page) << c.page;
    }
    // Their pages were made on the way.
    EXPECT_TRUE(form->pages.built<CaXInfoPages>());
    EXPECT_TRUE(form->pages.built<CaReactorPage>());
    EXPECT_TRUE(form->pages.built<KalkwasserPage>());
}

// The page must exist before its labels are looked up, and it then has to follow later unit
// changes.
TEST_F(ReactorPages, TheFixedAlkalinityTextsOfPageTwentyTwoFollowTheUnit) {
    form->pages.get<CaXInfoPages>(); // made on its first show
    auto* crit = form->Pages[22]->findChild<QLabel*>(QStringLiteral("LCAM_CritOverdoseAlk"));
    auto* perDay = form->Pages[22]->findChild<QLabel*>(QStringLiteral("LCAM_ConsPerDay_Alk"));
    ASSERT_TRUE(crit && perDay);
    giveTank(400);
    alkalinityUnit(2);
    // The commas are part of these fixed texts, so they are compared literally and not passed
    // through shown.
    EXPECT_EQ(crit->text(), QStringLiteral("5,5 [mEq]"));
    EXPECT_EQ(perDay->text(), QStringLiteral("0,1 .. 0,7 [mEq]"));
    alkalinityUnit(1);
    EXPECT_EQ(crit->text(), QStringLiteral("15 [dKH]"));
}

// The first step sets editors away from their start values, and the second reads them from a new
// window. Only the language is guarded here, since the helper supplies the windows.
TEST(ReactorSettingsFile, BothPagesComeBackAfterARestart) {
    ProcessStateGuard language(2);
    AcrossARestart(
        [](TForm1& form) {
            CaReactorPage& r = *form.pages.get<CaReactorPage>();
            r.CaX_Measure_ml->setValue(77);
            r.CaX_Measure_mins->setValue(12.5);
            r.SECaX_Measure_ReactorCa->setValue(700);
            r.SECaX_Measure_TankCa->setValue(420);
            r.SECaX_Measure_ReactorAlk->setValue(25);
            r.SECaX_Measure_TankAlk->setValue(7.5);
            // Chosen after the calcium values are set, so the file has to bring back calcium
            // figures whose editors are disabled.
            r.RBCaX_Measure_Alk->setChecked(true);
            KalkwasserPage& k = *form.pages.get<KalkwasserPage>();
            k.SEKalkMixVol->setValue(12);
            k.SEKalkCaRaise->setValue(3.5);
            k.CKalkTypeSelect->setItemIndex(1);
        },
        [](TForm1& next) {
            const CaReactorPage& r = *next.pages.get<CaReactorPage>();
            EXPECT_EQ(r.CaX_Measure_ml->value(), 77);
            EXPECT_EQ(r.CaX_Measure_mins->value(), 12.5);
            EXPECT_EQ(r.SECaX_Measure_ReactorCa->value(), 700);
            EXPECT_EQ(r.SECaX_Measure_TankCa->value(), 420);
            EXPECT_EQ(r.SECaX_Measure_TankAlk->value(), 7.5);
            // The twins are derived from the dKH values read.
            EXPECT_EQ(r.SECaX_Measure_TankAlkMeq->value(), RoundFloat(dKH2Alkalinity(7.5), 2));
            EXPECT_EQ(r.SECaX_Measure_ReactorAlkPPM->value(), RoundFloat(dKH2AlkPPM(25), 0));
            // Line 1213 ran the radio's handler: alkalinity measured, the calcium editors off.
            EXPECT_TRUE(r.RBCaX_Measure_Alk->isChecked());
            EXPECT_FALSE(r.CaXMeasureCa);
            EXPECT_FALSE(r.SECaX_Measure_ReactorCa->isEnabled());
            const KalkwasserPage& k = *next.pages.get<KalkwasserPage>();
            EXPECT_EQ(k.SEKalkMixVol->value(), 12);
            // 12 l is 3.17 gal, shown as the whole number 3. The litres stay 12 and are not
            // recalculated from the rounded gallons.
            EXPECT_EQ(k.SEKalkMixVolGal->value(), 3);
            EXPECT_EQ(k.SEKalkCaRaise->value(), 3.5);
            // 3.5 x 0.14017666 = 0.4906, rounded to 0.49. The first step set only the calcium.
            EXPECT_EQ(k.SEKalkAlkRaise->value(), RoundFloat(3.5 * 0.14017666, 2));
            EXPECT_EQ(k.CKalkTypeSelect->ItemIndex(), 1);
        });
}

} // namespace
