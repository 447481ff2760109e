/*
 * Lets the user pick a nitrate and a phosphate salt and shows the stock solution for each, with
 * the amount of it that gives a wanted rise in the water volume. A change of salt rewrites the
 * recipe line and then the amount; a change of rise or volume rewrites the amount alone. Both
 * amounts are reckoned from the litre editor, and the gallon editor is tied to it by a mirror
 * whose direction depends on the unit setting. The volume comes from the chosen tank, and the
 * settings loader reruns the same handlers after reading.
 */
#include "dosing/ui/NutrientRaisePage.h"

#include <QGroupBox>
#include <QLabel>

#include "core/AppState.h"
#include "core/Units.h"
#include "core/ui/PageKit.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "tables/RaisingSalts.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "storage/SettingsLoader.h"
#include "core/ui/TanksModel.h"

namespace {
// A row of the text table, read when the page is made and again on each change of language.
constexpr int kRowWaterVolume = 1782;
// The salt lists' indexes go onto the page with the other dosing values.
constexpr int kStepSettings = 720;
// Starting rises in mg/l. The settings steps below keep the salts but not the rises.
constexpr double kStartNO3Rise = 1.0, kStartPO4Rise = 0.1;

// Takes a place relative to the parent and wraps long text. Without a style the label keeps its
// inherited look; no text is set here.
QLabel* label(QWidget* parent, const QString& name, const QRect& r, const char* style = nullptr) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(r);
    l->setWordWrap(true);
    if (style) SetTextStyle(l, QString::fromLatin1(style));
    return l;
}
} // namespace

// The order matters: build() makes the widgets the other steps use, the lists are filled before an
// entry is chosen, and the first full calculation comes last, when lists, rises and volume all
// hold values.
NutrientRaisePage::NutrientRaisePage(TPageContext& ctx, const TTanksModel& tanks, QWidget* page) : QObject(page), ctx_(ctx) {
    setObjectName(QStringLiteral("NutrientRaisePage"));
    build(page);
    ComboRaiseNO3->addItems(No3RaisingListEntries());
    ComboRaisePO4->addItems(Po4RaisingListEntries());
    ComboRaiseNO3->setItemIndex(0);
    ComboRaisePO4->setItemIndex(0);
    SERaiseNO3->setValue(kStartNO3Rise);
    SERaisePo4->setValue(kStartPO4Rise);

    // Connected after the start values are set, so that filling the lists and editors above runs
    // no handler on a half-prepared page.
    connect(ComboRaiseNO3, &TComboBox::Change, this, &NutrientRaisePage::ComboRaiseNO3Change);
    connect(ComboRaisePO4, &TComboBox::Change, this, &NutrientRaisePage::ComboRaisePO4Change);
    connect(SERaiseNO3, &TFloatSpinEdit::Change, this, &NutrientRaisePage::SERaiseNO3Change);
    connect(SERaisePo4, &TFloatSpinEdit::Change, this, &NutrientRaisePage::SERaisePo4Change);
    connect(SENRaiseInLiter, &TFloatSpinEdit::Change, this, &NutrientRaisePage::SENRaiseInLiterChange);
    connect(SENRaiseInGal, &TFloatSpinEdit::Change, this, &NutrientRaisePage::SENRaiseInGalChange);
    // The recipe lines hold a text of the language; the lists were relabelled in place.
    ctx_.Host.addPage(*this, *this);

    // The settings loader's steps after reading.
    TStepList<>& afterReading = ctx_.Loader.AfterReading;
    // The loader calls the handlers directly, so texts are right even where reading left a
    // widget's value as it was and no change was reported.
    afterReading.add(ReadSteps::NitrateSalt, [this] { ComboRaiseNO3Change(); });
    afterReading.add(ReadSteps::PhosphateSalt, [this] { ComboRaisePO4Change(); });
    afterReading.add(ReadSteps::NitrateRise, [this] { SERaiseNO3Change(); });
    afterReading.add(ReadSteps::PhosphateRise, [this] { SERaisePo4Change(); });

    // The volume is left out because it comes from the tank.
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        m.ComboRaiseNO3 = ComboRaiseNO3->ItemIndex();
        m.ComboRaisePO4 = ComboRaisePO4->ItemIndex();
    });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        // An index that no longer fits the list falls back to the first salt: with four entries, 0
        // to 3 are taken, while -1 and 4 both become 0.
        ComboRaiseNO3->setItemIndex(m.ComboRaiseNO3 >= 0 && m.ComboRaiseNO3 < ComboRaiseNO3->count() ? m.ComboRaiseNO3 : 0);
        // After the file the phosphate list starts at its first salt.
        ComboRaisePO4->setItemIndex(0);
    });
    LNRaiseVolume->setText(UiText(kRowWaterVolume));
    ComboRaiseNO3Change();
    ComboRaisePO4Change();
    // The chosen tank's volume, now and whenever the tank sheet has the volumes shown anew.
    connect(&tanks, &TTanksModel::tankVolumesShown, this, &NutrientRaisePage::ShowTankVolume);
    // The signal tells of later changes only, so the volume of the present tank has to be fetched
    // once by hand.
    ShowTankVolume(VolumesTank(ctx_.State));
}

