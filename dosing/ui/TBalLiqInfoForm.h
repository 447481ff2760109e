#pragma once
// The information form of continuous dosing: six pages without a tab strip (what to measure, how
// to mix the stock solutions, the daily dose with the containers' reach, the salinity rise of the
// dosing and its compensation, the container labels, the correction), each shown by its caller
// without waiting. It keeps nothing between showings: every showing reads the tank, the recipe,
// the recipe settings and the hand-over of the last dosing calculation.
#include <QDialog>
#include <array>

#include "core/ui/PageContext.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;
class TFloatSpinEdit;
class TImage;
class TRadioGroup;
struct TDosingContext;
struct TCAM_Recipe;
class TLanguageApplication;

class TBalLiqInfoForm : public QDialog {
    Q_OBJECT
public:
    TBalLiqInfoForm(TPageContext& ctx, TDosingContext& dosing, const TLanguageApplication& language, QWidget* parent);

    QStackedWidget* PContrInfo;
    std::array<QWidget*, 6> Pages{}; // DetermineConsumption, StdSolution, DoseDaily, BalanceSalt, ContainerLabels, TabSheet1
    // Page 0, 1, 2, 5.
    QLabel *LStep1, *LDetermineConsumptionInfo, *LStep2, *LStep5, *LDailyDose_1, *LBalLigContReach, *LAdaptationInfo;
    std::array<QWidget*, 3> Panel{};
    std::array<QLabel*, 3> LMixLiqSolutions{};
    QWidget* PanContReach;
    std::array<QWidget*, 5> PanContReachX{}; // PanContReach_C .. _T
    std::array<QLabel*, 5> LContX{};          // LContC .. LContT: the days
    std::array<QLabel*, 5> LContX5{};         // LCont_C5 .. LCont_T5: the letters
    std::array<TImage*, 5> ImgContX{};
    // Page 3.
    QLabel* LDosingRaiesSalinityInfo;
    QTableWidget* SGBalLiqSalinityCompensation;
    TRadioGroup* RGCompensateSalRaiseType;
    QWidget *PanReplaceSaltwater2Correct, *PanLessSaltMixture2Correct;
    TImage *ImgReplaceSaltwater, *ImgReduceSaltAmountWC, *PicSalzTyp;
    QLabel *LSalinityTankActual, *LReplaceSaltwaterInfoTxt, *LNameSaltMixtureHeader, *LNameSaltMixture, *LLessSaltAtNextWCInfoTxt;
    TFloatSpinEdit* SETanksActualSalinity;
    QPushButton* ButtonChangeSaltType;
    // Page 4: the cards.
    QWidget *PanC, *PanAlk, *PanMg, *PanFreeSalt, *PanSepTraceA, *PanSepTraceB;
    QLabel *LCaLetter, *LAlkLetter, *LMgLetter, *LFreeSaltLetter, *LSepTraceLetterA, *LSepTraceLetterB;
    QLabel *LR_C1, *LR_C2, *LR_C3, *LCaSalt, *LRes_C1, *LRes_C2, *LRes_C3;
    QLabel *LR_A1, *LR_A2, *LR_A3, *LR_A4, *LR_A5, *LAlkSalt, *LRes_A1, *LRes_A2, *LRes_A3;
    QLabel *LR_M1, *LR_M2, *LR_M3, *LR_M4, *LR_M5, *LMgSalt, *LRes_M1, *LRes_M2, *LRes_M3;
    QLabel *LR_F1, *LR_F2, *LR_F3, *LRes_F2;
    QLabel *LR_T1, *LR_T2, *LR_T3, *LR_T4, *LR_T5;
    QLabel *LR_T1B, *LR_T2B, *LR_T3B, *LR_T4B, *LR_T5B, *LR_T6B;
    TImage *ImgCFormula, *Img_A1, *Img_A2, *Img_M1, *Img_M2;
    std::array<QLabel*, 6> Footers{};
    QPushButton* BtnCopy2ClipBoard;

    // Shows the form on a page without waiting.
    void ShowPage(int page);
    void FormShow();
    // The daily doses were cleared: the reach of containers C, A, M and F reads "---".
    void ClearReach();
    void PaintSGBalLiqSalinityCompensation();
    void RGCompensateSalRaiseTypeClick();
    void PContrInfoChange();
    void BtnCopy2ClipBoardClick();
    // The label page as a picture on the clipboard; false when the picture could not be made or
    // is not on the clipboard afterwards.
    bool CopyImage2ClipBoard();
    void ButtonChangeSaltTypeClick();

private:
    void build();
    void buildReach(QWidget* page);
    void buildCompensation(QWidget* page);
    void buildCards(QWidget* page);
    QWidget* card(QWidget* parent, const char* name, int column, int row, const char* letterName, QLabel** letter, int colour);
    void paintTexts();
    void paintCards(const TCAM_Recipe& r);
    void paintReach();
    void fitPageTexts();
    const TCAM_Recipe& recipeInUse() const;

    TPageContext& ctx_;
    TDosingContext& dosing_;
};
