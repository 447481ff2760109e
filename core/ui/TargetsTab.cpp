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

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = named(new QLabel(text, parent), name);
    l->setMinimumHeight(22);
    return l;
}

TFloatSpinEdit* edit(QWidget* parent, const char* name, int decimals, double step) {
    auto* e = named(new TFloatSpinEdit(parent, decimals, step), name);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(74);
    e->setMaximumWidth(90);
    return e;
}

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
        const struct { const char *panel, *label, *unit, *heading, *minHeading, *maxHeading; TFloatSpinEdit **std, **min, **max; const char *n0, *n1, *n2; int decimals; double step; } rows[] = {
            {"PanTargetSalinity", "LMysal", "LMySalUnit", "LTargetSal", "LMinSalHeader", "LMaxSalHeader", &MyStdSal, &MinSal, &MaxSal, "MyStdSal", "MinSal", "MaxSal", 1, 0.1},
            {"PanTargetDensity", "LMyDens", "LMyDensAtTemp", "LTargetDens", "LMinDensHeader", "LMaxDensHeader", &MyStdDens, &MinDens, &MaxDens, "MyStdDens", "MinDens", "MaxDens", 4, 0.0001},
            {"PanTargetRelDensity", "LMyDensRel", "LMyRelDensAtTemp", "LTargetRelDens", "LMinDensRelHeader", "LMaxDensRelHeader", &MyStdDensRel, &MinDensRel, &MaxDensRel, "MyStdDensRel", "MinDensRel", "MaxDensRel", 4, 0.0001},
            {"PanTargetConductiity", "LMyCond", "LMyCondAtTemp", "LTargetCond", "LMinCondHeader", "LMaxCondHeader", &MyStdCond, &MinCond, &MaxCond, "MyStdCond", "MinCond", "MaxCond", 1, 0.1},
        };
        for (const auto& row : rows) {
            auto* panel = new QWidget(GBMyTargetSalinity);
            panel->setObjectName(QString::fromLatin1(row.panel));
            auto* g = new QGridLayout(panel);
            g->setContentsMargins(0, 0, 0, 0);
            g->setVerticalSpacing(2);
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
            unit->setMinimumHeight(16);
            SetTextStyle(unit, u"color: #4a6a8a; font-size: 11px;");
            g->addWidget(unit, 2, 1, 1, 3, Qt::AlignLeft | Qt::AlignTop);
            for (TFloatSpinEdit* e : {*row.std, *row.min, *row.max}) e->setMinimumHeight(26);
            for (const char* h : {row.heading, row.minHeading, row.maxHeading})
                panel->findChild<QLabel*>(QString::fromLatin1(h))->setMinimumHeight(16);
            g->setColumnStretch(0, 1);
            v->addWidget(panel);
        }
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
        g->addWidget(heading(GBMyTargetDoku, "LTarget2"), 0, 1);
        g->addWidget(label(GBMyTargetDoku, "LMytemp"), 1, 0);
        g->addWidget(MyStdTemp = edit(GBMyTargetDoku, "MyStdTemp", 1, 0.1), 1, 1);
        g->addWidget(MyStdTempF = edit(GBMyTargetDoku, "MyStdTempF", 1, 0.1), 1, 1);
        g->addWidget(LMyWPTempUnit = label(GBMyTargetDoku, "LMyWPTempUnit"), 1, 4);
        g->addWidget(heading(GBMyTargetDoku, "LTarget3"), 2, 1);
        g->addWidget(heading(GBMyTargetDoku, "LMinOtherHeader"), 2, 2);
        g->addWidget(heading(GBMyTargetDoku, "LMaxOtherHeader"), 2, 3);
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
        int r = 3;
        for (const auto& row : rows) {
            g->addWidget(label(GBMyTargetDoku, row.label), r, 0);
            g->addWidget(*row.std = edit(GBMyTargetDoku, row.n0, row.decimals, row.step), r, 1);
            g->addWidget(*row.min = edit(GBMyTargetDoku, row.n1, row.decimals, row.step), r, 2);
            g->addWidget(*row.max = edit(GBMyTargetDoku, row.n2, row.decimals, row.step), r, 3);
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
constexpr int kRowResetTargets = 73;
constexpr int kRowAmmonium = 99;
constexpr int kRowTargetValue = 54;
constexpr int kRowMin = 2002, kRowMax = 2003;
constexpr int kRowPh = 100;
constexpr int kRowCorrelates = 219;
// The targets' step among the copies between a tank and the pages: after the units they are
// shown in.
constexpr int kStepTargets = 400;
// The salinity input formats, in the order of the salting page's choice.
constexpr int kFormatCount = 4;
constexpr int kFormatDensity = 1, kFormatConductivity = 2, kFormatRelDensity = 3;

// Sizes a highlight border to the client area of the group it frames.
QFrame* frameAround(QFrame* border, QWidget* group) {
    if (group && border->parentWidget()) {
        const QPoint at = group->mapTo(border->parentWidget(), group->contentsRect().topLeft());
        border->setGeometry(QRect(at, group->contentsRect().size()));
    }
    return border;
}
} // namespace

