#pragma once
// Settings tab 7: the Ca/Alk/Mg dosing recipe in use and its stock solutions. Applying a recipe
// (the hidden recipe list's change) fills the recipe editors, shows, hides and locks them by the
// recipe's flags and recomputes the containers: their real concentrations by the concentration
// mode, the amounts to mix, the traces they carry, their saturation and fixed product sizes.
// The user's own recipe (row 0) is edited here; the maximum raise per day and the dose speed
// sit on the last tab. The dosing pages read what this tab holds from the shared Balling
// results and follow the recipe in use's recipeShown and recipeChanged.
#include <QObject>
#include <array>
#include <initializer_list>
#include <utility>

#include "core/ui/DosingCalls.h"
#include "core/ui/PageContext.h"
#include "dosing/BallingChem.h"
#include "dosing/Recipes.h"
#include "core/ui/Page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TBlinkTimer;
class TComboBox;
class TFloatSpinEdit;
class TFormBallingFeatures;
class TFormCaAlkMg_Recipe;
class TImage;
class TLinkLabel;
class TPercentBar;
class TRadioGroup;
class TRecipeInUse;
struct TImageLists;
struct TCAM_Recipe;
class TLanguageApplication;
class TRecipeInUse;

class RecipeSettingsPage : public QObject, public TPage, public IRecipeTab, public IRecipeInUseTab {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    void unitsChanged() override;
    // inUse: the recipe in use, whose signals the tab emits for what it does to it.
    RecipeSettingsPage(TPageContext& ctx, TRecipeInUse& inUse, const TLanguageApplication& language, QWidget* tab, const TImageLists& pictures,
                       TBallingResults& balling);
    ~RecipeSettingsPage() override;
    // The tab takes over from the recipe in use, which kept and computed its values until now,
    // and runs its own handlers where that did.
    void follow(TRecipeInUse& inUse);

    // --- IRecipeTab ---
    void showRecipeTab(int tab) override;
    void chooseRecipeInUse() override { ImgChangeCAM_recipeClick(); }
    void chooseDosageRecipe() override { ImgCAMRecipeDosingCalcClick(); }

    // --- Above the recipe tabs ---
    QLabel* LSettingsCaALkMgRecipe;
    QGroupBox* GB_CAM_RecipeSelection;
    TComboBox* ComboR_CAMRecipeType; // the recipe list: never shown
    TImage* ImgCAMRecipe;
    TLinkLabel* LCAMRecName;
    TImage* ImgChangeCAM_recipe;
    TImage* ImgBallingRatingInStars;
    QLabel* LNewCAMRecipe00;
    QLabel* LUseManufacturersIFUTxt;
    QPushButton* BtnResetAdjustableRecipe;
    QTabWidget* PControlBallingRecipe;

