/*
 * Builds the settings tab for calibrating measurements against a reference solution and keeps its
 * panel in step with the tank's record and the saved settings. Each parameter has a tick, a target
 * value and a measured value; together with the correction mode they form one TRefCalibration,
 * which Calibration() reads from the controls and show() writes back. An edit recomputes the rows
 * and marks the current tank as changed, while filling the panel from stored data only recomputes
 * them. The constructor registers the copy steps that move the calibration between panel, tank and
 * settings. A second box offers built-in solutions whose values can be taken over as targets.
 */
#include "dosing/ui/RefSolutionsTab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/AppState.h"
#include "core/ui/Artwork.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/TanksTabCalls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "tables/RefSolutions.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/FaqCalls.h"
#include "storage/SettingsLoader.h"

namespace {
// Rows of the text table for the two buttons; build and retranslate share them, so a language
// change sets the same texts again.
constexpr int kRowApplyValues = 1204;
constexpr int kRowTimer = 347;
// The copies of the calibration between the tank's record and the panel, after the targets.
constexpr int kStepRefSolutions = 420;
// Place among the loader's collect and apply steps; kStepRefSolutions is the place among the tank
// copies, a separate list.
constexpr int kStepSettings = 430;

// The panel's parameter of each value of a built-in solution.
constexpr TRefCalParam kParamOfSolutionValue[kRefSolParamCount] = {CalN3, CalPO4, CalCa, CalKH, CalMg, CalK, CalStro};

// The modes of the list: a mode it does not have shows as the first.
constexpr int kModeCount = 2;
// Works on its own copy, so the stored record keeps its mode: 5 or -1 is shown as 0, while 1 stays
// 1.
TRefCalibration withShownMode(TRefCalibration c) {
    if (c.mode < 0 || c.mode >= kModeCount) c.mode = 0;
    return c;
}

// The three settings arrays and the pairs share one index, that of the panel's parameters, so
// entry i always belongs to the same row. The mode is taken over unchecked; show and
// CalibrationOnShow limit it.
TRefCalibration calibrationOfSettings(const TSettingsModel& m) {
    TRefCalibration c;
    c.mode = m.CBCorrectionWP_Mode;
    for (size_t i = 0; i < c.pairs.size(); ++i) c.pairs[i] = {m.CBCalibrate[i], m.SERefTarget[i], m.SERefMeasured[i]};
    return c;
}
} // namespace

