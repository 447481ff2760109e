#pragma once
// Main page 16, the Ca/Alk/Mg status and its one-off correction: the tank's actual and target
// calcium, alkalinity and magnesium, their place in the four-zone chart and the magnesium chart,
// the warnings of values outside their bands, the coupling of the Ca and Alk targets by the
// recipe's ratio, and the correction dose spread over up to seven days in four result grids.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

#include "core/TargetValues.h"
#include "core/ui/ChartPanel.h"
#include "core/ui/DosingCalls.h"
#include "core/ui/PageContext.h"
#include "dosing/OneOffCorrection.h"
#include "core/ui/Page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
struct TCAM_Recipe;
struct TDosingContext;
class TRecipeInUse;
struct TImageLists;
class TTanksModel;

class CaAlkMgPage : public QObject, public TPage, public ICaAlkMg {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    void unitsChanged() override;
    CaAlkMgPage(TPageContext& ctx, TDosingContext& dosing, TRecipeInUse& inUse, const TTanksModel& tanks, QWidget* page, const TImageLists& pictures);
    // Shows the volume of tank TI (-1: no tank) and reruns what depends on it.
    void ShowTankVolume(int TI);

    // --- ICaAlkMg ---
    void correctAgain() override { PanInfoBalLiq_AdaptAgainClick(); }

    QLabel *LHeaderBalling, *LHeaderBalling1xAdaptationInfo;
    // The recipe in use and the tank.
    TImage *ImgBal1xAdaptatationChoosenRec, *ImgChangeCAM_recipe02;
    TLinkLabel* LBalLiqRecipe1xAdaptation;
    QLabel *LNewCAMRecipe01, *LBalVolUnity;
    TLinkLabel *LSWLiterBal, *LSWGalBal;
    // The values.
    QLabel *LBalDryDefineAdaptation, *LBallingCaNow;
    TLinkLabel* LBallingDryTargetsTxt;
    QLabel *LBallingCa, *LBallingAlk, *LBallingMg;
    QCheckBox *CBCa, *CBAlk, *CBMg;
    TFloatSpinEdit *SEActualCa, *SETargetCa;
    TFloatSpinEdit *SEActualAlkdKH, *SEActualAlkmEq, *SEActualAlkPPM;
    TFloatSpinEdit *SETArgetAlkdKH, *SETArgetAlkMeq, *SETArgetAlkPPM;
    TFloatSpinEdit* SEActualMG;
    QWidget* Pan1xAdaptMgTarget;
    TLinkLabel* LTargetMg;
    QLabel *LBCaL1, *LBallAlkUnity, *LBMgL1;
    QLabel *LBal1xAdapt_Ca_not_adabtable, *LBal1xAdapt_Alk_not_adabtable, *LBal1xAdapt_MG_not_adabtable;
    QCheckBox* CBBallingIgnoreBalancedDosing;
    TImage *ImgIgnoreCaAlkBalance, *ImgCaAlkBalanced;
    QLabel *LCont_CnAlk, *LCaAndAlk;
    TImage *Img_Ca3, *Img_Alk3, *Img_Mg3, *Img_F3;
    QLabel *LCont_C3, *LCont_A3, *LCont_M3, *LCont_F3;
    QLabel *LWarningBal1xAdaptation;
    TImage* ImgWarningBal1xAdaptation;
    // The charts.
    QLabel *LChart4Zone, *LChartMg;
    TChartPanel *Chart4Zone, *ChartMg;
    // The four-zone chart's lines and points, and the magnesium chart's points.
    TChartPanel::Series Series4, Series5, Series7;
    TChartPanel::Series Series1, Series2, Series3, Series6;
    TChartPanel::Series PointSeries1, PointSeries2, PointSeries3, PointSeries4;
    TChartPanel::Axis AxisCa, AxisAlk, AxisMg, AxisMgHeight;
    QLabel *LZ1, *LZ2, *LZ3, *LZ4;
    TImage *ImgDotActual, *ImgDotTarget, *ImgDotDosed;
    QLabel *LActConc, *LTargetConc, *LDose;
    // The correction.
    QPushButton* BtnCalcBal1xAdaptation;
    TImage* ImgCAM_DosingSpeed;
    QPushButton* BtnPrint;
    TLinkLabel* LIonicBalance;
    TLinkLabel *LSwitchToDailyBalsDosing, *LSwitchToDailyBalsDosing2;
    QLabel* LBal1xAdpatationAdaptSalinity;
    QPushButton* BtnBal1xAdaptationSaltAdaptation;
    TLinkLabel *LBal1xAdapat_Switch2Dry, *LBal1xAdapat_Switch2Liq;
    TImage *ImgBalDry_Info, *ImgBalDry_DosingInfo;
    QWidget *PanBal1xAdaptation_Dry, *PanBal1xAdaptation_Liq;
    QLabel *LBalDryDosing, *LAdaptionTxt, *LDryDosingOnly;
    TImage* ImgDryDosingOnly;
    QTableWidget *GridDosage, *GridDosageTotal, *GridDosageLiq, *GridDosageLiqTotal;
    QWidget* PanBalLiqEqualDosage;
    TImage* ImgWarningNoBaLiqAdaptation;
    QLabel* LWarningNoBaLiqAdaptation;

