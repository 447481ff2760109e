#pragma once
// The salt calculator page (page 3) with the salinity readings and targets of the current tank,
// the chosen salt product and the four calculator buttons; the salinity parts of the settings:
// the input format and measuring tool on the tank sheet and the target conversions of the
// targets sheet. It keeps the salinities in psu that the calculators use and the product choice.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/TargetValues.h"
#include "core/ui/PageContext.h"
#include "core/ui/SaltingCalls.h"
#include "salt/SaltCalc.h"
#include "salt/SaltProducts.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TBlinkTimer;
class QWidget;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
class TRadioGroup;
class TFChooseMTool;
class TFSaltdata;
class TInfoSaltingForm;
class TPrepareTankForm;
class TSaltDataForm;
struct TCAM_Recipe;
struct TImageLists;
struct TTAnkRec;

// The salinities of the current tank: the psu values and the last reading of each other form.
struct TSalinityValues {
    double ActualSalinityPsu = 34.6, ActualDensity = 1.022, ActualRelDensity = 1.025, ActualConductivity = 52.8;
    double TargetSalinityPsu = 34.8, TargetDensity = 1.023, TargetRelDensity = 1.026, TargetConductivity = 52.8;
};

class SaltingPage : public QObject, public ISaltingPage {
    Q_OBJECT
public:
    // images: the picture lists of the window (salt products, formats, tools, calculator modes).
    SaltingPage(TPageContext& ctx, QWidget* page, const TImageLists& images);

    // --- Page 3 -----------------------------------------------------------------------------
    QLabel* LHeaderSaltCalc;
    // The tank's water.
    QGroupBox* GBTank;
    TLinkLabel* LSW_Header;
    QLabel *LSW_HeaderInfo, *LSWLiter;
    TLinkLabel* LSWSalDensTxt;
    TFloatSpinEdit* SETanksActualSalDens;
    QLabel* LActualSalUnit;
    QLabel* LSWMTemp;
    TFloatSpinEdit *SESWTemp, *SESWTempF;
    QLabel* LSWTUnity;
    QFrame* PanRelDensity; // the reference of a relative-density reading
    QLabel* LRelDensityRef;
    QLabel *LActualSalinityTxt, *LActualSalinityOtherUnits;
    TImage *ImgTankSalOK, *ImgTankSalinityWarning;
    QLabel *LTankSal_dots, *LTankSalinityLowHigh;
    QLabel* LSaltInputUnit;
    QLabel* LSaltInputUnitRelDens;
    TImage* ImgSaltMeasurement;
    // The target.
    QGroupBox* GBSalt01;
    TLinkLabel* LSaltAdapationSpecifiedIn;
    TFloatSpinEdit* SETanksTargetSalDens;
    QLabel *LTargetSalUnit, *LSaltUnityAtTemp;
    QLabel *LTargetSalinityTxt, *LTargetSalinityOtherUnits;
    TImage *ImgTargetSalOK, *ImgTargetSalinityWarning, *ImgTargetSalinityLowHigh;
    QLabel* LTargetSal_dots;
    TLinkLabel* LSalinityTarget;
    QLabel* LSalinityDeltaAdaptation;
    TImage *ImgSalinityHighAdaptationWarning, *ImgInfoNoSalChange, *ImgInfoNoSalChange2;
    QLabel* LSalinityHighAdaptationWarning;
    // The salt product.
    QGroupBox* GBSyntSaltMixture;
    TImage* PicSalzTyp;
    TLinkLabel* LNameSaltMixture;
    TLinkLabel* LSaltMeasuredByTxt;
    QLabel *LInfoSaltSelected, *LNewSaltMixtureAvailable, *LSaltRequires;
    TRadioGroup* RGSaltDataDB;
    QLabel *LSaltInfoCAM348Header, *LSaltInfoCAM348, *LSaltInfoCAMTargetHeader, *LSaltInfoCAMTarget;
    // The water-change water.
    QGroupBox* GBWC;
    TLinkLabel *LFW_Header, *LFWMixed_Header;
    QLabel *LFW_HeaderInfo, *LFW_HeaderInfoTotal;
    TImage *Img_FreshwaterSalting01, *Img_FreshwaterSalting02, *Img_FreshwaterSaltingTank01, *Img_FreshwaterSaltingTank02;
    TLinkLabel *LTapwaterInfo, *LTapwaterInfoTxt;
    QLabel* LTapwaterInfoTxt2;
    QFrame* BorderSalChangeWCVol;
    // Ca/Alk/Mg with the salinity.
    QCheckBox* CBSaltAdaptCAM;
    TLinkLabel* L_CBSaltAdaptCAM;
    TImage* ImgCaAlkMkAdaptationImpossible;
    QFrame* PanActualTankdataCAM;
    TFloatSpinEdit *ESaltActualCa, *ESaltActualKH, *ESaltActualAlk, *ESaltActualAlkPPM, *ESaltActualMg;
    QLabel *LTankwaterUnity_C, *LTankwaterUnity_A, *LTankwaterUnity_M;
    TLinkLabel *LSalChangeCAMTargetHeader, *LSalChangeCAMTarget;
    TLinkLabel* LCAM_recipe_salting;
    TImage* ImgCAM_recipe_salting_sml;
    QFrame* VrBorder_CAM4salting;
    // The calculator buttons.
    QPushButton *BtnCalcSal_Tank, *BtnCalcSal_TankWC, *BtnCalcSal_WC, *BtnCalcSal_NewTank;
    TBlinkTimer *TimerTargetSaltingWarning, *TimerTankSalinityWarning;

