// The controls of the recipe settings and where they sit.
#include "dosing/ui/RecipeSettingsPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/DosingControls.h"
#include "core/ui/widgets/TextStyle.h"

namespace {

const char* const kNoteStyle = "color: #4a6a8a;";
const char* const kPanelStyle = "background: #f4f6f9; border: 1px solid #c8d0da;";

// Captions start empty, since the language bindings write them; a text that must stay the same
// goes through fixed instead. Wrapped labels begin at the top left, so a short text does not float
// in the middle of a tall rectangle.
QLabel* label(QWidget* parent, const char* name, const QRect& geometry, bool wrap = false) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(geometry);
    l->setWordWrap(wrap);
    if (wrap) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLabel* note(QWidget* parent, const char* name, const QRect& geometry) {
    QLabel* l = label(parent, name, geometry, true);
    SetTextStyle(l, QString::fromLatin1(kNoteStyle));
    return l;
}

// A fixed caption (a unit or a symbol) that no language changes.
QLabel* fixed(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    QLabel* l = label(parent, name, geometry);
    l->setText(text);
    return l;
}

TFloatSpinEdit* spin(QWidget* parent, const char* name, const QRect& geometry, int decimals, double step, double lo, double hi) {
    auto* e = named(new TFloatSpinEdit(parent, decimals, step), name);
    e->setDesignRange(lo, hi);
    e->setGeometry(geometry);
    return e;
}

// A spin edit with the label beside it that the language bindings write.
TFloatSpinEdit* spinWithLabel(QWidget* parent, const char* name, const QRect& geometry, int decimals, double step, double lo, double hi,
                              const QRect& labelGeometry) {
    TFloatSpinEdit* e = spin(parent, name, geometry, decimals, step, lo, hi);
    // The label's object name is the editor's name with Label added: SEMsSatCa gets
    // SEMsSatCaLabel. Renaming an editor therefore renames its label too.
    QLabel* l = label(parent, (QByteArray(name) + "Label").constData(), labelGeometry);
    l->setBuddy(e);
    return e;
}

QLineEdit* amount(QWidget* parent, const char* name, const QRect& geometry) {
    auto* e = named(new QLineEdit(parent), name);
    e->setGeometry(geometry);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

TImage* sign(QWidget* parent, const char* name, Artwork::Sign kind, const QRect& geometry) {
    auto* img = named(new TImage(parent), name);
    img->setPicture(Artwork::SignPicture(kind, std::min(geometry.width(), geometry.height())));
    img->setGeometry(geometry);
    return img;
}

// A plain panel is an invisible group that lets several controls be shown or hidden together. A
// framed one also has an opaque background, which lets it cover controls made before it.
QWidget* panel(QWidget* parent, const char* name, const QRect& geometry, bool framed = false) {
    auto* w = named(new QWidget(parent), name);
    w->setGeometry(geometry);
    if (framed) {
        w->setAttribute(Qt::WA_StyledBackground);
        // The selector names this one widget. A sheet without it would be inherited by the
        // children, and the labels and editors inside would get borders of their own.
        w->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(QString::fromLatin1(name), QString::fromLatin1(kPanelStyle)));
    }
    return w;
}

TPercentBar* bar(QWidget* parent, const char* name, const QRect& geometry, const char* color) {
    auto* b = named(new TPercentBar(parent), name);
    b->setGeometry(geometry);
    b->setBarColor(QColor(QString::fromLatin1(color)));
    return b;
}

TRadioGroup* radioGroup(QWidget* parent, const char* name, const QRect& geometry, int items) {
    auto* g = named(new TRadioGroup(parent), name);
    g->setGeometry(geometry);
    // That many empty texts fix the number of choices; they have to exist before a caller selects
    // one with setItemIndex.
    g->setItems(QStringList(items, QString()));
    return g;
}

// The coloured badge of a container. The colour comes from the shared table by container number, 0
// to 4 for C, A, M, F, T, without a range check; the text is left empty here.
QLabel* letter(QWidget* parent, const QString& name, const QRect& geometry, int container) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: white; border-radius: 4px; background: %1;")
                         .arg(QString::fromLatin1(DosingControls::kContainerColors[container])));
    return l;
}

QLabel* heading(QWidget* parent, const char* name, const QRect& geometry) {
    QLabel* l = label(parent, name, geometry);
    SetTextStyle(l, u"font-weight: bold; color: #1c4e80;");
    return l;
}

} // namespace

// Builds the tab from the top down: header, selection box, then the inner tab widget, whose pages
// are filled one by one. The builders place their controls at fixed positions and keep many of
// them in members; the others can be found by object name. Siblings made later lie above earlier
// ones, and several builders stack alternatives in one place on that basis, so the order of
// creation matters.
void RecipeSettingsPage::build(QWidget* tab) {
    LSettingsCaALkMgRecipe = PageHeader(tab, "LSettingsCaALkMgRecipe", 80, 640);
    buildSelection(tab);
    PControlBallingRecipe = named(new QTabWidget(tab), "PControlBallingRecipe");
    PControlBallingRecipe->setGeometry(4, 166, 730, 386);
    // Seven tabs in the window's width.
    PControlBallingRecipe->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; font-size: 11px; }"));
    // With neither scroll buttons nor shortened titles, all seven titles have to fit side by side,
    // which is what the small padding and font above are for.
    PControlBallingRecipe->setUsesScrollButtons(false);
    PControlBallingRecipe->setElideMode(Qt::ElideNone);
    // The names stand in tab order, and the builder calls below use the same indexes: page[3] is
    // TabBalRecipeFreeSalt and goes to buildFreeSaltTab. Change both together.
    const char* const pages[7] = {"TabBalRecipeLiquid", "TabBalRecipeConcentrations", "TabBalRecipeSalts", "TabBalRecipeFreeSalt",
                                  "TabBalRecipeTraces", "TabBalRecipeAdditional", "TabBalRecipeMisc"};
    std::array<QWidget*, 7> page{};
    for (int i = 0; i < 7; ++i) {
        // The page starts without a parent; addTab hands it to the tab widget, which then owns it
        // and its children.
        page[i] = named(new QWidget, pages[i]);
        PControlBallingRecipe->addTab(page[i], QString());
    }
    buildLiquidTab(page[0]);
    buildRecipeTab(page[1]);
    buildSaltsTab(page[2]);
    buildFreeSaltTab(page[3]);
    buildTracesTab(page[4]);
    buildSeparateTraceTab(page[5]);
    buildMiscTab(page[6]);
}