    // --- The four-zone model ---
    void FourZoneModell();
    void Clear4ZoneDisplay();
    void PaintWarnings();
    void RePaint4ZoneDiagram(int Alk);
    void CAMCaChange();
    void CAMAlkChange();
    // This page's part of the Ca/Alk adaptation's handler (TRecipeInUse::caAlkAdaptationApplied).
    void RG_Ca_Alk_AdaptationClick();
    void PaintBallingAlkalinityControls();
    // The targets as the targets sheet writes them (a page made after it takes them so).
    void TakeTargets(double ca, double dkh, double meq, double ppm);
    // A target of the targets model changed: the page's target editors and diagrams follow it.
    void TargetChanged(TTargetParam p);
    // The actual values typed elsewhere (the entry form's copy), as if typed here.
    void TakeActualValues(double ca, double dkh, double mg) override;
    // --- The handlers of the page ---
    void SEActualCaChange();
    void SETargetCaChange();
    void SEActualAlkChange(int unit);  // 1 dKH, 2 meq/l, 3 ppm
    void SETargetAlkChange(int unit);
    void SEActualMGChange();
    void CBCaClick();
    void CBAlkOrMgClick();
    void CBBallingIgnoreBalancedDosingClick();
    void LSwitchToDailyBalsDosingClick();
    void LTargetMgClick();
    void LBallingDryTargetsTxtClick();
    void ImgCAM_DosingSpeedClick();
    // --- The correction ---
    void BtnCalcBal1xAdaptationClick();
    void CalculateBalling1xAdaptation();
    void BtnBal1xAdaptationSaltAdaptationClick();
    void PanInfoBalLiq_AdaptAgainClick();
    void LBal1xAdapat_Switch2DryClick();
    void LBal1xAdapat_Switch2LiqClick();
    void PaintBal1xAdaptDryLiqPanles();
    void ImgBalDry_InfoClick();
    void ImgBalDry_DosingInfoClick();
    void LIonicBalanceClick();
    void BtnPrintClick();
    void ColumnDisplaySGridDosing1x();

    // The information form of the correction and the ionic balance form, shown modally.
    std::function<void(const TOneOffResult&)> ShowCaMgInfo;
    std::function<void(const TIonicBalanceValues&)> ShowIonicBalance;
    // The correction's input as the controls hold it, and its last result (what the grids show).
    TOneOffInput ReadCorrectionInput() const;
    const TOneOffResult& LastCorrection() const { return last_; }
    // The zone of the last model run (0..4) and the view of the results (0 dry, 1 liquid).
    int Zone() const { return zone_; }
    int Bal1xAdaptLiqView = 0;

private:
    void build(QWidget* page);
    void buildValues(QWidget* page);
    void buildCharts(QWidget* page);
    void buildResults(QWidget* page);
    void wire(TRecipeInUse& inUse, const TTanksModel& tanks);
    void registerSteps();
    void paintTexts();
    void paintRecipe(int row);
    void paintUnits();
    void markTank();
    bool coupled() const;
    int mode() const;
    int alkUnitIndex() const; // 0 dKH, 1 meq/l, 2 ppm
    const TCAM_Recipe& recipeInUse() const;
    void clearResults();
    void placeZoneLabels();
    void showCorrection(const TOneOffResult& r);
    // A linked editor of another page by name (the targets, the consumption's end values).
    double mgTarget() const;

    TPageContext& ctx_;
    TDosingContext& dosing_;
    const TImageLists& pictures_;
    QWidget* page_;
    int zone_ = 0;
    TOneOffResult last_;
};