TargetsTab::TargetsTab(TPageContext& ctx, QWidget* tab) : QObject(tab), ctx_(ctx) {
    setObjectName(QStringLiteral("TargetsTabPage"));
    build(tab);
    BorderSalinityTarget = HighlightBorder(tab, "BorderSalinityTarget");
    BorderCAMTarget = HighlightBorder(tab, "BorderCAMTarget");
    using PlacedControls::kSmall;
    LDensity2Salinity = PlacedControls::Label(tab, "LDensity2Salinity", 0, 0, 160, 16, kSmall);
    LCond2Psu = PlacedControls::Label(tab, "LCond2Psu", 0, 0, 160, 16, kSmall);
    LRelDensity2Salinity = PlacedControls::Label(tab, "LRelDensity2Salinity", 0, 0, 160, 16, kSmall);
    // They sit beside the unit captions of their targets, wherever the layout puts those.
    GBMyTargetSalinity->installEventFilter(this);

    using P = TTargetParam;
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
    // Every change of an editor goes into the model first: the pages that read the value follow
    // it before the sheet's own handler stores it into the tank and marks the tank changed.
    for (const auto& [p, e] : editors) {
        editors_[static_cast<size_t>(p)] = e;
        connect(e, &TFloatSpinEdit::Change, this, [this, p = p, e = e] { targets().editValue(p, LinkedValue(e)); });
    }

    const std::pair<TFloatSpinEdit*, void (TargetsTab::*)()> handlers[] = {
        {MyStdKh, &TargetsTab::MyStdKhChange},     {MyStdALk, &TargetsTab::MyStdALkChange},   {MyStdAlkPPM, &TargetsTab::MyStdAlkPPMChange},
        {MinKh, &TargetsTab::MinKhChange},         {MaxKh, &TargetsTab::MaxKhChange},         {MinAlk, &TargetsTab::MinAlkChange},
        {MaxAlk, &TargetsTab::MaxAlkChange},       {MinAlkPPM, &TargetsTab::MinAlkPPMChange}, {MaxAlkPPM, &TargetsTab::MaxAlkPPMChange},
        {MyStdCa, &TargetsTab::MyStdCaChange},     {MyStdMg, &TargetsTab::MyStdMgChange},     {MyStdTemp, &TargetsTab::MyStdTempChange},
        {MyStdTempF, &TargetsTab::MyStdTempFChange}, {MyN2, &TargetsTab::MyN2Change},         {MyN3, &TargetsTab::MyN3Change},
        {MyAmmo, &TargetsTab::MyAmmoChange},       {MyIod, &TargetsTab::MyIodChange},         {MyStro, &TargetsTab::MyStroChange},
        {MySi, &TargetsTab::MySiChange},           {MyK, &TargetsTab::MyKChange},
        {MypH, &TargetsTab::MypHChange},           {MyPhos, &TargetsTab::MyPhosChange},
        {MinCa, &TargetsTab::MinCaChange},         {MaxCa, &TargetsTab::MaxCaChange},
        {MinMg, &TargetsTab::MinMgChange},         {MaxMg, &TargetsTab::MaxMgChange},
        {MinDens, &TargetsTab::MinDensChange},     {MaxDens, &TargetsTab::MaxDensChange},
    };
    for (const auto& [editor, handler] : handlers) connect(editor, &TFloatSpinEdit::Change, this, handler);
    // The gauge lines of the other parameters' limits (both silicate gauges share one range).
    const std::pair<TFloatSpinEdit*, std::vector<int>> lower[] = {
        {MinN2, {1}}, {MinN3, {2}}, {MinAmmo, {7}}, {MinPhos, {5}}, {MinPh, {8}}, {MinSi, {9, 10}}, {MinStro, {11}}, {MinK, {14}},
    };
    const std::pair<TFloatSpinEdit*, std::vector<int>> upper[] = {
        {MaxN2, {1}}, {MaxN3, {2}}, {MaxAmmo, {7}}, {MaxPhos, {5}}, {MaxPh, {8}}, {MaxSi, {9, 10}}, {MaxStro, {11}}, {MaxK, {14}},
    };
    for (const auto& [e, gauges] : lower)
        connect(e, &TFloatSpinEdit::Change, this, [this, e = e, gauges = gauges] { limitLines(gauges, false, e); });
    for (const auto& [e, gauges] : upper)
        connect(e, &TFloatSpinEdit::Change, this, [this, e = e, gauges = gauges] { limitLines(gauges, true, e); });
    // A double-click gives a salinity target its standard value.
    const std::pair<P, double> standards[] = {{P::MyStdSal, 34.8}, {P::MyStdDens, 1.0232}, {P::MyStdCond, 52.8}, {P::MyStdDensRel, 1.0262}};
    for (const auto& [p, value] : standards)
        connect(editor(p), &TFloatSpinEdit::DblClick, this, [this, p = p, v = value] { put(p, v); });
    connect(BtnResetMystd, &QPushButton::clicked, this, &TargetsTab::BtnResetMystdClick);
    // A target changed in the targets model elsewhere is put in as the sheet shows a stored one:
    // its editor shows it, and what an edit of it stores follows.
    connect(&targets(), &TTargetValues::changed, this, [this](TTargetParam p) {
        const double v = targets().value(p);
        if (LinkedValue(editor(p)) != v) put(p, v);
    });

    PaintTexts();
    connect(&ctx_.Events, &TPageEvents::languageChanged, this, &TargetsTab::PaintTexts);
    // The salinity targets of the input format in use, and beside them what they are in psu.
    showSalinityFormat();
    connect(ctx_.State.Water.get(), &TWaterValues::salinityInputFormatChanged, this, &TargetsTab::showSalinityFormat);
    for (const int format : {kFormatDensity, kFormatConductivity, kFormatRelDensity}) showTargetPsu(format);
    connect(&targets(), &TTargetValues::targetPsuTold, this, &TargetsTab::showTargetPsu);

    TPageSteps& steps = ctx_.Steps;
    steps.TankDataLocal2GUI.add(kStepTargets, [this](int TI) { tankToPage(TI); });
    steps.GUI2TankDataLocal.add(kStepTargets, [this](int TI) { pageToTank(TI); });
    // The salinity targets travel with the tank's service record.
    steps.TankDataNimbo2GUI.add(kStepTargets, [this](int TI) {
        if (TI < 0 || ctx_.State.TankCount == 0) return;
        const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        put(P::MyStdSal, t.salTarget);
        put(P::MyStdDens, t.densityTarget);
        put(P::MyStdCond, t.conductivityTarget);
        put(P::MyStdDensRel, t.relDensityTarget);
    });
    steps.GUI2TankDataNimbo.add(kStepTargets, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        const TTargetValues& v = targets();
        t.salTarget = v.value(P::MyStdSal);
        t.densityTarget = v.value(P::MyStdDens);
        t.conductivityTarget = v.value(P::MyStdCond);
        t.relDensityTarget = v.value(P::MyStdDensRel);
    });
    steps.CollectSettings.add(kStepTargets, [this](TSettingsModel& m) {
        for (const auto& [field, p] : settingsFields()) m.*field = targets().value(p);
    });
    steps.ApplySettings.add(kStepTargets, [this](const TSettingsModel& m) {
        for (const auto& [field, p] : settingsFields()) put(p, m.*field);
    });

    const std::pair<const char*, void (TargetsTab::*)()> named[] = {
        {"MyStdKhChange", &TargetsTab::MyStdKhChange}, {"MyStdCaChange", &TargetsTab::MyStdCaChange},
        {"MyStdMgChange", &TargetsTab::MyStdMgChange}, {"ResetWPTargets", &TargetsTab::ResetWPTargets},
    };
    for (const auto& [name, handler] : named) ctx_.Handlers.setHandler(QString::fromLatin1(name), [this, handler] { (this->*handler)(); });
}

