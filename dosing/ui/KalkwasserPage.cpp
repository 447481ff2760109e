/*
 * Turns a wanted daily rise of calcium or alkalinity into the litres of lime water for the current
 * tank, and a container volume into the amounts to mix. The constructor creates the widgets first,
 * then connects them and paints once. An edited rise goes through the Kalk functions and comes
 * back into the four rise editors, after which the dose is read from the calcium editor alone. A
 * changed container or recipe repaints the amounts and then the dose, because both enter into it.
 * Two flags, coupling_ and mixing_, keep editors that write each other from answering those
 * writes, and SettingsLoading holds back the results while the settings are read.
 */
#include "dosing/ui/KalkwasserPage.h"

#include <QFrame>
#include <QLabel>
#include <cmath>

#include "core/AppState.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "core/ui/UnitSettings.h"
#include "dosing/ui/CalculatorKit.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/Reactor.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "storage/SettingsLoader.h"
#include "core/ui/TanksModel.h"

namespace {
// One number places both the collecting and the applying of this page's settings in the loader's
// ordered lists.
constexpr int kStepSettings = 730;
// The paint stage's step for the page's two handlers, after the salinities are painted.
constexpr int kPaintKalk = 240;

QLabel* heading(QWidget* parent, const char* name, QRect at) {
    QLabel* l = PlacedLabel(parent, name, at, true);
    SetTextStyle(l, u"font-weight: bold; color: #1c4e80;");
    return l;
}

// The picture is drawn at 22 pixels, the size of its square, so it needs no scaling. The parent
// widget owns the image.
TImage* sign(QWidget* parent, const char* name, Artwork::Sign kind, QPoint at) {
    auto* i = named(new TImage(parent), name);
    i->setGeometry(at.x(), at.y(), 22, 22);
    i->setPicture(Artwork::SignPicture(kind, 22));
    return i;
}

// The editor shows the value with its decimals and stands for the value itself: the dosage is
// computed from the calcium that the alkalinity gives, not from its rounded display.
void setShown(TFloatSpinEdit* e, double value, int decimals) {
    // A negative count of decimals leaves the editor's present decimals alone. The decimals are
    // set before the value so that the value is shown with the new precision at once.
    if (decimals >= 0) e->setDecimals(decimals);
    SetLinked(e, value);
}
} // namespace

// The page widget is the QObject parent, so this object lives as long as the widget. join() has to
// follow build(), as it connects the editors and ends by running handlers that write to nearly all
// of the labels.
KalkwasserPage::KalkwasserPage(TPageContext& ctx, const TTanksModel& tanks, QWidget* page) : QObject(page), ctx_(ctx) {
    setObjectName(QStringLiteral("KalkwasserPage"));
    build(page);
    join(tanks);
    // The chosen tank's volume, now and whenever the tank sheet has the volumes shown anew.
    connect(&tanks, &TTanksModel::tankVolumesShown, this, &KalkwasserPage::ShowTankVolume);
    ShowTankVolume(VolumesTank(ctx_.State));
}

// The chosen tank's volume (kept without a tank).
void KalkwasserPage::ShowTankVolume(int TI) {
    if (TI >= 0 && TI < MaxTanks) LKalkTankVol->setText(TankVolumeHeader(ctx_.State.TankList[static_cast<size_t>(TI)].Vol, ctx_.State.Units.System));
}

