#pragma once
// The targets sheet (settings tab 5): the salinity targets and ranges in their four forms, the
// Ca, Mg and alkalinity targets and ranges (alkalinity in dKH, meq/l and ppm, one set shown at a
// time), the standard temperature in °C and °F and the other target values. The handlers are
// operations of the main window (core/ui/TankSettings.cpp).
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TFloatSpinEdit;

class TargetsTab {
public:
    explicit TargetsTab(QWidget* tab);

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
    TFloatSpinEdit *MyN2, *MyN3, *MyAmmo, *MyIod, *MyStro, *MySi, *MyK;

    QPushButton* BtnResetMystd;
};
