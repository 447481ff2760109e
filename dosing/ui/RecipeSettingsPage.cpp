/*
 * Runs the settings tab where a recipe for calcium, alkalinity, magnesium, free salt and separate
 * trace solutions is chosen, edited and turned into amounts to mix per container. Choosing a
 * recipe loads its record into the editors. An editor's handler writes back to the record only
 * while the user's own recipe, number 0, is in use, then recalculates concentrations and salt
 * amounts and publishes them to the shared state. Handlers set off other handlers, so the flags
 * MainGuiReady, GuiUpdating and valuesTaken_ decide what a run may do. Widgets must be bound
 * before handlers are connected, and handlers before the recipe in use hands over.
 */
#include "dosing/ui/RecipeSettingsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/TankList.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/LiquidDosing.h"
#include "core/ui/LanguageApplication.h"
#include "dosing/ui/RecipeInUse.h"
#include "dosing/ui/TFormBallingFeatures.h"
#include "dosing/ui/TFormCaAlkMg_Recipe.h"
#include "i18n/TextTable.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "core/ui/PageRegistry.h"
#include "dosing/ui/DosingContext.h"

namespace {

// Text rows.
constexpr int kRowManufacturerNote = 998, kRowOutdated = 1917, kRowOutdatedHint = 1918;
constexpr int kRowLinkedSolution = 936, kRowPer100L = 940, kRowOfSolution = 941, kRowLiquidSolution = 1049;
constexpr int kRowConcentrationWarning = 1052, kRowMaxSaturation = 882, kRowSaturationWarning = 766;
constexpr int kRowSizeInvalid = 991, kRowSizeInvalidEnd = 992;
constexpr int kRowTabConcentrations = 2300, kRowTabSalts = 2301;
constexpr int kRowCalcium = 96, kRowAlkalinity = 144, kRowMagnesium = 95, kRowWeeks = 1012;

// Container numbers keep one order throughout the page, and the arrays below are indexed by them:
// 0 calcium, 1 alkalinity, 2 magnesium, 3 free salt, 4 separate trace. Any number outside 0 to 3
// gives the separate trace's letter here.
QString letterOf(const TCAM_Recipe& r, int container) {
    switch (container) {
    case 0: return r.ContLetter_Ca;
    case 1: return r.ContLetter_Alk;
    case 2: return r.ContLetter_Mg;
    case 3: return r.ContLetter_Salt;
    default: return r.ContLetter_SepTrace;
    }
}

// Unlike letterOf, this has no default branch: the container number indexes the array directly and
// must be 0 to 4.
double addXXOf(const TCAM_Recipe& r, int container) {
    const double values[5] = {r.MixingIFU_AddXX_Ca, r.MixingIFU_AddXX_Alk, r.MixingIFU_AddXX_Mg, r.MixingIFU_AddXX_Salt,
                              r.MixingIFU_AddXX_SepTrace};
    return values[container];
}

// Texts sit at positions 1 to 7, so the language number is forced into that range first: a
// Language of 0 reads entry 1 and a Language of 9 reads entry 7.
QString languageText(const CamText7& t) { return t[static_cast<size_t>(std::clamp(Language, 1, 7))]; }

// Null entries are skipped, because some callers put the result of a findChild straight into the
// list, and that is null when no widget has the name.
void setVisible(std::initializer_list<QWidget*> widgets, bool visible) {
    for (QWidget* w : widgets)
        if (w) w->setVisible(visible);
}
void setEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* w : widgets)
        if (w) w->setEnabled(enabled);
}

// A container without traces has an empty list.
void setMemo(QPlainTextEdit* memo, const QString& text) { memo->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); }

} // namespace

// The object is a child of its tab widget and goes with it. The order of the body matters: build
// makes the widgets, bind looks them up, texts and the chosen recipe are painted, and only then
// are handlers connected and steps registered, since those use the bound pointers.
RecipeSettingsPage::RecipeSettingsPage(TPageContext& ctx, TRecipeInUse& inUse, const TLanguageApplication& language, QWidget* tab,
                                       const TImageLists& pictures, TBallingResults& balling)
    : QObject(tab), ctx_(ctx), inUse_(inUse), pictures_(pictures), balling_(balling), tab_(tab) {
    setObjectName(QStringLiteral("RecipeSettingsPage"));
    build(tab);
    // Looks a widget up by its object name and takes the type to search for from the member
    // pointer itself. Name and type must both match what build created; otherwise findChild
    // returns null and the assertion stops a debug build, naming the widget.
    const auto bind = [tab](auto*& member, const char* name) {
        member = tab->findChild<std::remove_reference_t<decltype(*member)>*>(QString::fromLatin1(name));
        Q_ASSERT_X(member, "RecipeSettingsPage", name);
    };
    bind(LBalLiqCaTxt3, "LBalLiqCaTxt3");
    bind(LBalLiqAlkTxt3, "LBalLiqAlkTxt3");
    bind(LBalLiqMgTxt3, "LBalLiqMgTxt3");
    bind(LBalLiqSaltTxt3, "LBalLiqSaltTxt3");
    bind(LBalLiqSaltTxt4, "LBalLiqSaltTxt4");
    bind(LNoCaContainerInfo, "LNoCaContainerInfo");
    bind(LNoAlkContainerInfo, "LNoAlkContainerInfo");
    bind(LNoMgContainerInfo, "LNoMgContainerInfo");
    bind(LNoFreesaltContainerInfo, "LNoFreesaltContainerInfo");
    bind(LNoSeparateTraceContainerInfo, "LNoSeparateTraceContainerInfo");
    bind(LCanSizeCa, "LCanSizeCa");
    bind(LCanSizeAlk, "LCanSizeAlk");
    bind(LCanSizeMg, "LCanSizeMg");
    bind(LCanSizeSalt, "LCanSizeSalt");
    bind(LCanSizeSepTrace, "LCanSizeSepTrace");
    bind(SECanSizeCa, "SECanSizeCa");
    bind(SECanSizeAlk, "SECanSizeAlk");
    bind(SECanSizeMg, "SECanSizeMg");
    bind(SECanSizeSalt, "SECanSizeSalt");
    bind(SECanSizeSepTrace, "SECanSizeSepTrace");
    bind(SECanSizeCaFract, "SECanSizeCaFract");
    bind(SECanSizeAlkFract, "SECanSizeAlkFract");
    bind(SECanSizeMgFract, "SECanSizeMgFract");
    bind(SECanSizeSaltFract, "SECanSizeSaltFract");
    bind(SECanSizeSepTraceFract, "SECanSizeSepTraceFract");
    bind(LUCanCa, "LUCanCa");
    bind(LUCanAlk, "LUCanAlk");
    bind(LUCanMg, "LUCanMg");
    bind(LUCanSalt, "LUCanSalt");
    bind(LUCanSepTrace, "LUCanSepTrace");
    bind(ImgContainerSizeLimitationInfo_C, "ImgContainerSizeLimitationInfo_C");
    bind(ImgContainerSizeLimitationInfo_A, "ImgContainerSizeLimitationInfo_A");
    bind(ImgContainerSizeLimitationInfo_M, "ImgContainerSizeLimitationInfo_M");
    bind(ImgContainerSizeLimitation_C, "ImgContainerSizeLimitation_C");
    bind(ImgContainerSizeLimitation_A, "ImgContainerSizeLimitation_A");
    bind(ImgContainerSizeLimitation_M, "ImgContainerSizeLimitation_M");
    bind(LPlusCa, "LPlusCa");
    bind(LPlusAlk1, "LPlusAlk1");
    bind(LPlusAlk2, "LPlusAlk2");
    bind(LPlusMg1, "LPlusMg1");
    bind(LPlusMg2, "LPlusMg2");
    bind(LPlusNaClFreeSalt, "LPlusNaClFreeSalt");
    bind(LPlusSepTraces, "LPlusSepTraces");
    bind(EAddChemCa, "EAddChemCa");
    bind(EAddChemAlk1, "EAddChemAlk1");
    bind(EAddChemAlk2, "EAddChemAlk2");
    bind(EAddChemMg1, "EAddChemMg1");
    bind(EAddChemMg2, "EAddChemMg2");
    bind(EAddChemNaClFreeSalt, "EAddChemNaClFreeSalt");
    bind(EAddChemSepTrace, "EAddChemSepTrace");
    bind(LUnitCa, "LUnitCa");
    bind(LUnitAlk1, "LUnitAlk1");
    bind(LUnitAlk2, "LUnitAlk2");
    bind(LUnitMg1, "LUnitMg1");
    bind(LUnitMg2, "LUnitMg2");
    bind(LUnitSalt, "LUnitSalt");
    bind(LUnitSepTrace, "LUnitSepTrace");
    bind(LAddChemCaTxt, "LAddChemCaTxt");
    bind(LAddChemAlk1Txt, "LAddChemAlk1Txt");
    bind(LAddChemAlk2Txt, "LAddChemAlk2Txt");
    bind(LAddChemMg1Txt, "LAddChemMg1Txt");
    bind(LAddChemMg2Txt, "LAddChemMg2Txt");
    bind(LNaClFreeSaltTxt, "LNaClFreeSaltTxt");
    bind(LSepTraceProduct, "LSepTraceProduct");
    bind(LPlusCaHidden, "LPlusCaHidden");
    bind(LPlusAlkHidden, "LPlusAlkHidden");
    bind(LPlusMgHidden, "LPlusMgHidden");
    bind(LPlusSaltHidden, "LPlusSaltHidden");
    bind(EAddChemHiddenCa, "EAddChemHiddenCa");
    bind(EAddChemHiddenAlk, "EAddChemHiddenAlk");
    bind(EAddChemHiddenMg, "EAddChemHiddenMg");
    bind(EAddChemHiddenSalt, "EAddChemHiddenSalt");
    bind(LUnitCaHidden, "LUnitCaHidden");
    bind(LUnitAlkHidden, "LUnitAlkHidden");
    bind(LUnitMgHidden, "LUnitMgHidden");
    bind(LUnitSaltHidden, "LUnitSaltHidden");
    bind(LMixingInArrow_C, "LMixingInArrow_C");
    bind(LMixingInArrow_A, "LMixingInArrow_A");
    bind(LMixingInArrow_M, "LMixingInArrow_M");
    bind(LMixingInArrow_F, "LMixingInArrow_F");
    bind(LMixingInArrow_T, "LMixingInArrow_T");
    bind(EAddChemAccIFU_C, "EAddChemAccIFU_C");
    bind(EAddChemAccIFU_A, "EAddChemAccIFU_A");
    bind(EAddChemAccIFU_M, "EAddChemAccIFU_M");
    bind(EAddChemAccIFU_F, "EAddChemAccIFU_F");
    bind(EAddChemAccIFU_T, "EAddChemAccIFU_T");
    bind(SERealSatCa, "SERealSatCa");
    bind(SERealSatAlk1, "SERealSatAlk1");
    bind(SERealSatAlk2, "SERealSatAlk2");
    bind(SERealSatMg1, "SERealSatMg1");
    bind(SERealSatMg2, "SERealSatMg2");
    bind(SERealSatSalt, "SERealSatSalt");
    bind(ImgSatChanged_C, "ImgSatChanged_C");
    bind(ImgSatChanged_A, "ImgSatChanged_A");
    bind(ImgSatChanged_M, "ImgSatChanged_M");
    bind(ImgSatChanged_F, "ImgSatChanged_F");
    bind(LTotalSaturation_C, "LTotalSaturation_C");
    bind(LTotalSaturation_A, "LTotalSaturation_A");
    bind(LTotalSaturation_M, "LTotalSaturation_M");
    bind(LTotalSaturation_F, "LTotalSaturation_F");
    bind(PBarCaBalLiqConc, "PBarCaBalLiqConc");
    bind(PBarAlkBalLiqConc, "PBarAlkBalLiqConc");
    bind(PBarMgBalLiqConc, "PBarMgBalLiqConc");
    bind(PBarSaltBalLiqConc, "PBarSaltBalLiqConc");
    bind(ImgWarnSaturationC2, "ImgWarnSaturationC2");
    bind(ImgWarnSaturationA2, "ImgWarnSaturationA2");
    bind(ImgWarnSaturationM2, "ImgWarnSaturationM2");
    bind(ImgWarnSaturationF2, "ImgWarnSaturationF2");
    bind(LIntegratedTracesTxt_C, "LIntegratedTracesTxt_C");
    bind(LIntegratedTracesTxt_A, "LIntegratedTracesTxt_A");
    bind(LIntegratedTracesTxt_M, "LIntegratedTracesTxt_M");
    bind(LIntegratedTracesTxt_F, "LIntegratedTracesTxt_F");
    bind(MTraceEl_Ca, "MTraceEl_Ca");
    bind(MTraceEl_Alk, "MTraceEl_Alk");
    bind(MTraceEl_Mg, "MTraceEl_Mg");
    bind(MTraceEl_Salt, "MTraceEl_Salt");
    bind(PanRealSat_F, "PanRealSat_F");
    bind(LUNaClFreeSalt, "LUNaClFreeSalt");
    bind(LRecTextCa, "LRecTextCa");
    bind(LRecTextAlk, "LRecTextAlk");
    bind(LRecTextMg, "LRecTextMg");
    bind(LCaSaturationTxt, "LCaSaturationTxt");
    bind(LAlkSaturationTxt, "LAlkSaturationTxt");
    bind(LMgSaturationTxt, "LMgSaturationTxt");
    bind(LSettingsSatCa, "LSettingsSatCa");
    bind(LSettingsSatAlk, "LSettingsSatAlk");
    bind(LSettingsSatMg, "LSettingsSatMg");
    bind(PBarMaxSolCa, "PBarMaxSolCa");
    bind(PBarMaxSolAlk, "PBarMaxSolAlk");
    bind(PBarMaxSolMg, "PBarMaxSolMg");
    bind(ImgWarnSaturationC, "ImgWarnSaturationC");
    bind(ImgWarnSaturationA, "ImgWarnSaturationA");
    bind(ImgWarnSaturationM, "ImgWarnSaturationM");
    bind(SE_Alk_Ratio1, "SE_Alk_Ratio1");
    bind(SE_Alk_Ratio2, "SE_Alk_Ratio2");
    bind(SE_MG_Ratio1, "SE_MG_Ratio1");
    bind(SE_MG_Ratio2, "SE_MG_Ratio2");
    bind(PicViewingNotAllowed, "PicViewingNotAllowed");
    bind(PicViewingNotAllowedB, "PicViewingNotAllowedB");
    bind(PicViewingNotAllowedC, "PicViewingNotAllowedC");
    // These two editors are never shown. CalcAddChemAlk and CalcAddChemMg keep the SatHidden
    // result of their calculation in them as text.
    ESatAlkHidden = named(new QLineEdit(tab), "ESatAlkHidden");
    ESatMgHidden = named(new QLineEdit(tab), "ESatMgHidden");
    ESatAlkHidden->hide();
    ESatMgHidden->hide();
    // Widgets that exist once per container are found by a letter suffix in container order, so c
    // = 4 looks for PanMixing_T. Product panels, names and short texts are looked up for the first
    // four containers alone; their arrays must not be used with index 4.
    for (int c = 0; c < 5; ++c) {
        static const char letters[5] = {'C', 'A', 'M', 'F', 'T'};
        const QString l{QLatin1Char(letters[c])};
        mixingPanels_[c] = tab->findChild<QWidget*>(QStringLiteral("PanMixing_") + l);
        mixingProducts_[c] = tab->findChild<QLabel*>(QStringLiteral("LMixProduct_") + l);
        mixingInstructions_[c] = tab->findChild<QLabel*>(QStringLiteral("LMixIFU_") + l);
        mixingAddTexts_[c] = tab->findChild<QLabel*>(QStringLiteral("LMixAddText_") + l);
        mixingAddUnits_[c] = tab->findChild<QLabel*>(QStringLiteral("LUAddChemAccIFU_") + l);
        if (c < 4) {
            productPanels_[c] = tab->findChild<QWidget*>(QStringLiteral("PanProduct_") + l);
            productNames_[c] = tab->findChild<QLabel*>(QStringLiteral("LProductName_") + l);
            productShorts_[c] = tab->findChild<QLabel*>(QStringLiteral("LProductShort_") + l);
        }
    }

    FormCaAlkMg_Recipe = new TFormCaAlkMg_Recipe(ctx_, *this, language, pictures_, ctx_.Host.window());
    FormBallingFeatures = new TFormBallingFeatures(*this, pictures_, ctx_.Host.window());
    ComboR_CAMRecipeType->addItems(CamRecipeNameList());
    // The recipe is selected before connectHandlers runs, so the list's change does not yet start
    // ComboR_CAMRecipeTypeChange on a page that is half made.
    SelectRecipe(ctx_.State.CurrentCamRecipeNr);
    paintTexts();
    // The trace panels start hidden; CBTraceClick shows a panel once its box is ticked.
    for (int k = 1; k <= 4; ++k) PanTrace[k]->hide();
    connectHandlers();
    registerSteps();
    // The start values shown: the containers' amounts (the recipe's concentrations follow once the
    // pages are painted).
    for (int c = 0; c < 5; ++c) SECanSizeChange(c);
    // These four return at once while MainGuiReady is not set. In that case the two publishing
    // calls below are what still brings the start values into the shared recipe values.
    SEMsSatCaChange();
    SEMsSatAlkChange();
    SEMsSatMgChange();
    SEMsSatSaltChange();
    publishValues();
    publishMixingTexts();
}