// The chosen tank's volume (0 without a tank) and the amounts for it.
void NutrientRaisePage::ShowTankVolume(int TI) {
    // -1 is allowed through and means no tank, which gives 0 litres below; anything lower or past
    // the last slot leaves the page as it is.
    if (TI < -1 || TI >= MaxTanks) return;
    const double litres = TI < 0 ? 0 : ctx_.State.TankList[static_cast<size_t>(TI)].Vol;
    // Both editors are set from the same litres, so neither value depends on which unit is in use
    // or on the mirror between them.
    SetLinked(SENRaiseInLiter, litres);
    SetLinked(SENRaiseInGal, Liter2Gal(litres));
    // Run directly, so the amounts are renewed even if the new volume equals the old one.
    SERaiseNO3Change();
    SERaisePo4Change();
}

// Builds one salt's box and hands its four working widgets back through the reference parameters,
// so one routine serves both salts. The prefix "N3" selects nitrate; any other value gives the
// phosphate variant. The coordinates inside are relative to the box, and top is its place on the
// page.
QGroupBox* NutrientRaisePage::group(QWidget* p, const char* name, const char* prefix, int top, TComboBox*& list, TFloatSpinEdit*& rise,
                                    QLabel*& recipe, QLabel*& result) {
    const bool no3 = QLatin1String(prefix) == QLatin1String("N3");
    const QString ion = no3 ? QStringLiteral("NO3") : QStringLiteral("PO4");
    auto* g = named(new QGroupBox(p), name);
    g->setGeometry(16, top, 706, 206);
    g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; font-size: 14px; color: #1c4e80; border: 1px solid #c8d4e0; "
                                    "border-radius: 4px; margin-top: 10px; background: white; } "
                                    "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"));
    // The names follow two patterns. For nitrate the captions use N3, as in LN3Raise0Txt, while
    // recipe and result use NO3, as in LNO3RaiseRecipe; phosphate has PO4 in both. Code that finds
    // widgets by name relies on this spelling.
    const QString p0 = QStringLiteral("L%1Raise").arg(no3 ? QStringLiteral("N3") : QStringLiteral("PO4"));
    label(g, p0 + QStringLiteral("0Txt"), {12, 26, 200, 26}, "font-weight: bold;");
    list = named(new TComboBox(g), no3 ? "ComboRaiseNO3" : "ComboRaisePO4");
    list->setGeometry(214, 26, 300, 26);
    label(g, p0 + QStringLiteral("1Txt"), {12, 58, 200, 22}, "font-weight: bold;");
    recipe = label(g, QStringLiteral("L%1RaiseRecipe").arg(ion), {214, 58, 480, 40});
    recipe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(g, no3 ? QStringLiteral("LRaiseN3Txt") : QStringLiteral("LRaisePO4Txt"), {12, 106, 200, 26}, "font-weight: bold;");
    rise = named(new TFloatSpinEdit(g, no3 ? 1 : 2, no3 ? 0.5 : 0.01), no3 ? "SERaiseNO3" : "SERaisePo4");
    // Phosphate is dosed in far smaller steps than nitrate, hence the upper limit of 10 instead of
    // 100.
    rise->setDesignRange(0, no3 ? 100 : 10);
    rise->setGeometry(214, 106, 90, 26);
    auto* unit = new QLabel(QStringLiteral("[mg/l]"), g);
    unit->setGeometry(310, 106, 60, 26);
    label(g, no3 ? QStringLiteral("LRaiseN32Txt") : QStringLiteral("LRaisePO42Txt"), {372, 106, 322, 26}, "color: #606060;");
    label(g, p0 + QStringLiteral("2Txt"), {12, 150, 200, 26}, "font-weight: bold;");
    result = label(g, QStringLiteral("L%1RaiseResult").arg(ion), {214, 146, 200, 34}, "font-weight: bold; font-size: 16px; color: #1c4e80;");
    return g;
}