TTargetValues& TargetsTab::targets() { return *ctx_.State.Targets; }

void TargetsTab::put(TTargetParam p, double v) {
    SetLinked(editor(p), v);
    keep(p);
}

void TargetsTab::mirror(TTargetParam p, double v) {
    MirrorLinked(editor(p), v);
    keep(p);
}

void TargetsTab::keep(TTargetParam p) {
    // An editor whose shown value changed has written the model from its change handler already.
    const double v = LinkedValue(editor(p));
    if (targets().value(p) != v) targets().keepValue(p, v);
}

// The captions the binding table does not carry, in the current language.
void TargetsTab::PaintTexts() {
    auto* tab = qobject_cast<QWidget*>(parent());
    BtnResetMystd->setText(UiText(kRowResetTargets));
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
    ctx_.Host.jumpToSettings(SettingsTab::Targets, {frameAround(BorderSalinityTarget, GBMyTargetSalinity)});
}

void TargetsTab::jumpToCamTargets(std::optional<TTargetParam> focus) {
    ctx_.Host.jumpToSettings(SettingsTab::Targets, {frameAround(BorderCAMTarget, GBMyTargetCaAlkMg)});
    if (focus) editor(*focus)->setFocus();
}

void TargetsTab::showSalinityFormat() {
    const int format = ctx_.State.Water->SalinityInputFormat();
    if (format < 0 || format >= kFormatCount) return;
    static const char* const panels[kFormatCount] = {"PanTargetSalinity", "PanTargetDensity", "PanTargetConductiity", "PanTargetRelDensity"};
    for (int i = 0; i < kFormatCount; ++i)
        if (auto* p = GBMyTargetSalinity->findChild<QWidget*>(QString::fromLatin1(panels[i]))) p->setVisible(i == format);
}

