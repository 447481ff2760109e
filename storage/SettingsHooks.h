#pragma once
// What the settings file calls while it reads and writes: the handlers that bring the models and
// pages in line with the values read, in the order the reading calls them, and the loader's other
// calls. Each is a typed call that its owner (a model, or a page once it is made) sets; one that
// is not set does nothing.
#include <QString>
#include <functional>

struct TSettingsModel;

// The handlers of the step after reading, in the order in which it calls them.
#define ORLO_SETTINGS_APPLY_HANDLERS(X)                                                             \
    X(RGInputFormatSalinityClick) X(CInputAlkalinityChange) X(SEActualAlkdKHChange)                  \
    X(CBoxMyTanksChange) X(RGFreshwaterClick) X(RG_Ca_Alk_AdaptationClick) X(RGCAMAlkDoseSpeedClick) \
    X(SE_Alk_Ratio1Change) X(SE_MG_Ratio1Change) X(CB_NaCl_freeSalt_YNClick) X(SECaPerDayChange)     \
    X(SEAlkPerDayChange) X(SEMgPerDayChange) X(SECaDefStartChange) X(SEAlkDefStartChange)            \
    X(SEMgDefStartChange) X(TargetSalDensChange) X(SETanksActualSalDensChange) X(ComboRaiseNO3Change) \
    X(ComboRaisePO4Change) X(SERaiseNO3Change) X(SERaisePo4Change) X(CBMysaltsChange)                \
    X(CBoxDocuGridDisplayChange) X(RGImageMaxResolutionClick) X(CBoxSaltChange) X(PaintMySaltDisplay) \
    X(SEMySaltSalfactChange) X(PaintMysalt) X(UpdateLanguage) X(UpdateUnits) X(CBUseProxyClick)      \
    X(ComboR_CAMRecipeTypeChange) X(ChangeDPI)

// The other handlers that line rules and the first start call.
#define ORLO_SETTINGS_OTHER_HANDLERS(X)                                                             \
    X(MyDirListBoxChange) X(CAMRecipeShowHide) X(CBCorrectionWP_ModeChange) X(RBCaX_Measure_CaClick) \
    X(RBCaX_Measure_AlkClick) X(SEKalkCaRaiseChange) X(Switch2PageControls) \
    X(ShowFirstStartPage) X(CBDisclamerOKClick)

struct TSettingsHooks {
#define ORLO_SETTINGS_HOOK_MEMBER(name) std::function<void()> name;
    ORLO_SETTINGS_APPLY_HANDLERS(ORLO_SETTINGS_HOOK_MEMBER)
    ORLO_SETTINGS_OTHER_HANDLERS(ORLO_SETTINGS_HOOK_MEMBER)
#undef ORLO_SETTINGS_HOOK_MEMBER
    // The first start hides the buttons of the measurement grid, the calendar and the tank panel.
    std::function<void(bool)> PaintWPButtons, PaintCalButtons, PaintAddTankButtons;
    // The copies of the target and settings pages into one tank slot (the step after line 270).
    std::function<void(int slot)> GUI2TankDataLocal, GUI2TankDataNimbo;
    // The pages put their values into the model (before reading, so that missing lines keep
    // them, and before writing), and take them back (before the copy into the tank slots after
    // line 270, and after the last line).
    std::function<void(TSettingsModel&)> CollectFromPages;
    std::function<void(const TSettingsModel&)> ApplyToPages;
    // A plain notice to the user (the error report; the secret store being out of reach).
    std::function<void(const QString&)> ShowMessage;
};