// Only creates and places the widgets. Nothing is connected yet, so the start values set at the
// end run none of the handlers; join() does the first calculation.
void KalkwasserPage::build(QWidget* page) {
    PageHeader(page, "LKalkHeadline", 80, 420);
    PlacedLabel(page, "LKalkTankVolTxt", {502, 8, 128, 22})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The volume shows; a click on it does nothing here.
    LKalkTankVol = PlacedLabel(page, "LKalkTankVol", {636, 8, 94, 22});
    SetTextStyle(LKalkTankVol, u"font-weight: bold;");

    // 1. Preparing the lime water: recipe, container, amounts, and how to mix.
    heading(page, "LKalkHeader1", {16, 40, 340, 22});
    PlacedLabel(page, "LKalkHeader1_1", {16, 68, 120, 26});
    CKalkTypeSelect = named(new TComboBox(page), "CKalkTypeSelect");
    CKalkTypeSelect->setGeometry(140, 68, 216, 26);
    // The position in this list is the recipe number given to the Kalk functions and compared with
    // kKalkSaturated and kKalkWithVinegar, and it is also what the settings store. The two entries
    // must keep their order.
    CKalkTypeSelect->addItems({UiText(1594), UiText(1595)});
    CKalkTypeSelect->setItemIndex(0);
    PlacedLabel(page, "LKalkTxt1_1", {16, 100, 200, 36}, true);
    // The litre and the gallon editor share one rectangle, so only one of them may be visible at a
    // time; the gallon editor starts hidden.
    SEKalkMixVol = PlacedEditor(page, "SEKalkMixVol", 0, {220, 104, 80, 26});
    SEKalkMixVolGal = PlacedEditor(page, "SEKalkMixVolGal", 0, {220, 104, 80, 26});
    SEKalkMixVolGal->hide();
    PlacedLabel(page, "LKalkVolUnit", {304, 104, 52, 26});
    PlacedLabel(page, "LKalkTxt1_2", {16, 140, 200, 36}, true);
    LKalkCaOH2Amount = PlacedLabel(page, "LKalkCaOH2Amount", {220, 140, 136, 26});
    PlacedLabel(page, "LKalkTxtSpoon", {16, 172, 200, 22})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LKalkSpoonAmount = PlacedLabel(page, "LKalkSpoonAmount", {220, 172, 150, 22});
    for (QLabel* l : {LKalkCaOH2Amount, LKalkSpoonAmount}) SetTextStyle(l, u"font-weight: bold;");
    PanKalkVinegar = named(new QFrame(page), "PanKalkVinegar");
    PanKalkVinegar->setGeometry(8, 210, 352, 28);
    PlacedLabel(PanKalkVinegar, "LKalkTxt1_3", {8, 2, 200, 22});
    LKalkVinegarAmount = PlacedLabel(PanKalkVinegar, "LKalkVinegarAmount", {212, 2, 136, 22});
    SetTextStyle(LKalkVinegarAmount, u"font-weight: bold;");

    auto* mix = named(new QFrame(page), "PanKalkHowToMix");
    mix->setGeometry(372, 40, 350, 230);
    mix->setStyleSheet(QStringLiteral("#PanKalkHowToMix { border: 1px solid #c8d4e0; border-radius: 4px; background: white; }"));
    heading(mix, "LKalkHeader1_2", {8, 4, 334, 22});
    const char* const steps[] = {"LKalkTxt2_1", "LKalkTxt2_2", "LKalkTxt2_3", "LKalkTxt2_4", "LKalkTxt2_5", "LKalkTxt2_6", "LKalkTxt2_7"};
    // Seven steps of 28 pixels start at 28, so the last one stands at 196 and ends at 224, just
    // inside the frame's height of 230. Another step would need a taller frame.
    int y = 28;
    for (const char* n : steps) {
        SetTextStyle(PlacedLabel(mix, n, {8, y, 334, 28}, true), u"font-size: 11px;");
        y += 28;
    }

    // 2. The daily dose for the tank.
    heading(page, "LKalkHeader2", {16, 280, 706, 22});
    PlacedLabel(page, "LKalkCaTxt", {16, 308, 120, 26});
    SEKalkCaRaise = PlacedEditor(page, "SEKalkCaRaise", 1, {140, 308, 80, 26});
    unitCa_ = PlacedLabel(page, "LKalkCaUnit", {224, 308, 60, 26});
    auto* ratio = sign(page, "ImgKalkCaAlkRatio", Artwork::Sign::Arrow, {108, 326});
    ratio->setGeometry(108, 324, 22, 22);
    PlacedLabel(page, "LKalkAlkTxt", {16, 340, 120, 26});
    // The editors for dKH, meq/l and ppm lie on top of each other at the same place; the
    // alkalinity unit decides which one is the input.
    SEKalkAlkRaise = PlacedEditor(page, "SEKalkAlkRaise", 2, {140, 340, 80, 26});
    SEKalkAlkRaiseMeq = PlacedEditor(page, "SEKalkAlkRaiseMeq", 2, {140, 340, 80, 26});
    SEKalkAlkRaisePPM = PlacedEditor(page, "SEKalkAlkRaisePPM", 2, {140, 340, 80, 26});
    PlacedLabel(page, "LKalkAlkUnit", {224, 340, 60, 26});
    PlacedLabel(page, "LKalkRaiseInfo", {300, 308, 250, 26});
    LKalkRaiseInfoCa = PlacedLabel(page, "LKalkRaiseInfoCa", {554, 308, 168, 26});
    LKalkRaiseInfoAlk = PlacedLabel(page, "LKalkRaiseInfoAlk", {554, 340, 168, 26});
    auto* result = named(new QFrame(page), "PanKalkResult");
    result->setGeometry(16, 376, 706, 44);
    result->setStyleSheet(QStringLiteral("#PanKalkResult { border: 1px solid #c8d4e0; border-radius: 4px; background: white; }"));
    SetTextStyle(PlacedLabel(result, "LKalkReqAmountTxt", {12, 8, 440, 28}, true), u"font-weight: bold;");
    LKalkReqAmount = PlacedLabel(result, "LKalkReqAmount", {460, 8, 230, 28});
    SetTextStyle(LKalkReqAmount, u"font-weight: bold; font-size: 15px; color: #1c4e80;");

    // The notes of the recipe and the container.
    ImgWarnKalkMixingVesselSmall = sign(page, "ImgWarnKalkMixingVesselSmall", Artwork::Sign::Warning, {16, 428});
    LWarnKalkMixingVesselSmall = PlacedLabel(page, "LWarnKalkMixingVesselSmall", {44, 426, 678, 26}, true);
    // The pH notes and the bacteria note below use the same area. Kalkwasser_ShowDosage shows one
    // or the other depending on the recipe, so they do not collide.
    ImgWarnKalkpH = sign(page, "ImgWarnKalkpH", Artwork::Sign::Warning, {16, 460});
    LWarnKalkpH = PlacedLabel(page, "LWarnKalkpH", {44, 458, 678, 22}, true);
    LWarnKalkpH2 = PlacedLabel(page, "LWarnKalkpH2", {44, 480, 678, 22}, true);
    ImgWarnKalkBacteriaFood = sign(page, "ImgWarnKalkBacteriaFood", Artwork::Sign::Info, {16, 460});
    LWarnKalkBacteriaFood = PlacedLabel(page, "LWarnKalkBacteriaFood", {44, 458, 678, 40}, true);
    for (QLabel* l : {LWarnKalkMixingVesselSmall, LWarnKalkpH, LWarnKalkBacteriaFood}) SetTextStyle(l, u"color: #b03000; font-weight: bold;");

    // The start values of a first start; the settings file brings the user's.
    SEKalkMixVol->setValue(5);
    // 5 l are about 1.32 gal, so the gallon editor starts at 1, with the same rounding that
    // SEKalkMixVolChange uses.
    SEKalkMixVolGal->setValue(std::nearbyint(Liter2Gal(5)));
    SEKalkCaRaise->setValue(2);
}

