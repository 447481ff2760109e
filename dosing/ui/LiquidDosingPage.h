#pragma once
// Main page 17, continuous liquid dosing: the tank's daily consumption of calcium, alkalinity
// and magnesium (typed here or found on the consumption page) turned into the millilitres a day
// from each container of the recipe in use, how long the containers last, the note of the
// consumption in the log, the salinity compensation and the information form's pages.
#include <QObject>
#include <array>

#include "core/ui/DosingCalls.h"
#include "core/ui/PageContext.h"
#include "dosing/Consumption.h"
#include "dosing/LiquidDosing.h"
#include "core/ui/Page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TBlinkTimer;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
class TPercentBar;
struct TDosingContext;
class TRecipeInUse;
struct TImageLists;
struct TConsumptionTakeOver;
struct TCAM_Recipe;
class TTanksModel;

class LiquidDosingPage : public QObject, public TPage, public ILiquidDosing {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    void unitsChanged() override;
    void tankShown(int TI) override;
    void clear() override;
    LiquidDosingPage(TPageContext& ctx, TDosingContext& dosing, TRecipeInUse& inUse, const TTanksModel& tanks, QWidget* page, const TImageLists& pictures);
    // Shows the volume of tank TI (-1: no tank) and reruns what depends on it.
    void ShowTankVolume(int TI);

    // --- ILiquidDosing ---
    void endAdaptAgainOffer() override;
    void showContainerLabels() override { BtnContainerLabelsClick(); }
    void showContainerInfo() override;

    QLabel *LHeaderBallingLiquid, *LHeaderBallingLiquid2;
    // The tank and the recipe.
    TLinkLabel *LSWLiterBalLiq, *LSWGalBalLiq;
    QLabel *LTanksizeUnitBalLiq, *LBalLiqTankName;
    TImage *ImgBalLiqChoosenRec, *ImgBalLiqChangeRecipe;
    TLinkLabel* LBalLiqRecipe;
    QLabel* LNewCAMRecipe02;
    // Step 1: the daily consumption.
    QGroupBox* GBBalLiqConsumption;
    QLabel *LBalLiqDetermineConsumption;
    TImage* ImgInfoBalLiq_DetermineConsumption;
    QLabel *LBalLiqCaTxt2, *LBalLiqAlkTxt2, *LBalLiqMgTxt2;
    TFloatSpinEdit *SECaPerDay, *SEAlkPerDay, *SEAlkPerDayMeq, *SEAlkPerDayPPM, *SEMgPerDay;
    QLabel *LBAlLiqCaUnTxt2, *LBAlLiqAlkUnTxt2, *LBAlLiqMgUnTxt2;
    QLabel *LCAMPerDayTxt1, *LCAMPerDayTxt2, *LCAMPerDayTxt3;
    QLineEdit *ECaConsumption_ADay_mgl, *EAlkConsumption_ADay_DKH, *EMgConsumption_ADay_mgl;
    TPercentBar *PBarCaConsumption, *PBarAlkConsumption, *PBarMgConsumption;
    QLabel *LCAMDosLow1, *LCAMDosLow2, *LCAMDosLow3, *LCAMDosHigh1, *LCAMDosHigh2, *LCAMDosHigh3;
    QWidget* PanMgConsumption;
    QCheckBox* CBBallingIgnoreBalancedDosingLiq;
    TImage *ImgIgnoreCaAlkBalanceLiq, *ImgCaAlkBalancedLiq;
    TLinkLabel* LSwitch2DefineCAMConsumption;
    // Step 2: the daily doses.
    QGroupBox* GBBalLiqDosing;
    QLabel *LBalLiqDosing, *LTextAdapts___, *LTextLiqDosage;
    TImage* ImgInfoBalLiq_Dosing;
    std::array<QWidget*, 5> PanBalLiqDose{}; // PanBalLiqDose_C, _A, _M, _F, _E
    std::array<QLabel*, 5> DoseLetters{};
    QLabel *LBalLiqCaTxt4, *LBalLiqAlkTxt4, *LBalLiqMgTxt4, *LBalLiqSaltTxt2, *LSepTracesTxt1, *LSepTracesTxt2;
    QLineEdit *EDoseBalLiqCa, *EDoseBalLiqAlk, *EDoseBalLiqMg, *EDoseBalLiqSalt, *EDoseBalLiqSepTrace;
    QLabel *LUDoseCa, *LUDoseAlk, *LUDoseMg, *LUDoseSalt, *LUDoseSepTrace;
    QLabel *LBalLiqCaTracesTxt, *LBalLiqAlkTracesTxt, *LBalLiqMgTracesTxt, *LBalLiqSaltTracesTxt;
    QLabel *LCaRaiseInfo, *LAlkRaiseInfo, *LMgRaiseInfo;
    QLabel* LSepTraceAdditionalTxt;
    TImage *ImgSatChangedBalLiq_C, *ImgSatChangedBalLiq_A, *ImgSatChangedBalLiq_M, *ImgSatChangedBalLiq_F;
    TImage *ImgContainerSizeLimitationWarn_C, *ImgContainerSizeLimitationWarn_A, *ImgContainerSizeLimitationWarn_M;
    QPushButton *BtnBalLiqCalculate, *BtnBSaveBalLiqDeficitAsComment;
    // After the calculation.
    QWidget* PanBalLiqAfterCalculation;
    QLabel *LHeaderBallingLiquidInfo, *LBalLiqCheckSalinity, *LBalLiqCheckSalinityInfo, *LBalLiqCheckCAM, *LBalLiqCheckCAMInfo;
    QPushButton *BtnAdjustBalLiqSalinityRaise, *BtnBalLiqAdjust1Time;
    QWidget* PanInfoBalLiq_AdaptAgain;
    TImage* ImgInfoBalLiq_AdaptAgain;
    QLabel* LBalLiqDetermineConsumption2;
    TBlinkTimer* TimerInfoBallingAdapt;
    // The water-change advice of the recipe.
    QWidget *PanBalLiqWaterChangeRecommendedPercent, *PanBalLiqWaterChangesConsidered;
    QLabel *LBalLiqReccommendWaterChangeTxt01, *LBalLiqReccommendWaterChangeTxt02, *LBalLiqReccommendWaterChangeTxt03,
        *LBalLiqReccommendWaterChangeTxt04, *LBalLiqReccommendWaterChangeTxt05, *LBalLiqWaterChangesConsidered;
    QLabel *LBalLiqReccommendPercentageWaterChange, *LBalLiqReccommendNrWeeksWaterChange;

