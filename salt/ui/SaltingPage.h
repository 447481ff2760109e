#pragma once
// The salt calculator page (page 3) with the salinity readings and targets of the current tank,
// the chosen salt product and the four calculator buttons. Made on its first show: it shows and
// edits the salting model (salt/ui/SaltingModel.h), which holds the values and their rules.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/TargetValues.h"
#include "core/ui/PageContext.h"
#include "salt/ui/SaltingModel.h"
#include "salt/SaltCalc.h"
#include "salt/SaltProducts.h"
#include "core/ui/Page.h"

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
class TFSaltdata;
class TInfoSaltingForm;
class TPrepareTankForm;
class TSaltDataForm;
struct TImageLists;

class SaltingPage : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void unitsChanged() override;
    void retranslate() override;
    // images: the picture lists of the window (salt products, formats, tools, calculator modes).
    SaltingPage(TPageContext& ctx, TSaltingModel& model, QWidget* page, const TImageLists& images);
    TSaltingModel& model() { return model_; }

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

    // --- What the page paints from the model -------------------------------------------------
    // What the page paints over the language bindings and the units' fields, as the reruns
    // that follow a language or unit application paint it: the captions, editors and fields of
    // the input format and the salt's data basis.
    void paintOverBindings();
    void UpdateDisplaySalting();
    void PaintSalt_CAMAdaption_Elements();
    // The volumes of tank TI (-1: no tank) on the page.
    void PaintTankVolumes(int TI);
    // The top-off water of the water model: its pictures and its composition line.
    void PaintTapWater();

    // --- The user's ways ----------------------------------------------------------------------
    void PicSalzTypClick();
    void ShowSaltDisclaimerClick();
    void LSaltAdapationSpecifiedInClick();
    void CalcSaltAmount(int SaltCalcMode);
    void BtnCalcSal_TankClick() { CalcSaltAmount(0); }
    void BtnCalcSal_TankWC_Click() { CalcSaltAmount(1); }
    void BtnCalcSal_WCClick() { CalcSaltAmount(2); }
    void BtnCalcSal_NewTank_Click();

    // --- Links --------------------------------------------------------------------------------
    void LSalinityTargetClick();
    void LSalChangeCAMTargetClick();
    void LTapwaterInfoClick();
    void LTankVolumeClick();

    // The forms, made the first time they are needed.
    TInfoSaltingForm& InfoSaltingForm();
    TFSaltdata& SaltDataList();
    TSaltDataForm& SaltDataForm();
    TPrepareTankForm& PrepareTankForm();

private:
    using TEditor = TSaltingModel::TEditor;
    void build(QWidget* page);
    void wire();
    void paintTexts();
    // The pictures of the image lists, once they are filled.
    void paintPictures();
    void paintFormat();
    void paintBasis();
    void paintRelDensityCaptions();
    // The Ca/Alk/Mg targets in the Ca/Alk/Mg line.
    void paintCamTargets();
    TFloatSpinEdit* editor(TEditor e) const;
    // What the model holds for the editor, shown without running its change.
    void show(TEditor e);
    void showChoices();

    TPageContext& ctx_;
    TSaltingModel& model_;
    const TImageLists& images_;
    bool showing_ = false;
    TInfoSaltingForm* infoSaltingForm_ = nullptr;
    TFSaltdata* saltDataList_ = nullptr;
    TSaltDataForm* saltDataForm_ = nullptr;
    TPrepareTankForm* prepareTankForm_ = nullptr;
};
