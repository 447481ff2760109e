#pragma once
// The tank controls of the tank sheet (settings tab 4): the tank chooser and its badge, the add
// picture, the master-data panel of the current tank with its picture, the top-off water group,
// the unit settings, the alkalinity input unit and the reference temperature of relative-density
// readings. The handlers are operations of the main window (core/ui/Tanks.cpp for the tanks,
// core/ui/TankSettings.cpp for the rest).
#include <QObject>

class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;
class TBadge;
class TComboBox;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
class TRadioGroup;

class TanksTab {
public:
    explicit TanksTab(QWidget* tab);

    TComboBox* CBoxMyTanks;
    TBadge* SIMyTanks;
    TImage* ImgTankAdd;
    QFrame* PanTankdata;
    TLinkLabel* LTanksName;
    TLinkLabel* LMyTankVol;
    TLinkLabel* LMyTankWWVol;
    QLabel* LSettingsMytankVol;
    QLabel* LSettingsMytankWWVol;
    QLabel* LMyTankvolU1; // the units of the two volumes
    QLabel* LMyTankvolU2;
    TImage* ImgTankDelete;
    TImage* ImgTankImageAdd;
    TImage* ImgEnTankPic;
    TImage* ImgTankImageDelete;

    // The top-off water of the tank: purified water, or tap water with its Ca, Mg and alkalinity
    // (in the three alkalinity units, one shown at a time).
    QGroupBox* GBFreshWater;
    TRadioGroup* RGFreshwater;
    QFrame* PanROWater;
    TImage* ImgTreatedWater;
    QFrame* PanTapwaterData;
    TImage* Img_Freshwater;
    TImage* ImgTapWaterWarn;
    TFloatSpinEdit* SE_TapwaterCa;
    TFloatSpinEdit* SE_TapwaterMg;
    TFloatSpinEdit* SE_TapwaterKH;
    TFloatSpinEdit* SE_TapwatermEq;
    TFloatSpinEdit* SE_TapwaterAlkPPM;
    QLabel* LAlkUnitTapwater;

    // The unit system and the units of the liquid dosage.
    QGroupBox* GBUnitSystem;
    QRadioButton* RB_SI_Units;
    QRadioButton* RB_US_Units;
    TComboBox* CBUnitySystemBalLiq;
    // The unit alkalinity is entered and shown in.
    QGroupBox* GBInputAlkalinity;
    TComboBox* CInputAlkalinity;
    QLabel* LAlkInputInfo;
    // The temperature of the water the instrument relates relative density to.
    QGroupBox* GBSalInput;
    TFloatSpinEdit* SERelDensTemp;
    TFloatSpinEdit* SERelDensTempF;
    QLabel* LRelDensitySetUnity;
    QLabel* LRelDensityHlp;  // hidden holders of the reference temperature's captions
    QLabel* LRelDensityHlp2;

    // Shows the texts of the current language.
    void PaintTexts();
};