RecipeSettingsPage::~RecipeSettingsPage() = default;

// Sets the captions that depend on language or units. It runs from the constructor and again from
// retranslate, so it must stay repeatable and must not apply a recipe. The recipe name is
// refreshed only where one is already shown, since it is empty until a recipe has been applied.
void RecipeSettingsPage::paintTexts() {
    // The name of the recipe applied, as the list names it now, and the separate trace's captions.
    if (!LCAMRecName->text().isEmpty()) LCAMRecName->setText(ComboR_CAMRecipeType->currentText());
    PaintSeparateTraceRecipe();
    PControlBallingRecipe->setTabText(1, UiText(kRowTabConcentrations));
    PControlBallingRecipe->setTabText(2, UiText(kRowTabSalts));
    const int heads[3] = {kRowCalcium, kRowAlkalinity, kRowMagnesium};
    const char* const names[3] = {"LSaltsHeaderCa", "LSaltsHeaderAlk", "LSaltsHeaderMg"};
    for (int c = 0; c < 3; ++c)
        if (auto* l = tab_->findChild<QLabel*>(QString::fromLatin1(names[c]))) l->setText(UiText(heads[c]));
    if (auto* l = PanConcentrationWarning->findChild<QLabel*>(QStringLiteral("LConcentrationWarning")))
        l->setText(UiText(kRowConcentrationWarning));
    SetHint(PanConcentrationWarning, UiText(kRowConcentrationWarning));
    LNewCAMRecipe00->setText(UiText(kRowOutdated));
    SetHint(LNewCAMRecipe00, UiText(kRowOutdatedHint));
    LUseManufacturersIFUTxt->setText(UiText(kRowManufacturerNote));
    if (auto* weeks = PanRecomemendation4Waterchange->findChild<QLabel*>(QStringLiteral("LWeeks4Waterchange"))) weeks->setText(UiText(kRowWeeks));
    for (int k = 1; k <= 4; ++k) paintTraceUnits(k);
    paintSepTraceUnits();
    paintDosingUnitCaptions();
}

// Qt runs the slots of a signal in the order they were connected. The publishValues connections
// therefore have to stay ahead of the editors' own handlers; moved below them, a handler would set
// off calculations that read the values from before the edit.
void RecipeSettingsPage::connectHandlers() {
    // The values other pages read go into the recipe values first, so that the handlers below and
    // whatever they set off find them there.
    for (TFloatSpinEdit* e : {SE_WaterContent_CaCl2, SE_WaterContent_MgCl2, SE_WaterContent_MgSO4, SE_PurityCaDry, SE_PurityAlkDry,
                              SE_PurityMgDry, SE_Alk_Ratio1, SE_MG_Ratio1, MaxCaPerDay, MaxdKHPerDay, MaxMgPerDay})
        connect(e, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::publishValues);
    connect(ComboR_CAMRecipeType, &TComboBox::Change, this, &RecipeSettingsPage::ComboR_CAMRecipeTypeChange);
    for (TImage* opener : {ImgChangeCAM_recipe, ImgCAMRecipe})
        connect(opener, &TImage::clicked, this, &RecipeSettingsPage::ImgChangeCAM_recipeClick);
    connect(LCAMRecName, &TLinkLabel::clicked, this, &RecipeSettingsPage::ImgChangeCAM_recipeClick);
    connect(ImgBallingRatingInStars, &TImage::clicked, this, &RecipeSettingsPage::ImgBallingRatingInStarsClick);
    connect(ImgBallingRatingInStars, &TImage::mouseEntered, this, [this] { ImgBallingRatingInStars->setCursor(Qt::PointingHandCursor); });
    connect(ImgBallingRatingInStars, &TImage::mouseLeft, this, [this] { ImgBallingRatingInStars->unsetCursor(); });
    connect(BtnResetAdjustableRecipe, &QPushButton::clicked, this, &RecipeSettingsPage::BtnResetAdjustableRecipeClick);
    connect(BtnContainerLabels, &QPushButton::clicked, this, &RecipeSettingsPage::BtnContainerLabelsClick);
    connect(BtnInfoBalLiqContainers, &TImage::clicked, this, &RecipeSettingsPage::BtnInfoBalLiqContainersClick);

    connect(SE_Alk_Ratio1, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SE_Alk_Ratio1Change);
    connect(SE_MG_Ratio1, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SE_MG_Ratio1Change);
    connect(SE_WaterContent_CaCl2, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SE_WaterContent_CaCl2Change);
    connect(SE_WaterContent_MgCl2, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SE_WaterContent_MgCl2Change);
    connect(SE_WaterContent_MgSO4, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SE_WaterContent_MgSO4Change);
    // The purity for solutions and the purity for dry salt share one handler per element, which
    // stores both values whichever of the two was edited.
    for (TFloatSpinEdit* e : {SE_PurityCa, SE_PurityCaDry}) connect(e, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SE_PurityCaChange);
    for (TFloatSpinEdit* e : {SE_PurityAlk, SE_PurityAlkDry}) connect(e, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SE_PurityAlkChange);
    for (TFloatSpinEdit* e : {SE_PurityMg, SE_PurityMgDry}) connect(e, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SE_PurityMgChange);
    // Trace rows are numbered 1 to 4, both in the widget arrays and in the recipe record; position
    // 0 is not used by this page.
    for (int k = 1; k <= 4; ++k) {
        connect(CBTrace[k], &QCheckBox::toggled, this, [this, k] { CBTraceClick(k); });
        connect(ETrace[k], &QLineEdit::textChanged, this, [this, k] { ETraceChange(k); });
        connect(ComboTrace[k], &TComboBox::Change, this, [this, k] { ComboTraceChange(k); });
        connect(ComboTraceType[k], &TComboBox::Change, this, [this, k] { ComboTraceTypeChange(k); });
        connect(SE_Trace[k], &TFloatSpinEdit::Change, this, [this, k] { SE_TraceChange(k); });
        connect(SE_TraceFract[k], &TFloatSpinEdit::Change, this, [this, k] { SE_TraceFractChange(k); });
    }
    connect(RGSeparateTraceMode, &TRadioGroup::Click, this, &RecipeSettingsPage::RGSeparateTraceModeClick);
    connect(ESeparateTraceText, &QLineEdit::textChanged, this, &RecipeSettingsPage::ESeparateTraceTextChange);
    connect(ComboSepTraceLiqOrDry, &TComboBox::Change, this, &RecipeSettingsPage::ComboSepTraceLiqOrDryChange);
    connect(SESeparateTraceConcentration, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SESeparateTraceConcentrationChange);
    connect(SESeparateTraceConcentrationFract, &TFloatSpinEdit::Change, this,
            &RecipeSettingsPage::SESeparateTraceConcentrationFractChange);
    connect(SESeparateTraceAmount, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SESeparateTraceAmountChange);
    connect(SESeparateTraceAmountFract, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SESeparateTraceAmountFractChange);
    connect(SESeparateTraceAmountPercent, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SESeparateTraceAmountPercentChange);
    connect(ERecommendation4Waterchange, &QLineEdit::textChanged, this, &RecipeSettingsPage::PaintRecomemendation4Waterchange);
    connect(ERecommendetInterval4Waterchange, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::PaintRecomemendation4Waterchange);
    // The whole handler of the mode: this tab's part, then the dosing pages'.
    connect(RG_Ca_Alk_Adaptation, &TRadioGroup::Click, this, [this] { ctx_.Host.recipeInUse().applyCaAlkAdaptation(); });
    connect(CB_NaCl_freeSalt_YN, &QCheckBox::toggled, this, &RecipeSettingsPage::CB_NaCl_freeSalt_YNClick);

    connect(SEMsSatCa, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SEMsSatCaChange);
    connect(SEMsSatAlk, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SEMsSatAlkChange);
    connect(SEMsSatMg, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SEMsSatMgChange);
    connect(SEMsSatSalt, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::SEMsSatSaltChange);
    // Both arrays are in container order, so the captured index tells the shared handler which
    // container changed and whether its millilitre or its ounce editor did.
    const TFloatSpinEdit* sizes[5] = {SECanSizeCa, SECanSizeAlk, SECanSizeMg, SECanSizeSalt, SECanSizeSepTrace};
    const TFloatSpinEdit* fracts[5] = {SECanSizeCaFract, SECanSizeAlkFract, SECanSizeMgFract, SECanSizeSaltFract, SECanSizeSepTraceFract};
    for (int c = 0; c < 5; ++c) {
        connect(sizes[c], &TFloatSpinEdit::Change, this, [this, c] { SECanSizeChange(c); });
        connect(fracts[c], &TFloatSpinEdit::Change, this, [this, c] { SECanSizeFractChange(c); });
    }
    connect(SERealSatCa, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::CalcAddChemCa);
    for (TFloatSpinEdit* e : {SERealSatAlk1, SERealSatAlk2}) connect(e, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::CalcAddChemAlk);
    for (TFloatSpinEdit* e : {SERealSatMg1, SERealSatMg2}) connect(e, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::CalcAddChemMg);
    connect(SERealSatSalt, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::CalcAddChemNaClFreeSalt);
    connect(RGCAMConcentrationMode, &TRadioGroup::Click, this, &RecipeSettingsPage::RGCAMConcentrationModeClick);
    connect(RGBalLiqRecommendedWaterchangeMode, &TRadioGroup::Click, this,
            &RecipeSettingsPage::RGBalLiqRecommendedWaterchangeModeClick);

    connect(RGCAMAlkDoseSpeed, &TRadioGroup::Click, this, &RecipeSettingsPage::RGCAMAlkDoseSpeedClick);
    connect(MaxCaPerDay, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::MaxCaPerDayChange);
    connect(MaxMgPerDay, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::MaxMgPerDayChange);
    connect(MaxdKHPerDay, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::MaxdKHPerDayChange);
    connect(MaxAlkPerDay, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::MaxAlkPerDayChange);
    connect(MaxAlkPPMPerDay, &TFloatSpinEdit::Change, this, &RecipeSettingsPage::MaxAlkPPMPerDayChange);
    connect(BtnResetCaALkMgPerDay, &QPushButton::clicked, this, &RecipeSettingsPage::BtnResetCaALkMgPerDayClick);
    connect(BtnResetCaALkMgPerDay2, &QPushButton::clicked, this, &RecipeSettingsPage::BtnResetCaALkMgPerDay2Click);

    ctx_.Host.addPage(*this, *this);
}

// Connects the signals of the recipe in use to this tab's handlers and then has the work handed
// over to the tab. The handover comes last, so that anything emitted from then on finds the tab
// listening.
void RecipeSettingsPage::follow(TRecipeInUse& inUse) {
    // What the settings loader and the unit settings rerun, in place of the recipe in use's.
    connect(&inUse, &TRecipeInUse::recipeApplyDue, this, &RecipeSettingsPage::ComboR_CAMRecipeTypeChange);
    connect(&inUse, &TRecipeInUse::alkShareDue, this, &RecipeSettingsPage::SE_Alk_Ratio1Change);
    connect(&inUse, &TRecipeInUse::mgShareDue, this, &RecipeSettingsPage::SE_MG_Ratio1Change);
    connect(&inUse, &TRecipeInUse::saltFreeDue, this, &RecipeSettingsPage::CB_NaCl_freeSalt_YNClick);
    connect(&inUse, &TRecipeInUse::doseSpeedDue, this, &RecipeSettingsPage::RGCAMAlkDoseSpeedClick);
    // The flag tells which editor leads: with ounces set, the millilitre value is derived from the
    // ounce editor, otherwise the ounce editor follows the millilitres.
    connect(&inUse, &TRecipeInUse::containerSizeDue, this, [this](int c, bool ounces) {
        if (ounces) SECanSizeFractChange(c);
        else SECanSizeChange(c);
    });
    // Right after the recipe in use was read: its entry of the list and what the recipe shows
    // and hides.
    connect(&inUse, &TRecipeInUse::recipeEntryDue, this, [this] {
        // Only the list entry and the shown, hidden or locked widgets follow here. The recipe is
        // not applied, so no editor is repainted and no container recalculated.
        SelectRecipe(ctx_.State.CurrentCamRecipeNr);
        CAMRecipeShowHide(ctx_.State.CurrentCamRecipeNr);
    });
    inUse.handOver(*this);
}