void KalkwasserPage::join(const TTanksModel& tanks) {
    const std::pair<TFloatSpinEdit*, void (KalkwasserPage::*)()> editors[] = {
        {SEKalkCaRaise, &KalkwasserPage::SEKalkCaRaiseChange},
        {SEKalkAlkRaise, &KalkwasserPage::SEKalkAlkRaiseChange},
        {SEKalkAlkRaiseMeq, &KalkwasserPage::SEKalkAlkRaiseMeqChange},
        {SEKalkAlkRaisePPM, &KalkwasserPage::SEKalkAlkRaisePPMChange},
        {SEKalkMixVol, &KalkwasserPage::SEKalkMixVolChange},
        {SEKalkMixVolGal, &KalkwasserPage::SEKalkMixVolGalChange},
    };
    for (const auto& [e, handler] : editors) connect(e, &TFloatSpinEdit::Change, this, handler);
    connect(CKalkTypeSelect, &TComboBox::Change, this, &KalkwasserPage::CKalkTypeSelectChange);

    // The language bindings rerun the list's handler by its name.
    ctx_.Handlers.setHandler(QStringLiteral("CKalkTypeSelectChange"), [this] { CKalkTypeSelectChange(); });

    ctx_.Host.addPage(*this, *this);
    // A changed tank list can alter the tank's volume and so the dose. The mixing amounts depend
    // on the container only and need no repaint here.
    connect(&tanks, &TTanksModel::tankListChanged, this, &KalkwasserPage::Kalkwasser_ShowDosage);

    TPageSteps& s = ctx_.Steps;
    s.PaintStage.add(kPaintKalk, [this] {
        SEKalkMixVolChange();
        SEKalkCaRaiseChange();
    });
    // The alkalinity twins are not stored, since KalkRaiseFromCa derives them from the calcium
    // rise again after loading.
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        m.SEKalkMixVol = SEKalkMixVol->value();
        m.SEKalkMixVolGal = SEKalkMixVolGal->value();
        m.SEKalkCaRaise = SEKalkCaRaise->value();
        m.CKalkTypeSelect = CKalkTypeSelect->ItemIndex();
    });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        // A stored recipe outside the list leaves the present choice as it is.
        if (m.CKalkTypeSelect >= 0 && m.CKalkTypeSelect < CKalkTypeSelect->count()) CKalkTypeSelect->setItemIndex(m.CKalkTypeSelect);
        // The flag keeps the stored pair together: without it, the change of the litres could
        // write its own rounded gallons over the gallons just read.
        mixing_ = true;
        SEKalkMixVolGal->setValue(m.SEKalkMixVolGal);
        SEKalkMixVol->setValue(m.SEKalkMixVol);
        mixing_ = false;
        SEKalkCaRaise->setValue(m.SEKalkCaRaise);
        SEKalkCaRaiseChange();
        KalkMixPaint();
    });
    // The settings loader has read the rise: the editor takes it before its twins follow.
    connect(&ctx_.Loader, &TSettingsLoader::kalkRiseRead, this, [this] {
        // While loading, the flag keeps the editor's own handler out. The call below then fills
        // the twins even during loading, whereas the dose waits, because Kalkwasser_ShowDosage
        // returns as long as SettingsLoading is set.
        if (ctx_.Settings.SettingsLoading) {
            coupling_ = true;
            SEKalkCaRaise->setValue(ctx_.Settings.SEKalkCaRaise);
            coupling_ = false;
        }
        SEKalkCaRaiseChange();
    });

    unitCa_->setText(UnitText(142, ctx_.State.Units.System));
    SEKalkCaRaiseChange();
    KalkMixPaint();
}