    // --- Tab 0: liquid solutions (containers C, A, M) ---
    QLabel* LMixYourLiquidSolutions;
    QLabel* LPremixedLiquidSolutions;
    TImage* BtnInfoBalLiqContainers;
    TImage* ImgArrowInfoBalLiqContainers;
    QPushButton* BtnContainerLabels;
    QLabel *LBalLiqCaTxt3, *LBalLiqAlkTxt3, *LBalLiqMgTxt3, *LBalLiqSaltTxt3, *LBalLiqSaltTxt4;
    QLabel *LNoCaContainerInfo, *LNoAlkContainerInfo, *LNoMgContainerInfo, *LNoFreesaltContainerInfo,
        *LNoSeparateTraceContainerInfo;
    QLabel *LCanSizeCa, *LCanSizeAlk, *LCanSizeMg, *LCanSizeSalt, *LCanSizeSepTrace;
    TFloatSpinEdit *SECanSizeCa, *SECanSizeAlk, *SECanSizeMg, *SECanSizeSalt, *SECanSizeSepTrace;
    TFloatSpinEdit *SECanSizeCaFract, *SECanSizeAlkFract, *SECanSizeMgFract, *SECanSizeSaltFract, *SECanSizeSepTraceFract;
    QLabel *LUCanCa, *LUCanAlk, *LUCanMg, *LUCanSalt, *LUCanSepTrace;
    TImage *ImgContainerSizeLimitationInfo_C, *ImgContainerSizeLimitationInfo_A, *ImgContainerSizeLimitationInfo_M;
    TImage *ImgContainerSizeLimitation_C, *ImgContainerSizeLimitation_A, *ImgContainerSizeLimitation_M;
    QLabel *LPlusCa, *LPlusAlk1, *LPlusAlk2, *LPlusMg1, *LPlusMg2, *LPlusNaClFreeSalt, *LPlusSepTraces;
    QLineEdit *EAddChemCa, *EAddChemAlk1, *EAddChemAlk2, *EAddChemMg1, *EAddChemMg2, *EAddChemNaClFreeSalt, *EAddChemSepTrace;
    QLabel *LUnitCa, *LUnitAlk1, *LUnitAlk2, *LUnitMg1, *LUnitMg2, *LUnitSalt, *LUnitSepTrace;
    QLabel *LAddChemCaTxt, *LAddChemAlk1Txt, *LAddChemAlk2Txt, *LAddChemMg1Txt, *LAddChemMg2Txt, *LNaClFreeSaltTxt, *LSepTraceProduct;
    QLabel *LPlusCaHidden, *LPlusAlkHidden, *LPlusMgHidden, *LPlusSaltHidden;
    QLineEdit *EAddChemHiddenCa, *EAddChemHiddenAlk, *EAddChemHiddenMg, *EAddChemHiddenSalt, *ESatAlkHidden, *ESatMgHidden;
    QLabel *LUnitCaHidden, *LUnitAlkHidden, *LUnitMgHidden, *LUnitSaltHidden;
    QLabel *LMixingInArrow_C, *LMixingInArrow_A, *LMixingInArrow_M, *LMixingInArrow_F, *LMixingInArrow_T;
    QLineEdit *EAddChemAccIFU_C, *EAddChemAccIFU_A, *EAddChemAccIFU_M, *EAddChemAccIFU_F, *EAddChemAccIFU_T;
    TFloatSpinEdit *SERealSatCa, *SERealSatAlk1, *SERealSatAlk2, *SERealSatMg1, *SERealSatMg2, *SERealSatSalt;
    TImage *ImgSatChanged_C, *ImgSatChanged_A, *ImgSatChanged_M, *ImgSatChanged_F;
    QLabel *LTotalSaturation_C, *LTotalSaturation_A, *LTotalSaturation_M, *LTotalSaturation_F;
    TPercentBar *PBarCaBalLiqConc, *PBarAlkBalLiqConc, *PBarMgBalLiqConc, *PBarSaltBalLiqConc;
    TImage *ImgWarnSaturationC2, *ImgWarnSaturationA2, *ImgWarnSaturationM2, *ImgWarnSaturationF2;
    QLabel *LIntegratedTracesTxt_C, *LIntegratedTracesTxt_A, *LIntegratedTracesTxt_M, *LIntegratedTracesTxt_F;
    QPlainTextEdit *MTraceEl_Ca, *MTraceEl_Alk, *MTraceEl_Mg, *MTraceEl_Salt;
    QWidget *PanRealSat_F, *PanRecipeSatFreeSalt;
    QLabel* LUNaClFreeSalt;

    // --- Tab 1: the recipe's concentrations and compositions ---
    QLabel *LRecTextCa, *LRecTextAlk, *LRecTextMg;
    QLabel *LCaSaturationTxt, *LAlkSaturationTxt, *LMgSaturationTxt, *LSaltSaturationTxt;
    TFloatSpinEdit *SEMsSatCa, *SEMsSatAlk, *SEMsSatMg, *SEMsSatSalt;
    QLabel *LSettingsSatCa, *LSettingsSatAlk, *LSettingsSatMg, *LSettingsSatSalt;
    TPercentBar *PBarMaxSolCa, *PBarMaxSolAlk, *PBarMaxSolMg, *PBarMaxSolSalt;
    TImage *ImgWarnSaturationC, *ImgWarnSaturationA, *ImgWarnSaturationM, *ImgWarnSaturationF;
    QGroupBox *GBCAMRezAlk, *GBCAMRezMg;
    TFloatSpinEdit *SE_Alk_Ratio1, *SE_Alk_Ratio2, *SE_MG_Ratio1, *SE_MG_Ratio2;
    TRadioGroup* RGCAMConcentrationMode;
    QWidget* PanConcentrationWarning;
    TBlinkTimer* TimerWarningConcBlink;