void RecipeSettingsPage::buildSelection(QWidget* tab) {
    GB_CAM_RecipeSelection = named(new QGroupBox(tab), "GB_CAM_RecipeSelection");
    GB_CAM_RecipeSelection->setGeometry(4, 38, 730, 126);
    QWidget* g = GB_CAM_RecipeSelection;
    ComboR_CAMRecipeType = named(new TComboBox(g), "ComboR_CAMRecipeType");
    ComboR_CAMRecipeType->setMaxVisibleItems(15);
    // The combo box stays out of sight and gets no geometry; the picture, the name and the choose
    // sign are what the user sees of the recipe.
    ComboR_CAMRecipeType->hide();
    ImgCAMRecipe = named(new TImage(g), "ImgCAMRecipe");
    ImgCAMRecipe->setGeometry(8, 16, 256, 107);
    ImgCAMRecipe->setCursor(Qt::PointingHandCursor);
    LCAMRecName = named(new TLinkLabel(QString(), g), "LCAMRecName");
    LCAMRecName->setGeometry(274, 18, 420, 24);
    SetTextStyle(LCAMRecName, u"font-weight: bold; font-size: 14px;");
    ImgChangeCAM_recipe = sign(g, "ImgChangeCAM_recipe", Artwork::Sign::Choose, QRect(700, 18, 22, 22));
    ImgChangeCAM_recipe->setCursor(Qt::PointingHandCursor);
    ImgBallingRatingInStars = named(new TImage(g), "ImgBallingRatingInStars");
    ImgBallingRatingInStars->setGeometry(274, 48, 118, 24);
    LNewCAMRecipe00 = label(g, "LNewCAMRecipe00", QRect(404, 50, 300, 20));
    SetTextStyle(LNewCAMRecipe00, u"color: #d02020; font-weight: bold;");
    // This note and the reset button share one area, y 78 to 118 for the note and 86 to 114 for
    // the button, so one of them is meant to be seen at a time. The button is made later and lies
    // on top.
    LUseManufacturersIFUTxt = note(g, "LUseManufacturersIFUTxt", QRect(274, 78, 448, 40));
    BtnResetAdjustableRecipe = named(new QPushButton(g), "BtnResetAdjustableRecipe");
    BtnResetAdjustableRecipe->setGeometry(274, 86, 300, 28);
}