RefSolutionsTab::RefSolutionsTab(TPageContext& ctx, QWidget* tab, const TImageLists& images)
    : QObject(tab), ctx_(ctx), images_(images) {
    setObjectName(QStringLiteral("RefSolutionsTabObject"));
    // The controls must exist before the connections below use them. Building first also means
    // that the start values set there reach no handler of this tab.
    build(tab);

    for (int i = 0; i < kRefCalParamCount; ++i) {
        const auto k = static_cast<size_t>(i);
        connect(CBCalibrate[k], &QCheckBox::toggled, this, &RefSolutionsTab::edited);
        connect(SERefTarget[k], &TFloatSpinEdit::Change, this, &RefSolutionsTab::edited);
        connect(SERefMeasured[k], &TFloatSpinEdit::Change, this, &RefSolutionsTab::edited);
    }
    // The mode has its own handler instead of edited, because its picture and hint have to be
    // repainted as well.
    connect(CBCorrectionWP_Mode, &TComboBox::Change, this, &RefSolutionsTab::CBCorrectionWP_ModeChange);
    connect(ComboRefSolParams, &TComboBox::Change, this, &RefSolutionsTab::ComboRefSolParamsChange);
    connect(BtnAdaptRefSol, &QPushButton::clicked, this, &RefSolutionsTab::BtnAdaptRefSolClick);
    connect(BtnShowInfoRefSolutions, &TImage::clicked, this, &RefSolutionsTab::BtnShowInfoRefSolutionsClick);
    connect(MFaq_WW09_direct, &TLinkLabel::clicked, this, &RefSolutionsTab::BtnShowInfoRefSolutionsClick);

    // The language bindings, the settings loader's reading of the mode and its first start rerun
    // the mode's handler.
    ctx_.Handlers.setHandler(QStringLiteral("CBCorrectionWP_ModeChange"), [this] { CBCorrectionWP_ModeChange(); });
    connect(&ctx_.Loader, &TSettingsLoader::correctionModeRead, this, &RefSolutionsTab::CBCorrectionWP_ModeChange);
    // Registered as a step, so the mode's handler runs at the place the loader gives
    // CorrectionMode, not at once.
    ctx_.Loader.FirstStart.add(FirstStartSteps::CorrectionMode, [this] { CBCorrectionWP_ModeChange(); });
    ctx_.Host.addPage(*this, *this);

    TTankCopies& copies = ctx_.Host.tanksTab().tankCopies();
    copies.TankDataNimbo2GUI.add(kStepRefSolutions, [this](int TI) {
        // With no tank selected or none existing there is no record to read, and the panel keeps
        // what it shows.
        if (TI < 0 || ctx_.State.TankCount == 0) return;
        AppState& s = ctx_.State;
        // The earlier state of the lock is kept and put back, not simply cleared, so a caller that
        // already holds the lock still holds it afterwards.
        const bool wasLocked = s.SalinityEditLock;
        // CheckReferenceSolutionSettings marks no tank while this is set, so a handler that runs
        // during the filling cannot turn loading a tank into an edit of it.
        s.SalinityEditLock = true;
        show(RefCalibrationOfTank(s.TankList[static_cast<size_t>(TI)]));
        s.SalinityEditLock = wasLocked;
    });
    copies.GUI2TankDataNimbo.add(kStepRefSolutions, [this](int TI) {
        StoreRefCalibration(Calibration(), ctx_.State.TankList[static_cast<size_t>(TI)]);
    });
    // Collecting and applying are mirror images: a value added to the calibration has to be added
    // here and in calibrationOfSettings, or it is lost between saving and loading.
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        const TRefCalibration c = Calibration();
        m.CBCorrectionWP_Mode = c.mode;
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            m.CBCalibrate[i] = c.pairs[i].on;
            m.SERefTarget[i] = c.pairs[i].target;
            m.SERefMeasured[i] = c.pairs[i].measured;
        }
    });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) { show(calibrationOfSettings(m)); });
    PaintRefSolCombobox();
    // The start state is no edit of the tank on show (the tab may be made after the start).
    paintMode();
    CheckReferenceSolutionSettings(false);
}

// Gives the calibration the panel would show, from the state and settings passed in and without
// touching a control. A tank's record comes first, then the settings; with neither, the result is
// a default calibration. In the first two cases the mode is limited as in show.
TRefCalibration RefSolutionsTab::CalibrationOnShow(const AppState& state, int tank, const TSettingsModel* settings) {
    if (tank >= 0 && tank < MaxTanks && state.TankCount > 0) return withShownMode(RefCalibrationOfTank(state.TankList[static_cast<size_t>(tank)]));
    return settings ? withShownMode(calibrationOfSettings(*settings)) : TRefCalibration{};
}