// Registers the tab's share of work that others start: handlers called by name, steps that copy
// between tank and page, steps that save and load settings, and the step that paints the recipe.
// Each step is a lambda on this object and reads the flags when it runs, not when it is
// registered.
void RecipeSettingsPage::registerSteps() {
    // What the language bindings run by name, in place of the recipe in use's.
    THandlerRegistry& h = ctx_.Handlers;
    const std::pair<const char*, void (RecipeSettingsPage::*)()> named[] = {
        {"SEMsSatCaChange", &RecipeSettingsPage::SEMsSatCaChange},
        {"SEMsSatAlkChange", &RecipeSettingsPage::SEMsSatAlkChange},
        {"SEMsSatMgChange", &RecipeSettingsPage::SEMsSatMgChange},
        {"SEMsSatSaltChange", &RecipeSettingsPage::SEMsSatSaltChange},
    };
    // The member pointer is copied into the lambda, because the handler is called long after the
    // local table is gone.
    for (const auto& [name, handler] : named) h.setHandler(QString::fromLatin1(name), [this, handler = handler] { (this->*handler)(); });
    for (int k = 1; k <= 4; ++k) h.setHandler(QStringLiteral("ComboTraceType%1Change").arg(k), [this, k] { ComboTraceTypeChange(k); });

    TPageSteps& steps = ctx_.Steps;
    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    // The tank's own copy of the user's recipe becomes the user's recipe when the tank uses it.
    copies.TankDataNimbo2GUI.add(RecipeSteps::OwnRecipe, [this](int TI) {
        // A negative result means there is no mode to take over, and the mode shown stays as it
        // is.
        if (const int mode = TakeTankOwnRecipe(ctx_, TI); mode >= 0) RGCAMConcentrationMode->setItemIndex(mode);
    });
    // The tank's recipe (the tank sheet has made it the one in use) shown and applied. A tab that
    // takes it while it is made adapts only itself: the dosing pages follow that recipe already.
    copies.TankDataNimbo2GUI.add(RecipeSteps::Recipe, [this](int TI) {
        ShowTankRecipe(ctx_, TI, [this](int row) { SelectRecipe(row); }, [this] { ComboR_CAMRecipeTypeChange(); },
                       valuesTaken_ ? std::function<void()>() : [this] { RG_Ca_Alk_AdaptationClick(); });
    });
    copies.TankDataNimbo2GUI.add(RecipeSteps::ContainerSizes, [this](int TI) {
        AppState& s = ctx_.State;
        // Without a tank there is nothing to copy; the list must not be indexed with a negative
        // number or while it is empty.
        if (TI < 0 || s.TankCount == 0) return;
        const TTAnkRec& t = s.TankList[static_cast<size_t>(TI)];
        const int sizes[5] = {t.ContainerSizeC, t.ContainerSizeA, t.ContainerSizeM, t.ContainerSizeF, t.ContainerSizeT};
        TFloatSpinEdit* const ml[5] = {SECanSizeCa, SECanSizeAlk, SECanSizeMg, SECanSizeSalt, SECanSizeSepTrace};
        TFloatSpinEdit* const oz[5] = {SECanSizeCaFract, SECanSizeAlkFract, SECanSizeMgFract, SECanSizeSaltFract, SECanSizeSepTraceFract};
        for (int c = 0; c < 5; ++c) {
            // The ounces are written first on purpose. When fluid ounces are the dosing unit,
            // their handler converts back and writes rounded millilitres; the stored whole
            // millilitres written next then have the last word, so a size does not drift each time
            // a tank is shown.
            SetLinked(oz[c], MilliLiter2Fl_oz(sizes[c]));
            ml[c]->setValue(sizes[c]);
        }
    });
    copies.GUI2TankDataNimbo.add(RecipeSteps::Recipe, [this](int TI) {
        // The editors go into the tank only while the user's own recipe is in use, and not before
        // the tab has taken its values: until then they show start values, which would replace
        // what the tank holds. TI must name an existing tank.
        if (!valuesTaken_ || ctx_.State.CurrentCamRecipeNr != 0) return;
        const int listed = ItemIndex2CAM_Nr(CamRecipeNameList(), ComboR_CAMRecipeType->ItemIndex());
        StoreTankRecipeBlock(ReadEditors(), listed, ctx_.State.TankList[static_cast<size_t>(TI)]);
    });
    copies.GUI2TankDataNimbo.add(RecipeSteps::TakeContainerSizes, [this](int TI) {
        // Until the tab has taken its values the editors hold the default sizes, and copying those
        // would overwrite the sizes stored with the tank.
        if (!valuesTaken_) return;
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.ContainerSizeC = RoundToInt(SECanSizeCa->Value());
        t.ContainerSizeA = RoundToInt(SECanSizeAlk->Value());
        t.ContainerSizeM = RoundToInt(SECanSizeMg->Value());
        t.ContainerSizeF = RoundToInt(SECanSizeSalt->Value());
        t.ContainerSizeT = RoundToInt(SECanSizeSepTrace->Value());
    });
    // Puts the concentration mode and the sizes of containers 0 to 3 into the settings, in
    // millilitres and in ounces. The fifth size, that of the separate trace, is stored with the
    // tank in the step above.
    ctx_.Loader.CollectSettings.add(RecipeSteps::Settings, [this](TSettingsModel& m) {
        m.RGCAMConcentrationMode = RGCAMConcentrationMode->ItemIndex();
        m.SECanSizeCa = RoundToInt(SECanSizeCa->Value());
        m.SECanSizeAlk = RoundToInt(SECanSizeAlk->Value());
        m.SECanSizeMg = RoundToInt(SECanSizeMg->Value());
        m.SECanSizeSalt = RoundToInt(SECanSizeSalt->Value());
        m.SECanSizeCaFract = LinkedValue(SECanSizeCaFract);
        m.SECanSizeAlkFract = LinkedValue(SECanSizeAlkFract);
        m.SECanSizeMgFract = LinkedValue(SECanSizeMgFract);
        m.SECanSizeSaltFract = LinkedValue(SECanSizeSaltFract);
    });
    ctx_.Loader.ApplySettings.add(RecipeSteps::Settings, [this](const TSettingsModel& m) {
        // The settings file has made the recipe it read the one in use.
        AppState& s = ctx_.State;
        // The number may come from a settings file, so it is bounded before it selects a list row
        // and picks a recipe record in the next lines.
        s.CurrentCamRecipeNr = BoundedCamRecipeNr(s.CurrentCamRecipeNr);
        SelectRecipe(s.CurrentCamRecipeNr);
        // The editors show the recipe read; while it is the user's own, their handlers keep row 0 as read.
        PaintEditors(RecipeEditorValues(CamRecipe(s.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe)));
        // Modes 0 to 2 are accepted; any other stored number leaves the group as it stands.
        if (m.RGCAMConcentrationMode >= 0 && m.RGCAMConcentrationMode <= 2) RGCAMConcentrationMode->setItemIndex(m.RGCAMConcentrationMode);
        const int sizes[4] = {m.SECanSizeCa, m.SECanSizeAlk, m.SECanSizeMg, m.SECanSizeSalt};
        const double ounces[4] = {m.SECanSizeCaFract, m.SECanSizeAlkFract, m.SECanSizeMgFract, m.SECanSizeSaltFract};
        TFloatSpinEdit* const ml[4] = {SECanSizeCa, SECanSizeAlk, SECanSizeMg, SECanSizeSalt};
        TFloatSpinEdit* const oz[4] = {SECanSizeCaFract, SECanSizeAlkFract, SECanSizeMgFract, SECanSizeSaltFract};
        for (int c = 0; c < 4; ++c) {
            // Sizes of 0 or less are taken as not stored and leave the editors alone. As in the
            // tank step, ounces come before millilitres, so that the stored millilitres are what
            // remains.
            if (ounces[c] > 0) SetLinked(oz[c], ounces[c]);
            if (sizes[c] > 0) ml[c]->setValue(sizes[c]);
        }
        // When the recipe brings its own daily maxima, the editors show those and the user's
        // values stay out of them; paintMaxPerDay brings the user's values back once a recipe
        // without maxima is applied.
        if (!s.RecipeMaxPerDayActive) {
            SetLinked(MaxCaPerDay, UserMaxValue(m.UserMaxCaPerDay, kUserMaxCaFallback));
            SetLinked(MaxMgPerDay, UserMaxValue(m.UserMaxMgPerDay, kUserMaxMgFallback));
            SetLinked(MaxdKHPerDay, UserMaxValue(m.UserMaxAlkPerDay, kUserMaxDkhFallback));
            if (m.UserAlkDoseSpeed >= 0 && m.UserAlkDoseSpeed <= 1) RGCAMAlkDoseSpeed->setItemIndex(m.UserAlkDoseSpeed);
        }
        publishValues();
    });
    // The paint stage's recipe; a tab made after the start shows the recipe in use as it is now.
    steps.PaintStage.add(RecipeSteps::PaintRecipe, [this] {
        const auto select = [this](int row) { SelectRecipe(row); };
        const auto apply = [this] { ComboR_CAMRecipeTypeChange(); };
        // While the program is still starting, ShowStartRecipe decides which recipe to select and
        // apply and gets both actions as callbacks. Afterwards the recipe in use is already
        // settled and is simply selected and applied.
        if (!ctx_.State.StartupDone) {
            ShowStartRecipe(ctx_, inUse_, select, apply);
            return;
        }
        select(ctx_.State.CurrentCamRecipeNr);
        apply();
    });
}

// --- Helpers ----------------------------------------------------------------------------------

const TCAM_Recipe& RecipeSettingsPage::recipeInUse() const {
    return CamRecipe(ctx_.State.CurrentCamRecipeNr, ctx_.Settings.OwnRecipe);
}

// The gate for every edit that reaches a recipe record: it gives the user's own recipe while
// number 0 is in use and null otherwise. Handlers test the pointer before writing, and this is
// what keeps built-in recipes unchanged when their values are painted into the same editors.
TCAM_Recipe* RecipeSettingsPage::ownInUse() { return ctx_.State.CurrentCamRecipeNr == 0 ? &ctx_.Settings.OwnRecipe : nullptr; }

// Stricter than ownInUse, as the start must be over too, so values painted during startup are not
// taken for edits of the user's recipe.
bool RecipeSettingsPage::ownEditable() const { return ctx_.State.CurrentCamRecipeNr == 0 && ctx_.State.StartupDone; }

// The handlers below treat 1 as millilitres leading and 2 as fluid ounces leading. Paired editors
// rely on this to convert in one direction only.
int RecipeSettingsPage::dosingUnit() const { return ctx_.State.Units.DosingVolume; }

void RecipeSettingsPage::markTank() {
    // What the tab shows while it is made and takes its values is no edit of the tank.
    if (valuesTaken_) MarkCurrentTankChanged(ctx_);
}

// Takes the signal to emit as a member pointer, so one function serves both the daily doses and
// the correction. Before the tab has taken its values nothing is emitted, because merely making
// the tab must not discard results that still hold.
void RecipeSettingsPage::clearDosingResults(void (TRecipeInUse::*outdated)()) {
    if (valuesTaken_) Q_EMIT (inUse_.*outdated)();
}

int RecipeSettingsPage::CaAlkAdaptationShown() const { return RG_Ca_Alk_Adaptation->ItemIndex(); }

// Recipe number and position in the list are different things. RecipeListIndex translates here,
// and ItemIndex2CAM_Nr goes the other way when the user chooses an entry; neither may be used in
// place of the other.
void RecipeSettingsPage::SelectRecipe(int row) {
    ComboR_CAMRecipeType->setItemIndex(RecipeListIndex(CamRecipeNameList(), row));
}

// Collects what the calculations need to know about the solutions in one value, read from the
// editors at this moment. The alkalinity model is taken from the record of the recipe in use and
// not from an editor.
TBallingContainers RecipeSettingsPage::containers() const {
    TBallingContainers c;
    c.RealCa = LinkedValue(SERealSatCa);
    c.RealAlk1 = LinkedValue(SERealSatAlk1);
    c.RealAlk2 = LinkedValue(SERealSatAlk2);
    c.RealMg1 = LinkedValue(SERealSatMg1);
    c.RealMg2 = LinkedValue(SERealSatMg2);
    c.RealSalt = LinkedValue(SERealSatSalt);
    c.AlkRatio1 = LinkedValue(SE_Alk_Ratio1);
    c.AlkRatio2 = LinkedValue(SE_Alk_Ratio2);
    c.MgRatio1 = LinkedValue(SE_MG_Ratio1);
    c.MgRatio2 = LinkedValue(SE_MG_Ratio2);
    c.WaterCaCl2 = LinkedValue(SE_WaterContent_CaCl2);
    c.WaterMgCl2 = LinkedValue(SE_WaterContent_MgCl2);
    c.WaterMgSO4 = LinkedValue(SE_WaterContent_MgSO4);
    c.AlkCalcModell = recipeInUse().DefAlkCalcModell;
    c.MainGuiReady = ctx_.State.MainGuiReady;
    return c;
}

// Writes the complete editor state into the shared results, then the recipe values, and emits
// recipeChanged last, so that a listener finds everything up to date. One edit can emit it several
// times: SEMsSatCaChange publishes once through ChangeCAMConcentrationMode and again at its own
// end. Listeners must cope with repeated and intermediate states.
void RecipeSettingsPage::publish() {
    TBallingEditors& e = balling_.Editors;
    e.Containers = containers();
    e.MsCa = LinkedValue(SEMsSatCa);
    e.MsAlk = LinkedValue(SEMsSatAlk);
    e.MsMg = LinkedValue(SEMsSatMg);
    e.MsSalt = LinkedValue(SEMsSatSalt);
    e.PurityCa = LinkedValue(SE_PurityCa);
    e.PurityAlk = LinkedValue(SE_PurityAlk);
    e.PurityMg = LinkedValue(SE_PurityMg);
    e.PurityCaDry = LinkedValue(SE_PurityCaDry);
    e.PurityAlkDry = LinkedValue(SE_PurityAlkDry);
    e.PurityMgDry = LinkedValue(SE_PurityMgDry);
    e.NaClFreeSaltBox = CB_NaCl_freeSalt_YN->isChecked();
    const TFloatSpinEdit* sizes[5] = {SECanSizeCa, SECanSizeAlk, SECanSizeMg, SECanSizeSalt, SECanSizeSepTrace};
    // The sizes go over as whole millilitres in container order, so index 4 is the separate trace.
    for (int c = 0; c < 5; ++c) e.ContainerMl[static_cast<size_t>(c)] = RoundToInt(sizes[c]->Value());
    e.ConcentrationMode = RGCAMConcentrationMode->ItemIndex();
    e.SepTraceMode = RGSeparateTraceMode->ItemIndex();
    e.SepTraceAmountPer100L = LinkedValue(SESeparateTraceAmount);
    e.SepTraceAmountPercent = LinkedValue(SESeparateTraceAmountPercent);
    e.SepTraceConcentration = LinkedValue(SESeparateTraceConcentration);
    e.DoseSpeed = RGCAMAlkDoseSpeed->ItemIndex();
    e.MaxCaPerDay = LinkedValue(MaxCaPerDay);
    e.MaxdKHPerDay = LinkedValue(MaxdKHPerDay);
    e.MaxMgPerDay = LinkedValue(MaxMgPerDay);
    e.WaterchangeMode = RGBalLiqRecommendedWaterchangeMode->ItemIndex();
    e.WaterchangeText = ERecommendation4Waterchange->text();
    e.WaterchangeWeeks = ClampedInt(ERecommendetInterval4Waterchange->Value());
    publishValues();
    Q_EMIT inUse_.recipeChanged();
}

