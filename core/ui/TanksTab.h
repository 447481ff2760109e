#pragma once
// The tank controls of the tank sheet (settings tab 4): the tank chooser and its badge, the add
// picture, the master-data panel of the current tank with its picture, and the top-off water
// group. The handlers are operations of the main window (core/ui/Tanks.cpp).
#include <QObject>

class QFrame;
class QGroupBox;
class QLabel;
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
    TImage* ImgTankDelete;
    TImage* ImgTankImageAdd;
    TImage* ImgEnTankPic;
    TImage* ImgTankImageDelete;

    // The top-off water of the tank.
    QGroupBox* GBFreshWater;
    TRadioGroup* RGFreshwater;
    TFloatSpinEdit* SE_TapwaterCa;
    TFloatSpinEdit* SE_TapwaterMg;
    TFloatSpinEdit* SE_TapwaterKH;
    TFloatSpinEdit* SE_TapwatermEq;
    TFloatSpinEdit* SE_TapwaterAlkPPM;

    // Shows the texts of the current language.
    void PaintTexts();
};
