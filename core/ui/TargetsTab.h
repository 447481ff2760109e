#pragma once
// The targets sheet (settings tab 5): the salinity targets and ranges in their four forms, the
// Ca, Mg and alkalinity targets and ranges (alkalinity in dKH, meq/l and ppm, one set shown at a
// time), the standard temperature in °C and °F and the other target values. Made on its first
// show: the rules of the sheet and the values as it holds them live in TTargetsSheetModel (made
// with the window), which the tab shows and hands its user's edits to.
#include <QObject>
#include <array>

#include "core/TargetValues.h"
#include "core/ui/PageContext.h"
#include "core/ui/TargetsSheetCalls.h"
#include "core/ui/TargetsSheetModel.h"
#include "core/ui/Page.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TFloatSpinEdit;

class TargetsTab : public QObject, public TPage, public ITargetsSheet {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    // sheet: the rules and values the tab shows and edits.
    TargetsTab(TPageContext& ctx, TTargetsSheetModel& sheet, QWidget* tab);

    QLabel* LSettingsTargetValues;

    QGroupBox* GBMyTargetSalinity;
    TFloatSpinEdit *MyStdSal, *MinSal, *MaxSal;
    TFloatSpinEdit *MyStdDens, *MinDens, *MaxDens;
    TFloatSpinEdit *MyStdDensRel, *MinDensRel, *MaxDensRel;
    TFloatSpinEdit *MyStdCond, *MinCond, *MaxCond;

    QGroupBox* GBMyTargetCaAlkMg;
    TFloatSpinEdit *MyStdCa, *MinCa, *MaxCa;
    TFloatSpinEdit *MyStdMg, *MinMg, *MaxMg;
    TFloatSpinEdit *MyStdKh, *MinKh, *MaxKh;
    TFloatSpinEdit *MyStdALk, *MinAlk, *MaxAlk;
    TFloatSpinEdit *MyStdAlkPPM, *MinAlkPPM, *MaxAlkPPM;
    QLabel* LAlkUnit;

    QGroupBox* GBMyTargetDoku;
    TFloatSpinEdit *MyStdTemp, *MyStdTempF;
    QLabel* LMyWPTempUnit;
    TFloatSpinEdit *MyN2, *MinN2, *MaxN2;
    TFloatSpinEdit *MyN3, *MinN3, *MaxN3;
    TFloatSpinEdit *MyPhos, *MinPhos, *MaxPhos;
    TFloatSpinEdit *MyAmmo, *MinAmmo, *MaxAmmo;
    TFloatSpinEdit *MypH, *MinPh, *MaxPh;
    TFloatSpinEdit *MySi, *MinSi, *MaxSi;
    TFloatSpinEdit *MyStro, *MinStro, *MaxStro;
    TFloatSpinEdit *MyK, *MinK, *MaxK;
    TFloatSpinEdit *MyIod, *MinIod, *MaxIod;

    QPushButton* BtnResetMystd;

    // The jumps' highlight borders of this tab.
    QFrame* BorderSalinityTarget;
    QFrame* BorderCAMTarget;
    // Beside the unit captions of the density, conductivity and relative density targets: the
    // salinity in psu the target stands for.
    QLabel *LDensity2Salinity, *LCond2Psu, *LRelDensity2Salinity;

    // --- ITargetsSheet ---
    void jumpToSalinityTargets() override;
    void jumpToCamTargets(std::optional<TTargetParam> focus) override;
    // Shows the salinity targets of the water model's input format only (a format outside the
    // four: as they are).
    void showSalinityFormat();
    // Beside the target of that form (density, conductivity, relative density): what the targets
    // model says it is in psu (nothing before it was told).
    void showTargetPsu(int format);

    // The tab's own captions that the binding table does not carry; run at every language switch.
    void PaintTexts();
    void BtnResetMystdClick();
    // Places the psu captions beside the unit captions of their targets, where these are now (the
    // group's layout and its showing place them again).
    void placeTargetLabels();

    // The editor of a value.
    TFloatSpinEdit* editor(TTargetParam p) const { return editors_[static_cast<size_t>(p)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build(QWidget* tab);
    TTargetValues& targets();
    // Shows what the sheet's rules hold for the value: its editor holds the same exact value and
    // shows the same shown value (set without running the editor's change again).
    void show(TTargetParam p);

    TPageContext& ctx_;
    TTargetsSheetModel& sheet_;
    bool showing_ = false;
    std::array<TFloatSpinEdit*, kTargetParamCount> editors_{};
};
