#pragma once
// Main page 18, the consumption: the tank's daily consumption of calcium, alkalinity and
// magnesium by measurement (start, end and days), by the daily dosage of a recipe dosed so far,
// or by an estimate for the kind of tank; each method's button takes its result over to the
// liquid-dosing page, which then computes the doses.
#include <QObject>
#include <array>

#include "core/ui/DosingCalls.h"
#include "core/ui/PageContext.h"
#include "dosing/Consumption.h"
#include "core/ui/Page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFloatSpinEdit;
class TFormBalAsk;
class TImage;
class TLinkLabel;
class TPercentBar;
class TRadioGroup;
struct TDosingContext;
class TRecipeInUse;
struct TImageLists;
struct TCAM_Recipe;
class TTanksModel;

class ConsumptionPage : public QObject, public TPage, public IConsumption {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void unitsChanged() override;
    void retranslate() override;
    // --- IConsumption ---
    void prefillByDosage() override { LSwitch2DefineCAMConsumptionClick(); }

    ConsumptionPage(TPageContext& ctx, TDosingContext& dosing, TRecipeInUse& inUse, const TTanksModel& tanks, QWidget* page, const TImageLists& pictures);
    // Shows the volume of tank TI (-1: no tank) and reruns what depends on it.
    void ShowTankVolume(int TI);

    QLabel* LHeaderDetConsumption;
    QPushButton *BtnCAMConsumptionByMeasuring, *BtnCAMConsumptionByDosage, *BtnCAMConsumptionByEstimation;
    QWidget *PanConsumptionByMeasuring, *PanConsumptionByDosage, *PanConsumptionByEstimation;

    // By measurement.
    QLabel *LDefizitMeasured, *LBalLigTotalTxt, *LBalLigPDayTxt, *LDeltaReqTxt;
    QLabel *lCAMCalcMeasure_1a, *lCAMCalcMeasure_2a, *lCAMCalcMeasure_2b, *lCAMCalcMeasure_2c, *lCAMCalcMeasure_3a,
        *lCAMCalcMeasure_4a, *lCAMCalcMeasure_4b, *lCAMCalcMeasure_4c, *lCAMCalcMeasure_5a, *lCAMCalcMeasure_5b;
    QLabel *LBalLiqCaTxt5, *LBalLiqAlkTxt5, *LBalLiqMgTxt5;
    QLabel *LBalLiqNrOfDaysCa, *LBalLiqNrOfDaysAlk, *LBalLiqNrOfDaysMg;
    TFloatSpinEdit *SECaDefStart, *SECaDefEnd, *SECANrOfDays, *SECaDefTotal;
    TFloatSpinEdit *SEAlkDefStart, *SEAlkDefEnd, *SEAlkDefStartMeq, *SEAlkDefEndMeq, *SEAlkDefStartPPM, *SEAlkDefEndPPM,
        *SEAlkNrOfDays, *SEAlkDefTotal;
    TFloatSpinEdit *SEMgDefStart, *SEMgDefEnd, *SEMgNrOfDays, *SEMgDefTotal;
    QLineEdit *EDeltaCAM_Ca, *EDeltaCAM_Alk, *EDeltaCAM_Mg, *ECaDefTotal, *EAlkDefTotal, *EMgDefTotal;
    QLabel *LCAMConsCaUnit, *LCAMConsAlkUnit, *LCAMConsMgUnit, *LConsumptionDeltaAlk;
    TPercentBar *PBarCaCons2, *PBarAlkCons2, *PBarMgCons2;
    QLabel *LCAMDosLow4, *LCAMDosLow5, *LCAMDosLow6, *LCAMDosHigh4, *LCAMDosHigh5, *LCAMDosHigh6;
    QCheckBox* CBBallingIgnoreBalancedDosingLiq2;
    TImage *ImgIgnoreCaAlkBalanceLiq2, *ImgCaAlkBalancedLiq2;
    QPushButton* BtnCAMConsumptionMeasuring;