// The small version of publish: salt shares, water contents, dry purities and daily maxima go into
// the shared recipe values, without emitting recipeChanged. It suits places where a single value
// changed, and the constructor, where the tab has not taken over yet.
void RecipeSettingsPage::publishValues() {
    TRecipeSaltValues v;
    v.WaterCaCl2 = LinkedValue(SE_WaterContent_CaCl2);
    v.WaterMgCl2 = LinkedValue(SE_WaterContent_MgCl2);
    v.WaterMgSO4 = LinkedValue(SE_WaterContent_MgSO4);
    v.PurityCaDry = LinkedValue(SE_PurityCaDry);
    v.PurityAlkDry = LinkedValue(SE_PurityAlkDry);
    v.PurityMgDry = LinkedValue(SE_PurityMgDry);
    v.AlkRatio1 = LinkedValue(SE_Alk_Ratio1);
    v.MgRatio1 = LinkedValue(SE_MG_Ratio1);
    TRecipeValues& model = *ctx_.State.Recipe;
    model.setSalts(v);
    model.setMaxPerDay({LinkedValue(MaxCaPerDay), LinkedValue(MaxdKHPerDay), LinkedValue(MaxMgPerDay)});
}

// Copies the texts as the widgets show them at this moment. It must therefore run after the labels
// and amounts were set, which is why the calculating and painting methods call it as their last
// step.
void RecipeSettingsPage::publishMixingTexts() {
    TRecipeMixingTexts t;
    t.AddChemCa = EAddChemCa->text();
    t.AddChemHiddenCa = EAddChemHiddenCa->text();
    t.AddChemAlk1 = EAddChemAlk1->text();
    t.AddChemAlk2 = EAddChemAlk2->text();
    t.AddChemHiddenAlk = EAddChemHiddenAlk->text();
    t.AddChemMg1 = EAddChemMg1->text();
    t.AddChemMg2 = EAddChemMg2->text();
    t.AddChemHiddenMg = EAddChemHiddenMg->text();
    t.AddChemNaClFreeSalt = EAddChemNaClFreeSalt->text();
    t.AddChemSepTrace = EAddChemSepTrace->text();
    t.UnitSepTrace = LUnitSepTrace->text();
    t.SepTraceProduct = LSepTraceProduct->text();
    // Index 4 is the separate trace, whose product, instruction and unit are passed on along with
    // the amounts.
    t.MixProductT = mixingProducts_[4]->text();
    t.MixIfuT = mixingInstructions_[4]->text();
    t.AddChemAccIfuT = EAddChemAccIFU_T->text();
    t.AddChemAccIfuUnitT = mixingAddUnits_[4]->text();
    ctx_.State.Recipe->setMixingTexts(t);
}

// Reads the editors into a plain value for storing with a tank. A group or list without a
// selection passes its index on as it is, so a negative index is possible; PaintEditors filters
// such values when they come back.
TRecipeEditors RecipeSettingsPage::ReadEditors() const {
    TRecipeEditors e;
    e.CaAlkAdaptation = RG_Ca_Alk_Adaptation->ItemIndex();
    e.ConcentrationMode = RGCAMConcentrationMode->ItemIndex();
    e.AlkRatio1 = LinkedValue(SE_Alk_Ratio1);
    e.MgRatio1 = LinkedValue(SE_MG_Ratio1);
    e.NaClFreeSalt = CB_NaCl_freeSalt_YN->isChecked();
    e.WaterCaCl2 = LinkedValue(SE_WaterContent_CaCl2);
    e.WaterMgCl2 = LinkedValue(SE_WaterContent_MgCl2);
    e.WaterMgSO4 = LinkedValue(SE_WaterContent_MgSO4);
    e.PurityCa = LinkedValue(SE_PurityCa);
    e.PurityAlk = LinkedValue(SE_PurityAlk);
    e.PurityMg = LinkedValue(SE_PurityMg);
    e.PurityCaDry = LinkedValue(SE_PurityCaDry);
    e.PurityAlkDry = LinkedValue(SE_PurityAlkDry);
    e.PurityMgDry = LinkedValue(SE_PurityMgDry);
    e.MsCa = LinkedValue(SEMsSatCa);
    e.MsAlk = LinkedValue(SEMsSatAlk);
    e.MsMg = LinkedValue(SEMsSatMg);
    e.MsSalt = LinkedValue(SEMsSatSalt);
    for (size_t k = 1; k <= 4; ++k) {
        e.TraceAdd[k] = CBTrace[k]->isChecked();
        e.TraceText[k] = ETrace[k]->text();
        e.TraceContainer[k] = ComboTrace[k]->ItemIndex();
        e.TraceType[k] = ComboTraceType[k]->ItemIndex();
        e.TraceAmount[k] = LinkedValue(SE_Trace[k]);
    }
    e.SepTraceMode = RGSeparateTraceMode->ItemIndex();
    e.SepTraceText = ESeparateTraceText->text();
    e.SepTraceLiqDry = ComboSepTraceLiqOrDry->ItemIndex();
    e.SepTraceConcentration = LinkedValue(SESeparateTraceConcentration);
    e.SepTraceAmount = LinkedValue(SESeparateTraceAmount);
    e.SepTraceAmountPercent = LinkedValue(SESeparateTraceAmountPercent);
    e.WaterchangeMode = RGBalLiqRecommendedWaterchangeMode->ItemIndex();
    e.WaterchangeText = ERecommendation4Waterchange->text();
    e.WaterchangeWeeks = ClampedInt(ERecommendetInterval4Waterchange->Value());
    return e;
}

// Writes a set of values into the editors, mostly the reverse of ReadEditors. The adaptation mode
// and the concentration mode are not written here; the callers set them, since a recipe or a
// settings file may leave them unchanged. Writing an editor can run its handler, which may store
// into the user's own recipe, so the argument must be a separate copy and not refer to that
// record.
void RecipeSettingsPage::PaintEditors(const TRecipeEditors& e) {
    SetLinked(SE_Alk_Ratio1, e.AlkRatio1);
    SetLinked(SE_MG_Ratio1, e.MgRatio1);
    // The second salts take the rest also where the first share was shown already.
    MirrorLinked(SE_Alk_Ratio2, 100 - LinkedValue(SE_Alk_Ratio1));
    // Example: with a first share of 70 the second editor gets 100 - 70 = 30, so the two salts of
    // a solution together always make up 100 percent.
    MirrorLinked(SE_MG_Ratio2, 100 - LinkedValue(SE_MG_Ratio1));
    CB_NaCl_freeSalt_YN->setChecked(e.NaClFreeSalt);
    SetLinked(SE_WaterContent_CaCl2, e.WaterCaCl2);
    SetLinked(SE_WaterContent_MgCl2, e.WaterMgCl2);
    SetLinked(SE_WaterContent_MgSO4, e.WaterMgSO4);
    SetLinked(SE_PurityCa, e.PurityCa);
    SetLinked(SE_PurityAlk, e.PurityAlk);
    SetLinked(SE_PurityMg, e.PurityMg);
    SetLinked(SE_PurityCaDry, e.PurityCaDry);
    SetLinked(SE_PurityAlkDry, e.PurityAlkDry);
    SetLinked(SE_PurityMgDry, e.PurityMgDry);
    SetLinked(SEMsSatCa, e.MsCa);
    SetLinked(SEMsSatAlk, e.MsAlk);
    SetLinked(SEMsSatMg, e.MsMg);
    SetLinked(SEMsSatSalt, e.MsSalt);
    for (size_t k = 1; k <= 4; ++k) {
        ETrace[k]->setText(e.TraceText[k]);
        // An index outside the list is ignored and the former choice stays, here as well as for
        // the type, the separate trace mode, its form and the water change mode.
        if (e.TraceContainer[k] >= 0 && e.TraceContainer[k] <= 3) ComboTrace[k]->setItemIndex(e.TraceContainer[k]);
        if (e.TraceType[k] >= 0 && e.TraceType[k] <= 1) ComboTraceType[k]->setItemIndex(e.TraceType[k]);
        SetLinked(SE_Trace[k], e.TraceAmount[k]);
        // The per-gallon editor is calculated from the per-litre amount, and the flag tells a dry
        // trace (ounces) from a liquid one (fluid ounces). Per-litre values are the stored ones;
        // the gallon values are only another view of them.
        SetLinked(SE_TraceFract[k], AmountPerGallon(e.TraceAmount[k], e.TraceType[k] != 0));
        CBTrace[k]->setChecked(e.TraceAdd[k]);
        paintTraceUnits(static_cast<int>(k));
    }
    if (e.SepTraceMode >= 0 && e.SepTraceMode <= 4) RGSeparateTraceMode->setItemIndex(e.SepTraceMode);
    ESeparateTraceText->setText(e.SepTraceText);
    if (e.SepTraceLiqDry >= 0 && e.SepTraceLiqDry <= 1) ComboSepTraceLiqOrDry->setItemIndex(e.SepTraceLiqDry);
    SetLinked(SESeparateTraceConcentration, e.SepTraceConcentration);
    SetLinked(SESeparateTraceConcentrationFract, AmountPerGallon(e.SepTraceConcentration, e.SepTraceLiqDry != 0));
    SetLinked(SESeparateTraceAmount, e.SepTraceAmount);
    SetLinked(SESeparateTraceAmountFract, MilliLiter2Fl_oz(e.SepTraceAmount));
    SetLinked(SESeparateTraceAmountPercent, e.SepTraceAmountPercent);
    if (e.WaterchangeMode >= 0 && e.WaterchangeMode <= 2) RGBalLiqRecommendedWaterchangeMode->setItemIndex(e.WaterchangeMode);
    ERecommendation4Waterchange->setText(e.WaterchangeText);
    ERecommendetInterval4Waterchange->setValue(e.WaterchangeWeeks);
    publishValues();
}

// --- Applying a recipe ------------------------------------------------------------------------

void RecipeSettingsPage::ComboR_CAMRecipeTypeChange() {
    // Applies the chosen list entry in two stages. The first shows name, notes and picture and
    // reports the recipe as shown. The second, which is skipped while GuiUpdating is set, makes it
    // the recipe in use, loads the editors, recalculates the containers and publishes. Nothing
    // happens before the main window is ready.
    AppState& s = ctx_.State;
    if (!s.MainGuiReady) return;
    const int index = ComboR_CAMRecipeType->ItemIndex();
    const QString name = ComboR_CAMRecipeType->currentText();
    const int r = ItemIndex2CAM_Nr(CamRecipeNameList(), index);
    // An entry that names no recipe applies nothing.
    if (r < 0) return;
    LCAMRecName->setText(name);
    s.DosageCamRecipeNr = r;
    const TCAM_Recipe& recipe = CamRecipe(r, ctx_.Settings.OwnRecipe);
    // The test uses the position in the list, so the first entry does not show the note, and
    // neither does a recipe that may be edited.
    LUseManufacturersIFUTxt->setVisible(index > 0 && !recipe.AllowEdit);
    LNewCAMRecipe00->setVisible(recipe.OutdatedRecipe);
    premixed_ = IsPremixedRecipe(recipe);
    ImgCAMRecipe->setPicture(pictures_.ILCamPicRes.entry(r));
    Q_EMIT inUse_.recipeShown(r);
    // Whoever has set the flag is painting already. Going on would start a second application
    // inside the first, which would then clear the flag too early for the outer one.
    if (s.GuiUpdating) return;

    // This has to come before the rest of the stage: recipeInUse and ownInUse both look at this
    // number, and the handlers run below would otherwise write the new recipe's values into the
    // old one or read the wrong record.
    s.CurrentCamRecipeNr = r;
    CAMRecipeShowHide(r);
    clearDosingResults(&TRecipeInUse::correctionOutdated);
    s.CaAlkBalanceRatio = CaAlkBalanceRatioInUse(recipe);
    paintContainerLetters(recipe);
    LPremixedLiquidSolutions->setVisible(premixed_);
    setVisible({BtnInfoBalLiqContainers, ImgArrowInfoBalLiqContainers, LMixYourLiquidSolutions}, !premixed_);
    LPremixedTraces->setVisible(recipe.IntegratedTracesOverride > 0);
    RGCAMConcentrationMode->setEnabled(recipe.AllowConcentrationMode);
    PicEditingNotAllowedConcMode->setVisible(!recipe.AllowConcentrationMode);
    // A recipe that does not allow other concentration modes is put back to mode 0, even if
    // another mode was chosen for the recipe before it.
    if (!recipe.AllowConcentrationMode) RGCAMConcentrationMode->setItemIndex(0);

    // From here on the handlers still recalculate, but those that check the flag do not treat the
    // painted values as the user's edits, and a change of the list does not start this method's
    // second stage again.
    s.GuiUpdating = true;
    // The values are copied out of the record before anything is painted. With the user's own
    // recipe the handlers write into that very record during painting, so reading it field by
    // field would mix new values with ones left over in the editors.
    const TRecipeEditors editors = RecipeEditorValues(recipe);
    if (editors.CaAlkAdaptation >= 0) RG_Ca_Alk_Adaptation->setItemIndex(editors.CaAlkAdaptation);
    PaintEditors(editors);
    paintMaxPerDay(recipe);
    if (!recipe.AllowDryDosage) Q_EMIT inUse_.correctionShownLiquid();

    // The handlers are run by hand, because an editor that already showed the new recipe's value
    // need not report a change, while the record behind it may still differ in water content,
    // purity or fixed container size.
    SEMsSatCaChange();
    SEMsSatAlkChange();
    SEMsSatMgChange();
    SEMsSatSaltChange();
    for (int k = 1; k <= 4; ++k) CBTraceClick(k);
    CB_NaCl_freeSalt_YNClick();
    RGBalLiqRecommendedWaterchangeModeClick();
    PaintRecomemendation4Waterchange();
    // The flag is lowered for this one call, since ComboSepTraceLiqOrDryChange returns at once
    // while it is set and units and amount of the separate trace would stay those of the previous
    // recipe. It is raised again for the remaining painting.
    s.GuiUpdating = false;
    ComboSepTraceLiqOrDryChange();
    s.GuiUpdating = true;
    SECanSizeChange(4);
    PaintSeparateTraceRecipe();
    PaintCAMF_RecipeConcentrationGUI();
    PaintCAMF_ContainersRealConcentrationGUI();

    BtnResetAdjustableRecipe->setVisible(s.CurrentCamRecipeNr == 0);
    clearDosingResults(&TRecipeInUse::dailyDosesOutdated);
    clearDosingResults(&TRecipeInUse::correctionOutdated);
    // The mode is applied once more at the end, now that all editors hold the values of the new
    // recipe.
    ChangeCAMConcentrationMode();

    features_ = CalcCamRecipeFeatures(r, ctx_.Settings.OwnRecipe);
    ImgBallingRatingInStars->setPicture(pictures_.ILStarRating.entry(features_.RecipeStarCount));

    // The tank is marked and the final state published with the flag cleared, so that what follows
    // counts as a finished change.
    s.GuiUpdating = false;
    markTank();
    // A recipe whose mode is 2 opens page 6 of the recipe tabs, any other the first page.
    PControlBallingRecipe->setCurrentIndex(recipe.Def_Ca_Alk_Mode == 2 ? 6 : 0);
    RGSeparateTraceModeClick();
    // Focus is taken away only from a widget inside this tab; a widget elsewhere that is being
    // typed in keeps it.
    if (QWidget* focused = QApplication::focusWidget(); focused && tab_->isAncestorOf(focused)) focused->clearFocus();
    publish();
}