    // --- Tab 2: the salts ---
    QLabel *L_CaCl2_Watercontent, *L_WaterContent_MgCl2, *L_WaterContent_MgSO4;
    TFloatSpinEdit *SE_WaterContent_CaCl2, *SE_WaterContent_MgCl2, *SE_WaterContent_MgSO4;
    QLabel *L_PurityCa, *L_PurityAlk, *L_PurityMg, *L_PurityCaDry, *L_PurityAlkDry, *L_PurityMgDry;
    TFloatSpinEdit *SE_PurityCa, *SE_PurityAlk, *SE_PurityMg, *SE_PurityCaDry, *SE_PurityAlkDry, *SE_PurityMgDry;
    TRadioGroup* RG_Ca_Alk_Adaptation;

    // --- Tab 3: NaCl-free salt ---
    QCheckBox* CB_NaCl_freeSalt_YN;
    QLabel* L_NaCl_freeSalt_YN;
    QLabel* LInfoTxtBalRecipeFreesalt;
    TImage* ImgInfoTxtBalRecipeFreesalt;

    // --- Tab 4: trace elements in the containers ---
    QLabel* LTracesInLiqSolutions;
    QLabel* LPremixedTraces;
    QLabel* LNoIntegratedTraces;
    TImage* ImgNoTraceAdaptation;
    QWidget* PanIntegratedTraces;
    QLabel *LTraceElTxt1, *LTraceElTxt2, *LTraceElTxt3, *LTraceElTxt4;
    std::array<QCheckBox*, 5> CBTrace{};              // CBTrace1 .. CBTrace4 at 1..4
    std::array<QWidget*, 5> PanTrace{};
    std::array<QLineEdit*, 5> ETrace{};
    std::array<TComboBox*, 5> ComboTrace{};
    std::array<TComboBox*, 5> ComboTraceType{};
    std::array<TFloatSpinEdit*, 5> SE_Trace{};
    std::array<TFloatSpinEdit*, 5> SE_TraceFract{};
    std::array<QLabel*, 5> LTraceUnit{}, LTraceUnitFract{};

    // --- Tab 5: separately dosed trace solution (container T) ---
    QLabel *LSeparateTracesTxt, *LSeperateTrace;
    TRadioGroup* RGSeparateTraceMode;
    TImage* ImgNoSepTraceAdaptation;
    QWidget *PanSepTrace, *PanContainerRow_T, *PanSepTraceWaterVolume, *PanSepTracePercent;
    QLabel *LSepTraceTypeTxt, *LCaptionSeperateTraceText, *LCaptionSeperateTraceDosage;
    QLineEdit* ESeparateTraceText;
    TComboBox* ComboSepTraceLiqOrDry;
    TFloatSpinEdit *SESeparateTraceConcentration, *SESeparateTraceConcentrationFract;
    QLabel *LUSepTraceConcentration, *LUSepTraceConcentrationFract;
    TFloatSpinEdit *SESeparateTraceAmount, *SESeparateTraceAmountFract, *SESeparateTraceAmountPercent;
    QLabel *LSepTraceAmountCaption, *LSepTracePercentCaption;

    // --- Tab 6: miscellaneous ---
    QLabel* LSettingsCaAlkMg_Speed;
    TRadioGroup* RGCAMAlkDoseSpeed;
    TImage* PicEditingMaxCAMDoseNotAllowed;
    QLabel *LMaxCaRaise, *LMaxAlkRaise, *LMaxMgRaise, *LMaxCaRaiseUnity, *LMaxAlkRaiseUnity, *LMaxMgRaiseUnity;
    TFloatSpinEdit *MaxCaPerDay, *MaxdKHPerDay, *MaxAlkPerDay, *MaxAlkPPMPerDay, *MaxMgPerDay;
    QPushButton *BtnResetCaALkMgPerDay, *BtnResetCaALkMgPerDay2;
    QLabel* LBalLiqSettingsInfoWaterchangeHeader;
    TRadioGroup* RGBalLiqRecommendedWaterchangeMode;
    QWidget* PanRecomemendation4Waterchange;
    QLabel* LRecomemendation4Waterchange;
    QLineEdit* ERecommendation4Waterchange;
    TFloatSpinEdit* ERecommendetInterval4Waterchange;

