/*
 * Builds the widgets of the targets sheet and keeps them in step with the values that
 * TTargetsSheetModel holds. The constructor first creates the widgets, then ties every editor in
 * its table to a TTargetParam. From then on a user's edit goes to the sheet through userEdit, and
 * what the sheet changes comes back through heldChanged and show. The flag showing_ separates the
 * two directions, so a value put in by the sheet isn't sent back as an edit. Salinity has its own
 * path: the water model's input format picks the visible panel, and the targets model supplies the
 * psu captions that placeTargetLabels positions over the group.
 */
#include "core/ui/TargetsTab.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/WaterValues.h"
#include "i18n/UnitTexts.h"
#include "core/Units.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/PlacedControls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"

#include <algorithm>
#include <cmath>
#include "core/ui/PageRegistry.h"
#include "core/ui/TargetsSheetModel.h"

namespace {

// The object name matters as much as the text: findChild and SetCaptionOf look labels up by it
// later. Most labels are made empty and get their caption afterwards.
QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = named(new QLabel(text, parent), name);
    l->setMinimumHeight(22);
    return l;
}

// The decimals passed here have to agree with TTargetsSheetModel::decimals for the same value,
// because the sheet holds each value as its editor shows it.
TFloatSpinEdit* edit(QWidget* parent, const char* name, int decimals, double step) {
    auto* e = named(new TFloatSpinEdit(parent, decimals, step), name);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(74);
    e->setMaximumWidth(90);
    return e;
}

// The position is in the tab's coordinates, so the three groups and the reset button are laid out
// by hand; changing one height means checking what lies below it.
QGroupBox* group(QWidget* tab, const char* name, int x, int y, int w, int h) {
    auto* g = named(new QGroupBox(tab), name);
    g->setGeometry(x, y, w, h);
    return g;
}

QLabel* heading(QWidget* parent, const char* name) {
    QLabel* l = label(parent, name);
    l->setAlignment(Qt::AlignCenter);
    SetTextStyle(l, u"color: #4a6a8a; font-size: 11px;");
    return l;
}
} // namespace