void RecipeSettingsPage::paintContainerLetters(const TCAM_Recipe& r) {
    // Several sets of letter labels are kept, and a set may have gaps, so null entries are passed
    // over.
    for (const auto& set : letters_)
        for (int c = 0; c < 5; ++c)
            if (set[static_cast<size_t>(c)]) set[static_cast<size_t>(c)]->setText(letterOf(r, c));
    // The string is used as a table of suffixes: c = 1 picks 'A' and looks for LContLetter3_A.
    for (int c = 0; c < 3; ++c)
        if (auto* l = tab_->findChild<QLabel*>(QStringLiteral("LContLetter3_") + QLatin1Char("CAM"[c]))) l->setText(letterOf(r, c));
    const QString letters[3] = {r.ContLetter_Ca, r.ContLetter_Alk, r.ContLetter_Mg};
    // Choices 2 to 4 of the separate trace mode mean that it goes into the calcium, alkalinity or
    // magnesium solution, hence i + 2. Only the closing quotation mark is added here, so the text
    // row has to bring the opening one. PaintSeparateTraceRecipe uses the same offset backwards.
    for (int i = 0; i < 3; ++i) RGSeparateTraceMode->setItemCaption(i + 2, UiText(kRowLinkedSolution) + letters[i] + QLatin1Char('"'));
}

void RecipeSettingsPage::paintMaxPerDay(const TCAM_Recipe& r) {
    AppState& s = ctx_.State;
    const TSettingsModel& m = ctx_.Settings;
    // The user's maxima are copied before any editor is written, because the editors' handlers
    // store into those same settings.
    const TMaxPerDay user{UserMaxValue(m.UserMaxCaPerDay, kUserMaxCaFallback), UserMaxValue(m.UserMaxAlkPerDay, kUserMaxDkhFallback),
                          UserMaxValue(m.UserMaxMgPerDay, kUserMaxMgFallback), false};
    s.RecipeMaxPerDayActive = false;
    // In this order, each maximum of the recipe taking over before its editor is written.
    if (r.MaxDosageDayCa != 0) s.RecipeMaxPerDayActive = true;
    // Example: a recipe with a calcium maximum of 15 and none for the others shows 15 for calcium
    // and the user's own values for alkalinity and magnesium. One maximum is enough to lock the
    // whole group further down.
    SetLinked(MaxCaPerDay, r.MaxDosageDayCa != 0 ? r.MaxDosageDayCa : user.Ca);
    if (r.MaxDosageDayAlk != 0) s.RecipeMaxPerDayActive = true;
    const double dkh = r.MaxDosageDayAlk != 0 ? r.MaxDosageDayAlk : user.dKH;
    // Alkalinity has three editors for three units. All are written here, because the handler of
    // the dKH editor updates the other two only when dKH is the chosen unit.
    SetLinked(MaxdKHPerDay, dkh);
    SetLinked(MaxAlkPerDay, dKH2Alkalinity(dkh));
    SetLinked(MaxAlkPPMPerDay, dKH2AlkPPM(dkh));
    if (r.MaxDosageDayMg != 0) s.RecipeMaxPerDayActive = true;
    SetLinked(MaxMgPerDay, r.MaxDosageDayMg != 0 ? r.MaxDosageDayMg : user.Mg);
    const bool locked = s.RecipeMaxPerDayActive;
    PicEditingMaxCAMDoseNotAllowed->setVisible(locked);
    // Locked maxima force dose speed 0, while the user's own speed stays in the settings and
    // returns with the next recipe that has no maxima. The stored speed is held between 0 and 1.
    RGCAMAlkDoseSpeed->setItemIndex(locked ? 0 : std::clamp(m.UserAlkDoseSpeed, 0, 1));
    RGCAMAlkDoseSpeed->setEnabled(!locked);
    setEnabled({MaxCaPerDay, MaxdKHPerDay, MaxAlkPerDay, MaxAlkPPMPerDay, MaxMgPerDay, BtnResetCaALkMgPerDay, BtnResetCaALkMgPerDay2},
               !locked);
    publishValues();
}

// Two separate rights are applied: V decides whether the recipe's definitions can be seen, which
// an application-wide switch can also grant, and E whether its values can be changed. A recipe can
// therefore be visible and still locked. A negative row changes nothing.
void RecipeSettingsPage::CAMRecipeShowHide(int row) {
    if (row < 0) return;
    const TCAM_Recipe& r = CamRecipe(row, ctx_.Settings.OwnRecipe);
    const bool V = r.ShowDefinitions || ctx_.State.UnvealCAMSettingsOn;
    const bool E = r.AllowEdit;
    setVisible({PicViewingNotAllowed, PicViewingNotAllowedB, PicViewingNotAllowedC, PicViewingNotAllowedD}, !V);
    setVisible({GBCAMRezAlk, GBCAMRezMg, L_CaCl2_Watercontent, recipeSatPanels_[0], recipeSatPanels_[1], recipeSatPanels_[2],
                PanRecipeSatFreeSalt, recipeDetailPanels_[0], recipeDetailPanels_[1], recipeDetailPanels_[2]},
               V);
    setEnabled({PanIntegratedTraces, SESeparateTraceAmount}, V);
    setVisible({PicEditingNotAllowed, PicEditingNotAllowed2, PicEditingNotAllowed2b, PicEditingNotAllowed3, PicEditingNotAllowed4,
                PicEditingNotAllowed5, PicEditingNotAllowed6, PicEditingNotAllowed7},
               !E);
    setEnabled({RG_Ca_Alk_Adaptation, SEMsSatCa, SEMsSatAlk, SEMsSatMg, SEMsSatSalt, SE_PurityCa, SE_PurityAlk, SE_PurityMg,
                SE_PurityCaDry, SE_PurityAlkDry, SE_PurityMgDry, SE_WaterContent_CaCl2, SE_WaterContent_MgCl2, SE_WaterContent_MgSO4,
                SE_Alk_Ratio1, SE_MG_Ratio1, CB_NaCl_freeSalt_YN, gPerLitre_[0], gPerLitre_[1], gPerLitre_[2], gPerLitre_[3],
                RGSeparateTraceMode, PanSepTrace, RGBalLiqRecommendedWaterchangeMode, PanRecomemendation4Waterchange,
                ESeparateTraceText, ComboSepTraceLiqOrDry},
               E);
    for (int k = 1; k <= 4; ++k) setEnabled({ETrace[k], ComboTrace[k], ComboTraceType[k], SE_Trace[k], SE_TraceFract[k], CBTrace[k]}, E);

    // The ready-made products over the containers' amounts.
    const QString products[4] = {r.Prod_Txt_Ca, r.Prod_Txt_Alk, r.Prod_Txt_Mg, r.Prod_Txt_Salt};
    const QString names[4] = {languageText(r.MixedProdName_Ca), languageText(r.MixedProdName_Alk), languageText(r.MixedProdName_Mg),
                              r.Prod_Txt_Salt};
    const QString shorts[4] = {r.Prod_TxtShort_Ca, r.Prod_TxtShort_Alk, r.Prod_TxtShort_Mg, r.Prod_TxtShort_Salt};
    for (int c = 0; c < 4; ++c) {
        const bool product = !products[c].isEmpty();
        // A name in the chosen language is preferred; where it is empty the general product text
        // is shown.
        productNames_[c]->setText(names[c].isEmpty() ? products[c] : names[c]);
        productShorts_[c]->setText(shorts[c]);
        productPanels_[c]->setVisible(product);
        // The product panel shares its place with the amounts of the container, so it is raised to
        // cover them, and lowered when the recipe has no ready-made product there.
        if (product) productPanels_[c]->raise();
        else productPanels_[c]->lower();
    }
    // The maker's mixing instructions, or the line of the additive to mix in.
    const CamText7* instructions[5] = {&r.MixingIFU_Ca, &r.MixingIFU_Alk, &r.MixingIFU_Mg, &r.MixingIFU_Salt, &r.MixingIFU_SepTrace};
    const CamText7* mixedNames[5] = {&r.MixedProdName_Ca, &r.MixedProdName_Alk, &r.MixedProdName_Mg, &r.MixedProdName_Salt,
                                     &r.MixedProdName_SepTrace};
    const QString addTexts[5] = {r.MixingIFU_Add_Text_Ca, r.MixingIFU_Add_Text_Alk, r.MixingIFU_Add_Text_Mg, r.MixingIFU_Add_Text_Salt,
                                 r.MixingIFU_Add_Text_SepTrace};
    QLabel* const arrows[5] = {LMixingInArrow_C, LMixingInArrow_A, LMixingInArrow_M, LMixingInArrow_F, LMixingInArrow_T};
    QLineEdit* const amounts[5] = {EAddChemAccIFU_C, EAddChemAccIFU_A, EAddChemAccIFU_M, EAddChemAccIFU_F, EAddChemAccIFU_T};
    const bool separateTraceMixing = !r.MixingIFU_SepTrace[1].isEmpty();
    for (int c = 0; c < 5; ++c) {
        // Whether instructions exist is decided by the text at position 1 alone, whatever language
        // is shown. A recipe with instructions must fill that position, or its panel stays hidden
        // in every language.
        const bool shown = !(*instructions[c])[1].isEmpty();
        mixingPanels_[c]->setVisible(shown);
        if (!shown) continue;
        mixingPanels_[c]->raise();
        mixingProducts_[c]->setText(languageText(*mixedNames[c]));
        mixingInstructions_[c]->setText(languageText(*instructions[c]));
        // The panel shows one of two things: the maker's text, or a line with an additive, its
        // amount and its unit. The two visibilities below are exact opposites, so they do not
        // overlap.
        const bool additive = MixingAmountShown(addXXOf(r, c), addTexts[c]);
        mixingInstructions_[c]->setVisible(!additive);
        mixingAddTexts_[c]->setText(addTexts[c]);
        setVisible({mixingAddTexts_[c], arrows[c], amounts[c], mixingAddUnits_[c]}, additive);
    }
    setVisible({LSeparateTracesTxt, LSeperateTrace}, !separateTraceMixing);
    // The product and instruction of the separate trace were just rewritten, so the shared copies
    // are renewed.
    publishMixingTexts();
}

void RecipeSettingsPage::PaintSeparateTraceRecipe() {
    // The mode selects the way of dosing: 0 none, 1 an amount by water volume, 2 to 4 a percentage
    // of the calcium, alkalinity or magnesium solution. With no choice (-1) the container row is
    // hidden as for 0, but the picture for mode 0 is not shown.
    const int m = RGSeparateTraceMode->ItemIndex();
    ImgNoSepTraceAdaptation->setVisible(m == 0);
    setVisible({PanSepTrace, PanContainerRow_T, letters_[0][4], LBalLiqSaltTxt4}, m >= 1);
    PanSepTraceWaterVolume->setVisible(m == 1);
    PanSepTracePercent->setVisible(m > 1);
    LNoSeparateTraceContainerInfo->setVisible(m <= 0);
    LSepTraceProduct->setText(ESeparateTraceText->text());
    LSepTraceAmountCaption->setText(UiText(kRowPer100L));
    if (m >= 2 && m <= 4) {
        const TCAM_Recipe& r = recipeInUse();
        // Mode minus 2 is the container number: mode 3 gives container 1, so the caption ends with
        // the letter of the alkalinity solution.
        LSepTracePercentCaption->setText(QStringLiteral("[%] ") + UiText(kRowOfSolution) + QStringLiteral(" \"") + letterOf(r, m - 2) +
                                         QLatin1Char('"'));
    }
    publishMixingTexts();
}

void RecipeSettingsPage::RGSeparateTraceModeClick() {
    // The mode is stored before painting and publishing, so that listeners find the record and the
    // shown choice in agreement.
    if (TCAM_Recipe* own = ownInUse()) own->SepTraceMode = RGSeparateTraceMode->ItemIndex();
    PaintSeparateTraceRecipe();
    markTank();
    publish();
}

void RecipeSettingsPage::PaintRecomemendation4Waterchange() {
    // The advice belongs to the user's recipe while it is in use, so that it is still there after
    // a built-in recipe was chosen in between.
    if (TCAM_Recipe* own = ownInUse(); own && !ctx_.State.GuiUpdating) {
        // Text and weeks are stored together, which is why painting must not reach this point:
        // PaintEditors sets the text first, and its handler would store the weeks still shown from
        // the previous recipe.
        own->WaterchangeRecTxt = ERecommendation4Waterchange->text();
        own->WaterchangeRecNrWeeks = ClampedInt(ERecommendetInterval4Waterchange->Value());
    }
    publish();
}

// Shows the row of each alkalinity salt only if it has a share. With a first share of 100 the
// second is 0, so the Na2CO3 row, its real concentration and its unit disappear. The unit labels
// are looked up on the spot, and a null result is tolerated by setVisible.
void RecipeSettingsPage::UpdateDisplay_Alk() {
    const bool first = LinkedValue(SE_Alk_Ratio1) > 0, second = LinkedValue(SE_Alk_Ratio2) > 0;
    setVisible({LPlusAlk1, LAddChemAlk1Txt, EAddChemAlk1, LUnitAlk1}, first);
    setVisible({LPlusAlk2, LAddChemAlk2Txt, EAddChemAlk2, LUnitAlk2}, second);
    setVisible({SERealSatAlk1, tab_->findChild<QLabel*>(QStringLiteral("LURealSatAlk1"))}, first);
    setVisible({SERealSatAlk2, tab_->findChild<QLabel*>(QStringLiteral("LURealSatAlk2"))}, second);
    LAddChemAlk1Txt->setText(QStringLiteral("NaHCO3"));
    LAddChemAlk2Txt->setText(QStringLiteral("Na2CO3"));
}

// Works like UpdateDisplay_Alk, for MgCl2 and MgSO4.
void RecipeSettingsPage::UpdateDisplay_Mg() {
    const bool first = LinkedValue(SE_MG_Ratio1) > 0, second = LinkedValue(SE_MG_Ratio2) > 0;
    setVisible({LPlusMg1, LAddChemMg1Txt, EAddChemMg1, LUnitMg1, SERealSatMg1, tab_->findChild<QLabel*>(QStringLiteral("LURealSatMg1"))},
               first);
    setVisible({LPlusMg2, LAddChemMg2Txt, EAddChemMg2, LUnitMg2, SERealSatMg2, tab_->findChild<QLabel*>(QStringLiteral("LURealSatMg2"))},
               second);
    LAddChemMg1Txt->setText(QStringLiteral("MgCl2"));
    LAddChemMg2Txt->setText(QStringLiteral("MgSO4"));
}

void RecipeSettingsPage::ImgCAM_settings02Click() {
    ctx_.Host.jumpToSettings(SettingsTab::CamRecipes, {});
    PControlBallingRecipe->setCurrentIndex(0);
}

void RecipeSettingsPage::showRecipeTab(int tab) { PControlBallingRecipe->setCurrentIndex(tab); }

// Leaves the page of the recipe tabs as it is, whereas ImgCAM_settings02Click also returns to the
// first one.
void RecipeSettingsPage::ImgCAM_settings03Click() { ctx_.Host.jumpToSettings(SettingsTab::CamRecipes, {}); }

// --- The editors of the user's own recipe --------------------------------------------------------

void RecipeSettingsPage::SE_Alk_Ratio1Change() {
    // A share outside the allowed range is replaced first. Writing the corrected value runs the
    // handler again, and that nested run does the whole job, so this one must return without
    // storing the bad value.
    const double share = LinkedValue(SE_Alk_Ratio1);
    if (ClampShare(share) != share) {
        SetLinked(SE_Alk_Ratio1, ClampShare(share)); // runs this handler again
        return;
    }
    // The record is written before the recalculation below, because the saturation bars and the
    // concentration mode read the recipe record and not just the editors.
    if (TCAM_Recipe* own = ownInUse()) own->Def_NaHCO3_Ratio = share;
    // A share of 60 leaves 40 for the second salt.
    SetLinked(SE_Alk_Ratio2, 100 - share);
    UpdateDisplay_Alk();
    SEMsSatAlkChange();
    ChangeCAMConcentrationMode();
    markTank();
}