void RefSolutionsTab::build(QWidget* tab) {
    LSettingsRefSolutions = PageHeader(tab, "LSettingsRefSolutions");
    const int W = Artwork::kBackgroundWidth;

    GBRefSolutions = named(new QGroupBox(tab), "GBRefSolutions");
    // The box spans y 40 to 370 and the next one starts at 376, so adding height here means moving
    // everything below it.
    GBRefSolutions->setGeometry(8, 40, W - 16, 330);
    auto* g = new QGridLayout(GBRefSolutions);
    g->setVerticalSpacing(3);
    g->setHorizontalSpacing(8);
    const auto heading = [this](const char* name) {
        auto* l = named(new QLabel(GBRefSolutions), name);
        l->setAlignment(Qt::AlignCenter);
        SetTextStyle(l, u"color: #4a6a8a; font-size: 11px;");
        return l;
    };
    LReferenceSol01 = heading("LReferenceSol01");
    // Replaces the centring done by heading, since this column holds the left-aligned tick boxes.
    LReferenceSol01->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LReferenceSol02 = heading("LReferenceSol02");
    LReferenceSol03 = heading("LReferenceSol03");
    LReferenceSol04 = heading("LReferenceSol04");
    g->addWidget(LReferenceSol01, 0, 0);
    g->addWidget(LReferenceSol02, 0, 1);
    g->addWidget(LReferenceSol03, 0, 2);
    g->addWidget(LReferenceSol04, 0, 3);
    const QPixmap warn = Artwork::SignPicture(Artwork::Sign::Warning, 18);
    for (int i = 0; i < kRefCalParamCount; ++i) {
        const auto k = static_cast<size_t>(i);
        const TRefCalParamDef& d = RefCalParams()[k];
        // Grid row 0 holds the headings, so parameter 0 sits in row 1 and the mode's controls in
        // row kRefCalParamCount + 1.
        const int row = i + 1;
        // The object name follows the parameter's slot, while the array index follows the panel's
        // order; code that looks the box up by name must use the slot.
        CBCalibrate[k] = named(new QCheckBox(GBRefSolutions), QStringLiteral("CBCalibrate%1").arg(d.slot));
        // One step moves the last decimal shown: 1 without decimals, 0.01 with two and 0.001 with
        // three.
        const double step = d.editorDecimals == 0 ? 1 : d.editorDecimals == 3 ? 0.001 : 0.01;
        const auto editor = [&](const QString& name) {
            auto* e = named(new TFloatSpinEdit(GBRefSolutions, d.editorDecimals, step), name);
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(84);
            return e;
        };
        SERefTarget[k] = editor(QStringLiteral("SERefTarget") + QLatin1String(d.name));
        SERefMeasured[k] = editor(QStringLiteral("SERefMeasured") + QLatin1String(d.name));
        LRefCorrection[k] = named(new QLabel(GBRefSolutions), QStringLiteral("LRefCorrection") + QLatin1String(d.name));
        LRefCorrection[k]->setAlignment(Qt::AlignCenter);
        LRefCorrection[k]->setMinimumWidth(90);
        ImgRefDeviationWarn[k] = named(new TImage(GBRefSolutions), QStringLiteral("ImgRefDeviationWarn%1").arg(i + 1));
        ImgRefDeviationWarn[k]->setPicture(warn);
        ImgRefDeviationWarn[k]->setFixedSize(18, 18);
        LRefDeviationWarn[k] = named(new QLabel(GBRefSolutions), QStringLiteral("LRefDeviationWarn%1").arg(i + 1));
        // In the size of the column headings, so that the longer translations fit the row.
        SetTextStyle(LRefDeviationWarn[k], u"color: rgb(200, 40, 30); font-size: 11px;");
        // The longer translations take a second line.
        LRefDeviationWarn[k]->setWordWrap(true);
        g->addWidget(CBCalibrate[k], row, 0);
        g->addWidget(SERefTarget[k], row, 1, Qt::AlignCenter);
        g->addWidget(SERefMeasured[k], row, 2, Qt::AlignCenter);
        g->addWidget(LRefCorrection[k], row, 3);
        g->addWidget(ImgRefDeviationWarn[k], row, 4);
        g->addWidget(LRefDeviationWarn[k], row, 5);
    }
    // The spare width goes to the warning texts, whose wrapped translations need it most.
    g->setColumnStretch(5, 1);
    LTextCorrectionWP01 = named(new QLabel(GBRefSolutions), "LTextCorrectionWP01");
    CBCorrectionWP_Mode = named(new TComboBox(GBRefSolutions), "CBCorrectionWP_Mode");
    CBCorrectionWP_Mode->addItems({UiText(672), UiText(673)});
    CBCorrectionWP_Mode->setItemIndex(0);
    CBCorrectionWP_Mode->setMinimumWidth(220);
    ImgCorrectionWP_Mode = named(new TImage(GBRefSolutions), "ImgCorrectionWP_Mode");
    ImgCorrectionWP_Mode->setFixedSize(76, 64);
    g->addWidget(LTextCorrectionWP01, kRefCalParamCount + 1, 0);
    g->addWidget(CBCorrectionWP_Mode, kRefCalParamCount + 1, 1, 1, 3);
    g->addWidget(ImgCorrectionWP_Mode, kRefCalParamCount + 1, 4, 1, 2, Qt::AlignLeft);

    GBRefSolutionStd = named(new QGroupBox(tab), "GBRefSolutionStd");
    GBRefSolutionStd->setGeometry(8, 376, W - 16, 132);
    ComboRefSolParams = named(new TComboBox(GBRefSolutionStd), "ComboRefSolParams");
    ComboRefSolParams->setGeometry(10, 24, 300, 26);
    BtnAdaptRefSol = named(new QPushButton(GBRefSolutionStd), "BtnAdaptRefSol");
    BtnAdaptRefSol->setGeometry(320, 23, 160, 28);
    BtnAdaptRefSol->setText(UiText(kRowApplyValues));
    BtnShowInfoRefSolutions = named(new TImage(GBRefSolutionStd), "BtnShowInfoRefSolutions");
    BtnShowInfoRefSolutions->setPicture(Artwork::SignPicture(Artwork::Sign::Info, 24));
    // The box got its width of W - 16 above, so it can be used before the window is shown.
    // Starting 36 from the right edge, the 24 wide picture leaves a margin of 12.
    BtnShowInfoRefSolutions->setGeometry(GBRefSolutionStd->width() - 36, 24, 24, 24);
    BtnShowInfoRefSolutions->setCursor(Qt::PointingHandCursor);
    LRefSolParams = named(new QLabel(GBRefSolutionStd), "LRefSolParams");
    LRefSolParams->setGeometry(10, 56, GBRefSolutionStd->width() - 20, 22);
    SetTextStyle(LRefSolParams, u"font-weight: bold;");
    LRefSolNote = named(new QLabel(GBRefSolutionStd), "LRefSolNote");
    LRefSolNote->setGeometry(10, 78, GBRefSolutionStd->width() - 20, 22);
    SetTextStyle(LRefSolNote, u"color: rgb(200, 40, 30);");
    MFaq_WW09_direct = named(new TLinkLabel(QString(), GBRefSolutionStd), "MFaq_WW09_direct");
    MFaq_WW09_direct->setGeometry(10, 106, GBRefSolutionStd->width() - 20, 22);
    MFaq_WW09_direct->setHoverColors(QColor(30, 90, 150), QColor(0, 120, 215));

    LRefSolutionInfoTanks = named(new QLabel(tab), "LRefSolutionInfoTanks");
    LRefSolutionInfoTanks->setGeometry(12, 512, W - 24, 22);
    SetTextStyle(LRefSolutionInfoTanks, u"color: #4a6a8a;");
    // Made after the information label, whose line it shares, so it lies on top where the two
    // overlap and receives the clicks.
    BtnTimer = named(new QPushButton(tab), "BtnTimer");
    BtnTimer->setGeometry(W - 128, 512, 120, 30);
    BtnTimer->setText(UiText(kRowTimer));
    connect(BtnTimer, &QPushButton::clicked, this, [this] { ctx_.Host.showMeasureTimer(); });
}