// Fills the public widget pointers, which are uninitialised until then, so it has to run before
// anything else in the constructor touches an editor, a group or the button.
void TargetsTab::build(QWidget* tab) {
    LSettingsTargetValues = PageHeader(tab, "LSettingsTargetValues");
    LSettingsTargetValues->setMinimumHeight(22);

    // Salinity: target, minimum, maximum in each form (left column), each form under its own
    // column headings.
    GBMyTargetSalinity = group(tab, "GBMyTargetSalinity", 8, 40, 356, 112);
    {
        // One panel per input format of the salinity; the salting page shows the panel of the
        // format in use.
        auto* v = new QVBoxLayout(GBMyTargetSalinity);
        v->setSpacing(2);
        // Each row carries the addresses of the member pointers, so one loop can both create the
        // editors and store them. The row order only sets the stacking: relative density is third
        // here although its format number is 3 and conductivity's is 2, which does no harm because
        // panels are found by name.
        const struct { const char *panel, *label, *unit, *heading, *minHeading, *maxHeading; TFloatSpinEdit **std, **min, **max; const char *n0, *n1, *n2; int decimals; double step; } rows[] = {
            {"PanTargetSalinity", "LMysal", "LMySalUnit", "LTargetSal", "LMinSalHeader", "LMaxSalHeader", &MyStdSal, &MinSal, &MaxSal, "MyStdSal", "MinSal", "MaxSal", 1, 0.1},
            {"PanTargetDensity", "LMyDens", "LMyDensAtTemp", "LTargetDens", "LMinDensHeader", "LMaxDensHeader", &MyStdDens, &MinDens, &MaxDens, "MyStdDens", "MinDens", "MaxDens", 4, 0.0001},
            {"PanTargetRelDensity", "LMyDensRel", "LMyRelDensAtTemp", "LTargetRelDens", "LMinDensRelHeader", "LMaxDensRelHeader", &MyStdDensRel, &MinDensRel, &MaxDensRel, "MyStdDensRel", "MinDensRel", "MaxDensRel", 4, 0.0001},
            {"PanTargetConductiity", "LMyCond", "LMyCondAtTemp", "LTargetCond", "LMinCondHeader", "LMaxCondHeader", &MyStdCond, &MinCond, &MaxCond, "MyStdCond", "MinCond", "MaxCond", 1, 0.1},
        };
        for (const auto& row : rows) {
            auto* panel = new QWidget(GBMyTargetSalinity);
            // showSalinityFormat finds the panel by this name, so the spelling must match its list
            // exactly.
            panel->setObjectName(QString::fromLatin1(row.panel));
            auto* g = new QGridLayout(panel);
            g->setContentsMargins(0, 0, 0, 0);
            g->setVerticalSpacing(2);
            // Grid of a panel: headings in row 0, the caption and three editors in row 1, the unit
            // in row 2 below the editors.
            g->addWidget(heading(panel, row.heading), 0, 1);
            g->addWidget(heading(panel, row.minHeading), 0, 2);
            g->addWidget(heading(panel, row.maxHeading), 0, 3);
            g->addWidget(label(panel, row.label), 1, 0);
            *row.std = edit(panel, row.n0, row.decimals, row.step);
            *row.min = edit(panel, row.n1, row.decimals, row.step);
            *row.max = edit(panel, row.n2, row.decimals, row.step);
            g->addWidget(*row.std, 1, 1);
            g->addWidget(*row.min, 1, 2);
            g->addWidget(*row.max, 1, 3);
            QLabel* unit = label(panel, row.unit);
            // Lowers the minimum of 22 that label() sets, so that the unit line stays flat.
            unit->setMinimumHeight(16);
            SetTextStyle(unit, u"color: #4a6a8a; font-size: 11px;");
            // Left alignment matters to placeTargetLabels: it takes the label's left edge plus the
            // width of its text as the place where the psu caption may start.
            g->addWidget(unit, 2, 1, 1, 3, Qt::AlignLeft | Qt::AlignTop);
            for (TFloatSpinEdit* e : {*row.std, *row.min, *row.max}) e->setMinimumHeight(26);
            // Headings come out of label() with a minimum height of 22 as well. They are fetched
            // by name here, so this has to follow their creation above.
            for (const char* h : {row.heading, row.minHeading, row.maxHeading})
                panel->findChild<QLabel*>(QString::fromLatin1(h))->setMinimumHeight(16);
            g->setColumnStretch(0, 1);
            v->addWidget(panel);
        }
        // Takes up the height left over, so the one visible panel stays at the top of the group;
        // hidden panels take no room in the layout.
        v->addStretch(1);
        if (auto* u = GBMyTargetSalinity->findChild<QLabel*>(QStringLiteral("LMySalUnit"))) u->setText(QStringLiteral("[psu]"));
    }

    // Ca, Mg and alkalinity (right column); the alkalinity row holds the three units' editors on
    // top of each other, only the current unit's shown.
    GBMyTargetCaAlkMg = group(tab, "GBMyTargetCaAlkMg", 372, 40, 358, 150);
    {
        auto* g = new QGridLayout(GBMyTargetCaAlkMg);
        g->setVerticalSpacing(6);
        g->addWidget(heading(GBMyTargetCaAlkMg, "LTargetCAM"), 0, 1);
        g->addWidget(heading(GBMyTargetCaAlkMg, "LMinCAMHeader"), 0, 2);
        g->addWidget(heading(GBMyTargetCaAlkMg, "LMaxCAMHeader"), 0, 3);
        g->addWidget(label(GBMyTargetCaAlkMg, "LMyca"), 1, 0);
        g->addWidget(MyStdCa = edit(GBMyTargetCaAlkMg, "MyStdCa", 0, 10), 1, 1);
        g->addWidget(MinCa = edit(GBMyTargetCaAlkMg, "MinCa", 0, 10), 1, 2);
        g->addWidget(MaxCa = edit(GBMyTargetCaAlkMg, "MaxCa", 0, 10), 1, 3);
        g->addWidget(label(GBMyTargetCaAlkMg, "LMyCaUnit"), 1, 4);
        g->addWidget(label(GBMyTargetCaAlkMg, "LMyMg"), 2, 0);
        g->addWidget(MyStdMg = edit(GBMyTargetCaAlkMg, "MyStdMg", 0, 10), 2, 1);
        g->addWidget(MinMg = edit(GBMyTargetCaAlkMg, "MinMg", 0, 10), 2, 2);
        g->addWidget(MaxMg = edit(GBMyTargetCaAlkMg, "MaxMg", 0, 10), 2, 3);
        g->addWidget(label(GBMyTargetCaAlkMg, "LMyMgUnit"), 2, 4);
        g->addWidget(label(GBMyTargetCaAlkMg, "LAlkalinity"), 3, 0);
        // Nine editors for three columns: each of the columns 1 to 3 gets a dKH, a meq/l and a ppm
        // editor in the same cell. All show one decimal, but meq/l steps by 0.1 and the others by
        // 1.
        const struct { TFloatSpinEdit** e; const char* name; double step; int col; } alk[] = {
            {&MyStdKh, "MyStdKh", 1, 1},        {&MinKh, "MinKh", 1, 2},        {&MaxKh, "MaxKh", 1, 3},
            {&MyStdALk, "MyStdALk", 0.1, 1},    {&MinAlk, "MinAlk", 0.1, 2},    {&MaxAlk, "MaxAlk", 0.1, 3},
            {&MyStdAlkPPM, "MyStdAlkPPM", 1, 1}, {&MinAlkPPM, "MinAlkPPM", 1, 2}, {&MaxAlkPPM, "MaxAlkPPM", 1, 3},
        };
        for (const auto& a : alk) g->addWidget(*a.e = edit(GBMyTargetCaAlkMg, a.name, 1, a.step), 3, a.col);
        g->addWidget(LAlkUnit = label(GBMyTargetCaAlkMg, "LAlkUnit"), 3, 4);
        g->setColumnStretch(0, 1);
    }

    // The standard temperature and the targets and ranges of the other parameters (right
    // column, below).
    GBMyTargetDoku = group(tab, "GBMyTargetDoku", 372, 196, 358, 352);
    {
        auto* g = new QGridLayout(GBMyTargetDoku);
        g->setVerticalSpacing(2);
        g->setHorizontalSpacing(4);
        g->addWidget(heading(GBMyTargetDoku, "LTarget2"), 0, 1);
        g->addWidget(label(GBMyTargetDoku, "LMytemp"), 1, 0);
        g->addWidget(MyStdTemp = edit(GBMyTargetDoku, "MyStdTemp", 1, 0.1), 1, 1);
        // Shares cell (1, 1) with the °C editor, as the two are twins of one temperature and are
        // meant to be shown one at a time.
        g->addWidget(MyStdTempF = edit(GBMyTargetDoku, "MyStdTempF", 1, 0.1), 1, 1);
        g->addWidget(LMyWPTempUnit = label(GBMyTargetDoku, "LMyWPTempUnit"), 1, 4);
        g->addWidget(heading(GBMyTargetDoku, "LTarget3"), 2, 1);
        g->addWidget(heading(GBMyTargetDoku, "LMinOtherHeader"), 2, 2);
        g->addWidget(heading(GBMyTargetDoku, "LMaxOtherHeader"), 2, 3);
        // Step and decimals are independent: nitrate shows two decimals but steps by 0.1, so one
        // step takes 5.00 to 5.10, while potassium shows none and steps by 10.
        const struct { const char* label; TFloatSpinEdit **std, **min, **max; const char *n0, *n1, *n2; int decimals; double step; const char* unit; } rows[] = {
            {"LNitrit", &MyN2, &MinN2, &MaxN2, "MyN2", "MinN2", "MaxN2", 2, 0.01, "[mg/l]"},
            {"LNitrat", &MyN3, &MinN3, &MaxN3, "MyN3", "MinN3", "MaxN3", 2, 0.1, "[mg/l]"},
            {"LPhosphat", &MyPhos, &MinPhos, &MaxPhos, "MyPhos", "MinPhos", "MaxPhos", 3, 0.01, "[mg/l]"},
            {"LAmmonium", &MyAmmo, &MinAmmo, &MaxAmmo, "MyAmmo", "MinAmmo", "MaxAmmo", 2, 0.01, "[mg/l]"},
            {"LpH", &MypH, &MinPh, &MaxPh, "MypH", "MinPh", "MaxPh", 2, 0.1, "[-]"},
            {"LMySilicat", &MySi, &MinSi, &MaxSi, "MySi", "MinSi", "MaxSi", 2, 0.01, "[mg/l]"},
            {"LStrontium", &MyStro, &MinStro, &MaxStro, "MyStro", "MinStro", "MaxStro", 1, 0.1, "[mg/l]"},
            {"LKalium", &MyK, &MinK, &MaxK, "MyK", "MinK", "MaxK", 0, 10, "[mg/l]"},
            {"Liod", &MyIod, &MinIod, &MaxIod, "MyIod", "MinIod", "MaxIod", 3, 0.01, "[mg/l]"},
        };
        // Rows 0 to 2 hold the temperature and the headings, so the nine parameters fill rows 3 to
        // 11.
        int r = 3;
        for (const auto& row : rows) {
            g->addWidget(label(GBMyTargetDoku, row.label), r, 0);
            g->addWidget(*row.std = edit(GBMyTargetDoku, row.n0, row.decimals, row.step), r, 1);
            g->addWidget(*row.min = edit(GBMyTargetDoku, row.n1, row.decimals, row.step), r, 2);
            g->addWidget(*row.max = edit(GBMyTargetDoku, row.n2, row.decimals, row.step), r, 3);
            // These units have no object name and so can't be reached by a caption lookup; their
            // text stays the same in every language.
            g->addWidget(new QLabel(QString::fromLatin1(row.unit), GBMyTargetDoku), r, 4);
            ++r;
        }
        g->setColumnStretch(0, 1);
    }

    BtnResetMystd = named(new QPushButton(tab), "BtnResetMystd");
    BtnResetMystd->setGeometry(8, 162, 220, 30);
    BtnResetMystd->setCursor(Qt::PointingHandCursor);
}

