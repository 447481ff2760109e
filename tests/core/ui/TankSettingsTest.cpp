#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <algorithm>
#include <tuple>

#include "core/TankList.h"
#include "core/Units.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/Dialogs.h"
#include "app/TForm1.h"
#include "core/ui/TargetsSheetModel.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "salt/ui/OwnSaltsModel.h"
#include "salt/ui/SalinityAssistant.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/SaltingPage.h"
#include "tables/SaltTable.h"
#include "storage/SettingsModel.h"
#include "storage/SettingsFile.h"
#include "app/SettingsWiring.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"
#include "support/StepsByName.h"
#include "support/WindowFixture.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/CaReactorPage.h"
#include "dosing/ui/CaXInfoPages.h"
#include "dosing/ui/LiquidDosingPage.h"

namespace {

class TankSettings : public ReadyWindowTest {
protected:
    // Tanks as the settings file leaves them: slots with their records, the chooser filled.
    void addTanks(int n, const std::function<void(TTAnkRec&)>& edit = {}) {
        for (int i = 0; i < n; ++i) {
            TTAnkRec& t = form->State.TankList[i];
            t = StartSlot();
            SetNewTankDefaults(t);
            t.name = QStringLiteral("Tank %1").arg(i + 1);
            t.TankID = QStringLiteral("ID%1").arg(i);
            t.Vol = 400;
            t.WWvol = 40;
            if (edit) edit(t);
        }
        form->State.TankCount = n;
        form->pages.get<TTanksModel>()->FillTankChooser(0);
        form->pages.get<TTanksModel>()->ChangeTanks();
    }
    void select(int i) {
        form->pages.get<TanksTab>()->CBoxMyTanks->setItemIndex(i);
        form->pages.get<TanksTab>()->CBoxMyTanksChange();
    }
    void chooseAlkalinityUnit(int item) {
        form->pages.get<UnitSettingsPage>()->CInputAlkalinity->setItemIndex(item);
        form->pages.get<UnitSettingsPage>()->CInputAlkalinityChange();
    }
    // A label of a page that is built elsewhere, as that page will name it.
    QLabel* pageLabel(int page, const char* name) {
        // A page that is built has the label already, on whichever page it sits.
        if (auto* existing = form->findChild<QLabel*>(QString::fromLatin1(name))) return existing;
        auto* l = new QLabel(form->Pages[page]);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    }
    TTAnkRec& slot(int i) { return form->State.TankList[i]; }
    TargetsTab& targets() { return *form->pages.get<TargetsTab>(); }
    TanksTab& sheet() { return *form->pages.get<TanksTab>(); }
};

} // namespace

