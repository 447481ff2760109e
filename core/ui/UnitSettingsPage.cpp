#include "core/ui/UnitSettingsPage.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/AppState.h"
#include "i18n/UnitTexts.h"
#include "core/Units.h"
#include "core/ui/PageKit.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
// The step of the unit settings among the copies between a tank and the pages: after the tank
// sheet's own fields, before the top-off water and the targets that are shown in these units.
constexpr int kStepUnits = 200;
// The settings' unit values go onto the pages before any value shown in those units.
constexpr int kStepApplyUnits = 50;
// The paint stage: the alkalinity unit right after the salting page's input format (40), with the
// chart's painting held as there.
constexpr int kPaintAlkalinityUnit = 41;

// The container-size handlers of one unit's five editors.
std::vector<QString> containerSizeHandlers(const char* const (&editors)[5]) {
    std::vector<QString> out;
    for (const char* e : editors) out.push_back(QString::fromLatin1(e) + QStringLiteral("Change"));
    return out;
}
// What each change reruns on the other pages, in its order. The recipe and the nitrate/phosphate
// reduction in the new units, the unit pass, the four-zone model, the cleared liquid results:
const THandlerSequence kAfterUnitSystem("the unit settings",
                                        {"ComboR_CAMRecipeTypeChange", "SENoPoX_Amount_StocksolutionChange", "ComboNoPoX_NLevelChange",
                                         "UpdateUnits", "FourZoneModell", "BallingLiqClearCalc"});
// The unit pass, then the recipe and the reduction page in the new dosing units.
const THandlerSequence kAfterDosingUnit("the unit settings", {"UpdateUnits", "ComboR_CAMRecipeTypeChange",
                                                              "SENoPoX_Amount_StocksolutionChange", "ComboNoPoX_NLevelChange"});
// The unit pass, the measurement grid and the documentation panes, the four-zone chart and model,
// the Balling alkalinity editors.
const THandlerSequence kAfterAlkalinityUnit("the unit settings", {"UpdateUnits", "PaintWPChart", "ColFilterWPChart", "PaintDocuGUI",
                                                                  "RePaint4ZoneDiagram", "FourZoneModell",
                                                                  "PaintBallingAlkalinityControls"});
const THandlerSequence kUnitPass("the unit settings", {"UpdateUnits"});
// Within the unit pass: the container sizes of the dosing unit shown, then the one-off display
// emptied, the liquid results cleared, the millilitre sizes again, the grid's unit row and the
// salinity input format.
const THandlerSequence kMlContainerSizeHandlers("the unit settings", containerSizeHandlers(kMlContainerSizes));
const THandlerSequence kFlOzContainerSizeHandlers("the unit settings", containerSizeHandlers(kFlOzContainerSizes));
const THandlerSequence kUnitPassEnd("the unit settings", [] {
    std::vector<QString> names{QStringLiteral("Clear4ZoneDisplay"), QStringLiteral("BallingLiqClearCalc")};
    for (const QString& n : containerSizeHandlers(kMlContainerSizes)) names.push_back(n);
    names.push_back(QStringLiteral("UpdateWPGridUnits"));
    names.push_back(QStringLiteral("RGInputFormatSalinityClick"));
    return names;
}());
} // namespace