namespace {
// Row numbers of the text table, as UiText takes them.
constexpr int kRowResetTargets = 73;
constexpr int kRowAmmonium = 99;
constexpr int kRowTargetValue = 54;
constexpr int kRowMin = 2002, kRowMax = 2003;
constexpr int kRowPh = 100;
constexpr int kRowCorrelates = 219;
// The salinity input formats, in the order of the salting page's choice.
constexpr int kFormatCount = 4;
// Format 0 is salinity itself, already in psu, so it has no constant and no psu caption. The
// numbers also index the panel list in showSalinityFormat.
constexpr int kFormatDensity = 1, kFormatConductivity = 2, kFormatRelDensity = 3;

// Sizes a highlight border to the client area of the group it frames.
QFrame* frameAround(QFrame* border, QWidget* group) {
    // The border and the group may have different parents, so the corner is mapped into the
    // border's parent. Without a group or a parent the border keeps its geometry.
    if (group && border->parentWidget()) {
        const QPoint at = group->mapTo(border->parentWidget(), group->contentsRect().topLeft());
        border->setGeometry(QRect(at, group->contentsRect().size()));
    }
    return border;
}
} // namespace

// The tab widget becomes the QObject parent: it owns this object, and later methods get the widget
// back through parent().
TargetsTab::TargetsTab(TPageContext& ctx, TTargetsSheetModel& sheet, QWidget* tab) : QObject(tab), ctx_(ctx), sheet_(sheet) {
    setObjectName(QStringLiteral("TargetsTabPage"));
    build(tab);
    BorderSalinityTarget = HighlightBorder(tab, "BorderSalinityTarget");
    BorderCAMTarget = HighlightBorder(tab, "BorderCAMTarget");
    using PlacedControls::kSmall;
    // The zero position is only a start; placeTargetLabels sets the real geometry. The labels are
    // children of the tab, not of the salinity group.
    LDensity2Salinity = PlacedControls::Label(tab, "LDensity2Salinity", 0, 0, 160, 16, kSmall);
    LCond2Psu = PlacedControls::Label(tab, "LCond2Psu", 0, 0, 160, 16, kSmall);
    LRelDensity2Salinity = PlacedControls::Label(tab, "LRelDensity2Salinity", 0, 0, 160, 16, kSmall);
    // They sit beside the unit captions of their targets, wherever the layout puts those.
    GBMyTargetSalinity->installEventFilter(this);

    using P = TTargetParam;
    // A TTargetParam without an entry here leaves a null pointer in editors_, which show would
    // then pass on. A new value therefore needs its widget, its row in build and its pair in this
    // table.
    const std::pair<P, TFloatSpinEdit*> editors[] = {
        {P::MyStdSal, MyStdSal},       {P::MinSal, MinSal},         {P::MaxSal, MaxSal},
        {P::MyStdDens, MyStdDens},     {P::MinDens, MinDens},       {P::MaxDens, MaxDens},
        {P::MyStdDensRel, MyStdDensRel}, {P::MinDensRel, MinDensRel}, {P::MaxDensRel, MaxDensRel},
        {P::MyStdCond, MyStdCond},     {P::MinCond, MinCond},       {P::MaxCond, MaxCond},
        {P::MyStdCa, MyStdCa},         {P::MinCa, MinCa},           {P::MaxCa, MaxCa},
        {P::MyStdMg, MyStdMg},         {P::MinMg, MinMg},           {P::MaxMg, MaxMg},
        {P::MyStdKh, MyStdKh},         {P::MinKh, MinKh},           {P::MaxKh, MaxKh},
        {P::MyStdALk, MyStdALk},       {P::MinAlk, MinAlk},         {P::MaxAlk, MaxAlk},
        {P::MyStdAlkPPM, MyStdAlkPPM}, {P::MinAlkPPM, MinAlkPPM},   {P::MaxAlkPPM, MaxAlkPPM},
        {P::MyStdTemp, MyStdTemp},     {P::MyStdTempF, MyStdTempF},
        {P::MyN2, MyN2},               {P::MinN2, MinN2},           {P::MaxN2, MaxN2},
        {P::MyN3, MyN3},               {P::MinN3, MinN3},           {P::MaxN3, MaxN3},
        {P::MyPhos, MyPhos},           {P::MinPhos, MinPhos},       {P::MaxPhos, MaxPhos},
        {P::MyAmmo, MyAmmo},           {P::MinAmmo, MinAmmo},       {P::MaxAmmo, MaxAmmo},
        {P::MypH, MypH},               {P::MinPh, MinPh},           {P::MaxPh, MaxPh},
        {P::MySi, MySi},               {P::MinSi, MinSi},           {P::MaxSi, MaxSi},
        {P::MyStro, MyStro},           {P::MinStro, MinStro},       {P::MaxStro, MaxStro},
        {P::MyK, MyK},                 {P::MinK, MinK},             {P::MaxK, MaxK},
        {P::MyIod, MyIod},             {P::MinIod, MinIod},         {P::MaxIod, MaxIod},
    };
    // The editors show what the sheet's rules hold; a change the user makes goes to them.
    for (const auto& [p, e] : editors) {
        // Must come before show(p), which reads the editor back from this array.
        editors_[static_cast<size_t>(p)] = e;
        show(p);
        // Connected after the first show, so the initial fill raises no edit. The copies p = p and
        // e = e are needed because the loop's bindings are gone by the time the lambda runs.
        connect(e, &TFloatSpinEdit::Change, this, [this, p = p, e = e] {
            if (showing_) return;
            sheet_.userEdit(p, HeldOf(e));
        });
    }
    // Brings in the changes that don't start in the editor itself, such as the twin of an edited
    // alkalinity or temperature value, or the start values after a reset.
    connect(&sheet_, &TTargetsSheetModel::heldChanged, this, &TargetsTab::show);
    // A double-click gives a salinity target its standard value.
    const std::pair<P, double> standards[] = {{P::MyStdSal, 34.8}, {P::MyStdDens, 1.0232}, {P::MyStdCond, 52.8}, {P::MyStdDensRel, 1.0262}};
    // The value goes to the sheet rather than into the editor, so the sheet's rules run for it and
    // the editor follows through heldChanged.
    for (const auto& [p, value] : standards)
        connect(editor(p), &TFloatSpinEdit::DblClick, this, [this, p = p, v = value] { sheet_.put(p, v); });
    connect(BtnResetMystd, &QPushButton::clicked, this, &TargetsTab::BtnResetMystdClick);

    PaintTexts();
    ctx_.Host.addPage(*this, *this);
    // The salinity targets of the input format in use, and beside them what they are in psu.
    showSalinityFormat();
    connect(ctx_.State.Water.get(), &TWaterValues::salinityInputFormatChanged, this, &TargetsTab::showSalinityFormat);
    // The signal reports only later changes, so values already known are fetched once here. A form
    // not told yet yields NaN and leaves its caption empty.
    for (const int format : {kFormatDensity, kFormatConductivity, kFormatRelDensity}) showTargetPsu(format);
    connect(&targets(), &TTargetValues::targetPsuTold, this, &TargetsTab::showTargetPsu);

}