// The counterpart of show: LinkedValue and SetLinked have to be used as a pair on the same
// editors, so that a calibration that is shown and read back stays the same.
TRefCalibration RefSolutionsTab::Calibration() const {
    TRefCalibration c;
    c.mode = CBCorrectionWP_Mode->ItemIndex();
    for (size_t i = 0; i < c.pairs.size(); ++i)
        c.pairs[i] = {CBCalibrate[i]->isChecked(), LinkedValue(SERefTarget[i]), LinkedValue(SERefMeasured[i])};
    return c;
}

// Fills the whole panel from one calibration. While showing_ is set, edited returns at once, so
// half-filled rows are neither evaluated nor taken for the user's input.
void RefSolutionsTab::show(const TRefCalibration& c) {
    showing_ = true;
    CBCorrectionWP_Mode->setItemIndex(withShownMode(c).mode);
    for (size_t i = 0; i < c.pairs.size(); ++i) {
        SetLinked(SERefTarget[i], c.pairs[i].target);
        SetLinked(SERefMeasured[i], c.pairs[i].measured);
    }
    for (size_t i = 0; i < c.pairs.size(); ++i) CBCalibrate[i]->setChecked(c.pairs[i].on);
    showing_ = false;
    // Makes up for the checks skipped during the filling, once for all rows and without marking
    // the tank.
    CheckReferenceSolutionSettings(false);
    paintMode();
}

void RefSolutionsTab::paintMode() {
    const int mode = CBCorrectionWP_Mode->ItemIndex();
    ImgCorrectionWP_Mode->setPicture(images_.ILCorrectionWP.entry(mode));
    SetHint(ImgCorrectionWP_Mode, UiText(RefCalFormulaHintRow(mode)));
}

// Common handler of the ticks and both kinds of editors. Any one change recomputes every row, so
// the sender need not be known.
void RefSolutionsTab::edited() {
    if (showing_) return;
    CheckReferenceSolutionSettings(true);
}

