#pragma once
// The tank sheet (settings tab 4): the tank chooser and its badge, the add picture, the
// master-data panel of the current tank with its picture, the top-off water group and the
// reference temperature of relative-density readings; adding, editing and deleting tanks. The
// tank list, the chooser's state and the switch of the current tank live in the tanks model
// (core/ui/TanksModel.h), the top-off water and the reference temperature in the tank water model
// (core/ui/TankWaterModel.h), which the sheet's editors show and set.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QFrame;
class QGroupBox;
class QLabel;
class QWidget;
class TBadge;
class TComboBox;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
class TNewTankForm;
class TRadioGroup;
class TTankQSelectorForm;
class TTankWaterModel;
class TTanksModel;

class TanksTab : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    TanksTab(TPageContext& ctx, TTanksModel& model, TTankWaterModel& water, QWidget* tab);

    // --- Controls ---------------------------------------------------------------------------
    QLabel* LSettingMyTank; // the tab's heading
    QGroupBox* GBMyTanks;   // frames the chooser and the tank panel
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

    // The temperature of the water the instrument relates relative density to.
    QGroupBox* GBSalInput;
    TFloatSpinEdit* SERelDensTemp;
    TFloatSpinEdit* SERelDensTempF;
    QLabel* LRelDensitySetUnity;
    QLabel* LRelDensityHlp;  // hidden holders of the reference temperature's captions
    QLabel* LRelDensityHlp2;

    // The jumps' highlight borders of this tab.
    QFrame* BorderChangeTankData;
    QFrame* BorderTapwaterData01;
    QFrame* BorderTapwaterData02;
    QFrame* BorderSalinityToolUsed;

    // The new-tank form and the quick selector, each made the first time it is needed; they live
    // until exit.
    TNewTankForm& NewTankForm();
    TTankQSelectorForm& TankQSelectorForm();

    // The tank list, the chooser's state and the tank switch, which this sheet shows and sets.
    TTanksModel& Model;
    // The top-off water and the reference temperature, which this sheet's editors show and set.
    TTankWaterModel& Water;
    // Shows the open dialog for a tank picture; the chosen file, or empty when cancelled.
    std::function<QString()> ChooseTankPicture;

    // --- Operations -------------------------------------------------------------------------
    // Shows the texts of the current language.
    void PaintTexts();
    void AddATank(const QString& aTankName, double aTankVol, double aTankWWVol, int TI);
    void ImgTankAddClick();
    void LTanksNameClick();
    void DeleteSelectedTank();
    void ImgTankDeleteClick() { DeleteSelectedTank(); }
    // The chooser's change by the user: the model selects its tank and switches to it.
    void CBoxMyTanksChange();
    void PaintTankImage(const QString& PicName);
    void ImgTankImageAddClick();
    void ImgTankImageDeleteClick();
    // The jump from a calculator page's volume to the tank sheet.
    void Change2MyTank();
    // The jump from the salting page's tap-water line to the top-off water.
    void showTapWater();

private:
    void build(QWidget* tab);
    // What the model shows on the sheet: the chooser, the panels and badge, the tank's own
    // fields and its volumes.
    void paintChooser();
    void paintPanels();
    void paintTank();
    void paintVolumes();
    // The water values' editors show what the water model holds; the user's edits go to it.
    void wireWater();
    void showWater(int editor);
    void showFreshwater();
    void showRelDensityHelp();

    TPageContext& ctx_;
    TNewTankForm* newTankForm_ = nullptr;
    TTankQSelectorForm* tankQSelectorForm_ = nullptr;
    bool showing_ = false;
};