TTargetValues& TargetsTab::targets() { return *ctx_.State.Targets; }

// The editor's Change runs inside ShowHeld and finds showing_ set, so it returns at once. This
// relies on a direct call: a queued Change would arrive after the flag is cleared and count as a
// user's edit.
void TargetsTab::show(TTargetParam p) {
    showing_ = true;
    ShowHeld(editor(p), sheet_.held(p));
    showing_ = false;
}

// No editor is touched here; the new values arrive through heldChanged.
void TargetsTab::BtnResetMystdClick() { sheet_.ResetWPTargets(); }

// The captions the binding table does not carry, in the current language.
void TargetsTab::PaintTexts() {
    auto* tab = qobject_cast<QWidget*>(parent());
    BtnResetMystd->setText(UiText(kRowResetTargets));
    // Only the names listed get the shared caption, so a further minimum column needs its heading
    // added here, and a maximum column in the list below.
    for (const char* n : {"LMinSalHeader", "LMinDensHeader", "LMinDensRelHeader", "LMinCondHeader", "LMinCAMHeader", "LMinOtherHeader"})
        SetCaptionOf(tab, QString::fromLatin1(n), UiText(kRowMin));
    for (const char* n : {"LMaxSalHeader", "LMaxDensHeader", "LMaxDensRelHeader", "LMaxCondHeader", "LMaxCAMHeader", "LMaxOtherHeader"})
        SetCaptionOf(tab, QString::fromLatin1(n), UiText(kRowMax));
    SetCaptionOf(tab, QStringLiteral("LTargetCAM"), UiText(kRowTargetValue));
    SetCaptionOf(tab, QStringLiteral("LAmmonium"), UiText(kRowAmmonium));
    SetCaptionOf(tab, QStringLiteral("LpH"), UiText(kRowPh));
}

