#include <gtest/gtest.h>

#include "app/TForm1.h"
#include "core/AppState.h"
#include "core/TankList.h"
#include "core/WaterValues.h"
#include "core/ui/TankWaterModel.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/WindowFixture.h"
#include "support/TankSheetDriver.h"

namespace {
using E = TTankWaterModel::TEditor;

class TankWater : public ReadyWindowTest {
protected:
    // Tank 1 is filled with tap water of Ca 60, Mg 7 and 2.1 dKH, its relative densities refer to
    // 20 °C; tank 2 with purified water, its tap water Ca 300, Mg 400, 4.0 dKH, at 25 °C.
    void twoTanks() {
        GiveTanks(*form, 2, [](TTAnkRec& t, int i) {
            t.name = QStringLiteral("Tank %1").arg(i + 1);
            t.TankID = QStringLiteral("ID%1").arg(i);
            t.PurifiedWater = i == 1;
            t.TapWaterCa = i == 0 ? 60 : 300;
            t.TapWaterMg = i == 0 ? 7 : 400;
            t.TapWaterKH = i == 0 ? 2.1 : 4.0;
            t.relDichteTemp = i == 0 ? 20.0 : 25.0;
        });
        for (int i : {0, 1}) slot(i).HasChanged = false;
    }
    TTankWaterModel& water() { return *form->pages.get<TTankWaterModel>(); }
    TTAnkRec& slot(int i) { return form->State.TankList[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(TankWater, TheTankSwitchCarriesEachTanksWaterThroughTheModel) {
    twoTanks();
    const struct {
        int tank;
        int freshwater;
        double ca, mg, kh, meqShown, ppmShown, celsius, fahrenheit;
    } cases[] = {
        // 2.1 dKH = 2.1 / 2.809 = 0.748 meq/l, shown 0.7; 2.1 * 17.85 = 37.485 ppm, shown 37.5;
        // 20 °C = 20 * 9 / 5 + 32 = 68 °F.
        {0, 1, 60, 7, 2.1, 0.7, 37.5, 20.0, 68.0},
        // 4.0 dKH = 1.424 meq/l, shown 1.4; 71.4 ppm; 25 °C = 77 °F.
        {1, 0, 300, 400, 4.0, 1.4, 71.4, 25.0, 77.0},
        {0, 1, 60, 7, 2.1, 0.7, 37.5, 20.0, 68.0},
    };
    for (const auto& c : cases) {
        form->pages.get<TTanksModel>()->chooseTank(c.tank);
        EXPECT_EQ(water().Freshwater(), c.freshwater) << c.tank;
        EXPECT_EQ(water().FreshwaterShown(), c.freshwater) << c.tank;
        EXPECT_EQ(water().linked(E::Ca), c.ca) << c.tank;
        EXPECT_EQ(water().linked(E::Mg), c.mg) << c.tank;
        EXPECT_EQ(water().linked(E::KH), c.kh) << c.tank;
        EXPECT_DOUBLE_EQ(water().shown(E::MEq), c.meqShown) << c.tank;
        EXPECT_DOUBLE_EQ(water().shown(E::AlkPPM), c.ppmShown) << c.tank;
        EXPECT_DOUBLE_EQ(water().linked(E::RelDensTemp), c.celsius) << c.tank;
        EXPECT_DOUBLE_EQ(water().linked(E::RelDensTempF), c.fahrenheit) << c.tank;
        // The pages read the water model; the sheet shows the same.
        const TWaterValues& w = *form->State.Water;
        EXPECT_EQ(w.TapWaterUsed(), c.freshwater == 1) << c.tank;
        EXPECT_EQ(w.TapwaterCa(), c.ca) << c.tank;
        EXPECT_EQ(w.TapwaterKH(), c.kh) << c.tank;
        EXPECT_DOUBLE_EQ(w.RelDensTemp(), c.celsius) << c.tank;
        EXPECT_EQ(LinkedValue(form->pages.get<TanksTab>()->SE_TapwaterKH), c.kh) << c.tank;
        EXPECT_EQ(form->pages.get<TanksTab>()->SE_TapwaterMg->value(), c.mg) << c.tank;
        EXPECT_EQ(form->pages.get<TanksTab>()->RGFreshwater->ItemIndex(), c.freshwater) << c.tank;
        EXPECT_EQ(form->pages.get<TanksTab>()->PanTapwaterData->isVisibleTo(form->pages.get<TanksTab>()->GBFreshWater), c.freshwater == 1) << c.tank;
    }
    // The switches left both records as they were.
    EXPECT_EQ(slot(0).TapWaterCa, 60);
    EXPECT_EQ(slot(0).TapWaterMg, 7);
    EXPECT_EQ(slot(0).TapWaterKH, 2.1);
    EXPECT_EQ(slot(0).relDichteTemp, 20.0);
    EXPECT_FALSE(slot(0).PurifiedWater);
    EXPECT_TRUE(slot(1).PurifiedWater);
    EXPECT_EQ(slot(1).TapWaterCa, 300);
}

TEST_F(TankWater, AnEditMirrorsOnlyInTheAlkalinityUnitInUseAndGoesIntoTheTank) {
    const struct {
        const char* what;
        int unit; // 1 dKH, 2 meq/l, 3 ppm
        E editor;
        double typed;
        double kh, khShown, meqShown, ppmShown;
    } cases[] = {
        {"2.1 dKH", 1, E::KH, 2.1, 2.1, 2.1, 0.7, 37.5},
        // 1.5 meq/l * 2.809 = 4.2135 dKH, shown 4.2; * 17.85 = 75.21 ppm, shown 75.2.
        {"1.5 meq/l", 2, E::MEq, 1.5, 1.5 * 2.809, 4.2, 1.5, 75.2},
        // 100 ppm / 17.85 = 5.602 dKH, shown 5.6; / 2.809 = 1.994 meq/l, shown 2.0.
        {"100 ppm", 3, E::AlkPPM, 100, 100 / 17.85, 5.6, 2.0, 100},
    };
    for (const auto& c : cases) {
        SetUp();
        twoTanks();
        form->Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(c.unit);
        slot(0).HasChanged = false;
        water().userEdit(c.editor, {false, 0, 0, c.typed});
        EXPECT_NEAR(water().linked(E::KH), c.kh, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(water().shown(E::KH), c.khShown) << c.what;
        EXPECT_DOUBLE_EQ(water().shown(E::MEq), c.meqShown) << c.what;
        EXPECT_DOUBLE_EQ(water().shown(E::AlkPPM), c.ppmShown) << c.what;
        EXPECT_NEAR(form->State.Water->TapwaterKH(), c.kh, 1e-9) << c.what;
        EXPECT_NEAR(slot(0).TapWaterKH, c.kh, 1e-9) << c.what;
        EXPECT_TRUE(slot(0).HasChanged) << c.what;
        EXPECT_DOUBLE_EQ(form->pages.get<TanksTab>()->SE_TapwaterKH->value(), c.khShown) << c.what;
        // An edit of an editor of another unit (hidden) moves nothing and marks nothing.
        slot(0).HasChanged = false;
        const E other = c.editor == E::KH ? E::MEq : E::KH;
        water().userEdit(other, {false, 0, 0, 9.0});
        EXPECT_NEAR(slot(0).TapWaterKH, c.kh, 1e-9) << c.what;
        EXPECT_FALSE(slot(0).HasChanged) << c.what;
        EXPECT_DOUBLE_EQ(water().shown(E::AlkPPM), c.ppmShown) << c.what;
    }
}

TEST_F(TankWater, AValueIsHeldAsItsEditorHoldsIt) {
    twoTanks();
    // Put in: the exact value is kept while the editor shows what it shows for it.
    water().put(E::KH, 2.14);
    water().put(E::Ca, 60.4);
    EXPECT_DOUBLE_EQ(water().shown(E::KH), 2.1);
    EXPECT_DOUBLE_EQ(water().linked(E::KH), 2.14);
    EXPECT_DOUBLE_EQ(water().shown(E::Ca), 60);
    TTAnkRec t = slot(0);
    water().takeTankSettings(t);
    EXPECT_DOUBLE_EQ(t.TapWaterKH, 2.14);
    EXPECT_EQ(t.TapWaterCa, 60); // the calcium as shown
    // The sheet's editor holds the same.
    EXPECT_DOUBLE_EQ(LinkedValue(form->pages.get<TanksTab>()->SE_TapwaterKH), 2.14);
    // A value typed over it is the value shown.
    water().userEdit(E::KH, {true, 2.14, 2.1, 2.3});
    EXPECT_DOUBLE_EQ(water().linked(E::KH), 2.3);
    // Beyond the editor's range a value shows as its end.
    water().put(E::Mg, 5e15);
    EXPECT_DOUBLE_EQ(water().shown(E::Mg), 1e15);
    EXPECT_DOUBLE_EQ(form->pages.get<TanksTab>()->SE_TapwaterMg->value(), 1e15);
}

TEST_F(TankWater, TheReferenceTemperaturesCaptionsAreTextsOfTheModel) {
    twoTanks();
    QString unit, at25;
    ASSERT_TRUE(form->Ctx.Handlers.text(QStringLiteral("RelDensityUnit"), unit));
    ASSERT_TRUE(form->Ctx.Handlers.text(QStringLiteral("RelDensityUnitAt25"), at25));
    // "[-]@" + 20 °C with one decimal.
    EXPECT_EQ(unit, QStringLiteral("[-]@20.0°C"));
    EXPECT_EQ(at25, QStringLiteral("[-]@20.0°C ") + UiText(20) + QStringLiteral(" 25°C"));
    // In °F: 20 °C = 68.0 °F.
    form->pages.get<TUnitSettingsModel>()->chooseUnitSystem(2);
    ASSERT_TRUE(form->Ctx.Handlers.text(QStringLiteral("RelDensityUnit"), unit));
    EXPECT_EQ(unit, QStringLiteral("[-]@68.0°F"));
    EXPECT_EQ(form->pages.get<TanksTab>()->LRelDensityHlp->text(), unit);
}