namespace {
// The names of the controls of one container's row; C, A, M, F, T.
struct RowNames {
    // kRows fills these pointers by position, so a new field has to go to the same place in all
    // five rows. A null name means the container has no such control. containerRow tests one name
    // of a group and skips the group when it is null, so the names of a group are given or left
    // out together.
    const char *element, *noInfo, *canSizeCaption, *canSize, *canSizeFract, *canUnit;
    // A and M use both salt lines; C, F and T use the first alone.
    const char *plus1, *add1, *unit1, *text1, *plus2, *add2, *unit2, *text2;
    const char *plusHidden, *hidden, *unitHidden, *arrow, *accIFU;
    // All null for T. C and F have a single real concentration and leave real2 null.
    const char *real1, *real2, *satChanged, *totalSat, *pageBar, *warn2, *tracesTxt, *memo, *realPanel, *realUnit;
    const char *sizeInfo, *sizeLimit;
};
// Indexed by container number: 0 C, 1 A, 2 M, 3 F, 4 T. The tables below and the size arrays of
// TRecipeInUse keep the same order.
const RowNames kRows[5] = {
    {"LBalLiqCaTxt3", "LNoCaContainerInfo", "LCanSizeCa", "SECanSizeCa", "SECanSizeCaFract", "LUCanCa", "LPlusCa", "EAddChemCa",
     "LUnitCa", "LAddChemCaTxt", nullptr, nullptr, nullptr, nullptr, "LPlusCaHidden", "EAddChemHiddenCa", "LUnitCaHidden",
     "LMixingInArrow_C", "EAddChemAccIFU_C", "SERealSatCa", nullptr, "ImgSatChanged_C", "LTotalSaturation_C", "PBarCaBalLiqConc",
     "ImgWarnSaturationC2", "LIntegratedTracesTxt_C", "MTraceEl_Ca", "PanRealSat_C", "LURealSatCa",
     "ImgContainerSizeLimitationInfo_C", "ImgContainerSizeLimitation_C"},
    {"LBalLiqAlkTxt3", "LNoAlkContainerInfo", "LCanSizeAlk", "SECanSizeAlk", "SECanSizeAlkFract", "LUCanAlk", "LPlusAlk1",
     "EAddChemAlk1", "LUnitAlk1", "LAddChemAlk1Txt", "LPlusAlk2", "EAddChemAlk2", "LUnitAlk2", "LAddChemAlk2Txt", "LPlusAlkHidden",
     "EAddChemHiddenAlk", "LUnitAlkHidden", "LMixingInArrow_A", "EAddChemAccIFU_A", "SERealSatAlk1", "SERealSatAlk2",
     "ImgSatChanged_A", "LTotalSaturation_A", "PBarAlkBalLiqConc", "ImgWarnSaturationA2", "LIntegratedTracesTxt_A", "MTraceEl_Alk",
     "PanRealSat_A", "LURealSatAlk", "ImgContainerSizeLimitationInfo_A", "ImgContainerSizeLimitation_A"},
    {"LBalLiqMgTxt3", "LNoMgContainerInfo", "LCanSizeMg", "SECanSizeMg", "SECanSizeMgFract", "LUCanMg", "LPlusMg1", "EAddChemMg1",
     "LUnitMg1", "LAddChemMg1Txt", "LPlusMg2", "EAddChemMg2", "LUnitMg2", "LAddChemMg2Txt", "LPlusMgHidden", "EAddChemHiddenMg",
     "LUnitMgHidden", "LMixingInArrow_M", "EAddChemAccIFU_M", "SERealSatMg1", "SERealSatMg2", "ImgSatChanged_M", "LTotalSaturation_M",
     "PBarMgBalLiqConc", "ImgWarnSaturationM2", "LIntegratedTracesTxt_M", "MTraceEl_Mg", "PanRealSat_M", "LURealSatMg",
     "ImgContainerSizeLimitationInfo_M", "ImgContainerSizeLimitation_M"},
    {"LBalLiqSaltTxt3", "LNoFreesaltContainerInfo", "LCanSizeSalt", "SECanSizeSalt", "SECanSizeSaltFract", "LUCanSalt",
     "LPlusNaClFreeSalt", "EAddChemNaClFreeSalt", "LUnitSalt", "LNaClFreeSaltTxt", nullptr, nullptr, nullptr, nullptr,
     "LPlusSaltHidden", "EAddChemHiddenSalt", "LUnitSaltHidden", "LMixingInArrow_F", "EAddChemAccIFU_F", "SERealSatSalt", nullptr,
     "ImgSatChanged_F", "LTotalSaturation_F", "PBarSaltBalLiqConc", "ImgWarnSaturationF2", "LIntegratedTracesTxt_F", "MTraceEl_Salt",
     "PanRealSat_F", "LUNaClFreeSalt", nullptr, nullptr},
    {"LBalLiqSaltTxt4", "LNoSeparateTraceContainerInfo", "LCanSizeSepTrace", "SECanSizeSepTrace", "SECanSizeSepTraceFract",
     "LUCanSepTrace", "LPlusSepTraces", "EAddChemSepTrace", "LUnitSepTrace", "LSepTraceProduct", nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, "LMixingInArrow_T", "EAddChemAccIFU_T", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, nullptr},
};
const char* const kRowPanels[5] = {"PanRecipeContainer_C", "PanRecipeContainer_A", "PanRecipeContainer_M", "PanRecipeContainer_F",
                                   "PanContainerRow_T"};
const char* const kMixingPanels[5] = {"PanMixing_C", "PanMixing_A", "PanMixing_M", "PanMixing_F", "PanMixing_T"};
// This table and the bar colours have four entries, C to F. T's index 4 lies past their end, so
// containerRow must not read them for T.
const char* const kProductPanels[4] = {"PanProduct_C", "PanProduct_A", "PanProduct_M", "PanProduct_F"};
const char* const kBarColors[4] = {"#1e90ff", "#ff1493", "#ff8c00", "#3a9a5a"};

QString nameWith(const char* prefix, int container) {
    // Container 2 with the prefix LMixIFU_ gives LMixIFU_M; the number has to be 0 to 4, as it is
    // not checked.
    static const char letters[5] = {'C', 'A', 'M', 'F', 'T'};
    return QString::fromLatin1(prefix) + QLatin1Char(letters[container]);
}

// Finds a control of the row by name (every name of the table is made below).
template <typename T>
T* rowControl(QWidget* row, const char* name) {
    return name ? row->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// One container's row: the element's name and letter on the left, then the size, the amounts to
// mix, the real concentration with its saturation and the traces it carries. The mixing and
// product panels lie over the amounts when the recipe gives instructions or a ready product.
QWidget* containerRow(QWidget* page, int c, int y, std::array<QLabel*, 5>& letters) {
    // The y given is the row's top on the page, while children of the row panel count from its own
    // corner at x 118. The letter is stored at the container's own index, so rows on different
    // pages share one array: C, A, M, F and T fill entries 0 to 4 of letters_[0].
    const RowNames& n = kRows[c];
    letters[c] = letter(page, nameWith("LContLetter1_", c), QRect(4, y, 28, 28), c);
    SetTextStyle(label(page, n.element, QRect(4, y + 32, 110, 34), true), u"font-weight: bold;");
    // The name, the letter and this replacement text are children of the page, not of the row
    // panel. They can therefore be seen while the panel is hidden, the text in the space the panel
    // leaves.
    note(page, n.noInfo, QRect(120, y + 8, 600, 60))->hide();
    QWidget* row = panel(page, kRowPanels[c], QRect(118, y, 606, 100));
    label(row, n.canSizeCaption, QRect(0, 0, 130, 16));
    // A size of 0 or less typed becomes 1000 ml (in fluid ounces its equivalent).
    TFloatSpinEdit* size = spin(row, n.canSize, QRect(0, 18, 84, 24), 0, 100, 100, 100000);
    size->setAtOrBelowBecomes(0, 1000);
    // The starting size in millilitres. The ounce editor gets no value here, so it has to be
    // written before that editor is shown.
    size->setValue(2000);
    // Lies exactly on the millilitre editor and starts hidden. The range is the same in the other
    // unit: 100 ml are about 3.4 fl oz and 100000 ml about 3381.4 fl oz, so a change to one range
    // needs the matching change here.
    TFloatSpinEdit* ounces = spin(row, n.canSizeFract, QRect(0, 18, 84, 24), 1, 1, 3.4, 3381.4);
    ounces->setAtOrBelowBecomes(0, MilliLiter2Fl_oz(1000));
    ounces->hide();
    label(row, n.canUnit, QRect(88, 20, 46, 20));
    if (n.sizeInfo) {
        sign(row, n.sizeInfo, Artwork::Sign::Info, QRect(0, 48, 20, 20))->hide();
        sign(row, n.sizeLimit, Artwork::Sign::Warning, QRect(24, 48, 20, 20))->hide();
    }
    // One salt line: plus sign, amount, unit and name. The amount box is 24 high against 20 for
    // the labels and starts 2 higher; at yy 20 the labels take 20 to 40 and the box 18 to 42, with
    // a common centre. A null plus name means there is no such line.
    const auto saltLine = [row](int yy, const char* plus, const char* add, const char* unit, const char* text) {
        if (!plus) return;
        fixed(row, plus, QRect(136, yy, 14, 20), QStringLiteral("+"));
        amount(row, add, QRect(150, yy - 2, 64, 24));
        label(row, unit, QRect(218, yy, 34, 20));
        label(row, text, QRect(254, yy, 108, 20));
    };
    saltLine(20, n.plus1, n.add1, n.unit1, n.text1);
    saltLine(48, n.plus2, n.add2, n.unit2, n.text2);
    if (c < 4) {
        // Covers x 136 to 364 over the row's full height, and with it both salt lines, whose last
        // label ends at 362. Made after them and opaque, it hides them without their being hidden
        // one by one, and it has an amount box of its own.
        QWidget* cover = panel(row, kProductPanels[c], QRect(136, 0, 228, 100), true);
        SetTextStyle(label(cover, nameWith("LProductName_", c).toLatin1().constData(), QRect(4, 2, 220, 20)), u"font-weight: bold;");
        note(cover, nameWith("LProductShort_", c).toLatin1().constData(), QRect(4, 24, 220, 34));
        fixed(cover, n.plusHidden, QRect(4, 66, 14, 20), QStringLiteral("+"));
        amount(cover, n.hidden, QRect(18, 64, 70, 24));
        label(cover, n.unitHidden, QRect(92, 66, 40, 20));
        cover->hide();
    }
    // Takes the same rectangle as the product panel and is made after it, so it lies on top if
    // both are shown. T has this panel too.
    QWidget* mixing = panel(row, kMixingPanels[c], QRect(136, 0, 228, 100), true);
    SetTextStyle(label(mixing, nameWith("LMixProduct_", c).toLatin1().constData(), QRect(4, 2, 220, 20)), u"font-weight: bold;");
    note(mixing, nameWith("LMixIFU_", c).toLatin1().constData(), QRect(4, 22, 220, 76));
    // The note above reaches from y 22 to 98, and this line of text, arrow and amount lies within
    // it at y 40 to 64. It is made after the note so that it stays on top.
    label(mixing, nameWith("LMixAddText_", c).toLatin1().constData(), QRect(4, 42, 104, 20));
    fixed(mixing, n.arrow, QRect(110, 42, 16, 20), QString::fromUtf8("→"));
    amount(mixing, n.accIFU, QRect(128, 40, 62, 24));
    label(mixing, nameWith("LUAddChemAccIFU_", c).toLatin1().constData(), QRect(194, 42, 32, 20));
    mixing->hide();
    // Holds everything about concentration, saturation and traces. T has none of these names, so
    // the whole block is skipped and the four bar colours are not read for it.
    if (n.real1) {
        QWidget* real = panel(row, n.realPanel, QRect(370, 0, 116, 70));
        spin(real, n.real1, QRect(0, 18, 74, 24), 2, 1, 0, 100000);
        // With two salts the units are numbered to keep the names distinct: A gets LURealSatAlk1
        // and LURealSatAlk2, while C keeps plain LURealSatCa.
        fixed(real, (QByteArray(n.realUnit) + (n.real2 ? "1" : "")).constData(), QRect(78, 20, 34, 20), QStringLiteral("[g/l]"));
        if (n.real2) {
            spin(real, n.real2, QRect(0, 46, 74, 24), 2, 1, 0, 100000);
            fixed(real, (QByteArray(n.realUnit) + "2").constData(), QRect(78, 48, 34, 20), QStringLiteral("[g/l]"));
        }
        sign(real, n.satChanged, Artwork::Sign::Changed, QRect(96, 0, 18, 18))->hide();
        // The saturation text, bar and warning belong to the row, not to the real panel that ends
        // at y 70, so hiding that panel leaves them visible.
        SetTextStyle(label(row, n.totalSat, QRect(370, 70, 90, 14)), u"font-size: 10px;");
        bar(row, n.pageBar, QRect(370, 84, 94, 15), kBarColors[c]);
        sign(row, n.warn2, Artwork::Sign::Warning, QRect(468, 82, 18, 18))->hide();
        label(row, n.tracesTxt, QRect(492, 0, 114, 16));
        auto* memo = named(new QPlainTextEdit(row), n.memo);
        memo->setGeometry(492, 18, 114, 82);
        memo->setReadOnly(true);
        SetTextStyle(memo, u"font-size: 10px;");
    }
    return row;
}
} // namespace

void RecipeSettingsPage::buildLiquidTab(QWidget* page) {
    // The notes on mixing and on premixed solutions occupy the same rectangle and neither is
    // hidden here, so the code that applies a recipe has to choose one of them.
    LMixYourLiquidSolutions = note(page, "LMixYourLiquidSolutions", QRect(4, 2, 470, 34));
    LPremixedLiquidSolutions = note(page, "LPremixedLiquidSolutions", QRect(4, 2, 470, 34));
    ImgArrowInfoBalLiqContainers = sign(page, "ImgArrowInfoBalLiqContainers", Artwork::Sign::Arrow, QRect(480, 6, 24, 24));
    BtnInfoBalLiqContainers = sign(page, "BtnInfoBalLiqContainers", Artwork::Sign::Info, QRect(508, 6, 24, 24));
    BtnInfoBalLiqContainers->setCursor(Qt::PointingHandCursor);
    BtnContainerLabels = named(new QPushButton(page), "BtnContainerLabels");
    BtnContainerLabels->setGeometry(556, 4, 164, 28);
    // Rows are 100 high with a gap of 4, which puts them at y 40, 144 and 248, the last ending at
    // 348. F and T are built on their own pages with the same function.
    for (int c = 0; c < 3; ++c) containerRows_[c] = containerRow(page, c, 40 + 104 * c, letters_[0]);
    PicEditingNotAllowed7 = sign(page, "PicEditingNotAllowed7", Artwork::Sign::Locked, QRect(534, 7, 20, 20));
}

// The parallel tables hold C, A and M in that order, and the loop takes one entry of each per
// panel. An entry added or moved in one table has to be added or moved in all of them.
void RecipeSettingsPage::buildRecipeTab(QWidget* page) {
    const char* const texts[3] = {"LRecTextCa", "LRecTextAlk", "LRecTextMg"};
    const char* const details[3] = {"PanRecipeDetail_C", "PanRecipeDetail_A", "PanRecipeDetail_M"};
    const char* const sats[3] = {"PanRecipeSat_C", "PanRecipeSat_A", "PanRecipeSat_M"};
    const char* const satTexts[3] = {"LCaSaturationTxt", "LAlkSaturationTxt", "LMgSaturationTxt"};
    const char* const editors[3] = {"SEMsSatCa", "SEMsSatAlk", "SEMsSatMg"};
    const char* const satLabels[3] = {"LSettingsSatCa", "LSettingsSatAlk", "LSettingsSatMg"};
    const char* const bars[3] = {"PBarMaxSolCa", "PBarMaxSolAlk", "PBarMaxSolMg"};
    const char* const warnings[3] = {"ImgWarnSaturationC", "ImgWarnSaturationA", "ImgWarnSaturationM"};
    const char* const gPerL[3] = {"LUMsSatCa", "LUMsSatAlk", "LUMsSatMg"};
    const char* const hidden[3] = {"PicViewingNotAllowed", "PicViewingNotAllowedB", "PicViewingNotAllowedC"};
    std::array<TFloatSpinEdit*, 3> ms{};
    for (int c = 0; c < 3; ++c) {
        // Panels 232 wide every 240 pixels: they start at 4, 244 and 484, and the last ends at
        // 716.
        const int x = 4 + 240 * c;
        QWidget* detail = panel(page, details[c], QRect(x, 4, 232, 226), true);
        recipeDetailPanels_[c] = detail;
        letter(detail, nameWith("LContLetter2_", c), QRect(4, 4, 24, 24), c);
        letters_[1][c] = detail->findChild<QLabel*>(nameWith("LContLetter2_", c));
        heading(detail, texts[c], QRect(32, 4, 196, 34))->setWordWrap(true);
        // A panel within the panel, so the concentration and its saturation can be hidden while
        // the letter, the heading and the composition stay.
        QWidget* sat = panel(detail, sats[c], QRect(4, 40, 224, 84));
        recipeSatPanels_[c] = sat;
        note(sat, satTexts[c], QRect(0, 0, 224, 16));
        ms[c] = spinWithLabel(sat, editors[c], QRect(90, 18, 80, 24), 2, 10, 0, 100000, QRect(0, 20, 88, 20));
        gPerLitre_[c] = fixed(sat, gPerL[c], QRect(174, 20, 40, 20), QStringLiteral("[g/l]"));
        label(sat, satLabels[c], QRect(0, 50, 88, 20));
        bar(sat, bars[c], QRect(90, 52, 110, 16), kBarColors[c]);
        sign(sat, warnings[c], Artwork::Sign::Warning, QRect(204, 50, 20, 20))->hide();
        // Parented to the page, so it can be shown while the detail panel is hidden. It is centred
        // on the panel's width: 100 plus half of 32 is 116, half of 232.
        sign(page, hidden[c], Artwork::Sign::Hidden, QRect(x + 100, 100, 32, 32))->hide();
    }
    SEMsSatCa = ms[0];
    SEMsSatAlk = ms[1];
    SEMsSatMg = ms[2];
    // The compositions of the two mixes.
    const auto composition = [&](QWidget* detail, const char* name, const char* e1, const char* e2, const char* s1, const char* s2) {
        auto* g = named(new QGroupBox(detail), name);
        g->setGeometry(4, 128, 224, 92);
        spin(g, e1, QRect(80, 20, 80, 24), 2, 1, 0, 100);
        fixed(g, (QByteArray(e1) + "Salt").constData(), QRect(8, 22, 70, 20), QString::fromLatin1(s1));
        auto* second = spin(g, e2, QRect(80, 52, 80, 24), 2, 1, 0, 100);
        // The user can type the first share alone; the second has to be written by code, which
        // keeps the user from entering two shares that contradict each other.
        second->setReadOnly(true);
        fixed(g, (QByteArray(e2) + "Salt").constData(), QRect(8, 54, 70, 20), QString::fromLatin1(s2));
        return g;
    };
    // Needs the detail panels the loop has stored, index 1 for A and 2 for M. C has a single salt
    // and gets no composition.
    GBCAMRezAlk = composition(recipeDetailPanels_[1], "GBCAMRezAlk", "SE_Alk_Ratio1", "SE_Alk_Ratio2", "NaHCO3", "Na2CO3");
    GBCAMRezMg = composition(recipeDetailPanels_[2], "GBCAMRezMg", "SE_MG_Ratio1", "SE_MG_Ratio2", "MgCl2", "MgSO4");
    // The concentration mode and its warning.
    RGCAMConcentrationMode = radioGroup(page, "RGCAMConcentrationMode", QRect(4, 234, 420, 116), 3);
    // The first choice agrees with mode 0, with which TRecipeInUse starts.
    RGCAMConcentrationMode->setItemIndex(0);
    // Sits on the upper right corner of the radio group, x 396 to 420 of a group that ends at 424,
    // and is made after it so that the group does not cover it.
    PicEditingNotAllowedConcMode = sign(page, "PicEditingNotAllowedConcMode", Artwork::Sign::Locked, QRect(396, 240, 24, 24));
    PicEditingNotAllowedConcMode->hide();
    PanConcentrationWarning = panel(page, "PanConcentrationWarning", QRect(432, 240, 288, 104), true);
    sign(PanConcentrationWarning, "ImgConcentrationWarning", Artwork::Sign::Warning, QRect(6, 6, 28, 28));
    note(PanConcentrationWarning, "LConcentrationWarning", QRect(40, 4, 244, 96));
    PanConcentrationWarning->hide();
    TimerWarningConcBlink = new TBlinkTimer(PanConcentrationWarning);
    TimerWarningConcBlink->setObjectName(QStringLiteral("TimerWarningConcBlink"));
    PicEditingNotAllowed = sign(page, "PicEditingNotAllowed", Artwork::Sign::Locked, QRect(700, 4, 22, 22));
}

// Each of C, A and M gets a column with two purities, one for the liquid solution and one for dry
// dosing, at the same spacing as on the concentrations page. The water contents and the Ca/Alk
// adaptation follow below.
void RecipeSettingsPage::buildSaltsTab(QWidget* page) {
    const char* const heads[3] = {"LSaltsHeaderCa", "LSaltsHeaderAlk", "LSaltsHeaderMg"};
    const char* const liquid[3][2] = {{"L_PurityCa", "SE_PurityCa"}, {"L_PurityAlk", "SE_PurityAlk"}, {"L_PurityMg", "SE_PurityMg"}};
    const char* const dry[3][2] = {{"L_PurityCaDry", "SE_PurityCaDry"}, {"L_PurityAlkDry", "SE_PurityAlkDry"},
                                   {"L_PurityMgDry", "SE_PurityMgDry"}};
    std::array<TFloatSpinEdit*, 3> pl{}, pd{};
    for (int c = 0; c < 3; ++c) {
        const int x = 4 + 240 * c;
        letter(page, nameWith("LContLetter3_", c), QRect(x, 4, 24, 24), c);
        heading(page, heads[c], QRect(x + 30, 6, 200, 20));
        label(page, liquid[c][0], QRect(x, 40, 130, 20));
        // Purities start at 10 %, whereas the water contents below may be 0: a salt of purity 0
        // would hold nothing to dose.
        pl[c] = spin(page, liquid[c][1], QRect(x + 134, 38, 70, 24), 2, 1, 10, 100);
        fixed(page, (QByteArray(liquid[c][1]) + "Unit").constData(), QRect(x + 208, 40, 20, 20), QStringLiteral("%"));
        label(page, dry[c][0], QRect(x, 70, 130, 20));
        pd[c] = spin(page, dry[c][1], QRect(x + 134, 68, 70, 24), 2, 1, 10, 100);
        fixed(page, (QByteArray(dry[c][1]) + "Unit").constData(), QRect(x + 208, 70, 20, 20), QStringLiteral("%"));
    }
    SE_PurityCa = pl[0];
    SE_PurityAlk = pl[1];
    SE_PurityMg = pl[2];
    SE_PurityCaDry = pd[0];
    SE_PurityAlkDry = pd[1];
    SE_PurityMgDry = pd[2];
    // The loop made these captions from the tables and did not keep the pointers, so they are
    // fetched by name. This has to come after the loop, and a name that differs from its table
    // entry gives a null member without any message.
    L_PurityCa = page->findChild<QLabel*>(QStringLiteral("L_PurityCa"));
    L_PurityAlk = page->findChild<QLabel*>(QStringLiteral("L_PurityAlk"));
    L_PurityMg = page->findChild<QLabel*>(QStringLiteral("L_PurityMg"));
    L_PurityCaDry = page->findChild<QLabel*>(QStringLiteral("L_PurityCaDry"));
    L_PurityAlkDry = page->findChild<QLabel*>(QStringLiteral("L_PurityAlkDry"));
    L_PurityMgDry = page->findChild<QLabel*>(QStringLiteral("L_PurityMgDry"));
    // Stands under the Ca column; the two magnesium salts follow at x 484, which is 4 + 2 * 240,
    // the Mg column. The Alk column has no water content.
    L_CaCl2_Watercontent = label(page, "L_CaCl2_Watercontent", QRect(4, 94, 132, 34), true);
    SE_WaterContent_CaCl2 = spin(page, "SE_WaterContent_CaCl2", QRect(138, 98, 70, 24), 1, 10, 0, 100);
    L_WaterContent_MgCl2 = label(page, "L_WaterContent_MgCl2", QRect(484, 94, 132, 32), true);
    SE_WaterContent_MgCl2 = spin(page, "SE_WaterContent_MgCl2", QRect(618, 98, 70, 24), 1, 10, 0, 100);
    L_WaterContent_MgSO4 = label(page, "L_WaterContent_MgSO4", QRect(484, 126, 132, 32), true);
    SE_WaterContent_MgSO4 = spin(page, "SE_WaterContent_MgSO4", QRect(618, 128, 70, 24), 1, 10, 0, 100);
    for (const char* unit : {"SE_WaterContent_CaCl2Unit", "SE_WaterContent_MgCl2Unit", "SE_WaterContent_MgSO4Unit"}) {
        // Dropping the last four characters leaves the editor's name: SE_WaterContent_MgSO4Unit
        // finds SE_WaterContent_MgSO4. The editors have to exist before this loop, since the
        // result is used without a null check. The % sign then follows the editor's position, so
        // moving an editor moves its unit.
        const QWidget* e = page->findChild<QWidget*>(QString::fromLatin1(unit).chopped(4));
        fixed(page, unit, QRect(e->x() + 74, e->y() + 2, 20, 20), QStringLiteral("%"));
    }
    RG_Ca_Alk_Adaptation = radioGroup(page, "RG_Ca_Alk_Adaptation", QRect(4, 190, 420, 80), 2);
    // Choice 0 is adaptation by consumption, with which TRecipeInUse also starts, and 1 is
    // balanced; the texts have to keep this order.
    RG_Ca_Alk_Adaptation->setItemIndex(0);
    PicViewingNotAllowedD = sign(page, "PicViewingNotAllowedD", Artwork::Sign::Hidden, QRect(300, 130, 32, 32));
    PicViewingNotAllowedD->hide();
    PicEditingNotAllowed2 = sign(page, "PicEditingNotAllowed2", Artwork::Sign::Locked, QRect(700, 4, 22, 22));
    // A second lock beside the adaptation group, which ends at x 424, so the group can be marked
    // as locked separately from the purities.
    PicEditingNotAllowed2b = sign(page, "PicEditingNotAllowed2b", Artwork::Sign::Locked, QRect(430, 196, 22, 22));
}

// Container F has its concentration and its row together on this page, while C, A and M have
// theirs on two pages.
void RecipeSettingsPage::buildFreeSaltTab(QWidget* page) {
    CB_NaCl_freeSalt_YN = named(new QCheckBox(page), "CB_NaCl_freeSalt_YN");
    CB_NaCl_freeSalt_YN->setGeometry(4, 6, 20, 20);
    L_NaCl_freeSalt_YN = label(page, "L_NaCl_freeSalt_YN", QRect(28, 6, 300, 20));
    // The check box has no text of its own. As its buddy, the label passes its mnemonic on to the
    // box.
    L_NaCl_freeSalt_YN->setBuddy(CB_NaCl_freeSalt_YN);
    PanRecipeSatFreeSalt = panel(page, "PanRecipeSatFreeSalt", QRect(340, 2, 380, 74), true);
    LSaltSaturationTxt = note(PanRecipeSatFreeSalt, "LSaltSaturationTxt", QRect(6, 2, 370, 16));
    SEMsSatSalt = spinWithLabel(PanRecipeSatFreeSalt, "SEMsSatSalt", QRect(130, 20, 80, 24), 2, 1, 0, 100000, QRect(6, 22, 122, 20));
    // Fourth entry of the array; the concentrations page sets the first three.
    gPerLitre_[3] = fixed(PanRecipeSatFreeSalt, "LUMsSatSalt", QRect(214, 22, 40, 20), QStringLiteral("[g/l]"));
    LSettingsSatSalt = label(PanRecipeSatFreeSalt, "LSettingsSatSalt", QRect(6, 50, 122, 20));
    PBarMaxSolSalt = bar(PanRecipeSatFreeSalt, "PBarMaxSolSalt", QRect(130, 52, 110, 16), kBarColors[3]);
    ImgWarnSaturationF = sign(PanRecipeSatFreeSalt, "ImgWarnSaturationF", Artwork::Sign::Warning, QRect(244, 50, 20, 20));
    ImgWarnSaturationF->hide();
    // Container number 3 picks F's names. The row takes y 84 to 184, between the panel that ends
    // at 76 and the information at 196.
    containerRows_[3] = containerRow(page, 3, 84, letters_[0]);
    LInfoTxtBalRecipeFreesalt = note(page, "LInfoTxtBalRecipeFreesalt", QRect(34, 196, 686, 80));
    ImgInfoTxtBalRecipeFreesalt = sign(page, "ImgInfoTxtBalRecipeFreesalt", Artwork::Sign::Info, QRect(4, 196, 24, 24));
    PicEditingNotAllowed3 = sign(page, "PicEditingNotAllowed3", Artwork::Sign::Locked, QRect(314, 4, 22, 22));
}

void RecipeSettingsPage::buildTracesTab(QWidget* page) {
    LTracesInLiqSolutions = heading(page, "LTracesInLiqSolutions", QRect(4, 4, 500, 20));
    LPremixedTraces = note(page, "LPremixedTraces", QRect(4, 300, 700, 40));
    LNoIntegratedTraces = note(page, "LNoIntegratedTraces", QRect(40, 260, 640, 34));
    ImgNoTraceAdaptation = sign(page, "ImgNoTraceAdaptation", Artwork::Sign::Info, QRect(4, 260, 28, 28));
    // Ends at y 254. The sign and the note for a recipe without integrated traces stand below it
    // at 260, so they do not cover the lines.
    PanIntegratedTraces = panel(page, "PanIntegratedTraces", QRect(0, 28, 726, 226));
    QWidget* p = PanIntegratedTraces;
    // Starts at x 28 like the line panels, and its captions at 0, 232, 372 and 482 use the same
    // offsets as the controls in the lines. Moving a column means changing both places.
    integratedTracesHeader_ = panel(p, "PanIntegratedTracesHeader", QRect(28, 0, 690, 20));
    QWidget* header = integratedTracesHeader_;
    LTraceElTxt1 = label(header, "LTraceElTxt1", QRect(0, 0, 220, 20));
    LTraceElTxt2 = label(header, "LTraceElTxt2", QRect(232, 0, 130, 20));
    LTraceElTxt3 = label(header, "LTraceElTxt3", QRect(372, 0, 100, 20));
    LTraceElTxt4 = label(header, "LTraceElTxt4", QRect(482, 0, 200, 20));
    // Counts from 1 so that the index equals the number in the object names, CBTrace1 to CBTrace4.
    // The lines start at y 24, 72, 120 and 168, and the last ends at 212 within the panel's 226.
    for (int k = 1; k <= 4; ++k) {
        const int y = 24 + 48 * (k - 1);
        const QByteArray n = QByteArray::number(k);
        CBTrace[k] = named(new QCheckBox(p), ("CBTrace" + n).constData());
        // The check box stands outside the line's own panel, so it stays within reach when the
        // rest of the line is hidden.
        CBTrace[k]->setGeometry(4, y + 4, 20, 20);
        PanTrace[k] = panel(p, ("PanTrace" + n).constData(), QRect(28, y, 690, 44));
        QWidget* s = PanTrace[k];
        ETrace[k] = named(new QLineEdit(s), ("ETrace" + n).constData());
        ETrace[k]->setGeometry(0, 2, 224, 24);
        ComboTrace[k] = named(new TComboBox(s), ("ComboTrace" + n).constData());
        ComboTrace[k]->setGeometry(232, 2, 130, 24);
        // Empty entries fix the number and the indexes of the choices; the texts can then change
        // with the language while an index keeps its meaning.
        ComboTrace[k]->addItems(QStringList(4, QString()));
        ComboTraceType[k] = named(new TComboBox(s), ("ComboTraceType" + n).constData());
        ComboTraceType[k]->setGeometry(372, 2, 100, 24);
        ComboTraceType[k]->addItems(QStringList(2, QString()));
        // Shares its place with the next editor, which has three decimals and a limit of 200
        // instead of two and 1000. Their unit labels lie on each other in the same way, so editor
        // and label have to be switched together.
        SE_Trace[k] = spin(s, ("SE_Trace" + n).constData(), QRect(482, 2, 80, 24), 2, 0.5, 0, 1000);
        SE_TraceFract[k] = spin(s, ("SE_TraceFract" + n).constData(), QRect(482, 2, 80, 24), 3, 0.1, 0, 200);
        SE_TraceFract[k]->hide();
        LTraceUnit[k] = label(s, ("LTraceUnit" + n).constData(), QRect(566, 4, 120, 20));
        LTraceUnit[k]->setBuddy(SE_Trace[k]);
        LTraceUnitFract[k] = label(s, ("LTraceUnitFract" + n).constData(), QRect(566, 4, 120, 20));
        LTraceUnitFract[k]->hide();
    }
    PicEditingNotAllowed4 = sign(page, "PicEditingNotAllowed4", Artwork::Sign::Locked, QRect(700, 2, 22, 22));
}

// The mode stands on the left, the product's data on the right and the T container's row at the
// bottom.
void RecipeSettingsPage::buildSeparateTraceTab(QWidget* page) {
    LSeparateTracesTxt = heading(page, "LSeparateTracesTxt", QRect(4, 4, 300, 20));
    RGSeparateTraceMode = radioGroup(page, "RGSeparateTraceMode", QRect(4, 26, 300, 150), 5);
    RGSeparateTraceMode->setItemIndex(0);
    // Lies under the framed panel made next, which starts at 310, 26. It comes into view once that
    // panel is hidden.
    ImgNoSepTraceAdaptation = sign(page, "ImgNoSepTraceAdaptation", Artwork::Sign::Info, QRect(314, 30, 28, 28));
    PanSepTrace = panel(page, "PanSepTrace", QRect(310, 26, 412, 150), true);
    QWidget* s = PanSepTrace;
    LSepTraceTypeTxt = heading(s, "LSepTraceTypeTxt", QRect(6, 2, 400, 18));
    LCaptionSeperateTraceText = label(s, "LCaptionSeperateTraceText", QRect(6, 24, 120, 20));
    ESeparateTraceText = named(new QLineEdit(s), "ESeparateTraceText");
    ESeparateTraceText->setGeometry(130, 22, 170, 24);
    ComboSepTraceLiqOrDry = named(new TComboBox(s), "ComboSepTraceLiqOrDry");
    ComboSepTraceLiqOrDry->setGeometry(306, 22, 100, 24);
    ComboSepTraceLiqOrDry->addItems(QStringList(2, QString()));
    // The two entries have to be added first, or there would be no index 0 to select.
    ComboSepTraceLiqOrDry->setItemIndex(0);
    SESeparateTraceConcentration = spinWithLabel(s, "SESeparateTraceConcentration", QRect(130, 50, 80, 24), 2, 1, 0.1, 1000,
                                                 QRect(6, 52, 122, 20));
    // Takes the place of the editor before it when finer values are needed: three decimals and a
    // lower limit of 0.01 instead of two decimals and 0.1.
    SESeparateTraceConcentrationFract = spin(s, "SESeparateTraceConcentrationFract", QRect(130, 50, 80, 24), 3, 0.1, 0.01, 200);
    SESeparateTraceConcentrationFract->hide();
    LUSepTraceConcentration = label(s, "LUSepTraceConcentration", QRect(214, 52, 192, 20));
    LUSepTraceConcentrationFract = label(s, "LUSepTraceConcentrationFract", QRect(214, 52, 192, 20));
    LUSepTraceConcentrationFract->hide();
    LCaptionSeperateTraceDosage = heading(s, "LCaptionSeperateTraceDosage", QRect(6, 80, 400, 18));
    // The dosage by water volume and the dosage by percent each have a panel in this same
    // rectangle. Neither is hidden here and neither has a background, so the code that applies the
    // mode has to leave just one of them shown.
    PanSepTraceWaterVolume = panel(s, "PanSepTraceWaterVolume", QRect(6, 100, 400, 46));
    SESeparateTraceAmount = spin(PanSepTraceWaterVolume, "SESeparateTraceAmount", QRect(0, 2, 80, 24), 3, 0.1, 0.01, 1000);
    SESeparateTraceAmountFract = spin(PanSepTraceWaterVolume, "SESeparateTraceAmountFract", QRect(0, 2, 80, 24), 3, 0.01, 0, 40);
    SESeparateTraceAmountFract->hide();
    LSepTraceAmountCaption = label(PanSepTraceWaterVolume, "LSepTraceAmountCaption", QRect(84, 4, 310, 20));
    PanSepTracePercent = panel(s, "PanSepTracePercent", QRect(6, 100, 400, 46));
    SESeparateTraceAmountPercent = spin(PanSepTracePercent, "SESeparateTraceAmountPercent", QRect(0, 2, 80, 24), 2, 1, 0.01, 1000);
    LSepTracePercentCaption = label(PanSepTracePercent, "LSepTracePercentCaption", QRect(84, 4, 310, 20));
    // Heads the container row that starts at y 206. That row is kept in a member of its own, not
    // in containerRows_, and its letter becomes entry 4 of letters_[0].
    LSeperateTrace = heading(page, "LSeperateTrace", QRect(4, 184, 300, 18));
    // The T container: its size, the product it holds and the maker's instructions.
    PanContainerRow_T = containerRow(page, 4, 206, letters_[0]);
    PicEditingNotAllowed5 = sign(page, "PicEditingNotAllowed5", Artwork::Sign::Locked, QRect(700, 2, 22, 22));
}

// Dose speed at the upper left, the daily maxima for Ca, alkalinity and Mg at the upper right, and
// the water change below.
void RecipeSettingsPage::buildMiscTab(QWidget* page) {
    LSettingsCaAlkMg_Speed = heading(page, "LSettingsCaAlkMg_Speed", QRect(4, 4, 400, 20));
    RGCAMAlkDoseSpeed = radioGroup(page, "RGCAMAlkDoseSpeed", QRect(4, 26, 300, 74), 2);
    RGCAMAlkDoseSpeed->setItemIndex(0);
    PicEditingMaxCAMDoseNotAllowed = sign(page, "PicEditingMaxCAMDoseNotAllowed", Artwork::Sign::Locked, QRect(312, 30, 24, 24));
    PicEditingMaxCAMDoseNotAllowed->hide();
    // Ca and Mg accept 1 to 50 mg/l, dKH 0.1 to 50.
    const auto maxRow = [page](int y, const char* caption, const char* editor, int decimals, const char* unity, QLabel*& l,
                               QLabel*& u) {
        // The last two parameters are references to members, so one call delivers three controls:
        // caption and unit through them, the editor as the result.
        l = label(page, caption, QRect(350, y + 2, 170, 20));
        // The number of decimals also sets the step and the lower limit: 0 gives steps of 1 from
        // 1, as for Ca and Mg, and any other number gives 0.1 from 0.1, as for dKH with its 1
        // decimal.
        TFloatSpinEdit* e = spin(page, editor, QRect(524, y, 70, 24), decimals, decimals == 0 ? 1 : 0.1, decimals == 0 ? 1 : 0.1, 50);
        u = label(page, unity, QRect(598, y + 2, 124, 20));
        return e;
    };
    MaxCaPerDay = maxRow(26, "LMaxCaRaise", "MaxCaPerDay", 0, "LMaxCaRaiseUnity", LMaxCaRaise, LMaxCaRaiseUnity);
    MaxdKHPerDay = maxRow(54, "LMaxAlkRaise", "MaxdKHPerDay", 1, "LMaxAlkRaiseUnity", LMaxAlkRaise, LMaxAlkRaiseUnity);
    // Alkalinity has three editors at the same place, and the dKH one is shown at the start. They
    // share one caption and one unit label, both made by maxRow, so a switch of editor has to
    // change the unit's text too.
    MaxAlkPerDay = spin(page, "MaxAlkPerDay", QRect(524, 54, 70, 24), 2, 0.05, 0.1, 50);
    MaxAlkPPMPerDay = spin(page, "MaxAlkPPMPerDay", QRect(524, 54, 70, 24), 1, 1, 0.1, 900);
    MaxAlkPerDay->hide();
    MaxAlkPPMPerDay->hide();
    MaxMgPerDay = maxRow(82, "LMaxMgRaise", "MaxMgPerDay", 0, "LMaxMgRaiseUnity", LMaxMgRaise, LMaxMgRaiseUnity);
    BtnResetCaALkMgPerDay = named(new QPushButton(page), "BtnResetCaALkMgPerDay");
    BtnResetCaALkMgPerDay->setGeometry(350, 112, 180, 28);
    BtnResetCaALkMgPerDay2 = named(new QPushButton(page), "BtnResetCaALkMgPerDay2");
    BtnResetCaALkMgPerDay2->setGeometry(540, 112, 180, 28);
    for (QPushButton* b : {BtnResetCaALkMgPerDay, BtnResetCaALkMgPerDay2}) b->setCursor(Qt::PointingHandCursor);
    LBalLiqSettingsInfoWaterchangeHeader = heading(page, "LBalLiqSettingsInfoWaterchangeHeader", QRect(4, 160, 500, 20));
    RGBalLiqRecommendedWaterchangeMode = radioGroup(page, "RGBalLiqRecommendedWaterchangeMode", QRect(4, 182, 380, 110), 3);
    RGBalLiqRecommendedWaterchangeMode->setItemIndex(0);
    PanRecomemendation4Waterchange = panel(page, "PanRecomemendation4Waterchange", QRect(392, 190, 330, 64), true);
    LRecomemendation4Waterchange = label(PanRecomemendation4Waterchange, "LRecomemendation4Waterchange", QRect(6, 4, 318, 20));
    ERecommendation4Waterchange = named(new QLineEdit(PanRecomemendation4Waterchange), "ERecommendation4Waterchange");
    ERecommendation4Waterchange->setGeometry(6, 28, 100, 24);
    // Whole weeks, in the editor of whole numbers (a decimal separator is refused, never dropped).
    ERecommendetInterval4Waterchange = spin(PanRecomemendation4Waterchange, "ERecommendetInterval4Waterchange", QRect(114, 28, 60, 24), 0, 1, 0, 520);
    // Without arrow buttons the 60 pixels are left to the number, which may go up to 520 weeks,
    // about ten years.
    ERecommendetInterval4Waterchange->setButtonSymbols(QAbstractSpinBox::NoButtons);
    label(PanRecomemendation4Waterchange, "LWeeks4Waterchange", QRect(180, 30, 140, 20));
    // Caption, amount, interval and unit start hidden together, so showing the panel brings all of
    // them back.
    PanRecomemendation4Waterchange->hide();
    PicEditingNotAllowed6 = sign(page, "PicEditingNotAllowed6", Artwork::Sign::Locked, QRect(700, 160, 22, 22));
}