void TargetsTab::showTargetPsu(int format) {
    const double psu = targets().TargetPsu(format);
    if (std::isnan(psu)) return;
    QLabel* l = format == kFormatDensity ? LDensity2Salinity : format == kFormatConductivity ? LCond2Psu
              : format == kFormatRelDensity ? LRelDensity2Salinity : nullptr;
    if (l) l->setText(UiText(kRowCorrelates) + QLatin1Char(' ') + FormatRealFixed(psu, 2) + QStringLiteral(" [psu]"));
}

bool TargetsTab::eventFilter(QObject* watched, QEvent* e) {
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
        const QPoint at = unit->mapTo(tab, QPoint(0, 0));
        const int x = at.x() + unit->fontMetrics().horizontalAdvance(unit->text()) + 12;
        const int right = g->mapTo(tab, QPoint(g->width(), 0)).x() - 6;
        l->setGeometry(x, at.y(), std::max(40, right - x), unit->height());
        l->raise();
    }
}

// --- The values -----------------------------------------------------------------------------

// The settings file's fields with their values.
const std::vector<std::pair<double TSettingsModel::*, TTargetParam>>& TargetsTab::settingsFields() {
    using P = TTargetParam;
    using M = TSettingsModel;
    static const std::vector<std::pair<double M::*, P>> fields = {
        {&M::MyStdSal, P::MyStdSal},   {&M::MyStdDens, P::MyStdDens}, {&M::MyStdCond, P::MyStdCond},   {&M::MyStdMg, P::MyStdMg},
        {&M::MyStdCa, P::MyStdCa},     {&M::MyStdTemp, P::MyStdTemp}, {&M::MyStdTempF, P::MyStdTempF}, {&M::MinSal, P::MinSal},
        {&M::MaxSal, P::MaxSal},       {&M::MinDens, P::MinDens},     {&M::MaxDens, P::MaxDens},       {&M::MinCond, P::MinCond},
        {&M::MaxCond, P::MaxCond},     {&M::MinMg, P::MinMg},         {&M::MaxMg, P::MaxMg},           {&M::MinCa, P::MinCa},
        {&M::MaxCa, P::MaxCa},         {&M::MyN2, P::MyN2},           {&M::MyN3, P::MyN3},             {&M::MyStdKh, P::MyStdKh},
        {&M::MyStdALk, P::MyStdALk},   {&M::MyStdAlkPPM, P::MyStdAlkPPM}, {&M::MinKh, P::MinKh},       {&M::MinAlk, P::MinAlk},
        {&M::MinAlkPPM, P::MinAlkPPM}, {&M::MaxKh, P::MaxKh},         {&M::MaxAlk, P::MaxAlk},         {&M::MaxAlkPPM, P::MaxAlkPPM},
        {&M::MyAmmo, P::MyAmmo},       {&M::MySi, P::MySi},           {&M::MyStro, P::MyStro},         {&M::MyK, P::MyK},
        {&M::MyIod, P::MyIod},         {&M::MyStdDensRel, P::MyStdDensRel}, {&M::MinDensRel, P::MinDensRel},
        {&M::MaxDensRel, P::MaxDensRel}, {&M::MinN2, P::MinN2},       {&M::MaxN2, P::MaxN2},
        {&M::MinN3, P::MinN3},         {&M::MaxN3, P::MaxN3},         {&M::MyPhos, P::MyPhos},
        {&M::MinPhos, P::MinPhos},     {&M::MaxPhos, P::MaxPhos},     {&M::MinAmmo, P::MinAmmo},
        {&M::MaxAmmo, P::MaxAmmo},     {&M::MypH, P::MypH},           {&M::MinPh, P::MinPh},
        {&M::MaxPh, P::MaxPh},         {&M::MinSi, P::MinSi},         {&M::MaxSi, P::MaxSi},
        {&M::MinStro, P::MinStro},     {&M::MaxStro, P::MaxStro},     {&M::MinK, P::MinK},
        {&M::MaxK, P::MaxK},           {&M::MinIod, P::MinIod},       {&M::MaxIod, P::MaxIod},
    };
    return fields;
}