UnitSettingsPage::UnitSettingsPage(TPageContext& ctx, QWidget* tab) : QObject(tab), ctx_(ctx) {
    setObjectName(QStringLiteral("UnitSettingsPage"));
    build(tab);
    PaintTexts();
    connect(RB_SI_Units, &QRadioButton::toggled, this, [this](bool on) { if (on) RB_SI_UnitsClick(); });
    connect(RB_US_Units, &QRadioButton::toggled, this, [this](bool on) { if (on) RB_US_UnitsClick(); });
    connect(CBUnitySystemBalLiq, &TComboBox::Change, this, &UnitSettingsPage::CBUnitySystemBalLiqChange);
    connect(CInputAlkalinity, &TComboBox::Change, this, &UnitSettingsPage::CInputAlkalinityChange);

    // The unit settings are the tank's: without a tank there are none to show.
    const auto showWithTanks = [this] {
        GBUnitSystem->setVisible(ctx_.State.TankCount > 0);
        GBInputAlkalinity->setVisible(ctx_.State.TankCount > 0);
    };
    connect(&ctx_.Events, &TPageEvents::tankListChanged, this, showWithTanks);
    showWithTanks();

    TPageSteps& steps = ctx_.Steps;
    steps.TankDataNimbo2GUI.add(kStepUnits, [this](int TI) {
        if (TI >= 0 && ctx_.State.TankCount > 0) paintTank(ctx_.State.TankList[static_cast<size_t>(TI)]);
    });
    steps.GUI2TankDataNimbo.add(kStepUnits, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.UsedUnitSystem = ctx_.State.Units.System - 1;
        t.UsedMethodAlkMeasurement = CInputAlkalinity->ItemIndex();
    });
    steps.CollectSettings.add(kStepApplyUnits, [this](TSettingsModel& m) {
        m.RB_SI_Units = RB_SI_Units->isChecked();
        m.RB_US_Units = RB_US_Units->isChecked();
        m.CInputAlkalinity = CInputAlkalinity->ItemIndex();
        m.CBUnitySystemBalLiq = CBUnitySystemBalLiq->ItemIndex();
    });
    steps.PaintStage.add(kPaintAlkalinityUnit, [this] {
        ctx_.State.ChartPaintSuspended = true;
        CInputAlkalinityChange();
        ctx_.State.ChartPaintSuspended = false;
    });
    steps.ApplySettings.add(kStepApplyUnits, [this](const TSettingsModel& m) {
        // The lists first: selecting in code runs no handler.
        if (m.CInputAlkalinity >= 0 && m.CInputAlkalinity <= 2) CInputAlkalinity->setItemIndex(m.CInputAlkalinity);
        if (m.CBUnitySystemBalLiq >= 0 && m.CBUnitySystemBalLiq <= 2) CBUnitySystemBalLiq->setItemIndex(m.CBUnitySystemBalLiq);
        ctx_.State.Units.DosingVolume = DosingVolumeUnitFromChoice(CBUnitySystemBalLiq->ItemIndex(), ctx_.State.Units.System, ctx_.State.Units.DosingVolume);
        if (m.RB_US_Units) RB_US_Units->setChecked(true);
        else if (m.RB_SI_Units) RB_SI_Units->setChecked(true);
    });

    const std::pair<const char*, void (UnitSettingsPage::*)()> handlers[] = {
        {"CInputAlkalinityChange", &UnitSettingsPage::CInputAlkalinityChange},
        {"CBUnitySystemBalLiqChange", &UnitSettingsPage::CBUnitySystemBalLiqChange},
    };
    for (const auto& [name, handler] : handlers) ctx_.Handlers.setHandler(QString::fromLatin1(name), [this, handler] { (this->*handler)(); });
    // Every unit change runs the unit pass by its name: while the start-up holds the refreshes,
    // the changes of one step share one pass.
    ctx_.Handlers.setRefresh(QStringLiteral("UpdateUnits"), [this] { UpdateUnits(); });
}

void UnitSettingsPage::SettingsCInputAlkalinityChange() {
    const int item = ctx_.Settings.CInputAlkalinity;
    if (item >= 0 && item <= 2) CInputAlkalinity->setItemIndex(item);
    CInputAlkalinityChange();
}

void UnitSettingsPage::build(QWidget* tab) {
    // The unit system, and the units of the liquid dosage.
    GBUnitSystem = named(new QGroupBox(tab), "GBUnitSystem");
    GBUnitSystem->setGeometry(8, 380, 356, 166);
    {
        auto* v = new QVBoxLayout(GBUnitSystem);
        v->setSpacing(4);
        RB_SI_Units = named(new QRadioButton(GBUnitSystem), "RB_SI_Units");
        RB_US_Units = named(new QRadioButton(GBUnitSystem), "RB_US_Units");
        // Siblings in one group: checking one unchecks the other.
        RB_SI_Units->setChecked(true);
        v->addWidget(RB_SI_Units);
        v->addWidget(RB_US_Units);
        auto* heading = named(new QLabel(GBUnitSystem), "LHeaderUnitSystemLiqDosage");
        heading->setWordWrap(true);
        SetTextStyle(heading, u"color: #4a6a8a;");
        v->addSpacing(6);
        v->addWidget(heading);
        CBUnitySystemBalLiq = named(new TComboBox(GBUnitSystem), "CBUnitySystemBalLiq");
        CBUnitySystemBalLiq->addItems({QString(), QString(), QString()});
        CBUnitySystemBalLiq->setItemIndex(0);
        v->addWidget(CBUnitySystemBalLiq);
        v->addStretch(1);
    }
    // The alkalinity input unit.
    GBInputAlkalinity = named(new QGroupBox(tab), "GBInputAlkalinity");
    GBInputAlkalinity->setGeometry(372, 380, 358, 86);
    {
        auto* v = new QVBoxLayout(GBInputAlkalinity);
        v->setContentsMargins(8, 2, 8, 2);
        v->setSpacing(2);
        CInputAlkalinity = named(new TComboBox(GBInputAlkalinity), "CInputAlkalinity");
        CInputAlkalinity->addItems({QString(), QString(), QString()});
        CInputAlkalinity->setItemIndex(0);
        v->addWidget(CInputAlkalinity);
        LAlkInputInfo = named(new QLabel(GBInputAlkalinity), "LAlkInputInfo");
        LAlkInputInfo->setWordWrap(true);
        SetTextStyle(LAlkInputInfo, u"color: #4a6a8a; font-size: 10px;");
        v->addWidget(LAlkInputInfo, 1);
    }
}