// Reads everything it needs afresh (recipe, current tank, rise, units), so it can be called after
// a change to any of them. LinkedValue gives the rise itself instead of its rounded display.
void KalkwasserPage::Kalkwasser_ShowDosage() {
    if (ctx_.Settings.SettingsLoading) return;
    const int recipe = CKalkTypeSelect->ItemIndex();
    const TTAnkRec* tank = ctx_.State.currentTank();
    const double litres = tank ? KalkLitresPerDay(recipe, tank->Vol, LinkedValue(SEKalkCaRaise)) : -1;
    // A negative amount means there is no result; a missing tank is given -1 for that reason. The
    // container warning goes too, as there is no daily amount to compare with, while the recipe's
    // notes stay as they were.
    if (litres < 0) {
        LKalkReqAmount->setText(QStringLiteral("---"));
        for (QWidget* w : {static_cast<QWidget*>(ImgWarnKalkMixingVesselSmall), static_cast<QWidget*>(LWarnKalkMixingVesselSmall)}) w->hide();
        return;
    }
    const bool saturated = recipe == kKalkSaturated;
    for (QWidget* w : {static_cast<QWidget*>(ImgWarnKalkpH), static_cast<QWidget*>(LWarnKalkpH), static_cast<QWidget*>(LWarnKalkpH2)})
        w->setVisible(saturated);
    ImgWarnKalkBacteriaFood->setVisible(!saturated);
    LWarnKalkBacteriaFood->setVisible(!saturated);
    const int alk = ctx_.State.Units.Alkalinity;
    LKalkRaiseInfoCa->setText(KalkCaInfoText(recipe));
    LKalkRaiseInfoAlk->setText(KalkAlkInfoText(recipe, alk));
    LKalkReqAmount->setText(KalkLitresText(litres, ctx_.State.Units.System));
    // The container is measured against one day's dose, using the same litres as the mixing
    // amounts.
    const bool small = KalkContainerTooSmall(mixLitres(), litres);
    ImgWarnKalkMixingVesselSmall->setVisible(small);
    LWarnKalkMixingVesselSmall->setVisible(small);
}