TTAnkRec* TargetsTab::selectedTank() {
    const int i = ctx_.State.SelectedTankIndex;
    return i >= 0 && i < MaxTanks ? &ctx_.State.TankList[static_cast<size_t>(i)] : nullptr;
}

using P = TTargetParam;

void TargetsTab::MyStdKhChange() {
    TargetsTab& t = *this;
    const double dkh = LinkedValue(t.MyStdKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        mirror(P::MyStdALk, dKH2Alkalinity(dkh));
        mirror(P::MyStdAlkPPM, dKH2AlkPPM(dkh));
    }
    if (TTAnkRec* k = selectedTank()) k->dKHTarget = LinkedValue(t.MyStdKh);
    MarkCurrentTankChanged(ctx_);
}

void TargetsTab::MyStdALkChange() {
    TargetsTab& t = *this;
    if (ctx_.State.Units.Alkalinity == 2) {
        mirror(P::MyStdKh, Alkalinity2dKH(LinkedValue(t.MyStdALk)));
        mirror(P::MyStdAlkPPM, dKH2AlkPPM(LinkedValue(t.MyStdKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkTarget = t.MyStdALk->Value();
    MarkCurrentTankChanged(ctx_);
}

void TargetsTab::MyStdAlkPPMChange() {
    TargetsTab& t = *this;
    if (ctx_.State.Units.Alkalinity == 3) {
        mirror(P::MyStdKh, AlkPPM2dKH(LinkedValue(t.MyStdAlkPPM)));
        mirror(P::MyStdALk, dKH2Alkalinity(LinkedValue(t.MyStdKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkPPMTarget = t.MyStdAlkPPM->Value();
    MarkCurrentTankChanged(ctx_);
}

// The limits mirror like the target; they are stored without marking the tank.
void TargetsTab::MinKhChange() {
    const double dkh = LinkedValue(MinKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        mirror(P::MinAlk, dKH2Alkalinity(dkh));
        mirror(P::MinAlkPPM, dKH2AlkPPM(dkh));
    }
    if (TTAnkRec* k = selectedTank()) k->dKHMin = dkh;
}

void TargetsTab::MaxKhChange() {
    const double dkh = LinkedValue(MaxKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        mirror(P::MaxAlk, dKH2Alkalinity(dkh));
        mirror(P::MaxAlkPPM, dKH2AlkPPM(dkh));
    }
    if (TTAnkRec* k = selectedTank()) k->dKHMax = dkh;
}

void TargetsTab::MinAlkChange() {
    if (ctx_.State.Units.Alkalinity == 2) {
        mirror(P::MinKh, Alkalinity2dKH(LinkedValue(MinAlk)));
        mirror(P::MinAlkPPM, dKH2AlkPPM(LinkedValue(MinKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkMin = MinAlk->Value();
}

void TargetsTab::MaxAlkChange() {
    if (ctx_.State.Units.Alkalinity == 2) {
        mirror(P::MaxKh, Alkalinity2dKH(LinkedValue(MaxAlk)));
        mirror(P::MaxAlkPPM, dKH2AlkPPM(LinkedValue(MaxKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkMax = MaxAlk->Value();
}

void TargetsTab::MinAlkPPMChange() {
    if (ctx_.State.Units.Alkalinity == 3) {
        mirror(P::MinKh, AlkPPM2dKH(LinkedValue(MinAlkPPM)));
        mirror(P::MinAlk, dKH2Alkalinity(LinkedValue(MinKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkPPMMin = MinAlkPPM->Value();
}

void TargetsTab::MaxAlkPPMChange() {
    if (ctx_.State.Units.Alkalinity == 3) {
        mirror(P::MaxKh, AlkPPM2dKH(LinkedValue(MaxAlkPPM)));
        mirror(P::MaxAlk, dKH2Alkalinity(LinkedValue(MaxKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkPPMMax = MaxAlkPPM->Value();
}

void TargetsTab::MyStdCaChange() {
    if (TTAnkRec* k = selectedTank()) k->CaTarget = RoundToInt(MyStdCa->Value());
    MarkCurrentTankChanged(ctx_);
}

void TargetsTab::MyStdMgChange() {
    if (TTAnkRec* k = selectedTank()) k->MgTarget = RoundToInt(MyStdMg->Value());
    MarkCurrentTankChanged(ctx_);
}

void TargetsTab::MyStdTempChange() {
    if (ctx_.State.Units.System == 1) mirror(P::MyStdTempF, Celsius2Fahrenheit(LinkedValue(MyStdTemp)));
}

void TargetsTab::MyStdTempFChange() {
    if (ctx_.State.Units.System == 2) mirror(P::MyStdTemp, Fahrenheit2Celsius(LinkedValue(MyStdTempF)));
}

void TargetsTab::limitLines(const std::vector<int>& gauges, bool upper, const TFloatSpinEdit* editor) {
    if (!ctx_.State.MainGuiReady) return;
    for (const int slot : gauges) Q_EMIT ctx_.Events.targetLimitChanged(slot, upper, LinkedValue(editor));
}

// The calcium and magnesium limits draw their lines and go into the chosen tank as whole numbers.
void TargetsTab::MinCaChange() {
    limitLines({4}, false, MinCa);
    if (TTAnkRec* k = ctx_.State.MainGuiReady ? selectedTank() : nullptr) k->CaMin = RoundToInt(MinCa->Value());
}
void TargetsTab::MaxCaChange() {
    limitLines({4}, true, MaxCa);
    if (TTAnkRec* k = ctx_.State.MainGuiReady ? selectedTank() : nullptr) k->CaMax = RoundToInt(MaxCa->Value());
}
void TargetsTab::MinMgChange() {
    limitLines({3}, false, MinMg);
    if (TTAnkRec* k = ctx_.State.MainGuiReady ? selectedTank() : nullptr) k->MgMin = RoundToInt(MinMg->Value());
}
void TargetsTab::MaxMgChange() {
    limitLines({3}, true, MaxMg);
    if (TTAnkRec* k = ctx_.State.MainGuiReady ? selectedTank() : nullptr) k->MgMax = RoundToInt(MaxMg->Value());
}
void TargetsTab::MinDensChange() {
    if (TTAnkRec* k = selectedTank()) k->DensMin = LinkedValue(MinDens);
}
void TargetsTab::MaxDensChange() {
    if (TTAnkRec* k = selectedTank()) k->DensMax = LinkedValue(MaxDens);
}

void TargetsTab::ResetWPTargets() {
    for (const auto& [p, value] : TTargetValues::StartValues()) put(p, value);
}

void TargetsTab::tankToPage(int TI) {
    const TTAnkRec& k = ctx_.State.TankList[static_cast<size_t>(TI)];
    const std::pair<P, double> values[] = {
        {P::MinSal, k.SalMin},   {P::MaxSal, k.SalMax},   {P::MinDens, k.DensMin},       {P::MaxDens, k.DensMax},
        {P::MinCond, k.CondMin}, {P::MaxCond, k.CondMax}, {P::MinDensRel, k.DensRelMin}, {P::MaxDensRel, k.DensRelMax},
        {P::MyStdCa, static_cast<double>(k.CaTarget)}, {P::MinCa, static_cast<double>(k.CaMin)}, {P::MaxCa, static_cast<double>(k.CaMax)},
        {P::MyStdMg, static_cast<double>(k.MgTarget)}, {P::MinMg, static_cast<double>(k.MgMin)}, {P::MaxMg, static_cast<double>(k.MgMax)},
        {P::MyStdKh, k.dKHTarget}, {P::MinKh, k.dKHMin}, {P::MaxKh, k.dKHMax},
    };
    for (const auto& [p, value] : values) put(p, value);
    // The meq/l and ppm twins, which hold the dKH values with their editors' decimals. The twin's
    // own field holds the value as its editor showed it; while that agrees with the dKH value at
    // the editor's decimals, the editor takes the precise conversion, so that its mirror back
    // into dKH gives the stored dKH value.
    const double dkh[] = {k.dKHTarget, k.dKHMin, k.dKHMax};
    const double meq[] = {k.AlkTarget, k.AlkMin, k.AlkMax};
    const double ppm[] = {k.AlkPPMTarget, k.AlkPPMMin, k.AlkPPMMax};
    const P meqParams[] = {P::MyStdALk, P::MinAlk, P::MaxAlk};
    const P ppmParams[] = {P::MyStdAlkPPM, P::MinAlkPPM, P::MaxAlkPPM};
    const auto twin = [this](P p, double storedTwin, double fromDkh) {
        const int d = editor(p)->decimals();
        put(p, RoundFloat(storedTwin, d) == RoundFloat(fromDkh, d) ? fromDkh : storedTwin);
    };
    for (int i = 0; i < 3; ++i) twin(meqParams[i], meq[i], dKH2Alkalinity(dkh[i]));
    for (int i = 0; i < 3; ++i) twin(ppmParams[i], ppm[i], dKH2AlkPPM(dkh[i]));
}

void TargetsTab::pageToTank(int TI) {
    TTAnkRec& k = ctx_.State.TankList[static_cast<size_t>(TI)];
    const TargetsTab& g = *this;
    k.SalMin = LinkedValue(g.MinSal);
    k.SalMax = LinkedValue(g.MaxSal);
    k.DensMin = LinkedValue(g.MinDens);
    k.DensMax = LinkedValue(g.MaxDens);
    k.CondMin = LinkedValue(g.MinCond);
    k.CondMax = LinkedValue(g.MaxCond);
    k.DensRelMin = LinkedValue(g.MinDensRel);
    k.DensRelMax = LinkedValue(g.MaxDensRel);
    k.CaTarget = RoundToInt(g.MyStdCa->Value());
    k.CaMin = RoundToInt(g.MinCa->Value());
    k.CaMax = RoundToInt(g.MaxCa->Value());
    k.MgTarget = RoundToInt(g.MyStdMg->Value());
    k.MgMin = RoundToInt(g.MinMg->Value());
    k.MgMax = RoundToInt(g.MaxMg->Value());
    k.dKHTarget = LinkedValue(g.MyStdKh);
    k.dKHMin = LinkedValue(g.MinKh);
    k.dKHMax = LinkedValue(g.MaxKh);
    k.AlkTarget = g.MyStdALk->Value();
    k.AlkMin = g.MinAlk->Value();
    k.AlkMax = g.MaxAlk->Value();
}
