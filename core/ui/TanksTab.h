#pragma once
// The tank sheet (settings tab 4): the tank chooser and its badge, the add picture, the
// master-data panel of the current tank with its picture, the top-off water group and the
// reference temperature of relative-density readings, which it keeps in the water model
// (AppState::Water); adding, editing and deleting tanks. The tank list, the chooser's state and
// the switch of the current tank live in the tanks model (core/ui/TanksModel.h).
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/ui/PageContext.h"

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
class TTanksModel;
struct TTAnkRec;

class TanksTab : public QObject {
    Q_OBJECT
public:
    TanksTab(TPageContext& ctx, TTanksModel& model, QWidget* tab);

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

    // The top-off water and the tap water's composition.
    void SE_TapwaterKHChange();
    void SE_TapwatermEqChange();
    void SE_TapwaterAlkPPMChange();
    void SE_TapwaterCaChange();
    void SE_TapwaterMgChange();
    void RGFreshwaterClick();
    // The water model takes the top-off water's editors.
    void UpdateDisplayFreshwater();
    void SERelDensTempChange();
    void SERelDensTempFChange();
    // The hidden holder of the reference temperature's caption, in the unit system in use.
    void PaintRelDensityHelp();

private:
    void build(QWidget* tab);
    // What the model shows on the sheet: the chooser, the panels and badge, the tank's own
    // fields and its volumes.
    void paintChooser();
    void paintPanels();
    void paintTank(int TI);
    void paintVolumes(int TI);
    void paintTankSettings(TTAnkRec& t);
    void takeTankSettings(TTAnkRec& t) const;
    // The water model from the editors, and the editors from the model.
    void storeWater();
    void storeRelDensTemp();
    void paintTapWater();
    void paintRelDensTemp();

    TPageContext& ctx_;
    TNewTankForm* newTankForm_ = nullptr;
    TTankQSelectorForm* tankQSelectorForm_ = nullptr;
};