    // The pictures of a recipe that hides its definitions and of one that cannot be edited.
    TImage *PicViewingNotAllowed, *PicViewingNotAllowedB, *PicViewingNotAllowedC, *PicViewingNotAllowedD;
    TImage *PicEditingNotAllowed, *PicEditingNotAllowed2, *PicEditingNotAllowed2b, *PicEditingNotAllowed3,
        *PicEditingNotAllowed4, *PicEditingNotAllowed5, *PicEditingNotAllowed6, *PicEditingNotAllowed7,
        *PicEditingNotAllowedConcMode;

    // The forms of the recipe choice.
    TFormCaAlkMg_Recipe* FormCaAlkMg_Recipe;
    TFormBallingFeatures* FormBallingFeatures;

    // The features of every recipe and the counts of the recipe applied last.
    const TCamRecipeFeatures& Features() const { return features_; }
    // The Ca/Alk adaptation the choice shows (the recipe in use asks for it).
    int CaAlkAdaptationShown() const override;

    // --- Applying a recipe ---
    void ComboR_CAMRecipeTypeChange() override;
    void CAMRecipeShowHide(int row);
    // Selects the row's entry of the recipe list (no handler runs).
    void SelectRecipe(int row) override;
    void PaintSeparateTraceRecipe();
    void RGSeparateTraceModeClick();
    void PaintRecomemendation4Waterchange();
    void UpdateDisplay_Alk();
    void UpdateDisplay_Mg();
    void ImgCAM_settings02Click();
    void ImgCAM_settings03Click();

    // --- The editors of the user's own recipe ---
    void SE_Alk_Ratio1Change();
    void SE_MG_Ratio1Change();
    void SE_WaterContent_CaCl2Change();
    void SE_WaterContent_MgCl2Change();
    void SE_WaterContent_MgSO4Change();
    void SE_PurityCaChange();
    void SE_PurityAlkChange();
    void SE_PurityMgChange();
    void CBTraceClick(int k);
    void ETraceChange(int k);
    void ComboTraceChange(int k);
    void ComboTraceTypeChange(int k);
    void SE_TraceChange(int k);
    void SE_TraceFractChange(int k);
    void ESeparateTraceTextChange();
    void ComboSepTraceLiqOrDryChange();
    void SESeparateTraceConcentrationChange();
    void SESeparateTraceConcentrationFractChange();
    void SESeparateTraceAmountChange();
    void SESeparateTraceAmountFractChange();
    void SESeparateTraceAmountPercentChange();
    void RG_Ca_Alk_AdaptationClick() override;
    void BtnResetAdjustableRecipeClick();
    void CB_NaCl_freeSalt_YNClick();

    // --- The containers ---
    void SEMsSatCaChange();
    void SEMsSatAlkChange();
    void SEMsSatMgChange();
    void SEMsSatSaltChange();
    void SECanSizeChange(int container);     // 0 C, 1 A, 2 M, 3 F, 4 T: the size in ml
    void SECanSizeFractChange(int container); // the size in fluid ounces
    void RGCAMConcentrationModeClick();
    void RGBalLiqRecommendedWaterchangeModeClick();
    void ChangeCAMConcentrationMode() override;
    void BallingPaintTraceElements();
    void PaintCAMF_RecipeConcentrationGUI();
    void PaintCAMF_ContainersRealConcentrationGUI();
    void BallingLiqPaintContainerGUI();
    void CalcAddChemCa();
    void CalcAddChemAlk();
    void CalcAddChemMg();
    void CalcAddChemNaClFreeSalt();
    void CalcAddChemSepTraces();
    void BtnContainerLabelsClick();
    void BtnInfoBalLiqContainersClick();