// The same sequence as for alkalinity: correct the share, store it, give the rest to the second
// salt, then recalculate container M.
void RecipeSettingsPage::SE_MG_Ratio1Change() {
    const double share = LinkedValue(SE_MG_Ratio1);
    if (ClampShare(share) != share) {
        SetLinked(SE_MG_Ratio1, ClampShare(share));
        return;
    }
    if (TCAM_Recipe* own = ownInUse()) own->Def_MGCl2_Ratio = share;
    SetLinked(SE_MG_Ratio2, 100 - share);
    UpdateDisplay_Mg();
    SEMsSatMgChange();
    ChangeCAMConcentrationMode();
    markTank();
}

// Common body of the handlers for water content and purity. Each pair names a field of the recipe
// record and the editor that holds its value; the given container handler then recalculates. The
// recalculation runs for built-in recipes too and during painting, where only the storing is left
// out.
void RecipeSettingsPage::saltValueChange(std::initializer_list<std::pair<double TCAM_Recipe::*, const TFloatSpinEdit*>> fields,
                                         void (RecipeSettingsPage::*container)()) {
    // Code that paints the editors edits nothing: a pair's other editor may still show the
    // recipe shown before.
    if (ownEditable() && !ctx_.State.GuiUpdating)
        for (const auto& [field, editor] : fields) ctx_.Settings.OwnRecipe.*field = LinkedValue(editor);
    (this->*container)();
    markTank();
}

void RecipeSettingsPage::SE_WaterContent_CaCl2Change() {
    saltValueChange({{&TCAM_Recipe::Def_CaCl2_Watercontent, SE_WaterContent_CaCl2}}, &RecipeSettingsPage::SEMsSatCaChange);
}

void RecipeSettingsPage::SE_WaterContent_MgCl2Change() {
    saltValueChange({{&TCAM_Recipe::Def_MgCl2_Watercontent, SE_WaterContent_MgCl2}}, &RecipeSettingsPage::SEMsSatMgChange);
}

void RecipeSettingsPage::SE_WaterContent_MgSO4Change() {
    saltValueChange({{&TCAM_Recipe::Def_MgSO4_Watercontent, SE_WaterContent_MgSO4}}, &RecipeSettingsPage::SEMsSatMgChange);
}

void RecipeSettingsPage::SE_PurityCaChange() {
    // Both purities are written together, so both editors must already show the recipe in use when
    // either one reports an edit.
    saltValueChange({{&TCAM_Recipe::Ca_Purity_LiqSol, SE_PurityCa}, {&TCAM_Recipe::Ca_Purity_DrySalt, SE_PurityCaDry}},
                    &RecipeSettingsPage::SEMsSatCaChange);
}

void RecipeSettingsPage::SE_PurityAlkChange() {
    saltValueChange({{&TCAM_Recipe::Alk_Purity_LiqSol, SE_PurityAlk}, {&TCAM_Recipe::Alk_Purity_DrySalt, SE_PurityAlkDry}},
                    &RecipeSettingsPage::SEMsSatAlkChange);
}

void RecipeSettingsPage::SE_PurityMgChange() {
    saltValueChange({{&TCAM_Recipe::Mg_Purity_LiqSol, SE_PurityMg}, {&TCAM_Recipe::Mg_Purity_DrySalt, SE_PurityMgDry}},
                    &RecipeSettingsPage::SEMsSatMgChange);
}

// The header stays visible as long as at least one of the four traces is ticked, and the picture
// for no traces is its exact opposite.
void RecipeSettingsPage::traceVisibility() {
    bool any = false;
    for (int k = 1; k <= 4; ++k) any = any || CBTrace[k]->isChecked();
    integratedTracesHeader_->setVisible(any);
    ImgNoTraceAdaptation->setVisible(!any);
}

void RecipeSettingsPage::CBTraceClick(int k) {
    // The tick is stored in the own recipe, then panel, header and the lists at the containers
    // follow. k must be 1 to 4.
    if (TCAM_Recipe* own = ownInUse()) own->AddTrace[static_cast<size_t>(k)] = CBTrace[k]->isChecked();
    PanTrace[k]->setVisible(CBTrace[k]->isChecked());
    traceVisibility();
    BallingPaintTraceElements();
    markTank();
}

void RecipeSettingsPage::ETraceChange(int k) {
    if (TCAM_Recipe* own = ownInUse()) own->TraceText[static_cast<size_t>(k)] = ETrace[k]->text();
    BallingPaintTraceElements();
    markTank();
}

void RecipeSettingsPage::ComboTraceChange(int k) {
    // The container index stored here, 0 to 3, later picks the list the trace appears in; unticked
    // traces keep theirs.
    if (TCAM_Recipe* own = ownInUse()) own->AddToContainerNr[static_cast<size_t>(k)] = ComboTrace[k]->ItemIndex();
    BallingPaintTraceElements();
    markTank();
}

// Type 0 is a liquid trace in ml or fluid ounces, type 1 a dry one in grams or ounces. Both
// captions are set; paintDosingUnitCaptions decides which one is visible. Any other type leaves
// the captions unchanged.
void RecipeSettingsPage::paintTraceUnits(int k) {
    const int type = ComboTraceType[k]->ItemIndex();
    if (type != 0 && type != 1) return;
    LTraceUnit[k]->setText(type == 0 ? QStringLiteral("ml/Liter") : QStringLiteral("g/Liter"));
    LTraceUnitFract[k]->setText(type == 0 ? QStringLiteral("fl oz/gal") : QStringLiteral("oz/gal"));
}

void RecipeSettingsPage::ComboTraceTypeChange(int k) {
    const int type = ComboTraceType[k]->ItemIndex();
    if (type != 0 && type != 1) return;
    // This must precede the painting: BallingPaintTraceElements takes the type from the recipe
    // record, not from the list box, and would otherwise print the line with the former unit.
    if (TCAM_Recipe* own = ownInUse()) own->TraceRecType[static_cast<size_t>(k)] = type;
    paintTraceUnits(k);
    BallingPaintTraceElements();
    markTank();
}

void RecipeSettingsPage::SE_TraceChange(int k) {
    const double amount = LinkedValue(SE_Trace[k]);
    if (TCAM_Recipe* own = ownInUse()) own->Amount_per1L[static_cast<size_t>(k)] = amount;
    BallingPaintTraceElements();
    // With millilitres leading, the gallon editor follows and the tank is marked. With ounces
    // leading, the edit came through SE_TraceFractChange, which marks the tank itself, and
    // converting back here would overwrite what the user is typing with a rounded value.
    if (dosingUnit() == 1) {
        MirrorLinked(SE_TraceFract[k], AmountPerGallon(amount, ComboTraceType[k]->ItemIndex() == 1));
        markTank();
    }
}

void RecipeSettingsPage::SE_TraceFractChange(int k) {
    // The counterpart of the check in SE_TraceChange. As each direction needs a different unit,
    // the two editors cannot keep answering one another.
    if (dosingUnit() != 2) return;
    markTank();
    MirrorLinked(SE_Trace[k], AmountPerLitre(LinkedValue(SE_TraceFract[k]), ComboTraceType[k]->ItemIndex() == 1));
}

void RecipeSettingsPage::ESeparateTraceTextChange() {
    if (TCAM_Recipe* own = ownInUse()) own->Prod_Txt_SepTrace = ESeparateTraceText->text();
    PaintSeparateTraceRecipe();
    markTank();
}

// Builds the captions for the separate trace from its form: 0 gives "ml/Liter" and "fl oz/gal", 1
// gives "g/Liter" and "oz/gal", each followed by the text for the solution. An index outside 0 and
// 1 leaves them as they are. The unit of the amount also depends on the dosing unit, so this runs
// again when units change.
void RecipeSettingsPage::paintSepTraceUnits() {
    const int form = ComboSepTraceLiqOrDry->ItemIndex();
    if (form != 0 && form != 1) return;
    const QString liquid = QLatin1Char(' ') + UiText(kRowLiquidSolution);
    LUSepTraceConcentration->setText((form == 0 ? QStringLiteral("ml/Liter") : QStringLiteral("g/Liter")) + liquid);
    LUSepTraceConcentrationFract->setText((form == 0 ? QStringLiteral("fl oz/gal") : QStringLiteral("oz/gal")) + liquid);
    LUnitSepTrace->setText(DosingUnitText(form == 0 ? 435 : 139, dosingUnit()));
    publishMixingTexts();
}

void RecipeSettingsPage::ComboSepTraceLiqOrDryChange() {
    if (ctx_.State.GuiUpdating) return;
    if (TCAM_Recipe* own = ownInUse()) own->SepTraceLiqDry = ComboSepTraceLiqOrDry->ItemIndex();
    paintSepTraceUnits();
    PaintSeparateTraceRecipe();
    CalcAddChemSepTraces();
    markTank();
}

// The concentration is always kept per litre. The amount for the container is recalculated in
// either unit, but the per-gallon editor follows only when millilitres lead.
void RecipeSettingsPage::SESeparateTraceConcentrationChange() {
    const double v = LinkedValue(SESeparateTraceConcentration);
    if (TCAM_Recipe* own = ownInUse()) own->SepTraceRecConcentration = v;
    CalcAddChemSepTraces();
    if (dosingUnit() == 1) {
        MirrorLinked(SESeparateTraceConcentrationFract, AmountPerGallon(v, ComboSepTraceLiqOrDry->ItemIndex() == 1));
        PaintSeparateTraceRecipe();
    }
    markTank();
}

void RecipeSettingsPage::SESeparateTraceConcentrationFractChange() {
    if (dosingUnit() != 2) return;
    markTank();
    // The form decides the conversion: dry traces convert from ounces, liquid ones from fluid
    // ounces, so the same number typed gives a different value per litre.
    MirrorLinked(SESeparateTraceConcentration,
                 AmountPerLitre(LinkedValue(SESeparateTraceConcentrationFract), ComboSepTraceLiqOrDry->ItemIndex() == 1));
}

void RecipeSettingsPage::SESeparateTraceAmountChange() {
    const double ml = LinkedValue(SESeparateTraceAmount);
    if (TCAM_Recipe* own = ownInUse()) own->SepTraceAmount_per100L = ml;
    // As with the other pairs, the ounce editor follows only when millilitres lead. The record
    // always holds millilitres per 100 litres.
    if (dosingUnit() == 1) {
        MirrorLinked(SESeparateTraceAmountFract, MilliLiter2Fl_oz(ml));
        PaintSeparateTraceRecipe();
    }
    markTank();
    publish();
}

void RecipeSettingsPage::SESeparateTraceAmountFractChange() {
    if (dosingUnit() != 2) return;
    markTank();
    MirrorLinked(SESeparateTraceAmount, Fl_oz2MilliLiter(LinkedValue(SESeparateTraceAmountFract)));
}

void RecipeSettingsPage::SESeparateTraceAmountPercentChange() {
    // The percentage has no unit, so unlike the amount it needs no second editor and no
    // conversion.
    if (TCAM_Recipe* own = ownInUse()) own->SepTraceAmountPercent = LinkedValue(SESeparateTraceAmountPercent);
    PaintSeparateTraceRecipe();
    markTank();
    publish();
}

void RecipeSettingsPage::RG_Ca_Alk_AdaptationClick() {
    // This tab's part of the mode's handler; the Ca/Alk status page runs it first in its own.
    const int mode = RG_Ca_Alk_Adaptation->ItemIndex();
    // Only modes 0 and 1 go into the own recipe; with any other mode, or none, the record keeps
    // the mode it had.
    if (TCAM_Recipe* own = ownInUse(); own && (mode == 0 || mode == 1)) own->Def_Ca_Alk_Mode = mode;
    BallingLiqPaintContainerGUI();
    markTank();
    publish();
}

void RecipeSettingsPage::BtnResetAdjustableRecipeClick() {
    // Resets the record alone. Applying the listed recipe again then carries the reset values into
    // the editors and results; the button is shown while the own recipe is in use, so the listed
    // one is normally the one just reset.
    ResetAdjustableRecipe(ctx_.Settings.OwnRecipe);
    ComboR_CAMRecipeTypeChange();
}

void RecipeSettingsPage::CB_NaCl_freeSalt_YNClick() {
    const bool ticked = CB_NaCl_freeSalt_YN->isChecked();
    // The panel needs both the tick and the right to see the recipe's definitions, so ticking the
    // box does not reveal a recipe that hides them.
    PanRecipeSatFreeSalt->setVisible(ticked && (recipeInUse().ShowDefinitions || ctx_.State.UnvealCAMSettingsOn));
    // The tick alone does not bring container F into use; the recipe's salt concentration is
    // considered as well.
    const bool inUse = NaClFreeSaltContainerInUse(ticked, LinkedValue(SEMsSatSalt));
    setVisible({LInfoTxtBalRecipeFreesalt, ImgInfoTxtBalRecipeFreesalt, containerRows_[3]}, inUse);
    LNoFreesaltContainerInfo->setVisible(!inUse);
    SEMsSatSaltChange();
    markTank();
    if (TCAM_Recipe* own = ownInUse()) own->NaCl_free_salt = ticked;
}

// --- The containers ---------------------------------------------------------------------------

void RecipeSettingsPage::containerHandler(int c) {
    // Shared part of the four concentration handlers, for containers 0 to 3. The mode is applied
    // first, because it sets the real concentrations that the painting and the callers' salt
    // amounts build on. After that the container's row, or the note that it is not needed, is
    // shown.
    ChangeCAMConcentrationMode();
    PaintCAMF_RecipeConcentrationGUI();
    PaintCAMF_ContainersRealConcentrationGUI();
    BallingLiqPaintContainerGUI();
    TFloatSpinEdit* const ms[4] = {SEMsSatCa, SEMsSatAlk, SEMsSatMg, SEMsSatSalt};
    const double value = LinkedValue(ms[c]);
    // For calcium, alkalinity and magnesium a concentration above 0 is enough. Free salt also
    // depends on its box.
    const bool used = c == 3 ? NaClFreeSaltContainerInUse(CB_NaCl_freeSalt_YN->isChecked(), value) : value > 0;
    QLabel* const none[4] = {LNoCaContainerInfo, LNoAlkContainerInfo, LNoMgContainerInfo, LNoFreesaltContainerInfo};
    none[c]->setVisible(!used);
    containerRows_[c]->setVisible(used);
    if (TCAM_Recipe* own = ownInUse()) {
        double TCAM_Recipe::*fields[4] = {&TCAM_Recipe::Ca, &TCAM_Recipe::Alk, &TCAM_Recipe::MG, &TCAM_Recipe::Salt};
        own->*fields[c] = value;
    }
}

// The pattern of all four concentration handlers: containerHandler brings the real concentration
// up to date, CalcAddChemCa turns it into an amount for the container, then the tank is marked and
// the result published. Swapping the first two would calculate the amount from the previous
// concentration. Before the main window is ready nothing is done.
void RecipeSettingsPage::SEMsSatCaChange() {
    if (!ctx_.State.MainGuiReady) return;
    containerHandler(0);
    CalcAddChemCa();
    markTank();
    publish();
}