TEST_F(TankSettings, AlkalinityTargetMirrorsThroughDkhAndIsStoredInEachUnit) {
    const struct {
        const char* what;
        int unit;          // list item: 0 dKH, 1 meq/l, 2 ppm
        int editor;        // which editor the user types into
        double typed;
        double dkh, meq, ppm; // shown afterwards
        double storedDkh;
    } cases[] = {
        {"8.0 dKH", 0, 0, 8.0, 8.0, 2.8, 142.8, 8.0},
        {"125.0 ppm", 2, 2, 125.0, 7.0, 2.5, 125.0, 125.0 / 17.85},
        {"3.0 meq/l", 1, 1, 3.0, 8.4, 3.0, 150.4, 3.0 * 2.809},
    };
    for (const auto& c : cases) {
        SetUp();
        addTanks(1);
        chooseAlkalinityUnit(c.unit);
        TFloatSpinEdit* editors[] = {targets().MyStdKh, targets().MyStdALk, targets().MyStdAlkPPM};
        editors[c.editor]->setValue(c.typed + 1); // away from the start value, then the value
        editors[c.editor]->setValue(c.typed);
        EXPECT_DOUBLE_EQ(targets().MyStdKh->value(), c.dkh) << c.what;
        EXPECT_DOUBLE_EQ(targets().MyStdALk->value(), c.meq) << c.what;
        EXPECT_DOUBLE_EQ(targets().MyStdAlkPPM->value(), c.ppm) << c.what;
        EXPECT_NEAR(slot(0).dKHTarget, c.storedDkh, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(slot(0).AlkTarget, c.meq) << c.what;
        EXPECT_DOUBLE_EQ(slot(0).AlkPPMTarget, c.ppm) << c.what;
        EXPECT_TRUE(slot(0).HasChanged) << c.what;
        // Only the editor of the unit in use mirrors: an edit of a hidden twin moves no other editor.
        const int other = (c.editor + 1) % 3, third = (c.editor + 2) % 3;
        const double source = editors[c.editor]->value(), thirdValue = editors[third]->value();
        editors[other]->setValue(editors[other]->value() + 1);
        EXPECT_DOUBLE_EQ(editors[c.editor]->value(), source) << c.what;
        EXPECT_DOUBLE_EQ(editors[third]->value(), thirdValue) << c.what;
        TearDown();
    }
}

TEST_F(TankSettings, StoredValuesDoNotDriftThroughEditorsWithFewerDecimals) {
    // 8.0 dKH stored as 2.8 meq/l (the meq/l editor's one decimal), tap water of 4.0 dKH, and a
    // reference temperature that is no whole number of °F.
    addTanks(2, [](TTAnkRec& t) {
        t.dKHTarget = 8.0;
        t.AlkTarget = 2.8;
        t.AlkPPMTarget = 142.8;
        t.TapWaterKH = 4.0;
        t.relDichteTemp = 25.3;
        t.UsedUnitSystem = 1;
        t.UsedMethodAlkMeasurement = 1;
    });
    ASSERT_EQ(form->State.Units.Alkalinity, 2);
    ASSERT_EQ(form->State.Units.System, 2);
    // Back and forth: every tank is painted and copied back in meq/l and °F.
    select(1);
    select(0);
    MarkCurrentTankChanged(form->Ctx);
    select(1);
    for (int i : {0, 1}) {
        EXPECT_DOUBLE_EQ(slot(i).dKHTarget, 8.0) << i;
        EXPECT_DOUBLE_EQ(slot(i).AlkTarget, 2.8) << i;
        EXPECT_DOUBLE_EQ(slot(i).TapWaterKH, 4.0) << i;
        EXPECT_NEAR(slot(i).relDichteTemp, 25.3, 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(targets().MyStdALk->value(), 2.8);
    EXPECT_DOUBLE_EQ(targets().MyStdKh->value(), 8.0);
    // An edit by the user is taken as typed.
    sheet().SE_TapwatermEq->setValue(1.5);
    EXPECT_DOUBLE_EQ(slot(1).TapWaterKH, 1.5 * 2.809);
    EXPECT_DOUBLE_EQ(sheet().SE_TapwaterKH->value(), 4.2);
}

TEST_F(TankSettings, TopOffWaterShownOnTheSaltingPage) {
    form->pages.get<SaltingPage>();
    QLabel* madeOf = pageLabel(Page::Salting, "LTapwaterInfoTxt");
    QLabel* info = pageLabel(Page::Salting, "LTapwaterInfo");
    addTanks(1);
    const struct { int item; QString madeOf; bool infoShown; bool tapPanel; } cases[] = {
        {1, UiText(1484) + QStringLiteral(" ") + UiText(453), true, true},
        {0, UiText(1484) + QStringLiteral(" ") + UiText(452), false, false},
    };
    for (const auto& c : cases) {
        sheet().RGFreshwater->setItemIndex(c.item);
        EXPECT_EQ(madeOf->text(), c.madeOf);
        EXPECT_EQ(info->isVisibleTo(form->Pages[Page::Salting]), c.infoShown);
        EXPECT_EQ(sheet().PanTapwaterData->isVisibleTo(sheet().GBFreshWater), c.tapPanel);
        EXPECT_EQ(sheet().PanROWater->isVisibleTo(sheet().GBFreshWater), !c.tapPanel);
        EXPECT_EQ(slot(0).PurifiedWater, c.item == 0);
    }
    sheet().RGFreshwater->setItemIndex(1);
    EXPECT_EQ(info->text(), QStringLiteral("Ca:300mg/l Alk:4.0°dKH Mg:400mg/l"));
    // The composition follows the alkalinity unit it is shown in.
    chooseAlkalinityUnit(2);
    EXPECT_EQ(info->text(), QStringLiteral("Ca:300mg/l Alk:71ppm Mg:400mg/l"));
    sheet().SE_TapwaterCa->setValue(250);
    EXPECT_EQ(slot(0).TapWaterCa, 250);
    EXPECT_TRUE(info->text().startsWith(QStringLiteral("Ca:250mg/l")));
}

TEST_F(TankSettings, TankVolumesOnTheCalculatorPages) {
    // The calculator pages, made on their first show, show the volumes themselves.
    form->pages.get<SaltingPage>();
    form->pages.get<CaAlkMgPage>();
    form->pages.get<LiquidDosingPage>();
    const char* const names[] = {"LSWLiter", "LSWLiterBal", "LSWGalBal", "LSWLiterBalLiq", "LSWGalBalLiq", "LSW_Header", "LFW_Header"};
    std::map<std::string, QLabel*> l;
    for (const char* n : names) {
        l[n] = form->findChild<QLabel*>(QString::fromLatin1(n));
        ASSERT_NE(l[n], nullptr) << n;
    }
    form->pages.get<TTanksModel>()->TankVolChange();
    EXPECT_EQ(l["LSWLiter"]->text(), QStringLiteral("500"));
    for (const char* n : {"LSWLiterBal", "LSWGalBal", "LSWLiterBalLiq", "LSWGalBalLiq"}) EXPECT_EQ(l[n]->text(), QStringLiteral("---")) << n;

    const struct { bool us; const char *tank, *waterChange; } cases[] = {
        {false, "400.0 L", "40.0 L"},
        {true, "105.7 gal", "10.6 gal"},
    };
    for (const auto& c : cases) {
        addTanks(1, [&](TTAnkRec& t) { t.UsedUnitSystem = c.us ? 1 : 0; });
        EXPECT_EQ(l["LSW_Header"]->text(), QString::fromLatin1(c.tank));
        EXPECT_EQ(l["LFW_Header"]->text(), QString::fromLatin1(c.waterChange));
        // The Ca/Alk/Mg pages show both units whatever the unit system.
        EXPECT_EQ(l["LSWLiterBal"]->text(), QStringLiteral("400"));
        EXPECT_EQ(l["LSWGalBalLiq"]->text(), QStringLiteral("105.7"));
    }
}

TEST_F(TankSettings, ACalculatorPageMadeAfterTheTankShowsItsVolume) {
    // 250 l = 66.0 gal (250 / 3.785411784 = 66.04); the pages made now take the chosen tank's.
    addTanks(1, [](TTAnkRec& t) { t.Vol = 250; });
    form->pages.get<CaAlkMgPage>();
    form->pages.get<CaReactorPage>();
    auto* litres = form->findChild<QLabel*>(QStringLiteral("LSWLiterBal"));
    auto* gallons = form->findChild<QLabel*>(QStringLiteral("LSWGalBal"));
    auto* reactor = form->findChild<QLabel*>(QStringLiteral("LCaXTankvol"));
    ASSERT_TRUE(litres && gallons && reactor);
    EXPECT_EQ(litres->text(), QStringLiteral("250"));
    EXPECT_EQ(gallons->text(), QStringLiteral("66.0"));
    EXPECT_EQ(reactor->text(), QStringLiteral("250.0 L"));
    // A page already made follows the next tank's volume.
    addTanks(1, [](TTAnkRec& t) { t.Vol = 1000; });
    EXPECT_EQ(litres->text(), QStringLiteral("1000"));
    EXPECT_EQ(reactor->text(), QStringLiteral("1000.0 L"));
}

// The settings file's top-off water and reference temperature go into the water model, which the
// tank sheet shows and the settings are collected from.
TEST_F(TankSettings, TheSettingsGoThroughTheWaterModel) {
    TSettingsModel read;
    read.RGFreshwater = 1;
    read.SE_TapwaterCa = 300;
    read.SE_TapwaterMg = 400;
    read.SE_TapwaterKH = 4.5;
    read.SERelDensTemp = 20.0;
    read.SERelDensTempF = 68.0;
    form->Ctx.Loader.ApplySettings.run(read);
    const TWaterValues& w = *form->State.Water;
    EXPECT_EQ(w.Freshwater(), 1);
    EXPECT_EQ(w.TapwaterCa(), 300);
    EXPECT_EQ(w.TapwaterMg(), 400);
    EXPECT_EQ(w.TapwaterKH(), 4.5);
    EXPECT_EQ(w.RelDensTemp(), 20.0);
    EXPECT_EQ(w.RelDensTempF(), 68.0);
    EXPECT_EQ(sheet().RGFreshwater->ItemIndex(), 1);
    EXPECT_EQ(LinkedValue(sheet().SE_TapwaterMg), 400);
    // 4.5 dKH = 4.5 * 0.357 = 1.6 meq/l as the twin shows it.
    EXPECT_NEAR(LinkedValue(sheet().SE_TapwatermEq), 1.6, 0.05);
    EXPECT_EQ(LinkedValue(sheet().SERelDensTemp), 20.0);
    // A format the file names that is none of the two keeps the one held.
    TSettingsModel odd = read;
    odd.RGFreshwater = 7;
    form->Ctx.Loader.ApplySettings.run(odd);
    EXPECT_EQ(w.Freshwater(), 1);

    TSettingsModel written;
    form->Ctx.Loader.CollectSettings.run(written);
    EXPECT_EQ(written.RGFreshwater, 1);
    EXPECT_EQ(written.SE_TapwaterCa, 300);
    EXPECT_EQ(written.SE_TapwaterMg, 400);
    EXPECT_EQ(written.SE_TapwaterKH, 4.5);
    EXPECT_EQ(written.SERelDensTemp, 20.0);
    EXPECT_EQ(written.SERelDensTempF, 68.0);
}

// Another page that sets the reference temperature (the measuring-tool chooser) writes the model;
// the tank sheet's editors and the pages made later follow it.
TEST_F(TankSettings, TheReferenceTemperatureFollowsTheWaterModel) {
    addTanks(1);
    form->State.Water->setRelDensTemp(20.0, 68.0);
    EXPECT_EQ(LinkedValue(sheet().SERelDensTemp), 20.0);
    EXPECT_EQ(LinkedValue(sheet().SERelDensTempF), 68.0);
    // "[-]@" + the temperature with one decimal + the unit.
    EXPECT_EQ(sheet().LRelDensityHlp->text(), QStringLiteral("[-]@20.0°C"));
    // The converter made now names it; made, it follows the next change.
    form->pages.get<ConverterPage>();
    EXPECT_EQ(form->pages.get<ConverterPage>()->LRelDensityUnity->text(), QStringLiteral("[-]@20.0°C"));
    EXPECT_EQ(form->pages.get<ConverterPage>()->LRelDensityUnityT->text(), QStringLiteral("[-]@20.0°C ") + UiText(20) + QStringLiteral(" 25°C"));
    SetLinked(sheet().SERelDensTemp, 22.5);
    EXPECT_EQ(form->State.Water->RelDensTemp(), 22.5);
    // 22.5 °C = 22.5 * 9 / 5 + 32 = 72.5 °F, mirrored by the sheet.
    EXPECT_EQ(form->State.Water->RelDensTempF(), 72.5);
    EXPECT_EQ(form->pages.get<ConverterPage>()->LRelDensityUnity->text(), QStringLiteral("[-]@22.5°C"));
}

// The tap water on the tank sheet reaches the salting calculation through the model.
TEST_F(TankSettings, TheSaltingCalculationTakesTheTapWaterOfTheModel) {
    addTanks(1);
    sheet().RGFreshwater->setItemIndex(1);
    sheet().SE_TapwaterCa->setValue(120);
    sheet().SE_TapwaterMg->setValue(80);
    const TSaltCalcInput in = form->pages.get<TSaltingModel>()->CalcInput(1, QString());
    EXPECT_TRUE(in.tapWater);
    EXPECT_EQ(in.tapCa, 120);
    EXPECT_EQ(in.tapMg, 80);
    sheet().RGFreshwater->setItemIndex(0);
    EXPECT_FALSE(form->pages.get<TSaltingModel>()->CalcInput(1, QString()).tapWater);
}

// The entry form's copy goes through the model: the salting values take them as typed, the
// temperature only for a reading that is not in psu; page 3 made afterwards shows them.
TEST_F(TankSettings, ValuesCopiedInReachTheSaltingPage) {
    addTanks(1);
    TSaltingModel& salting = *form->pages.get<TSaltingModel>();
    using E = TSaltingModel::TEditor;
    const struct { int format; double reading, temperature; } cases[] = {
        {0, 35.1, 25.0},    // psu: the temperature keeps its 25 °C
        {1, 1.0245, 21.5},  // density: it takes the measurement's
    };
    for (const auto& c : cases) {
        form->pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(c.format);
        salting.put(E::TempC, 25.0);
        EXPECT_EQ(form->State.Water->SalinityInputFormat(), c.format);
        form->State.Water->copyInActualValues({c.reading, 21.5, 410, 7.2, 1280});
        EXPECT_EQ(salting.linked(E::ActualReading), c.reading) << c.format;
        EXPECT_EQ(salting.linked(E::TempC), c.temperature) << c.format;
        EXPECT_EQ(salting.linked(E::Ca), 410);
        EXPECT_EQ(salting.linked(E::KH), 7.2);
        EXPECT_EQ(salting.linked(E::Mg), 1280);
    }
    ASSERT_FALSE(form->pages.built<SaltingPage>());
    EXPECT_EQ(form->pages.get<SaltingPage>()->SETanksActualSalDens->value(), 1.0245);
    EXPECT_EQ(form->pages.get<SaltingPage>()->SESWTemp->value(), 21.5);
    EXPECT_EQ(form->pages.get<SaltingPage>()->ESaltActualCa->value(), 410);
}

// The salting values write the salt they show into the model; the salinity assistant made after
// shows it, and follows the next.
TEST_F(TankSettings, TheAssistantShowsTheSaltOfTheSaltingPage) {
    addTanks(1);
    TSaltingModel& salting = *form->pages.get<TSaltingModel>();
    const int row = 48;
    salting.CBoxSalt.setItemIndex(salting.CBoxSalt.SaltNr2ItemIndex(row, salting.OwnSalts()));
    salting.CBoxSaltChange();
    const QString name = SaltBoxName(SaltRowName(row, salting.OwnSalts()));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(form->State.Water->ShownSaltName(), name);
    ASSERT_FALSE(form->pages.built<SaltingPage>());
    form->pages.get<SalinityAssistant>();
    EXPECT_EQ(form->pages.get<SalinityAssistant>()->LNameSaltMixtureWizard->text(), name);
    form->State.Water->setShownSalt(QStringLiteral("Another salt"), QStringLiteral("Source|Data: maker"), 0);
    EXPECT_EQ(form->pages.get<SalinityAssistant>()->LNameSaltMixtureWizard->text(), QStringLiteral("Another salt"));
    EXPECT_EQ(Hint(form->pages.get<SalinityAssistant>()->LSaltMeasuredByTxtWizard), QStringLiteral("Source|Data: maker"));
}

TEST_F(TankSettings, UnitSwitchesRelabelWithoutConvertingStoredValues) {
    // The fixed critical value of the "values too high" page.
    form->pages.get<CaXInfoPages>(); // made on its first show
    QLabel* crit = form->Pages[22]->findChild<QLabel*>(QStringLiteral("LCAM_CritOverdoseAlk"));
    ASSERT_NE(crit, nullptr);
    // Without a tank the captions change and nothing is marked.
    form->pages.get<UnitSettingsPage>()->RB_US_Units->setChecked(true);
    EXPECT_EQ(form->State.Units.System, 2);
    EXPECT_EQ(sheet().LMyTankvolU1->text(), QStringLiteral("[gal]"));
    EXPECT_FALSE(slot(0).HasChanged);
    form->pages.get<UnitSettingsPage>()->RB_SI_Units->setChecked(true);

    addTanks(1, [](TTAnkRec& t) { t.relDichteTemp = 24.0; });
    ASSERT_FALSE(slot(0).HasChanged);
    const TTAnkRec before = slot(0);
    form->pages.get<UnitSettingsPage>()->RB_US_Units->setChecked(true);
    EXPECT_FALSE(form->pages.get<UnitSettingsPage>()->RB_SI_Units->isChecked());
    EXPECT_EQ(slot(0).UsedUnitSystem, 1);
    EXPECT_TRUE(slot(0).HasChanged);
    EXPECT_EQ(sheet().LMyTankvolU1->text(), QStringLiteral("[gal]"));
    EXPECT_EQ(sheet().LSettingsMytankVol->text(), QStringLiteral("105.7")) << "the volume is shown in the unit its caption names";
    EXPECT_EQ(targets().LMyWPTempUnit->text(), UnitText(137, 2));
    for (const char* n : {"LMyDensAtTemp", "LMyRelDensAtTemp", "LMyCondAtTemp"})
        EXPECT_EQ(targets().GBMyTargetSalinity->findChild<QLabel*>(QString::fromLatin1(n))->text(), UiText(538)) << n;
    EXPECT_TRUE(targets().MyStdTempF->isVisibleTo(targets().GBMyTargetDoku));
    EXPECT_FALSE(targets().MyStdTemp->isVisibleTo(targets().GBMyTargetDoku));
    EXPECT_TRUE(sheet().SERelDensTempF->isVisibleTo(sheet().GBSalInput));
    // The relative density's captions name the reference temperature in the new unit everywhere
    // they show, in the one form the salting page gives them too.
    const QString at77 = QStringLiteral("[-]@75.2°F ") + UiText(20) + QStringLiteral(" 77°F");
    EXPECT_EQ(sheet().LRelDensityHlp->text(), QStringLiteral("[-]@75.2°F"));
    EXPECT_EQ(sheet().LRelDensityHlp2->text(), at77);
    EXPECT_EQ(form->pages.get<ConverterPage>()->LRelDensityUnity->text(), QStringLiteral("[-]@75.2°F"));
    EXPECT_EQ(form->pages.get<ConverterPage>()->LRelDensityUnityT->text(), at77);
    EXPECT_EQ(form->pages.get<ConverterPage>()->SETempF->isVisibleTo(form->Pages[Page::Convert]), true);
    EXPECT_DOUBLE_EQ(slot(0).Vol, before.Vol);
    EXPECT_DOUBLE_EQ(slot(0).relDichteTemp, 24.0);

    chooseAlkalinityUnit(1);
    EXPECT_EQ(form->State.Units.Alkalinity, 2);
    EXPECT_EQ(targets().LAlkUnit->text(), QStringLiteral("[mEq/l]"));
    EXPECT_EQ(sheet().LAlkUnitTapwater->text(), QStringLiteral("[mEq/l]"));
    EXPECT_EQ(crit->text(), QStringLiteral("5,5 [mEq]"));
    EXPECT_TRUE(targets().MyStdALk->isVisibleTo(targets().GBMyTargetCaAlkMg));
    EXPECT_FALSE(targets().MyStdKh->isVisibleTo(targets().GBMyTargetCaAlkMg));
    EXPECT_FALSE(sheet().SE_TapwaterKH->isVisibleTo(sheet().PanTapwaterData));
    EXPECT_EQ(slot(0).UsedMethodAlkMeasurement, 1);
    EXPECT_DOUBLE_EQ(slot(0).dKHTarget, before.dKHTarget);
    EXPECT_DOUBLE_EQ(slot(0).TapWaterKH, before.TapWaterKH);

    // A tank kept in other units brings them when it becomes current.
    addTanks(2, [](TTAnkRec& t) { t.UsedUnitSystem = 0; t.UsedMethodAlkMeasurement = 2; });
    EXPECT_EQ(form->State.Units.System, 1);
    EXPECT_EQ(form->State.Units.Alkalinity, 3);
    EXPECT_EQ(targets().LAlkUnit->text(), QStringLiteral("[ppm]"));
    EXPECT_TRUE(targets().MyStdAlkPPM->isVisibleTo(targets().GBMyTargetCaAlkMg));
}

TEST_F(TankSettings, TankEditsMarkTheTankAndLimitsAndTemperatureDoNot) {
    addTanks(1);
    const struct { const char* what; std::function<void()> edit; bool marks; } cases[] = {
        {"potassium target", [&] { targets().MyK->setValue(400); }, true},
        {"nitrate target", [&] { targets().MyN3->setValue(7); }, true},
        {"calcium target", [&] { targets().MyStdCa->setValue(430); }, true},
        {"dKH minimum", [&] { targets().MinKh->setValue(5); }, false},
        {"standard temperature", [&] { targets().MyStdTemp->setValue(26); }, false},
        {"pH target", [&] { targets().MypH->setValue(8.2); }, true},
        {"phosphate target", [&] { targets().MyPhos->setValue(0.03); }, true},
        {"nitrite maximum", [&] { targets().MaxN2->setValue(0.2); }, false},
    };
    for (const auto& c : cases) {
        slot(0).HasChanged = false;
        c.edit();
        EXPECT_EQ(slot(0).HasChanged, c.marks) << c.what;
    }
    EXPECT_EQ(slot(0).CaTarget, 430);
    EXPECT_DOUBLE_EQ(slot(0).dKHMin, 5);
    EXPECT_DOUBLE_EQ(targets().MinAlk->value(), 1.8);
    EXPECT_DOUBLE_EQ(targets().MyStdTempF->value(), 78.8);
    // The potassium target is its own setting: the calcium target stays as it was.
    EXPECT_DOUBLE_EQ(targets().MyStdCa->value(), 430);
}

TEST_F(TankSettings, LimitsGoIntoTheChosenTankAndTheGaugesOfTheirParameter) {
    addTanks(2);
    select(1);
    std::vector<std::tuple<int, bool, double>> lines;
    QObject::connect(form->pages.get<TTargetsSheetModel>(), &TTargetsSheetModel::targetLimitChanged, [&](int slot, bool upper, double v) { lines.emplace_back(slot, upper, v); });
    // Potassium has limits of its own: they draw its gauge and leave the calcium limits alone.
    targets().MinK->setValue(250);
    targets().MaxK->setValue(500);
    EXPECT_EQ(slot(1).CaMin, 360);
    EXPECT_EQ(slot(1).CaMax, 450);
    EXPECT_DOUBLE_EQ(targets().MinCa->value(), 360);
    targets().MinCa->setValue(380);
    targets().MaxMg->setValue(1410);
    targets().MinSi->setValue(0.02);
    targets().MinDens->setValue(1.0221);
    EXPECT_EQ(slot(1).CaMin, 380);
    EXPECT_EQ(slot(1).MgMax, 1410);
    EXPECT_DOUBLE_EQ(slot(1).DensMin, 1.0221);
    EXPECT_EQ(slot(0).CaMin, 360) << "only the chosen tank";
    using L = std::tuple<int, bool, double>;
    EXPECT_EQ(lines, (std::vector<L>{L{14, false, 250}, L{14, true, 500}, L{4, false, 380}, L{3, true, 1410}, L{9, false, 0.02},
                                     L{10, false, 0.02}}));

    // Before the window is ready nothing is drawn and the Ca/Mg limits stay; the density range
    // goes into the tank at any time.
    form->State.MainGuiReady = false;
    lines.clear();
    targets().MinCa->setValue(390);
    targets().MaxDens->setValue(1.0251);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(slot(1).CaMin, 380);
    EXPECT_DOUBLE_EQ(slot(1).DensMax, 1.0251);
    form->State.MainGuiReady = true;

    // The reset puts every editor back through its handler, so the tank and the gauges follow.
    targets().MinPh->setValue(7.5);
    targets().BtnResetMystd->click();
    EXPECT_EQ(slot(1).CaMin, 360);
    EXPECT_EQ(slot(1).MgMax, 1350);
    EXPECT_DOUBLE_EQ(targets().MaxK->value(), 480);
    EXPECT_DOUBLE_EQ(targets().MinPh->value(), 7.8);
    EXPECT_NE(std::find(lines.begin(), lines.end(), L{8, false, 7.8}), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), L{14, true, 480}), lines.end());
}

TEST_F(TankSettings, TargetsSheetCopiesLeaveThePpmFieldsToTheirHandlers) {
    addTanks(2, [](TTAnkRec& t) { t.SalMin = 31.5; t.CaMax = 470; t.MgTarget = 1350; t.dKHMax = 11; });
    EXPECT_DOUBLE_EQ(targets().MinSal->value(), 31.5);
    EXPECT_DOUBLE_EQ(targets().MaxCa->value(), 470);
    EXPECT_NEAR(targets().MaxAlkPPM->value(), dKH2AlkPPM(11), 0.051);
    slot(1).AlkPPMMax = 1.0;
    targets().MaxSal->setValue(37);
    GUI2TankDataLocal(form->Ctx, 1);
    EXPECT_DOUBLE_EQ(slot(1).SalMax, 37);
    EXPECT_EQ(slot(1).MgTarget, 1350);
    EXPECT_DOUBLE_EQ(slot(1).AlkPPMMax, 1.0);
}

TEST_F(TankSettings, ConverterReadsTheSettingsFields) {
    SetLinked(targets().MyStdSal, 33.5);
    SetLinked(targets().MyStdTemp, 24.4);
    SetLinked(sheet().SERelDensTemp, 20.0);
    EXPECT_DOUBLE_EQ(form->pages.get<ConverterPage>()->Inputs.StdSalinity(), 33.5);
    EXPECT_DOUBLE_EQ(form->pages.get<ConverterPage>()->Inputs.StdTemperature(), 24.4);
    EXPECT_DOUBLE_EQ(form->pages.get<ConverterPage>()->Inputs.RelDensTemp(), 20.0);
    form->pages.get<ConverterPage>()->SETempDblClick();
    EXPECT_DOUBLE_EQ(form->pages.get<ConverterPage>()->SETemp->value(), 24.4);
}

// The tabs' captions that the binding table does not carry follow every language switch, also
// away from the language the window was made in.
TEST_F(TankSettings, TheTabsOwnCaptionsFollowTheLanguage) {
    const struct { int tab; const char* label; int row; } captions[] = {
        {SettingsTab::Tanks, "LTapwaterCa", 96},
        {SettingsTab::Tanks, "LTapwaterMg", 95},     {SettingsTab::Targets, "LTargetCAM", 54},
        {SettingsTab::Targets, "LAmmonium", 99},     {SettingsTab::Targets, "LMinCAMHeader", 2002},
        {SettingsTab::Targets, "LMaxSalHeader", 2003},
    };
    form->pages.get<TanksTab>();   // the tank and targets tabs are made on their first show
    form->pages.get<TargetsTab>();
    for (int language : {1, 3, 4, 2, 6, 7, 5}) {
        SetLanguage(form->Ctx, language);
        for (const auto& c : captions) {
            auto* label = form->SettingsTabs[c.tab]->findChild<QLabel*>(QString::fromLatin1(c.label));
            ASSERT_NE(label, nullptr) << c.label;
            EXPECT_EQ(label->text(), UiText(c.row, language)) << c.label << " in language " << language;
        }
    }
    // Swedish names calcium in its own way: a caption left from the start would show it.
    SetLanguage(form->Ctx, 3);
    EXPECT_EQ(form->SettingsTabs[SettingsTab::Tanks]->findChild<QLabel*>(QStringLiteral("LTapwaterCa"))->text(),
              QStringLiteral("Kalcium"));
}

// The tab's heading and the group of the tanks take their captions from the binding table, in
// every language; the group frames the chooser and the tank panel from behind, its title clear
// of the chooser, above the top-off water, and the heading fits its row.
TEST_F(TankSettings, TheHeadingAndTheTanksGroupNameTheTabInEveryLanguage) {
    addTanks(1);
    TanksTab& t = *form->pages.get<TanksTab>();
    QWidget* tab = form->SettingsTabs[SettingsTab::Tanks];
    for (int language : {1, 2, 3, 4, 5, 6, 7}) {
        SetLanguage(form->Ctx, language);
        EXPECT_EQ(t.LSettingMyTank->text(), UiText(693, language)) << language;
        EXPECT_EQ(t.GBMyTanks->title(), UiText(76, language)) << language;
        EXPECT_LE(t.LSettingMyTank->fontMetrics().horizontalAdvance(t.LSettingMyTank->text()), t.LSettingMyTank->width()) << language;
    }
    const QRect group = t.GBMyTanks->geometry();
    EXPECT_LE(t.LSettingMyTank->geometry().bottom(), group.top());
    EXPECT_FALSE(group.intersects(t.GBFreshWater->geometry()));
    for (QWidget* w : std::initializer_list<QWidget*>{t.CBoxMyTanks, t.SIMyTanks, t.ImgTankAdd, t.PanTankdata}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(group.contains(w->geometry()));
        // A click on the control reaches the control, not the group behind it.
        QWidget* hit = tab->childAt(w->geometry().center());
        EXPECT_TRUE(hit == w || w->isAncestorOf(hit));
    }
    EXPECT_GE(t.CBoxMyTanks->y() - group.y(), t.GBMyTanks->fontMetrics().height());
}

// The tank sheet names the measuring tool the water model holds for the current tank: the tool's
// name for 1..6, "-" for none chosen (the first-start wizard's tank has -1), whatever the salting
// page's description of the input format names.
TEST_F(TankSettings, TheMeasuringToolShownIsTheTanksOrADashWhenNoneIsChosen) {
    const struct { int tool; int row; } cases[] = {{-1, 0}, {0, 0}, {1, 1123}, {2, 1124}, {3, 1124},
                                                   {4, 1125}, {5, 1125}, {6, 1126}, {7, 0}};
    addTanks(1);
    form->pages.get<TanksTab>(); // made on its first show
    auto* shown = form->SettingsTabs[SettingsTab::Tanks]->findChild<QLabel*>(QStringLiteral("LChoosenMeasurementTool"));
    ASSERT_NE(shown, nullptr);
    for (const auto& c : cases) {
        form->State.TankList[0].UsedToolSaltMeasurement = c.tool;
        form->pages.get<TTanksModel>()->ChangeTanks();
        EXPECT_EQ(form->State.Water->SaltToolID(), c.tool);
        EXPECT_EQ(shown->text(), c.row ? UiText(c.row) : QStringLiteral("-")) << c.tool;
    }
    // The display follows the model.
    form->State.Water->setSaltToolID(3);
    EXPECT_EQ(shown->text(), UiText(1124));
    SetLanguage(form->Ctx, 1);
    EXPECT_EQ(shown->text(), UiText(1124, 1));
}

TEST(TankSettingsFile, TargetsAndUnitsSurviveARestart) {
    AcrossARestart(
        [](TForm1& form) {
            form.pages.get<UnitSettingsPage>()->CInputAlkalinity->setItemIndex(1);
            form.pages.get<UnitSettingsPage>()->CInputAlkalinityChange();
            form.pages.get<UnitSettingsPage>()->RB_US_Units->setChecked(true);
            form.pages.get<TargetsTab>()->MyStdALk->setValue(2.5); // typed in meq/l
            form.pages.get<TargetsTab>()->MyStdTempF->setValue(80.0);
            form.pages.get<TargetsTab>()->MyIod->setValue(0.07);
            form.pages.get<TargetsTab>()->MaxPh->setValue(8.4);
            form.pages.get<TargetsTab>()->MinK->setValue(310);
            form.pages.get<TargetsTab>()->MyPhos->setValue(0.05);
            form.pages.get<TanksTab>()->SERelDensTempF->setValue(68.0);
        },
        [](TForm1& next) {
            EXPECT_EQ(next.State.Units.System, 2);
            EXPECT_EQ(next.State.Units.Alkalinity, 2);
            EXPECT_TRUE(next.pages.get<UnitSettingsPage>()->RB_US_Units->isChecked());
            EXPECT_EQ(next.pages.get<UnitSettingsPage>()->CInputAlkalinity->ItemIndex(), 1);
            EXPECT_DOUBLE_EQ(next.pages.get<TargetsTab>()->MyStdALk->value(), 2.5);
            EXPECT_NEAR(LinkedValue(next.pages.get<TargetsTab>()->MyStdKh), 2.5 * 2.809, 1e-9);
            EXPECT_NEAR(LinkedValue(next.pages.get<TargetsTab>()->MyStdTemp), Fahrenheit2Celsius(80.0), 1e-9);
            EXPECT_DOUBLE_EQ(next.pages.get<TargetsTab>()->MyIod->value(), 0.07);
            EXPECT_DOUBLE_EQ(next.pages.get<TargetsTab>()->MaxPh->value(), 8.4);
            EXPECT_DOUBLE_EQ(next.pages.get<TargetsTab>()->MinK->value(), 310);
            EXPECT_DOUBLE_EQ(next.pages.get<TargetsTab>()->MyPhos->value(), 0.05);
            EXPECT_DOUBLE_EQ(next.pages.get<TargetsTab>()->MinCa->value(), 360) << "potassium left calcium alone";
            EXPECT_NEAR(LinkedValue(next.pages.get<TanksTab>()->SERelDensTemp), 20.0, 1e-9);
        },
        [](TForm1& next) { EXPECT_EQ(next.State.Units, TUnitChoice{}) << "a new window starts with the start values"; });
}

// What a unit change reruns on the other pages, in the order of the unit settings' steps: the
// recipe and the reduction page in the new units, the unit pass (the container sizes of the
// dosing unit shown, the one-off display emptied, the liquid results cleared, the millilitre
// sizes again, the grid's unit row, the salinity input format), the four-zone model, the liquid
// results cleared once more.
TEST_F(TankSettings, UnitChangesRerunTheOtherPagesInTheirOrder) {
    std::vector<QString> calls;
    const std::vector<QString> recipe = {"ComboR_CAMRecipeTypeChange", "SENoPoX_Amount_StocksolutionChange", "ComboNoPoX_NLevelChange"};
    const std::vector<QString> ml = {"SECanSizeCaChange", "SECanSizeAlkChange", "SECanSizeMgChange", "SECanSizeSaltChange",
                                     "SECanSizeSepTraceChange"};
    const std::vector<QString> flOz = {"SECanSizeCaFractChange", "SECanSizeAlkFractChange", "SECanSizeMgFractChange",
                                       "SECanSizeSaltFractChange", "SECanSizeSepTraceFractChange"};
    const std::vector<QString> others = {"Clear4ZoneDisplay", "BallingLiqClearCalc", "UpdateWPGridUnits", "RGInputFormatSalinityClick",
                                         "FourZoneModell", "PaintWPChart", "ColFilterWPChart", "PaintDocuGUI", "RePaint4ZoneDiagram",
                                         "PaintBallingAlkalinityControls"};
    const std::vector<TNamedStep> steps = UnitStepsByName(form->Ctx.Host.call<IUnitSettings>());
    for (const auto* list : {&recipe, &ml, &flOz, &others})
        for (const QString& name : *list) {
            const std::vector<TNamedStep> places = StepsNamed(steps, name);
            ASSERT_FALSE(places.empty()) << name.toStdString();
            for (const TNamedStep& place : places) place.add([&calls, name] { calls.push_back(name); });
        }
    const auto join = [](std::initializer_list<std::vector<QString>> parts) {
        std::vector<QString> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const auto unitPass = [&](const std::vector<QString>& shownSizes) {
        return join({shownSizes, {"Clear4ZoneDisplay", "BallingLiqClearCalc"}, ml, {"UpdateWPGridUnits", "RGInputFormatSalinityClick"}});
    };

    // US units with the dosing unit "as the unit system": fluid ounces.
    form->pages.get<UnitSettingsPage>()->RB_US_Units->setChecked(true);
    EXPECT_EQ(calls, join({recipe, unitPass(flOz), {"FourZoneModell", "BallingLiqClearCalc"}}));

    // The dosing unit set to SI: the unit pass first, then the recipe and the reduction page.
    calls.clear();
    form->pages.get<UnitSettingsPage>()->CBUnitySystemBalLiq->setItemIndex(1);
    form->pages.get<UnitSettingsPage>()->CBUnitySystemBalLiqChange();
    EXPECT_EQ(form->State.Units.DosingVolume, 1);
    EXPECT_EQ(calls, join({unitPass(ml), recipe}));

    // The alkalinity unit: the unit pass, the grid and documentation, the four-zone chart and
    // model, the Balling alkalinity editors.
    calls.clear();
    chooseAlkalinityUnit(2);
    EXPECT_EQ(calls, join({unitPass(ml), {"PaintWPChart", "ColFilterWPChart", "PaintDocuGUI", "RePaint4ZoneDiagram", "FourZoneModell",
                                          "PaintBallingAlkalinityControls"}}));
}

// The paint stage shows the own salts the settings file gave, the last one chosen, and the
// alkalinity unit its list holds; the chart's painting is held while the unit is applied.
TEST_F(TankSettings, ThePaintStageShowsTheOwnSaltsAndTheAlkalinityUnit) {
    form->Settings.MySaltCount = 2;
    form->Settings.MySalts[0].name = QStringLiteral("Mix A");
    form->Settings.MySalts[1].name = QStringLiteral("Mix B");
    form->pages.get<TUnitSettingsModel>()->setAlkalinityItem(1); // set in code: no handler runs
    ASSERT_EQ(form->State.Units.Alkalinity, 1);
    EXPECT_EQ(form->pages.get<UnitSettingsPage>()->CInputAlkalinity->ItemIndex(), 1) << "the list shows the unit choice";
    std::vector<bool> chartHeld;
    for (const TNamedStep& chart : StepsNamed(UnitStepsByName(form->Ctx.Host.call<IUnitSettings>()), QStringLiteral("PaintWPChart")))
        chart.add([this, &chartHeld] { chartHeld.push_back(form->State.ChartPaintSuspended); });

    form->Ctx.Steps.PaintStage.run();
    const TOwnSaltsModel::TShown& own = form->pages.get<TOwnSaltsModel>()->shown();
    ASSERT_EQ(own.items.size(), 2);
    EXPECT_EQ(own.itemIndex, 1);
    EXPECT_EQ(own.items.value(own.itemIndex), QStringLiteral("Mix B"));
    EXPECT_EQ(form->State.Units.Alkalinity, 2);
    ASSERT_FALSE(chartHeld.empty());
    EXPECT_TRUE(chartHeld.front()) << "the alkalinity unit repaints the grid with the chart held";
    EXPECT_FALSE(form->State.ChartPaintSuspended);
}

// The settings file's unit values go into the unit choice as its buttons and lists take them (a
// list item outside its three stays as it was; the dosing unit of item 0 is the unit system's),
// the groups show the choice, and the settings collected give back what was chosen.
TEST_F(TankSettings, TheUnitChoiceTakesTheSettingsFileAndGivesItBack) {
    struct Case {
        const char* what;
        bool si, us;
        int alkalinityItem, dosingItem;
        int system, dosingVolume, alkalinityShown, dosingShown;
    };
    const Case cases[] = {
        {"US units, meq/l, the dosing unit of the unit system", false, true, 1, 0, 2, 2, 1, 0},
        {"SI units, ppm, fluid ounces", true, false, 2, 2, 1, 2, 2, 2},
        {"no button, items outside the lists", false, false, 3, -1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        form = std::make_unique<TForm1>();
        TSettingsModel m = form->Settings;
        m.RB_SI_Units = c.si;
        m.RB_US_Units = c.us;
        m.CInputAlkalinity = c.alkalinityItem;
        m.CBUnitySystemBalLiq = c.dosingItem;
        form->Ctx.Loader.ApplySettings.run(m);
        EXPECT_EQ(form->State.Units.System, c.system) << c.what;
        EXPECT_EQ(form->State.Units.DosingVolume, c.dosingVolume) << c.what;
        EXPECT_EQ(form->pages.get<TUnitSettingsModel>()->UnitSystemChoice(), c.system) << c.what;
        EXPECT_EQ(form->pages.get<TUnitSettingsModel>()->AlkalinityItem(), c.alkalinityShown) << c.what;
        EXPECT_EQ(form->pages.get<UnitSettingsPage>()->RB_US_Units->isChecked(), c.system == 2) << c.what;
        EXPECT_EQ(form->pages.get<UnitSettingsPage>()->CInputAlkalinity->ItemIndex(), c.alkalinityShown) << c.what;
        EXPECT_EQ(form->pages.get<UnitSettingsPage>()->CBUnitySystemBalLiq->ItemIndex(), c.dosingShown) << c.what;
        TSettingsModel back;
        form->Ctx.Loader.CollectSettings.run(back);
        EXPECT_EQ(back.RB_US_Units, c.system == 2) << c.what;
        EXPECT_EQ(back.RB_SI_Units, c.system == 1) << c.what;
        EXPECT_EQ(back.CInputAlkalinity, c.alkalinityShown) << c.what;
        EXPECT_EQ(back.CBUnitySystemBalLiq, c.dosingShown) << c.what;
    }
}