    // --- Dose speed and the maximum raise per day ---
    void RGCAMAlkDoseSpeedClick();
    void MaxCaPerDayChange();
    void MaxMgPerDayChange();
    void MaxdKHPerDayChange();
    void MaxAlkPerDayChange();
    void MaxAlkPPMPerDayChange();
    void BtnResetCaALkMgPerDayClick();
    void BtnResetCaALkMgPerDay2Click();
    // The dose speed as specified, with the standard maxima per day.
    void DoseDaily();

    // --- The recipe forms ---
    void ImgChangeCAM_recipeClick();      // the recipe chooser for the recipe in use
    void ImgCAMRecipeDosingCalcClick();   // the recipe chooser for the consumption by dosage
    void ImgBallingRatingInStarsClick();  // the features of the recipe in use

    // The tab holds what it would hold had it been made with the window: from now on it copies
    // its values into the tank's record and clears the dosing pages' results when the recipe
    // changes. Until then the record keeps its own, and the pages keep what they show: they
    // already follow the recipe in use.
    void ValuesTaken() { valuesTaken_ = true; }

    // What the editors of the recipe show, and the editors set from it (as a recipe application does).
    TRecipeEditors ReadEditors() const;
    void PaintEditors(const TRecipeEditors& e);

private:
    void build(QWidget* tab);
    void buildSelection(QWidget* tab);
    void buildLiquidTab(QWidget* page);
    void buildRecipeTab(QWidget* page);
    void buildSaltsTab(QWidget* page);
    void buildFreeSaltTab(QWidget* page);
    void buildTracesTab(QWidget* page);
    void buildSeparateTraceTab(QWidget* page);
    void buildMiscTab(QWidget* page);
    void connectHandlers();
    void registerSteps();
    void paintTexts();

    const TCAM_Recipe& recipeInUse() const;
    TCAM_Recipe* ownInUse(); // row 0 while it is the recipe in use, else nullptr
    bool ownEditable() const; // row 0 in use and the start-up over (water contents and purities)
    // The editors' values for the chemistry, published for the dosing pages.
    TBallingContainers containers() const;
    void publish();
    // What other pages read of this tab, into the recipe values of AppState.
    void publishValues();
    void publishMixingTexts();
    void paintContainerLetters(const TCAM_Recipe& r);
    void paintMaxPerDay(const TCAM_Recipe& r);
    void paintTraceUnits(int k);
    void paintSepTraceUnits();
    void paintDosingUnitCaptions();
    int dosingUnit() const;
    void containerHandler(int container);
    // A water content or purity of the user's own recipe (written once the start-up is over),
    // then its container recomputed.
    void saltValueChange(std::initializer_list<std::pair<double TCAM_Recipe::*, const TFloatSpinEdit*>> fields,
                         void (RecipeSettingsPage::*container)());
    void traceVisibility();
    void markTank();
    // Tells the dosing pages that their results no longer hold (once the tab has its values).
    void clearDosingResults(void (TRecipeInUse::*outdated)());

    TPageContext& ctx_;
    TRecipeInUse& inUse_;
    const TImageLists& pictures_;
    TBallingResults& balling_;
    TCamRecipeFeatures features_;
    bool premixed_ = false;
    bool valuesTaken_ = false;
    QWidget* tab_;
    std::array<QWidget*, 4> containerRows_{};  // C, A, M, F rows of the containers
    std::array<QWidget*, 5> mixingPanels_{};   // C, A, M, F, T: the maker's mixing instructions
    std::array<QLabel*, 5> mixingProducts_{}, mixingInstructions_{}, mixingAddTexts_{}, mixingAddUnits_{};
    std::array<QWidget*, 4> productPanels_{};  // C, A, M, F: the ready-made product
    std::array<QLabel*, 4> productNames_{}, productShorts_{};
    std::array<QWidget*, 3> recipeDetailPanels_{}; // C, A, M
    std::array<QWidget*, 3> recipeSatPanels_{};    // C, A, M (F: PanRecipeSatFreeSalt)
    std::array<QLabel*, 4> gPerLitre_{};           // the "[g/l]" captions of the recipe concentrations
    std::array<std::array<QLabel*, 5>, 2> letters_{}; // two sets of container letters C, A, M, F, T
    QWidget* integratedTracesHeader_ = nullptr;
};