void RecipeSettingsPage::SEMsSatAlkChange() {
    if (!ctx_.State.MainGuiReady) return;
    containerHandler(1);
    CalcAddChemAlk();
    // The group follows the right to see definitions, so it is set again here in case the recipe
    // or the application-wide switch has changed.
    GBCAMRezAlk->setVisible(recipeInUse().ShowDefinitions || ctx_.State.UnvealCAMSettingsOn);
    markTank();
    publish();
}

void RecipeSettingsPage::SEMsSatMgChange() {
    if (!ctx_.State.MainGuiReady) return;
    // The real concentrations of M follow the concentration mode in force (the mode just applied
    // them), so that a change of the recipe's Mg does not undo the smallest-volume mode.
    containerHandler(2);
    CalcAddChemMg();
    GBCAMRezMg->setVisible(recipeInUse().ShowDefinitions || ctx_.State.UnvealCAMSettingsOn);
    markTank();
    publish();
}

void RecipeSettingsPage::SEMsSatSaltChange() {
    if (!ctx_.State.MainGuiReady) return;
    containerHandler(3);
    CalcAddChemNaClFreeSalt();
    // Checked again here, since a change of the concentration can bring container F into or out of
    // use while the box stays ticked.
    const bool inUse = NaClFreeSaltContainerInUse(CB_NaCl_freeSalt_YN->isChecked(), LinkedValue(SEMsSatSalt));
    setVisible({LInfoTxtBalRecipeFreesalt, ImgInfoTxtBalRecipeFreesalt}, inUse);
    markTank();
    publish();
}

// Takes container numbers 0 to 4. It recalculates the amount to mix, the trace lists and the check
// of fixed sizes, and publishes the new size.
void RecipeSettingsPage::SECanSizeChange(int c) {
    TFloatSpinEdit* const ml[5] = {SECanSizeCa, SECanSizeAlk, SECanSizeMg, SECanSizeSalt, SECanSizeSepTrace};
    TFloatSpinEdit* const oz[5] = {SECanSizeCaFract, SECanSizeAlkFract, SECanSizeMgFract, SECanSizeSaltFract, SECanSizeSepTraceFract};
    // A container size must be above 0. Zero is replaced by 1000 ml, and the run set off by that
    // does the work; without the return everything would be calculated a second time.
    if (ml[c]->Value() <= 0) {
        ml[c]->setValue(1000); // runs this handler again
        return;
    }
    switch (c) {
    case 0: CalcAddChemCa(); break;
    case 1: CalcAddChemAlk(); break;
    case 2: CalcAddChemMg(); break;
    case 3: CalcAddChemNaClFreeSalt(); break;
    default: CalcAddChemSepTraces(); break;
    }
    // Container 4 has no list of integrated traces, so a change of its size leaves the lists
    // alone.
    if (c < 4) BallingPaintTraceElements();
    BallingLiqPaintContainerGUI();
    // Only when millilitres lead does the ounce editor follow. When ounces lead,
    // SECanSizeFractChange has set this size and marks the tank itself.
    if (dosingUnit() == 1) {
        MirrorLinked(oz[c], MilliLiter2Fl_oz(ml[c]->Value()));
        markTank();
    }
    publish();
}

void RecipeSettingsPage::SECanSizeFractChange(int c) {
    TFloatSpinEdit* const ml[5] = {SECanSizeCa, SECanSizeAlk, SECanSizeMg, SECanSizeSalt, SECanSizeSepTrace};
    TFloatSpinEdit* const oz[5] = {SECanSizeCaFract, SECanSizeAlkFract, SECanSizeMgFract, SECanSizeSaltFract, SECanSizeSepTraceFract};
    // An empty ounce value becomes the equivalent of 1000 ml, the same default as in
    // SECanSizeChange. This comes before the unit check, so the editor is corrected whichever unit
    // leads.
    if (oz[c]->Value() <= 0) {
        SetLinked(oz[c], MilliLiter2Fl_oz(1000));
        return;
    }
    if (dosingUnit() != 2) return;
    // Sizes are whole millilitres everywhere else, so the converted value is rounded. The ounce
    // editor keeps what was typed, since the size handler does not convert back in this unit.
    ml[c]->setValue(RoundToInt(Fl_oz2MilliLiter(LinkedValue(oz[c]))));
    markTank();
}

void RecipeSettingsPage::RGCAMConcentrationModeClick() {
    // The equal-volume mode is accompanied by a blinking warning. The timer must be stopped for
    // each other mode, or the warning would go on after the mode was left.
    if (RGCAMConcentrationMode->ItemIndex() == kConcentrationEqual) {
        SetHint(PanConcentrationWarning, UiText(kRowConcentrationWarning));
        TimerWarningConcBlink->start();
    } else {
        TimerWarningConcBlink->stop();
    }
    ChangeCAMConcentrationMode();
    markTank();
}

void RecipeSettingsPage::RGBalLiqRecommendedWaterchangeModeClick() {
    // Mode 1 is the one with a text and an interval of its own, so only then is the panel with
    // both shown. The choice is stored in the own recipe only if it is an actual choice and not
    // the result of painting.
    const int mode = RGBalLiqRecommendedWaterchangeMode->ItemIndex();
    PanRecomemendation4Waterchange->setVisible(mode == 1);
    if (TCAM_Recipe* own = ownInUse(); own && !ctx_.State.GuiUpdating && mode >= 0) own->WaterchangeRecType = mode;
    publish();
}

// Collects the recipe concentrations, the solutions and the current tank's day, has the mode
// calculated, and puts the resulting real concentrations into the editors. It is the link between
// the concentrations a recipe asks for and those the containers really get, so it must run before
// amounts are calculated from them.
void RecipeSettingsPage::ChangeCAMConcentrationMode() {
    AppState& s = ctx_.State;
    TConcentrationModeInput in;
    in.MsCa = LinkedValue(SEMsSatCa);
    in.MsAlk = LinkedValue(SEMsSatAlk);
    in.MsMg = LinkedValue(SEMsSatMg);
    in.MsSalt = LinkedValue(SEMsSatSalt);
    in.NaClFreeSaltBox = CB_NaCl_freeSalt_YN->isChecked();
    in.Containers = containers();
    in.Factors = balling_.ContainerConcFactor;
    // The equal-volume mode doses the current tank's daily consumption.
    TakeTankDay(s, in.Day);
    // These are set after the tank's day was taken, so the purities and the salt box are those
    // shown on the page, edits not yet stored with the tank included.
    in.Day.PurityCa = LinkedValue(SE_PurityCa);
    in.Day.PurityAlk = LinkedValue(SE_PurityAlk);
    in.Day.PurityMg = LinkedValue(SE_PurityMg);
    in.Day.NaClFreeSaltBox = in.NaClFreeSaltBox;
    // The leading colons are needed: without them the name would find this member function and not
    // the calculation of the same name.
    const TConcentrationMode m = ::ChangeCAMConcentrationMode(RGCAMConcentrationMode->ItemIndex(), in, recipeInUse());
    if (m.ClearsResults) clearDosingResults(&TRecipeInUse::dailyDosesOutdated);
    // The salt figure of the day is kept only if the equal-volume mode was really applied; other
    // modes leave the shared value as it was.
    if (m.Applied && RGCAMConcentrationMode->ItemIndex() == kConcentrationEqual) balling_.NaCl = m.Day.NaCl;
    // The factors are kept for the trace lists and are passed in again at the next calculation, so
    // a result builds on the one before it.
    balling_.ContainerConcFactor = m.Factors;
    // The flag is remembered and put back after the editors are written, since this runs inside
    // the painting of a recipe as well as after a single edit and must leave the flag as its
    // caller had it.
    const bool wasUpdating = s.GuiUpdating;
    // Writing these editors can run the CalcAddChem handlers. Those must not call this method in
    // turn, or the calculation would never come to an end.
    SetLinked(SERealSatCa, m.Real.Ca);
    SetLinked(SERealSatAlk1, m.Real.Alk1);
    SetLinked(SERealSatAlk2, m.Real.Alk2);
    SetLinked(SERealSatMg1, m.Real.Mg1);
    SetLinked(SERealSatMg2, m.Real.Mg2);
    SetLinked(SERealSatSalt, m.Real.Salt);
    s.GuiUpdating = wasUpdating;
    BallingPaintTraceElements();
    PaintCAMF_ContainersRealConcentrationGUI();
    publish();
}

// Rebuilds the lists of integrated traces at the four containers from nothing each time. Example:
// with traces 1 and 3 ticked and both assigned to container 2, both lines land in MTraceEl_Mg and
// the other three lists are emptied.
void RecipeSettingsPage::BallingPaintTraceElements() {
    const TConcentrationFactors& f = balling_.ContainerConcFactor;
    // The first three containers use their concentration factor directly; the factor for free salt
    // is worked out from the solutions and the salt concentration.
    const double factors[4] = {f[0], f[1], f[2], TraceFactorF(containers(), LinkedValue(SEMsSatSalt), f)};
    const double sizes[4] = {SECanSizeCa->Value(), SECanSizeAlk->Value(), SECanSizeMg->Value(), SECanSizeSalt->Value()};
    QString memos[4];
    bool any = false;
    const TCAM_Recipe& r = recipeInUse();
    const QChar separator = LocaleDecimalSeparator();
    for (int k = 1; k <= 4; ++k) {
        if (!CBTrace[k]->isChecked()) continue;
        any = true;
        const int c = ComboTrace[k]->ItemIndex();
        // A ticked trace without a valid container appears in no list, yet it still counts as
        // ticked, so the note that there are no traces stays hidden.
        if (c < 0 || c > 3) continue;
        memos[c] += TraceListLine(sizes[c], LinkedValue(SE_Trace[k]), factors[c], r.TraceRecType[static_cast<size_t>(k)], dosingUnit(),
                                  ETrace[k]->text(), separator);
    }
    QPlainTextEdit* const targets[4] = {MTraceEl_Ca, MTraceEl_Alk, MTraceEl_Mg, MTraceEl_Salt};
    // Lists without a line are written too, which clears traces that were moved to another
    // container or unticked. Trimming drops white space left around the joined lines.
    for (int c = 0; c < 4; ++c) setMemo(targets[c], memos[c].trimmed());
    LNoIntegratedTraces->setVisible(!any);
}

void RecipeSettingsPage::PaintCAMF_RecipeConcentrationGUI() {
    // The percentages belong to the recipe chosen in the list, and the letters in the hints to the
    // recipe in use. The two can differ for a moment while a new one is being applied. An entry
    // that names no recipe falls back to number 0.
    const int listed = ItemIndex2CAM_Nr(CamRecipeNameList(), ComboR_CAMRecipeType->ItemIndex());
    const TCAM_Recipe& r = CamRecipe(std::max(listed, 0), ctx_.Settings.OwnRecipe);
    // Three percentages come from the recipe record; the one for free salt comes from its editor.
    const double percent[4] = {CalcCaSaturation(r), CalcAlkSaturation(r), CalcMgSaturation(r), CalcSaltSaturation(LinkedValue(SEMsSatSalt))};
    TPercentBar* const recipeBars[4] = {PBarMaxSolCa, PBarMaxSolAlk, PBarMaxSolMg, PBarMaxSolSalt};
    TPercentBar* const pageBars[4] = {PBarCaBalLiqConc, PBarAlkBalLiqConc, PBarMgBalLiqConc, PBarSaltBalLiqConc};
    TImage* const warnings[4][2] = {{ImgWarnSaturationC, ImgWarnSaturationC2}, {ImgWarnSaturationA, ImgWarnSaturationA2},
                                    {ImgWarnSaturationM, ImgWarnSaturationM2}, {ImgWarnSaturationF, ImgWarnSaturationF2}};
    // Limits in grams per litre, written for the hints. Alkalinity and magnesium have two salts
    // each and show both limits with a slash between them. Limits for salts with bound water
    // depend on the recipe's water content and are worked out anew each time.
    const QString limits[4] = {
        FormatRealGeneral(CaCl2SaturationLimit(r.Def_CaCl2_Watercontent)),
        FormatRealGeneral(kNaHCO3SaturationLimit) + QStringLiteral(" / ") + FormatRealGeneral(kNa2CO3SaturationLimit),
        FormatRealGeneral(MgCl2SaturationLimit(r.Def_MgCl2_Watercontent)) + QStringLiteral(" / ") +
            FormatRealGeneral(MgSO4SaturationLimit(r.Def_MgSO4_Watercontent)),
        FormatRealGeneral(kNaClFreeSaltSaturationLimit)};
    const TCAM_Recipe& inUse = recipeInUse();
    for (int c = 0; c < 4; ++c) {
        // One percentage gives two bar positions, one for the recipe and one for the container
        // page, and a single decision about the warning, so both places warn together.
        const TSaturationBars b = SaturationBars(percent[c]);
        recipeBars[c]->setPosition(b.RecipeBar);
        pageBars[c]->setPosition(b.PageBar);
        for (TImage* w : warnings[c]) {
            w->setVisible(b.Warning);
            SetHint(w, UiText(kRowSaturationWarning));
        }
        SetHint(recipeBars[c], UiText(kRowMaxSaturation) + QLatin1Char('"') + letterOf(inUse, c) + QStringLiteral("\" = ") + limits[c] +
                                   QStringLiteral(" [g/l]"));
    }
}

void RecipeSettingsPage::PaintCAMF_ContainersRealConcentrationGUI() {
    // In mode 0 the containers use the recipe's own concentrations, so the mark for a changed
    // concentration is shown only in the other modes.
    setVisible({ImgSatChanged_C, ImgSatChanged_A, ImgSatChanged_M, ImgSatChanged_F}, RGCAMConcentrationMode->ItemIndex() != 0);
    SetLinked(SERealSatSalt, RealSaltConcentration(CB_NaCl_freeSalt_YN->isChecked(), LinkedValue(SEMsSatSalt)));
}

// Checks the calcium, alkalinity and magnesium containers against the size a recipe may prescribe,
// marks those that do not fit and records the overall result in ContainersValid for the dosing
// calculations. Free salt and the separate trace have no such check here.
void RecipeSettingsPage::BallingLiqPaintContainerGUI() {
    if (!ctx_.State.MainGuiReady) return;
    const TCAM_Recipe& r = recipeInUse();
    const int exact[3] = {r.ExactContSizeOnly_Ca, r.ExactContSizeOnly_Alk, r.ExactContSizeOnly_Mg};
    const TFloatSpinEdit* sizes[3] = {SECanSizeCa, SECanSizeAlk, SECanSizeMg};
    const TFloatSpinEdit* ms[3] = {SEMsSatCa, SEMsSatAlk, SEMsSatMg};
    TImage* const infos[3] = {ImgContainerSizeLimitationInfo_C, ImgContainerSizeLimitationInfo_A, ImgContainerSizeLimitationInfo_M};
    TImage* const limits[3] = {ImgContainerSizeLimitation_C, ImgContainerSizeLimitation_A, ImgContainerSizeLimitation_M};
    bool valid = true;
    for (int c = 0; c < 3; ++c) {
        const TFixedContainerSize f = FixedContainerSize(RoundToInt(sizes[c]->Value()), exact[c]);
        infos[c]->setVisible(f.PanelShown);
        limits[c]->setVisible(f.Invalid);
        // The prescribed size is stored in millilitres and converted only for the hint, with one
        // decimal place, when fluid ounces are the dosing unit.
        const QString size = dosingUnit() == 2 ? FormatRealFixed(MilliLiter2Fl_oz(exact[c]), 1) + QStringLiteral("[fl oz] ")
                                               : QString::number(exact[c]) + QStringLiteral("[ml] ");
        SetHint(limits[c], UiText(kRowSizeInvalid) + size + UiText(kRowSizeInvalidEnd));
        // A wrong size counts only if the recipe uses the container. With a concentration of 0 its
        // mark may still be set, but the overall result stays valid.
        if (f.Invalid && LinkedValue(ms[c]) > 0) valid = false;
    }
    balling_.ContainersValid = valid;
}

