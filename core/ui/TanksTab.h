#pragma once
// The tank sheet (settings tab 4): the tank chooser and its badge, the add picture, the
// master-data panel of the current tank with its picture, the top-off water group and the
// reference temperature of relative-density readings, which it keeps in the water model
// (AppState::Water); and the tank list's operations: adding, editing and deleting tanks, the
// switch of the current tank and the save of its files.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/ui/PageContext.h"
#include "core/ui/TanksTabCalls.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TBadge;
class TComboBox;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
class TNewTankForm;
class TRadioGroup;
class TTankQSelectorForm;
struct TTAnkRec;

class TanksTab : public QObject, public ITanksTab {
    Q_OBJECT
public:
    TanksTab(TPageContext& ctx, QWidget* tab);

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

    // The Nimbo settings tab's button that adds the first tank of an account without one.
    QPushButton* BtnAddTankNimbo;

    // The jumps' highlight borders of this tab.
    QFrame* BorderChangeTankData;
    QFrame* BorderTapwaterData01;
    QFrame* BorderTapwaterData02;
    QFrame* BorderSalinityToolUsed;

    // The new-tank form and the quick selector, each made the first time it is needed; they live
    // until exit.
    TNewTankForm& NewTankForm();
    TTankQSelectorForm& TankQSelectorForm();

    // --- State ------------------------------------------------------------------------------
    int StatusTankNumber = -1;   // the chooser's index at its latest change
    bool TankSelectLock = false; // the quick selector ignores selections while set
    // Whether the tank that becomes current still waits for its upload: kept across the switch.
    bool CurrentTankPending = false;
    // Shows the open dialog for a tank picture; the chosen file, or empty when cancelled.
    std::function<QString()> ChooseTankPicture;

    // --- Operations -------------------------------------------------------------------------
    // Shows the texts of the current language.
    void PaintTexts();
    void AddATank(const QString& aTankName, double aTankVol, double aTankWWVol, int TI);
    void ImgTankAddClick() override;
    void LTanksNameClick();
    void DeleteSelectedTank();
    void ImgTankDeleteClick() { DeleteSelectedTank(); }
    void CBoxMyTanksChange();
    void ChangeTanks();
    void MyTanksChange(int _LastTI, int _ThisTI, bool ReloadData, bool SaveTankData);
    void PaintMyTanksGUI();
    void PaintAddTankButtons(bool TanksSaved);
    void PaintTankImage(const QString& PicName);
    // The volumes of tank TI on the tank sheet, in the current units.
    void PaintTankVolumes(int TI);
    void ImgTankImageAddClick();
    void ImgTankImageDeleteClick();
    // The jump from a calculator page's volume to the tank sheet.
    void Change2MyTank() override;
    // The jump from the salting page's tap-water line to the top-off water.
    void showTapWater() override;
    void changeToTank(int TI) override {
        if (TI >= 0) SelectTank(TI);
        ChangeTanks();
    }
    void paintAddTankButtons(bool TanksSaved) override { PaintAddTankButtons(TanksSaved); }
    void paintBtnAddTankNimbo() override { PaintBtnAddTankNimbo(); }
    // Uploads the changed tanks when logged in, then saves the settings file (the sync services'
    // one operation).
    void SaveIniAndSychronize_tanks_2Nimbo(bool AddNimboTanks) override;
    void tankListMerged(int selected, bool switchTank) override;
    void changeTanks() override { ChangeTanks(); }
    // The tank names in chooser order.
    QStringList TankNames() const;
    // Fills the chooser from the TankCount slots and selects tank `selected` (the first when that
    // names no tank).
    void FillTankChooser(int selected);
    // Selects the chooser's tank without running its handler (-1: none).
    void SelectTank(int index);
    // Saves the measurements, pictures and animals in memory into the folder of the tank they were
    // loaded for (each writes only what changed); nothing when that tank is gone.
    void SaveTankLocalData();
    // Has the calculator pages show the chosen tank's volumes and rerun what depends on them.
    void TankVolChange();
    // Shows BtnAddTankNimbo while logged in to an account that holds no tank.
    void PaintBtnAddTankNimbo();
    void BtnAddTankNimboClick() { ImgTankAddClick(); }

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
    void paintTank(int TI);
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