    // --- The daily consumption ---
    void SECaPerDayChange();
    void SEAlkPerDayChange();    // the editor of the current alkalinity unit writes the other two
    void SEMgPerDayChange();
    void CaPerDayChange();
    void AlkPerDayChange();
    void CBBallingIgnoreBalancedDosingLiqClick();
    // The ignore box ticked by the consumption page's twin (no handler runs).
    void SetIgnoreBalance(bool on);
    // Whether the box that adjusts Ca and Alk separately is ticked.
    bool BalanceIgnored() const;
    // Alkalinity follows calcium and calcium alkalinity (balanced mode, box unticked).
    bool Coupled() const;
    // A consumption of the consumption page: written, the page shown and computed silently.
    void TakeOverConsumption(const TConsumptionTakeOver& t);
    TDailyConsumption DailyConsumption() const;

    // --- The calculation ---
    void CalcBalLiq(bool SkipErrorMsg);
    void BallingLiqClearCalc();
    void BallingLiqPaintContainerGUI();
    void BtnBalLiqCalculateClick();
    void BtnBalLiqAdjust1TimeClick();
    void BtnAdjustBalLiqSalinityRaiseClick();
    void BtnBSaveBalLiqDeficitAsCommentClick();
    void BtnContainerLabelsClick();
    void LSwitch2DefineCAMConsumptionClick();
    // The result of the last calculation (what the fields show).
    const TBalLiqResult& LastResult() const { return last_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QWidget* page);
    void buildConsumption(QWidget* page);
    void buildDosing(QWidget* page);
    void buildAfterCalculation(QWidget* page);
    void wire(TRecipeInUse& inUse, const TTanksModel& tanks);
    void registerSteps();
    void paintTexts();
    void paintTank();
    void paintRecipe(int row);
    // The containers, raise infos, water-change advice and coupling of the recipe in use.
    void paintRecipeInUse();
    void paintRaiseInfos();
    void paintWaterChangeAdvice();
    void paintCoupledLook();
    void refreshMirror(QLineEdit* mirror, TPercentBar* bar, double value);
    void writeAlkMirrors(double dkh);
    void consumptionChanged();
    const TCAM_Recipe& recipeInUse() const;
    bool balancedMode() const;
    int alkalinityInput() const; // 0 dKH, 1 meq/l, 2 ppm
    double mirrorValue(const QLineEdit* mirror) const;
    double tankPsu() const;
    void showResult(const TBalLiqResult& r);

    TPageContext& ctx_;
    TDosingContext& dosing_;
    const TImageLists& pictures_;
    QWidget* page_;
    TBalLiqResult last_;
    std::array<QLineEdit*, 5> doses_{};
};