    // --- Settings tab 4: the input format and the measuring tool --------------------------
    QFrame* PanSalinityMeasurement;
    TRadioGroup* RGInputFormatSalinity;
    QLabel *LMeasTool, *LMeasFormat, *LChoosenMeasurementTool, *LChoosenMeasurmentUnit;
    TImage* ImgSalToolSelect;
    QPushButton* BtnSaltMeasurementWizard;

    // --- State ------------------------------------------------------------------------------
    TSalinityValues Values;
    TSaltChoice Choice;
    TSaltList CBoxSalt;
    int SaltToolID = 0;
    // The results form's documentation box, kept in the settings file.
    bool SaltingSaveAsDocu = false;
    // The results of the last calculation, read by the results form.
    TSaltCalcResult LastResult;

    // --- Readings and targets -----------------------------------------------------------------
    void SETanksActualSalDensChange();
    void ActualSalDensChange();
    void SETanksTargetSalDensChange();
    void TargetSalDensChangeTankOnly();
    void TargetSalDensChange();
    void SESWTempChange();
    void SESWTempFChange();
    // The reaction to the reference temperature of relative density (the tank sheet's editors).
    void RelDensTempChanged();
    void RGInputFormatSalinityClick();
    void ChangeInputFormatSalinity();
    void UpdateDisplaySalting() override;
    void PaintTextMeasurementTool();
    void PaintSelectionMeasurementTools();
    // The targets sheet's salinity editors.
    void MyStdSalClick() { TargetSalDensChange(); }
    void MyStdDensChange();
    void MyStdCondChange();
    void MyStdDensRelChange();
    // The measuring-tool chooser, prepared and shown.
    void AdvGlowButton27Click();
    void LSaltAdapationSpecifiedInClick() { AdvGlowButton27Click(); }

    // --- The salt product ---------------------------------------------------------------------
    void PaintSaltCombobox() override;
    void CBoxSaltChange();
    void RGSaltDataDBClick();
    void PicSalzTypClick() override;
    void ShowSaltDisclaimerClick() override;
    // The rows of the salt list, own salts included.
    TOwnSalts OwnSalts() const;
    const TSaltRec& CurrentSalt() const;

    // --- Ca/Alk/Mg ----------------------------------------------------------------------------
    void CBSaltAdaptCAMClick();
    void PaintSalt_CAMAdaption_Elements();
    // The salt box on the salinity assistant's page: the salt in use, its source and its picture.
    void PaintAssistantSaltBox();
    void ESaltActualKHChange();
    void ESaltActualAlkChange();
    void ESaltActualAlkPPMChange();

    // --- The calculator -----------------------------------------------------------------------
    // The inputs of one calculation in mode 0, 1 or 2, as the pages show them.
    TSaltCalcInput CalcInput(int mode) const;
    void CalcSaltAmount(int SaltCalcMode);
    void BtnCalcSal_TankClick() { CalcSaltAmount(0); }
    void BtnCalcSal_TankWC_Click() { CalcSaltAmount(1); }
    void BtnCalcSal_WCClick() { CalcSaltAmount(2); }
    void BtnCalcSal_NewTank_Click();
    // What the results form's close button applies: the target reading as the actual reading
    // at 25 °C, and the values after.
    void CopySaltingResults(const TSaltCalcResult& r);
    // The measurement entry form's copy into this page: the salinity reading of the input
    // format, the reading's temperature in °C (not for psu readings, which need none) and the
    // tank's Ca, alkalinity (dKH) and Mg.
    void CopyEntryValues(double reading, double tempC, double Ca, double dKH, double Mg);
    // The values the entry form copied into the water model, shown as if typed.
    void TakeCopiedActualValues();
    // The volumes of tank TI (-1: no tank) and what depends on them.
    void PaintTankVolumes(int TI);
    // The top-off water of the water model: its pictures and its composition line.
    void PaintTapWater();
    // Writes the calculation's documentation into the tank's log, saves and uploads it.
    void SaveSaltingDocumentation(const QString& text);

    // --- Links --------------------------------------------------------------------------------
    void LSalinityTargetClick();
    void LSalChangeCAMTargetClick();
    void LTapwaterInfoClick();
    void LTankVolumeClick();

    // The forms, made the first time they are needed.
    TInfoSaltingForm& InfoSaltingForm();
    TFSaltdata& SaltDataList();
    TFChooseMTool& ChooseMTool();
    TSaltDataForm& SaltDataForm();
    TPrepareTankForm& PrepareTankForm();

private:
    void build(QWidget* page);
    void buildTankSheetPart(QWidget* tab);
    void wire();
    void registerSteps();
    void paintTexts();
    // The pictures of the image lists, once they are filled.
    void paintPictures();
    void paintTank(int TI);
    void takeTank(int TI);
    TTAnkRec* selectedTank();
    bool hasTanks() const;
    int inputFormat() const;
    double refTemp() const;
    void paintRelDensityCaptions();
    const TCAM_Recipe& recipeInUse() const;
    // The psu that the target of the input format stands for, beside it on the targets sheet.
    void paintTargetPsu(int format, TTargetParam target);
    // The Ca/Alk/Mg targets in the Ca/Alk/Mg line.
    void paintCamTargets();
    const TTargetValues& targets() const;
    // The tank's actual values of the editors into the water model.
    void keepActualValues();

    TPageContext& ctx_;
    const TImageLists& images_;
    bool basisPainting_ = false;
    int shownSaltPicture_ = -1; // the row of the salt picture shown
    TInfoSaltingForm* infoSaltingForm_ = nullptr;
    TFSaltdata* saltDataList_ = nullptr;
    TFChooseMTool* chooseMTool_ = nullptr;
    TSaltDataForm* saltDataForm_ = nullptr;
    TPrepareTankForm* prepareTankForm_ = nullptr;
};