void UnitSettingsPage::PaintTexts() {
    if (auto* heading = GBUnitSystem->findChild<QLabel*>(QStringLiteral("LHeaderUnitSystemLiqDosage"))) heading->setText(UiText(1042));
    GBUnitSystem->setTitle(UiText(511));
    RB_SI_Units->setText(UiText(512));
    RB_US_Units->setText(UiText(513));
    const int balLiqItems[] = {1043, 512, 513};
    for (int i = 0; i < 3; ++i) CBUnitySystemBalLiq->setItemText(i, UiText(balLiqItems[i]));
    GBInputAlkalinity->setTitle(UiText(146));
    const int alkItems[] = {145, 147, 847};
    for (int i = 0; i < 3; ++i) CInputAlkalinity->setItemText(i, UiText(alkItems[i]));
}

void UnitSettingsPage::chooseUnitSystem(int system) {
    if (system == 1 || system == 2) (system == 2 ? RB_US_Units : RB_SI_Units)->setChecked(true);
}

void UnitSettingsPage::chooseAlkalinityUnit(int unit) {
    if (unit < 1 || unit > 3) return;
    CInputAlkalinity->setItemIndex(unit - 1);
    CInputAlkalinityChange();
}

void UnitSettingsPage::RB_SI_UnitsClick() { unitSystemClick(1); }

void UnitSettingsPage::RB_US_UnitsClick() { unitSystemClick(2); }

void UnitSettingsPage::unitSystemClick(int system) {
    ctx_.State.Units.System = system;
    ctx_.State.Units.DosingVolume = DosingVolumeUnitFromChoice(CBUnitySystemBalLiq->ItemIndex(), ctx_.State.Units.System, ctx_.State.Units.DosingVolume);
    // The other button of the pair was unchecked by checking this one, before the liquid results
    // are cleared.
    kAfterUnitSystem.run(ctx_.Handlers);
    MarkCurrentTankChanged(ctx_);
}

void UnitSettingsPage::CBUnitySystemBalLiqChange() {
    ctx_.State.Units.DosingVolume = DosingVolumeUnitFromChoice(CBUnitySystemBalLiq->ItemIndex(), ctx_.State.Units.System, ctx_.State.Units.DosingVolume);
    kAfterDosingUnit.run(ctx_.Handlers);
    MarkCurrentTankChanged(ctx_);
}

void UnitSettingsPage::UpdateUnits() {
    QWidget* root = ctx_.Host.window();
    ApplyUnitCaptions(root, ctx_.State.Units);
    // The pages built so far follow at once: their captions and shown fields, the volumes.
    Q_EMIT ctx_.Events.unitsChanged();
    ApplyUnitFields(root, ctx_.State.Units.System, ctx_.State.Units.DosingVolume);
    if (ctx_.State.Units.DosingVolume == 1) kMlContainerSizeHandlers.run(ctx_.Handlers);
    else if (ctx_.State.Units.DosingVolume == 2) kFlOzContainerSizeHandlers.run(ctx_.Handlers);
    kUnitPassEnd.run(ctx_.Handlers);
}

void UnitSettingsPage::CInputAlkalinityChange() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    const int item = CInputAlkalinity->ItemIndex();
    if (item < 0) return;
    QWidget* root = ctx_.Host.window();
    if (item <= 2) {
        ctx_.State.Units.Alkalinity = item + 1;
        ApplyAlkalinityUnit(root, ctx_.State.Units.Alkalinity);
    }
    // The pages show their editors of the unit as they follow the units.
    kAfterAlkalinityUnit.run(ctx_.Handlers);
    MarkCurrentTankChanged(ctx_);
}

void UnitSettingsPage::paintTank(TTAnkRec& t) {
    if (t.UsedUnitSystem == 0) {
        ctx_.State.Units.System = 1;
        RB_SI_Units->setChecked(true);
    } else if (t.UsedUnitSystem == 1) {
        ctx_.State.Units.System = 2;
        RB_US_Units->setChecked(true);
    }
    // The dosing-unit choice is a program setting (the settings file keeps it), not the tank's.
    kUnitPass.run(ctx_.Handlers);
    const int alk = std::clamp(t.UsedMethodAlkMeasurement, 0, 2);
    CInputAlkalinity->setItemIndex(alk);
    // The editors and captions follow the list: a tank kept in another unit brings its unit.
    if (alk != ctx_.State.Units.Alkalinity - 1) CInputAlkalinityChange();
}