// The dose is painted last, after the amounts, because the recipe changes the litres per day and
// the container volume decides its warning.
void KalkwasserPage::KalkMixPaint() {
    if (ctx_.Settings.SettingsLoading) return;
    const int recipe = CKalkTypeSelect->ItemIndex();
    const TKalkMix mix = KalkMix(recipe, mixLitres());
    const int units = ctx_.State.Units.System;
    LKalkCaOH2Amount->setText(KalkGramsText(mix, units));
    LKalkSpoonAmount->setText(KalkTeaspoonsText(mix));
    LKalkVinegarAmount->setText(KalkVinegarText(mix, units));
    PanKalkVinegar->setVisible(recipe == kKalkWithVinegar);
    Kalkwasser_ShowDosage();
}

double KalkwasserPage::mixLitres() const {
    // In US units the container is the gallons shown, in whole litres as the gallon editor
    // passes them on (1 gal: 4 l), whatever litre value the settings kept beside them.
    if (ctx_.State.Units.System == 2) return std::nearbyint(Gal2Liter(SEKalkMixVolGal->value()));
    // In the other unit systems the litre editor counts as it stands. With 5 l kept beside 1 gal,
    // this function returns 5 here but 4 in US units.
    return SEKalkMixVol->value();
}

void KalkwasserPage::CKalkTypeSelectChange() {
    // Until the main window is ready, a change of the list paints nothing; the paint stage does
    // that later through SEKalkMixVolChange.
    if (!ctx_.State.MainGuiReady) return;
    KalkMixPaint();
}

void KalkwasserPage::SEKalkMixVolChange() {
    if (ctx_.Settings.SettingsLoading) return;
    // Edited in litres, the hidden gallon editor follows, rounded as the settings file rounds it.
    if (!mixing_ && ctx_.State.Units.System != 2) {
        // 20 l are about 5.28 gal and become 5. In US units this block is skipped, because there
        // the gallons are the input and must not be rewritten from litres derived from them.
        mixing_ = true;
        SEKalkMixVolGal->setValue(std::nearbyint(Liter2Gal(SEKalkMixVol->value())));
        mixing_ = false;
    }
    KalkMixPaint();
}