// Recomputes each row from what the controls hold now: warning, correction text and whether the
// editors can be used. UpdateTankData tells a user's edit from a mere repaint, such as after
// loading or a change of language.
void RefSolutionsTab::CheckReferenceSolutionSettings(bool UpdateTankData) {
    const TRefCalibration c = Calibration();
    for (int i = 0; i < kRefCalParamCount; ++i) {
        const auto k = static_cast<size_t>(i);
        const TRefCalRowView v = RefCalRowView(c.mode, static_cast<TRefCalParam>(i), c.pairs[k]);
        ImgRefDeviationWarn[k]->setVisible(v.warning);
        LRefDeviationWarn[k]->setVisible(v.warning);
        LRefCorrection[k]->setVisible(v.correctionVisible);
        LRefCorrection[k]->setText(v.correction);
        SERefTarget[k]->setEnabled(v.editorsEnabled);
        SERefMeasured[k]->setEnabled(v.editorsEnabled);
    }
    // Only these two modes have a heading of their own; with no entry selected the previous
    // heading stays.
    if (c.mode == 0 || c.mode == 1) LReferenceSol04->setText(UiText(RefCalCorrectionHeadingRow(c.mode)));
    // The tank is marked only for an edit, outside a locked filling and with a tank selected. The
    // values themselves reach the record later, through the GUI2TankDataNimbo step.
    if (UpdateTankData && !ctx_.State.SalinityEditLock && ctx_.State.SelectedTankIndex >= 0) MarkCurrentTankChanged(ctx_);
}

void RefSolutionsTab::CBCorrectionWP_ModeChange() {
    paintMode();
    // A mode change is an edit of the tank even when no value changed.
    CheckReferenceSolutionSettings(true);
}

void RefSolutionsTab::PaintRefSolCombobox() {
    ComboRefSolParams->clear();
    ComboRefSolParams->addItems(RefSolutionNames());
    ComboRefSolParams->setItemIndex(0);
    // Called directly, so the summary is filled for the first entry without relying on the list to
    // report a selection made by code.
    ComboRefSolParamsChange();
}

void RefSolutionsTab::ComboRefSolParamsChange() {
    const int entry = ComboRefSolParams->ItemIndex();
    LRefSolParams->setText(RefSolutionSummary(entry));
    if (const std::optional<QString> note = RefSolutionNote(entry)) LRefSolNote->setText(*note);
}

// Takes the chosen solution's values over as targets. The measured values stay, as do parameters
// that kParamOfSolutionValue does not name.
void RefSolutionsTab::BtnAdaptRefSolClick() {
    const auto takeOver = AdaptRefSolution(ComboRefSolParams->ItemIndex());
    // An entry that offers nothing to take over leaves the panel and the tank as they are.
    if (!takeOver) return;
    for (int v = 0; v < kRefSolParamCount; ++v) {
        // The solution's values have their own order, so each is mapped to its panel row: value 1
        // goes to CalPO4, whatever row that has.
        const auto k = static_cast<size_t>(kParamOfSolutionValue[v]);
        const TRefSolTakeOver& t = (*takeOver)[static_cast<size_t>(v)];
        if (t.take) SetLinked(SERefTarget[k], t.value);
        // A value that is not taken also clears its tick, so the parameter is no longer
        // calibrated, but its old target remains in the editor.
        CBCalibrate[k]->setChecked(t.take);
    }
    // A tick box reports only real changes, so applying the same solution twice might trigger
    // nothing; this call evaluates the rows and marks the tank in any case.
    CheckReferenceSolutionSettings(true);
}

// Mini-FAQ entry 9 (what a reference solution is) in the FAQ's language.
void RefSolutionsTab::BtnShowInfoRefSolutionsClick() { ctx_.Host.faqPage().MFaq_WW09Click(); }

void RefSolutionsTab::retranslate() {
    BtnAdaptRefSol->setText(UiText(kRowApplyValues));
    BtnTimer->setText(UiText(kRowTimer));
    // Brings the correction heading and the row texts into the new language; false, because a
    // change of language is no edit of the tank.
    CheckReferenceSolutionSettings(false);
    ComboRefSolParamsChange();
}

// Settings tab 6.
template <>
void PageEntry<RefSolutionsTab>(TPageMaking& m) {
    // Both functions keep a reference to m, so it has to live until the tab has been made and
    // finished.
    m.Pages.add<RefSolutionsTab>({.tabs = {SettingsTab::RefSolutions}}, m.madeLate<RefSolutionsTab>([&m] {
        return new RefSolutionsTab(m.Ctx, m.Ctx.Host.settingsTab(SettingsTab::RefSolutions), m.Images);
    }),
                                 [&m](RefSolutionsTab&) { m.finishTab(SettingsTab::RefSolutions); });
}