// Calculates what goes into the calcium container from its size and real concentration. The second
// concentration is 0, because this solution has one salt. The CalcAddChem methods for the other
// containers follow the same course: calculate, write the texts, discard outdated daily doses,
// publish.
void RecipeSettingsPage::CalcAddChemCa() {
    const QChar sep = LocaleDecimalSeparator();
    const TContainerMixing m = CalcAddChem(SECanSizeCa->Value(), LinkedValue(SERealSatCa), 0, recipeInUse().MixingIFU_AddXX_Ca,
                                           dosingUnit(), sep);
    EAddChemCa->setText(m.Salt1);
    EAddChemHiddenCa->setText(m.Hidden);
    // The name of the salt depends on its water content, so it is set again with each calculation.
    LAddChemCaTxt->setText(CalciumSaltName(LinkedValue(SE_WaterContent_CaCl2)));
    // The additive line is written only when the recipe has one. Otherwise the old text stays in
    // its widget, which CAMRecipeShowHide keeps out of sight.
    if (m.Additive.Shown) {
        EAddChemAccIFU_C->setText(m.Additive.Amount);
        mixingAddUnits_[0]->setText(DosingUnitText(m.Additive.UnitRow, dosingUnit()));
    }
    // Daily doses were calculated for the former solution, so they are discarded. The texts are
    // published last, since they are read back from the widgets just written.
    clearDosingResults(&TRecipeInUse::dailyDosesOutdated);
    publishMixingTexts();
}

void RecipeSettingsPage::CalcAddChemAlk() {
    // Both alkalinity salts share one container, so they are calculated in one call and come back
    // as Salt1 (NaHCO3) and Salt2 (Na2CO3), with a Hidden amount for recipes that do not show the
    // parts.
    const TContainerMixing m = CalcAddChem(SECanSizeAlk->Value(), LinkedValue(SERealSatAlk1), LinkedValue(SERealSatAlk2),
                                           recipeInUse().MixingIFU_AddXX_Alk, dosingUnit(), LocaleDecimalSeparator());
    EAddChemAlk1->setText(m.Salt1);
    EAddChemAlk2->setText(m.Salt2);
    EAddChemHiddenAlk->setText(m.Hidden);
    ESatAlkHidden->setText(FormatRealGeneral(m.SatHidden));
    if (m.Additive.Shown) {
        EAddChemAccIFU_A->setText(m.Additive.Amount);
        mixingAddUnits_[1]->setText(DosingUnitText(m.Additive.UnitRow, dosingUnit()));
    }
    // Which of the two salt rows is visible depends on their shares and is settled after the
    // amounts were written.
    UpdateDisplay_Alk();
    clearDosingResults(&TRecipeInUse::dailyDosesOutdated);
    publishMixingTexts();
}

void RecipeSettingsPage::CalcAddChemMg() {
    const TContainerMixing m = CalcAddChem(SECanSizeMg->Value(), LinkedValue(SERealSatMg1), LinkedValue(SERealSatMg2),
                                           recipeInUse().MixingIFU_AddXX_Mg, dosingUnit(), LocaleDecimalSeparator());
    // Salt1 is the amount of MgCl2 and Salt2 that of MgSO4, in the order of the two shares.
    EAddChemMg1->setText(m.Salt1);
    EAddChemMg2->setText(m.Salt2);
    EAddChemHiddenMg->setText(m.Hidden);
    ESatMgHidden->setText(FormatRealGeneral(m.SatHidden));
    if (m.Additive.Shown) {
        EAddChemAccIFU_M->setText(m.Additive.Amount);
        mixingAddUnits_[2]->setText(DosingUnitText(m.Additive.UnitRow, dosingUnit()));
    }
    UpdateDisplay_Mg();
    clearDosingResults(&TRecipeInUse::dailyDosesOutdated);
    publishMixingTexts();
}

void RecipeSettingsPage::CalcAddChemNaClFreeSalt() {
    const TContainerMixing m = CalcAddChem(SECanSizeSalt->Value(), LinkedValue(SERealSatSalt), 0, recipeInUse().MixingIFU_AddXX_Salt,
                                           dosingUnit(), LocaleDecimalSeparator());
    EAddChemNaClFreeSalt->setText(m.Salt1);
    EAddChemHiddenSalt->setText(m.Hidden);
    if (m.Additive.Shown) {
        EAddChemAccIFU_F->setText(m.Additive.Amount);
        mixingAddUnits_[3]->setText(DosingUnitText(m.Additive.UnitRow, dosingUnit()));
    }
    // The comparison uses the formatted text, so an amount that is displayed as "0" counts as
    // none, and the salt widgets disappear even with the box ticked.
    const bool shown = EAddChemNaClFreeSalt->text() != QLatin1String("0") && CB_NaCl_freeSalt_YN->isChecked();
    setVisible({LPlusNaClFreeSalt, LNaClFreeSaltTxt, LUNaClFreeSalt, LUnitSalt, PBarSaltBalLiqConc, LUCanSalt, LIntegratedTracesTxt_F,
                MTraceEl_Salt, PanRealSat_F},
               shown);
    clearDosingResults(&TRecipeInUse::dailyDosesOutdated);
    publishMixingTexts();
}

void RecipeSettingsPage::CalcAddChemSepTraces() {
    // The separate trace has its own calculation: it starts from one concentration and needs to
    // know whether the trace is dry or liquid, and it has no second salt or hidden amount to show.
    const TContainerMixing m =
        CalcAddChemSepTrace(SECanSizeSepTrace->Value(), LinkedValue(SESeparateTraceConcentration), ComboSepTraceLiqOrDry->ItemIndex() == 1,
                            recipeInUse().MixingIFU_AddXX_SepTrace, dosingUnit(), LocaleDecimalSeparator());
    EAddChemSepTrace->setText(m.Salt1);
    if (m.Additive.Shown) {
        EAddChemAccIFU_T->setText(m.Additive.Amount);
        mixingAddUnits_[4]->setText(DosingUnitText(m.Additive.UnitRow, dosingUnit()));
    }
    clearDosingResults(&TRecipeInUse::dailyDosesOutdated);
    publishMixingTexts();
}

// The Balling information form of the continuous dosing, on its container labels and its mixing tab.
void RecipeSettingsPage::BtnContainerLabelsClick() { ctx_.Host.liquidDosing().showContainerLabels(); }

void RecipeSettingsPage::BtnInfoBalLiqContainersClick() { ctx_.Host.liquidDosing().showContainerInfo(); }

void RecipeSettingsPage::paintDosingUnitCaptions() {
    // Any unit other than 2 shows the millilitre captions, so exactly one caption of each pair is
    // visible. The texts themselves come from paintTraceUnits and paintSepTraceUnits.
    const bool ml = dosingUnit() != 2;
    for (int k = 1; k <= 4; ++k) {
        LTraceUnit[k]->setVisible(ml);
        LTraceUnitFract[k]->setVisible(!ml);
    }
    LUSepTraceConcentration->setVisible(ml);
    LUSepTraceConcentrationFract->setVisible(!ml);
    paintSepTraceUnits();
    const QString perDay = UnitText(142, ctx_.State.Units.System) + UiText(223);
    LMaxCaRaiseUnity->setText(perDay);
    LMaxMgRaiseUnity->setText(perDay);
}

// --- Dose speed and the maximum raise per day ------------------------------------------------------

void RecipeSettingsPage::RGCAMAlkDoseSpeedClick() {
    // Speed 0 unlocks the daily maxima and their reset buttons, any other speed locks them.
    const int speed = RGCAMAlkDoseSpeed->ItemIndex();
    // While a recipe sets the maxima, speed 0 was forced by paintMaxPerDay. Storing it then would
    // lose the speed the user had chosen.
    if (!ctx_.State.RecipeMaxPerDayActive && (speed == 0 || speed == 1)) ctx_.Settings.UserAlkDoseSpeed = speed;
    setEnabled({LMaxCaRaise, LMaxAlkRaise, LMaxMgRaise, BtnResetCaALkMgPerDay, BtnResetCaALkMgPerDay2, MaxCaPerDay, MaxdKHPerDay,
                MaxAlkPerDay, MaxAlkPPMPerDay, MaxMgPerDay},
               speed == 0);
    publish();
    ctx_.Host.languageDue();
}

void RecipeSettingsPage::MaxCaPerDayChange() {
    // Editors also show the maxima of a recipe, so a value goes into the user's settings only
    // while none is active. The constant is the fallback that UserMaxValue is given.
    if (!ctx_.State.RecipeMaxPerDayActive) ctx_.Settings.UserMaxCaPerDay = UserMaxValue(LinkedValue(MaxCaPerDay), kUserMaxCaFallback);
}

void RecipeSettingsPage::MaxMgPerDayChange() {
    if (!ctx_.State.RecipeMaxPerDayActive) ctx_.Settings.UserMaxMgPerDay = UserMaxValue(LinkedValue(MaxMgPerDay), kUserMaxMgFallback);
}

void RecipeSettingsPage::MaxdKHPerDayChange() {
    // The user's maximum is always stored in dKH. The three alkalinity editors are views of one
    // value, and the chosen unit, 1 for this editor, 2 for MaxAlkPerDay and 3 for MaxAlkPPMPerDay,
    // says which one leads and converts into the others.
    const double dkh = LinkedValue(MaxdKHPerDay);
    if (ctx_.State.Units.Alkalinity == 1) {
        MirrorLinked(MaxAlkPerDay, dKH2Alkalinity(dkh));
        MirrorLinked(MaxAlkPPMPerDay, dKH2AlkPPM(dkh));
    }
    if (!ctx_.State.RecipeMaxPerDayActive) ctx_.Settings.UserMaxAlkPerDay = UserMaxValue(dkh, kUserMaxDkhFallback);
}

void RecipeSettingsPage::MaxAlkPerDayChange() {
    // The edited value is first converted into the dKH editor, and the next line stores from
    // there, so the setting stays in dKH. In any other unit this editor is only following and
    // converts nothing.
    if (ctx_.State.Units.Alkalinity == 2) MirrorLinked(MaxdKHPerDay, Alkalinity2dKH(LinkedValue(MaxAlkPerDay)));
    if (!ctx_.State.RecipeMaxPerDayActive) ctx_.Settings.UserMaxAlkPerDay = UserMaxValue(LinkedValue(MaxdKHPerDay), kUserMaxDkhFallback);
}

void RecipeSettingsPage::MaxAlkPPMPerDayChange() {
    // The same course for ppm: convert to dKH when this unit leads, then store what the dKH editor
    // holds.
    if (ctx_.State.Units.Alkalinity == 3) MirrorLinked(MaxdKHPerDay, AlkPPM2dKH(LinkedValue(MaxAlkPPMPerDay)));
    if (!ctx_.State.RecipeMaxPerDayActive) ctx_.Settings.UserMaxAlkPerDay = UserMaxValue(LinkedValue(MaxdKHPerDay), kUserMaxDkhFallback);
}

// The order counts: a click on a disabled QPushButton has no effect, and it is the handler for
// speed 0 that enables the button. It is called directly, so that it has run even if speed 0 was
// selected already.
void RecipeSettingsPage::DoseDaily() {
    RGCAMAlkDoseSpeed->setItemIndex(0);
    RGCAMAlkDoseSpeedClick();
    BtnResetCaALkMgPerDay->click();
}

// Puts the daily maxima at 10 for calcium, 20 for magnesium and 1 dKH. All three alkalinity
// editors are written, because the handlers convert only in the direction of the chosen unit.
void RecipeSettingsPage::BtnResetCaALkMgPerDayClick() {
    SetLinked(MaxCaPerDay, 10);
    SetLinked(MaxMgPerDay, 20);
    SetLinked(MaxdKHPerDay, 1);
    SetLinked(MaxAlkPerDay, dKH2Alkalinity(1));
    SetLinked(MaxAlkPPMPerDay, dKH2AlkPPM(1));
    publishValues();
}

// Sets twice the values of the other button: 20, 40 and 2 dKH, with the alkalinity in the other
// units doubled to match.
void RecipeSettingsPage::BtnResetCaALkMgPerDay2Click() {
    SetLinked(MaxCaPerDay, 20);
    SetLinked(MaxMgPerDay, 40);
    SetLinked(MaxdKHPerDay, 2);
    SetLinked(MaxAlkPerDay, 2 * dKH2Alkalinity(1));
    SetLinked(MaxAlkPPMPerDay, 2 * dKH2AlkPPM(1));
    publishValues();
}

// --- The recipe forms ---------------------------------------------------------------------------

void RecipeSettingsPage::ImgChangeCAM_recipeClick() {
    // One form object serves both callers and keeps its state between showings, so the tag has to
    // be set before each one: 0 here, 1 when it is opened from the dosing calculation.
    SetTag(FormCaAlkMg_Recipe, 0);
    ShowModal(*FormCaAlkMg_Recipe);
}

void RecipeSettingsPage::ImgCAMRecipeDosingCalcClick() {
    SetTag(FormCaAlkMg_Recipe, 1);
    // The filter is cleared because the form may still carry one from its last showing.
    FormCaAlkMg_Recipe->ClearFilter();
    ShowModal(*FormCaAlkMg_Recipe);
}

void RecipeSettingsPage::ImgBallingRatingInStarsClick() { ShowModal(*FormBallingFeatures); }

void RecipeSettingsPage::retranslate() {
    paintTexts();
}

void RecipeSettingsPage::unitsChanged() {
    paintDosingUnitCaptions();
}

// Settings tab 7, and the recipe forms. Until it is made, the recipe in use is applied without it.
template <>
void PageEntry<RecipeSettingsPage>(TPageMaking& m) {
    // Registers the tab to be made late. The lambdas run at that time and hold the page making by
    // reference, so it has to outlive them.
    m.Pages.add<RecipeSettingsPage>({.tabs = {SettingsTab::CamRecipes}}, m.madeLate<RecipeSettingsPage>([&m] {
        TRecipeInUse& inUse = *m.Pages.get<TRecipeInUse>();
        auto* tab = new RecipeSettingsPage(m.Ctx, inUse, *m.Pages.get<TLanguageApplication>(), m.Ctx.Host.settingsTab(SettingsTab::CamRecipes), m.Images,
                                           m.Pages.get<TDosingContext>()->Balling);
        // The tab follows the recipe in use only once it is fully constructed, because from then
        // on signals can reach any of its handlers.
        tab->follow(inUse);
        return tab;
    }),
                                    [&m](RecipeSettingsPage& tab) {
                                        tab.ValuesTaken();
                                        m.finishTab(SettingsTab::CamRecipes);
                                    });
}