// Fills all the widget members, so nothing may use them before it has run.
void NutrientRaisePage::build(QWidget* p) {
    PageHeader(p, "LHeaderNutrientRaise");
    LNRaiseVolume = label(p, QStringLiteral("LNRaiseVolume"), {16, 46, 196, 26}, "font-weight: bold;");
    SENRaiseInLiter = named(new TFloatSpinEdit(p, 0, 10), "SENRaiseInLiter");
    SENRaiseInGal = named(new TFloatSpinEdit(p, 1, 1), "SENRaiseInGal");
    // The litre and gallon editors lie on the same spot, so just one may be visible at a time; the
    // page begins with litres.
    for (TFloatSpinEdit* e : {SENRaiseInLiter, SENRaiseInGal}) e->setGeometry(230, 46, 96, 26);
    SENRaiseInGal->hide();
    label(p, QStringLiteral("LTanksizeUnitNRaise"), {332, 46, 60, 26});
    GBRaiseN3 = group(p, "GBRaiseN3", "N3", 80, ComboRaiseNO3, SERaiseNO3, LNO3RaiseRecipe, LNO3RaiseResult);
    GBRaisePO4 = group(p, "GBRaisePO4", "PO4", 296, ComboRaisePO4, SERaisePo4, LPO4RaiseRecipe, LPO4RaiseResult);
}

// Does nothing while the program itself is filling widgets. A list without a choice is put on its
// first entry, since the recipe text needs a valid index, and the amount follows because it
// depends on the salt too.
void NutrientRaisePage::ComboRaiseNO3Change() {
    if (ctx_.State.GuiUpdating) return;
    if (ComboRaiseNO3->ItemIndex() < 0) ComboRaiseNO3->setItemIndex(0);
    LNO3RaiseRecipe->setText(No3RaisingRecipeText(ComboRaiseNO3->ItemIndex()));
    SERaiseNO3Change();
}

void NutrientRaisePage::ComboRaisePO4Change() {
    if (ctx_.State.GuiUpdating) return;
    if (ComboRaisePO4->ItemIndex() < 0) ComboRaisePO4->setItemIndex(0);
    LPO4RaiseRecipe->setText(Po4RaisingRecipeText(ComboRaisePO4->ItemIndex()));
    SERaisePo4Change();
}

// Uses the litre value whatever unit is on show. If the calculation reports no result, the
// previous text stays.
void NutrientRaisePage::SERaiseNO3Change() {
    const TRaisingDose d = No3RaisingDose(ComboRaiseNO3->ItemIndex(), SERaiseNO3->value(), LinkedValue(SENRaiseInLiter));
    if (d.computed) LNO3RaiseResult->setText(d.text);
}

void NutrientRaisePage::SERaisePo4Change() {
    const TRaisingDose d = Po4RaisingDose(ComboRaisePO4->ItemIndex(), SERaisePo4->value(), LinkedValue(SENRaiseInLiter));
    if (d.computed) LPO4RaiseResult->setText(d.text);
}

// Under unit setting 2 the gallon editor leads and is not overwritten from here. Under any other
// setting it follows the litres.
void NutrientRaisePage::SENRaiseInLiterChange() {
    if (ctx_.State.Units.DosingVolume != 2) MirrorLinked(SENRaiseInGal, Liter2Gal(LinkedValue(SENRaiseInLiter)));
    SERaiseNO3Change();
    SERaisePo4Change();
}

void NutrientRaisePage::SENRaiseInGalChange() {
    // The opposite condition to the one in the litre handler: for a given setting just one
    // direction is active, so the two editors cannot drive each other in a circle.
    if (ctx_.State.Units.DosingVolume == 2) MirrorLinked(SENRaiseInLiter, Gal2Liter(LinkedValue(SENRaiseInGal)));
}

// The combo handlers fetch the recipe texts anew and then the amounts, which covers each text this
// class sets itself.
void NutrientRaisePage::retranslate() {
    LNRaiseVolume->setText(UiText(kRowWaterVolume));
    ComboRaiseNO3Change();
    ComboRaisePO4Change();
}

// Page 12.
template <>
void PageEntry<NutrientRaisePage>(TPageMaking& m) {
    // The page is made later, by the function given here, and takes the tanks model from the page
    // list at that moment. That model must therefore be registered before this page is made.
    m.Pages.add<NutrientRaisePage>({.pages = {Page::NutrientRaiseSalts}}, m.madeLate<NutrientRaisePage>([&m] {
        return new NutrientRaisePage(m.Ctx, *m.Pages.get<TTanksModel>(), m.Ctx.Host.page(Page::NutrientRaiseSalts));
    }),
                                   [&m](NutrientRaisePage& p) {
                                       m.finishPages({Page::NutrientRaiseSalts});
                                       // The recipe lines and amounts of the salts the settings chose.
                                       p.ComboRaiseNO3Change();
                                       p.ComboRaisePO4Change();
                                       // Called separately because the combo handlers return early
                                       // during a program update, while these two have no such
                                       // check.
                                       p.SERaiseNO3Change();
                                       p.SERaisePo4Change();
                                   });
}