    // By dosage.
    QLabel *LBalCalcHeader01, *LBalCalcHeader02, *LCAMConsumptionByDosingWaterVol, *LCAMConsumptionByDosingVolUnity;
    TFloatSpinEdit *SEBalConsumptionVolInLiter, *SEBalConsumptionVolInGal;
    QLabel* LCAMDosedRecipe;
    TImage* ImgCAMRecipeDosingCalc;
    TLinkLabel* LCAMRecipeDosingCalculator;
    QLabel *LCAMConsumptionL01Ca, *LCAMConsumptionL01Alk, *LCAMConsumptionL01Mg;
    QLabel *LCAMConsumptionL02Ca, *LCAMConsumptionL02Alk, *LCAMConsumptionL02Mg;
    QLabel *LBalLiqCaTxt6, *LBalLiqAlkTxt6, *LBalLiqMgTxt6;
    TFloatSpinEdit *SEDosageInMlCa, *SEDosageInMlAlk, *SEDosageInMlMg;
    TFloatSpinEdit *SEDosageInMlCaFract, *SEDosageInMlAlkFract, *SEDosageInMlMgFract;
    QLabel *LCamCalcCa, *LCamCalcAlk, *LCamCalcMg;
    TFloatSpinEdit *SECAMCalcCa, *SECAMCalcAlk, *SECAMCalcMg; // never shown
    QLineEdit *ECalcDailyCons_Ca, *ECalcDailyCons_Alk, *ECalcDailyCons_Mg;
    TPercentBar *PBarConsumptionByMLCa, *PBarConsumptionByMLAlk, *PBarConsumptionByMLMg;
    QLabel* LDosageCalcualtionNotPossible;
    QPushButton* BtnCAMConsumptionDosing;

    // By estimate.
    QLabel *LCAMConsumptionEst_Header01, *LCAMConsumptionEst_Header02;
    TRadioGroup* RGCAMConsumptionEstimation;
    QLabel* LCAMConsumptionEstimated;
    QPushButton* BtnCAMConsumptionEstimation;

    TFormBalAsk* FormBalAsk;

    // --- Handlers ---
    void BtnCAMConsumptionByMeasuringClick();
    void BtnCAMConsumptionByDosageClick();
    void BtnCAMConsumptionByEstimationClick();
    void SECaDefStartChange();
    void SEAlkDefStartChange(); // every alkalinity input of the measurement panel
    void DisplayAlkConsumption();
    void SEMgDefStartChange();
    void CBBallingIgnoreBalancedDosingLiq2Click();
    // The ignore box ticked by the liquid-dosing page's twin (its own handler does not run).
    void SetIgnoreBalance(bool on);
    bool BalanceIgnored() const;
    void BtnCAMConsumptionMeasuringClick();
    void SEDosageInMlCaChange();
    void SEDosageInMlAlkChange();
    void SEDosageInMlMgChange();
    void SEBalConsumptionVolInLiterChange();
    void SEBalConsumptionVolInGalChange();
    void BtnCAMConsumptionDosingClick();
    void RGCAMConsumptionEstimationClick();
    void BtnCAMConsumptionEstimationClick();
    void LSwitch2DefineCAMConsumptionClick();

    // The last results of the measurement panel and of the estimate.
    TDailyConsumption ConsumptionByMeasurement, ConsumptionEstimate;

private:
    void build(QWidget* page);
    void buildMeasuring(QWidget* panel);
    void buildDosage(QWidget* panel);
    void buildEstimation(QWidget* panel);
    void wire(TRecipeInUse& inUse);
    void registerSteps();
    void showMethod(int method);
    void paintRecipe(int row);
    void paintMeasuringLook(bool caLeads);
    bool panelCoupled() const;
    void displayCa(double perDay);
    // The end values of the measurement, into the recipe values of AppState.
    void publishDefaultEnds();
    void displayAlk(bool deriveCa); // deriveCa: calcium follows the alkalinity (coupled panel)
    void dosageChanged(int element);
    const TCAM_Recipe& dosageRecipe() const;
    int alkUnit() const;

    TPageContext& ctx_;
    TDosingContext& dosing_;
    const TImageLists& pictures_;
    QWidget* page_;
    int method_ = 0;
};