// --- What other pages ask of the sheet ------------------------------------------------------

void TargetsTab::jumpToSalinityTargets() {
    // The border is fitted to the group as an argument, so it takes the geometry the group has
    // before the jump is carried out.
    ctx_.Host.jumpToSettings(SettingsTab::Targets, {frameAround(BorderSalinityTarget, GBMyTargetSalinity)});
}

// An empty focus leaves the keyboard focus as the jump left it. Otherwise the value must have an
// editor in editors_, as the pointer is used directly.
void TargetsTab::jumpToCamTargets(std::optional<TTargetParam> focus) {
    ctx_.Host.jumpToSettings(SettingsTab::Targets, {frameAround(BorderCAMTarget, GBMyTargetCaAlkMg)});
    if (focus) editor(*focus)->setFocus();
}

void TargetsTab::showSalinityFormat() {
    const int format = ctx_.State.Water->SalinityInputFormat();
    // Keeps an unknown format from hiding all four panels.
    if (format < 0 || format >= kFormatCount) return;
    // Ordered by format number, not by the row order in build: format 2 shows
    // PanTargetConductiity, although that panel is built last.
    static const char* const panels[kFormatCount] = {"PanTargetSalinity", "PanTargetDensity", "PanTargetConductiity", "PanTargetRelDensity"};
    for (int i = 0; i < kFormatCount; ++i)
        if (auto* p = GBMyTargetSalinity->findChild<QWidget*>(QString::fromLatin1(panels[i]))) p->setVisible(i == format);
}

