#pragma once
// The targets sheet (settings tab 5): the salinity targets and ranges in their four forms, the
// Ca, Mg and alkalinity targets and ranges (alkalinity in dKH, meq/l and ppm, one set shown at a
// time), the standard temperature in °C and °F and the other target values. The alkalinity
// editor of the current unit mirrors the other two; the Ca, Mg and alkalinity targets go into
// the chosen tank. The sheet writes every value into the targets model (AppState::Targets), which
// the other pages read.
#include <QObject>
#include <array>
#include <utility>
#include <vector>

#include "core/TargetValues.h"
#include "core/ui/PageContext.h"
#include "core/ui/TargetsSheetCalls.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TFloatSpinEdit;

struct TSettingsModel;
struct TTAnkRec;

class TargetsTab : public QObject, public ITargetsSheet {
    Q_OBJECT
public:
    TargetsTab(TPageContext& ctx, QWidget* tab);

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

    void MyStdKhChange();
    void MyStdALkChange();
    void MyStdAlkPPMChange();
    void MinKhChange();
    void MaxKhChange();
    void MinAlkChange();
    void MaxAlkChange();
    void MinAlkPPMChange();
    void MaxAlkPPMChange();
    void MyStdCaChange();
    void MyStdMgChange();
    void MyStdTempChange();
    void MyStdTempFChange();
    // The other targets are program settings; an edit marks the current tank changed.
    void MyN2Change() { MarkCurrentTankChanged(ctx_); }
    void MyN3Change() { MarkCurrentTankChanged(ctx_); }
    void MyAmmoChange() { MarkCurrentTankChanged(ctx_); }
    void MyIodChange() { MarkCurrentTankChanged(ctx_); }
    void MyStroChange() { MarkCurrentTankChanged(ctx_); }
    void MySiChange() { MarkCurrentTankChanged(ctx_); }
    void MyKChange() { MarkCurrentTankChanged(ctx_); }
    void MypHChange() { MarkCurrentTankChanged(ctx_); }
    void MyPhosChange() { MarkCurrentTankChanged(ctx_); }
    // The limits of the other parameters: once the window is ready, the entry form's gauge of
    // the parameter draws the new line (TPageEvents::targetLimitChanged). Calcium and magnesium
    // also store the whole number into the chosen tank; potassium has limits of its own and never
    // touches calcium's. The density range goes into the chosen tank at any time.
    void MinCaChange();
    void MaxCaChange();
    void MinMgChange();
    void MaxMgChange();
    void MinDensChange();
    void MaxDensChange();
    // The targets sheet's start values.
    void ResetWPTargets();
    // The tab's own captions that the binding table does not carry; run at every language switch.
    void PaintTexts();
    void BtnResetMystdClick() { ResetWPTargets(); }

    // The editor of a value.
    TFloatSpinEdit* editor(TTargetParam p) const { return editors_[static_cast<size_t>(p)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build(QWidget* tab);
    void placeTargetLabels();
    // Shows a value in its editor and holds it in the model: an editor whose shown value changes
    // writes the model from its change handler; one that already showed it keeps the exact value.
    void put(TTargetParam p, double v);
    // The twin mirror of an alkalinity or temperature editor, held in the model like put.
    void mirror(TTargetParam p, double v);
    void keep(TTargetParam p);
    TTargetValues& targets();
    TTAnkRec* selectedTank();
    static const std::vector<std::pair<double TSettingsModel::*, TTargetParam>>& settingsFields();
    void tankToPage(int TI);
    // Tells the entry form's gauges of the slots about a new limit, once the window is ready.
    void limitLines(const std::vector<int>& gauges, bool upper, const TFloatSpinEdit* editor);
    void pageToTank(int TI);

    TPageContext& ctx_;
    std::array<TFloatSpinEdit*, kTargetParamCount> editors_{};
};