void KalkwasserPage::SEKalkMixVolGalChange() {
    if (ctx_.Settings.SettingsLoading || mixing_ || ctx_.State.Units.System != 2) return;
    mixing_ = true;
    const double litres = std::nearbyint(Gal2Liter(SEKalkMixVolGal->value()));
    // Compared before the write, since afterwards the two are equal in any case. 2 gal are about
    // 7.57 l and become 8 l; if the litre editor already held 8, its value does not change and the
    // amounts are painted directly.
    const bool same = SEKalkMixVol->value() == litres;
    SEKalkMixVol->setValue(litres);
    mixing_ = false;
    if (same) KalkMixPaint();
    else SEKalkMixVolChange();
}

// Writes all four editors, including the one just typed into, so that they show one and the same
// calculated rise. The caller must hold coupling_ while this runs.
void KalkwasserPage::showRaise(const TKalkRaise& r) {
    setShown(SEKalkCaRaise, r.ca, r.caDecimals);
    setShown(SEKalkAlkRaise, r.dKH, r.dKHDecimals);
    setShown(SEKalkAlkRaiseMeq, r.meq, r.meqDecimals);
    setShown(SEKalkAlkRaisePPM, r.ppm, r.ppmDecimals);
}

void KalkwasserPage::SEKalkCaRaiseChange() {
    // showRaise writes this very editor, so without the guard the handler could enter itself
    // again. The guard is lifted before the dose is painted.
    if (coupling_) return;
    coupling_ = true;
    showRaise(KalkRaiseFromCa(LinkedValue(SEKalkCaRaise)));
    coupling_ = false;
    Kalkwasser_ShowDosage();
}

void KalkwasserPage::alkRaiseChange(int unit, TFloatSpinEdit* edited) {
    // Only the editor of the current unit counts as input; a change in one of the other two is
    // just the echo of a conversion. The rise found also sets the calcium editor, which the dose
    // is then computed from.
    if (coupling_ || ctx_.State.Units.Alkalinity != unit) return;
    coupling_ = true;
    showRaise(KalkRaiseFromAlk(LinkedValue(edited), unit));
    coupling_ = false;
    Kalkwasser_ShowDosage();
}

// The numbers are those of Units.Alkalinity: 1 is dKH, 2 is meq/l and 3 is ppm.
void KalkwasserPage::SEKalkAlkRaiseChange() { alkRaiseChange(1, SEKalkAlkRaise); }
void KalkwasserPage::SEKalkAlkRaiseMeqChange() { alkRaiseChange(2, SEKalkAlkRaiseMeq); }
void KalkwasserPage::SEKalkAlkRaisePPMChange() { alkRaiseChange(3, SEKalkAlkRaisePPM); }

// The index is not needed, as the dose takes the current tank from the state.
void KalkwasserPage::tankShown(int) {
    KalkMixPaint();
}

// Without a current tank the repaint leaves "---" as the dose, while the mixing amounts stay,
// since they need no tank.
void KalkwasserPage::clear() {
    KalkMixPaint();
}

void KalkwasserPage::unitsChanged() {
    // The new unit system also changes which container editor mixLitres reads, so the amounts are
    // computed again and not merely reformatted.
    unitCa_->setText(UnitText(142, ctx_.State.Units.System));
    KalkMixPaint();
}

void KalkwasserPage::retranslate() {
    KalkMixPaint();
}

// Page 24.
template <>
void PageEntry<KalkwasserPage>(TPageMaking& m) {
    // The page takes the tanks model from the registry when it is made, so the model has to be
    // available there by then.
    m.Pages.add<KalkwasserPage>({.pages = {24}},
                                m.madeLate<KalkwasserPage>([&m] { return new KalkwasserPage(m.Ctx, *m.Pages.get<TTanksModel>(), m.Ctx.Host.page(24)); }),
                                [&m](KalkwasserPage&) { m.finishPages({24}); });
}