void TargetsTab::showTargetPsu(int format) {
    const double psu = targets().TargetPsu(format);
    if (std::isnan(psu)) return;
    // Salinity and unknown formats select no label and are ignored below.
    QLabel* l = format == kFormatDensity ? LDensity2Salinity : format == kFormatConductivity ? LCond2Psu
              : format == kFormatRelDensity ? LRelDensity2Salinity : nullptr;
    // The number is written with two decimals, so 34.8 appears as 34.80 before the unit.
    if (l) l->setText(UiText(kRowCorrelates) + QLatin1Char(' ') + FormatRealFixed(psu, 2) + QStringLiteral(" [psu]"));
}

bool TargetsTab::eventFilter(QObject* watched, QEvent* e) {
    // The filter sees the event before the group has handled it, so the captions would be measured
    // at their old places. The zero timer puts the placing off until control is back in the event
    // loop. LayoutRequest covers a unit caption whose text, and so its width, has changed.
    if (watched == GBMyTargetSalinity && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest))
        QTimer::singleShot(0, this, &TargetsTab::placeTargetLabels);
    return QObject::eventFilter(watched, e);
}

void TargetsTab::placeTargetLabels() {
    auto* tab = qobject_cast<QWidget*>(parent());
    const std::pair<QLabel*, const char*> beside[] = {
        {LDensity2Salinity, "LMyDensAtTemp"}, {LCond2Psu, "LMyCondAtTemp"}, {LRelDensity2Salinity, "LMyRelDensAtTemp"}};
    QWidget* g = GBMyTargetSalinity;
    for (const auto& [l, unitName] : beside) {
        auto* unit = g->findChild<QLabel*>(QString::fromLatin1(unitName));
        if (!unit) continue;
        // Mapped to the tab because the psu labels are its children, while the unit sits inside a
        // panel of the group.
        const QPoint at = unit->mapTo(tab, QPoint(0, 0));
        // With a unit at x = 100 and a text 80 wide, the psu caption starts at 192. The group
        // spans 8 to 364, so right is 358 and the caption gets 166. Were x 330, only 28 would
        // remain and the minimum of 40 applies.
        const int x = at.x() + unit->fontMetrics().horizontalAdvance(unit->text()) + 12;
        const int right = g->mapTo(tab, QPoint(g->width(), 0)).x() - 6;
        l->setGeometry(x, at.y(), std::max(40, right - x), unit->height());
        // The label lies over the group as its sibling, so it has to be on top to be seen.
        l->raise();
    }
}


void TargetsTab::retranslate() {
    PaintTexts();
}

// Settings tab 5: its rules and values live in the targets sheet's model until it is made and after.
template <>
void PageEntry<TargetsTab>(TPageMaking& m) {
    // Both lambdas hold m by reference, so it must still exist when the tab is made on its first
    // show. The sheet's model must already be in Pages by then, because the new tab keeps a
    // reference to it.
    m.Pages.add<TargetsTab>(
        {.tabs = {SettingsTab::Targets}},
        [&m] { return new TargetsTab(m.Ctx, *m.Pages.get<TTargetsSheetModel>(), m.Ctx.Host.settingsTab(SettingsTab::Targets)); },
        [&m](TargetsTab& tab) {
            // Has to come before the placing, which measures the unit captions' text and position.
            m.finishTab(SettingsTab::Targets);
            tab.placeTargetLabels(); // beside the captions the tab has now
        });
}
