#include "core/ui/TargetsTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "i18n/UnitTexts.h"
#include "core/Units.h"
#include "core/ui/PageKit.h"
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
// The targets' step among the copies between a tank and the pages: after the units they are
// shown in.
constexpr int kStepTargets = 400;

const TNameTable kOtherPages(TNameKind::Control, "the targets sheet",
    {"SETArgetAlkdKH", "SETArgetAlkMeq", "SETArgetAlkPPM", "SETargetCa", "LTargetMg", "LSalChangeCAMTarget"});
const TNameTable kRerunHandlers(TNameKind::Handler, "the targets sheet",
    {"CAMAlkChange", "CAMCaChange", "FourZoneModell", "PaintAlkLowerLimitLine", "PaintAlkUpperLimitLine", "MyStdSalChange",
     "MinSalChange", "MaxSalChange", "MyStdDensChange", "MinDensChange", "MaxDensChange", "MyStdDensRelChange",
     "MinDensRelChange", "MaxDensRelChange", "MyStdCondChange", "MinCondChange", "MaxCondChange"});



// Paints the meq/l or ppm twin of a stored dKH value. The twin's own field holds the value as its
// editor showed it; while that agrees with the dKH value at the editor's decimals, the editor
// takes the precise conversion, so that its mirror back into dKH gives the stored dKH value.
void paintTwin(TFloatSpinEdit* e, double storedTwin, double fromDkh) {
    const int d = e->decimals();
    SetLinked(e, RoundFloat(storedTwin, d) == RoundFloat(fromDkh, d) ? fromDkh : storedTwin);
}

} // namespace

TargetsTab::TargetsTab(TPageContext& ctx, QWidget* tab) : QObject(tab), ctx_(ctx) {
    setObjectName(QStringLiteral("TargetsTabPage"));
    build(tab);
    BorderSalinityTarget = HighlightBorder(tab, "BorderSalinityTarget");
    BorderCAMTarget = HighlightBorder(tab, "BorderCAMTarget");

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
    // The salinity targets belong to the salinity pages, which register their conversions under
    // the editor's name (the density range also goes into the tank here).
    for (TFloatSpinEdit* e : {MyStdSal, MinSal, MaxSal, MyStdDens, MinDens, MaxDens, MyStdDensRel, MinDensRel, MaxDensRel,
                              MyStdCond, MinCond, MaxCond})
        connect(e, &TFloatSpinEdit::Change, this, [this, e] { ctx_.Handlers.run(e->objectName() + QStringLiteral("Change")); });
    connect(BtnResetMystd, &QPushButton::clicked, this, &TargetsTab::BtnResetMystdClick);

    PaintTexts();
    connect(&ctx_.Events, &TPageEvents::languageChanged, this, &TargetsTab::PaintTexts);

    TPageSteps& steps = ctx_.Steps;
    steps.TankDataLocal2GUI.add(kStepTargets, [this](int TI) { tankToPage(TI); });
    steps.GUI2TankDataLocal.add(kStepTargets, [this](int TI) { pageToTank(TI); });
    // The salinity targets travel with the tank's service record.
    steps.TankDataNimbo2GUI.add(kStepTargets, [this](int TI) {
        if (TI < 0 || ctx_.State.TankCount == 0) return;
        const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        SetLinked(MyStdSal, t.salTarget);
        SetLinked(MyStdDens, t.densityTarget);
        SetLinked(MyStdCond, t.conductivityTarget);
        SetLinked(MyStdDensRel, t.relDensityTarget);
    });
    steps.GUI2TankDataNimbo.add(kStepTargets, [this](int TI) {
        TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
        t.salTarget = LinkedValue(MyStdSal);
        t.densityTarget = LinkedValue(MyStdDens);
        t.conductivityTarget = LinkedValue(MyStdCond);
        t.relDensityTarget = LinkedValue(MyStdDensRel);
    });
    steps.CollectSettings.add(kStepTargets, [this](TSettingsModel& m) {
        for (const auto& [field, editor] : settingsFields()) m.*field = LinkedValue(editor);
    });
    steps.ApplySettings.add(kStepTargets, [this](const TSettingsModel& m) {
        for (const auto& [field, editor] : settingsFields()) SetLinked(editor, m.*field);
    });
    connect(&ctx_.Events, &TPageEvents::unitsChanged, this, &TargetsTab::paintCamTargets);

    const std::pair<const char*, void (TargetsTab::*)()> named[] = {
        {"MyStdKhChange", &TargetsTab::MyStdKhChange}, {"MyStdCaChange", &TargetsTab::MyStdCaChange},
        {"MyStdMgChange", &TargetsTab::MyStdMgChange}, {"ResetWPTargets", &TargetsTab::ResetWPTargets},
    };
    for (const auto& [name, handler] : named) ctx_.Handlers.setHandler(QString::fromLatin1(name), [this, handler] { (this->*handler)(); });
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

// The editors the settings file keeps, with their fields of the model.
std::vector<std::pair<double TSettingsModel::*, TFloatSpinEdit*>> TargetsTab::settingsFields() const {
    return {
        {&TSettingsModel::MyStdSal, MyStdSal},   {&TSettingsModel::MyStdDens, MyStdDens}, {&TSettingsModel::MyStdCond, MyStdCond},   {&TSettingsModel::MyStdMg, MyStdMg},
        {&TSettingsModel::MyStdCa, MyStdCa},     {&TSettingsModel::MyStdTemp, MyStdTemp}, {&TSettingsModel::MyStdTempF, MyStdTempF}, {&TSettingsModel::MinSal, MinSal},
        {&TSettingsModel::MaxSal, MaxSal},       {&TSettingsModel::MinDens, MinDens},     {&TSettingsModel::MaxDens, MaxDens},       {&TSettingsModel::MinCond, MinCond},
        {&TSettingsModel::MaxCond, MaxCond},     {&TSettingsModel::MinMg, MinMg},         {&TSettingsModel::MaxMg, MaxMg},           {&TSettingsModel::MinCa, MinCa},
        {&TSettingsModel::MaxCa, MaxCa},         {&TSettingsModel::MyN2, MyN2},           {&TSettingsModel::MyN3, MyN3},             {&TSettingsModel::MyStdKh, MyStdKh},
        {&TSettingsModel::MyStdALk, MyStdALk},   {&TSettingsModel::MyStdAlkPPM, MyStdAlkPPM}, {&TSettingsModel::MinKh, MinKh},       {&TSettingsModel::MinAlk, MinAlk},
        {&TSettingsModel::MinAlkPPM, MinAlkPPM}, {&TSettingsModel::MaxKh, MaxKh},         {&TSettingsModel::MaxAlk, MaxAlk},         {&TSettingsModel::MaxAlkPPM, MaxAlkPPM},
        {&TSettingsModel::MyAmmo, MyAmmo},       {&TSettingsModel::MySi, MySi},           {&TSettingsModel::MyStro, MyStro},         {&TSettingsModel::MyK, MyK},
        {&TSettingsModel::MyIod, MyIod},         {&TSettingsModel::MyStdDensRel, MyStdDensRel}, {&TSettingsModel::MinDensRel, MinDensRel},
        {&TSettingsModel::MaxDensRel, MaxDensRel}, {&TSettingsModel::MinN2, MinN2},   {&TSettingsModel::MaxN2, MaxN2},
        {&TSettingsModel::MinN3, MinN3},         {&TSettingsModel::MaxN3, MaxN3},         {&TSettingsModel::MyPhos, MyPhos},
        {&TSettingsModel::MinPhos, MinPhos},     {&TSettingsModel::MaxPhos, MaxPhos},     {&TSettingsModel::MinAmmo, MinAmmo},
        {&TSettingsModel::MaxAmmo, MaxAmmo},     {&TSettingsModel::MypH, MypH},           {&TSettingsModel::MinPh, MinPh},
        {&TSettingsModel::MaxPh, MaxPh},         {&TSettingsModel::MinSi, MinSi},         {&TSettingsModel::MaxSi, MaxSi},
        {&TSettingsModel::MinStro, MinStro},     {&TSettingsModel::MaxStro, MaxStro},     {&TSettingsModel::MinK, MinK},
        {&TSettingsModel::MaxK, MaxK},           {&TSettingsModel::MinIod, MinIod},       {&TSettingsModel::MaxIod, MaxIod},
    };
}

TTAnkRec* TargetsTab::selectedTank() {
    const int i = ctx_.State.SelectedTankIndex;
    return i >= 0 && i < MaxTanks ? &ctx_.State.TankList[static_cast<size_t>(i)] : nullptr;
}

void TargetsTab::paintCamTargets() {
    const TargetsTab& t = *this;
    SetCaptionOf(ctx_.Host.window(), QStringLiteral("LSalChangeCAMTarget"),
                 CAMvalues2Str(t.MyStdCa->Value(), LinkedValue(t.MyStdKh), t.MyStdMg->Value(), ctx_.State.Units));
}

void TargetsTab::MyStdKhChange() {
    TargetsTab& t = *this;
    const double dkh = LinkedValue(t.MyStdKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        MirrorLinked(t.MyStdALk, dKH2Alkalinity(dkh));
        MirrorLinked(t.MyStdAlkPPM, dKH2AlkPPM(dkh));
    }
    SetLinkedOf(ctx_.Host.window(), "SETArgetAlkdKH", dkh);
    ctx_.Handlers.run(QStringLiteral("CAMAlkChange"));
    paintCamTargets();
    ctx_.Handlers.run(QStringLiteral("FourZoneModell"));
    if (TTAnkRec* k = selectedTank()) k->dKHTarget = LinkedValue(t.MyStdKh);
    MarkCurrentTankChanged(ctx_);
}

void TargetsTab::MyStdALkChange() {
    TargetsTab& t = *this;
    if (ctx_.State.Units.Alkalinity == 2) {
        MirrorLinked(t.MyStdKh, Alkalinity2dKH(LinkedValue(t.MyStdALk)));
        MirrorLinked(t.MyStdAlkPPM, dKH2AlkPPM(LinkedValue(t.MyStdKh)));
    }
    const bool wasUpdating = ctx_.State.GuiUpdating;
    ctx_.State.GuiUpdating = true;
    SetLinkedOf(ctx_.Host.window(), "SETArgetAlkdKH", LinkedValue(t.MyStdKh));
    SetLinkedOf(ctx_.Host.window(), "SETArgetAlkMeq", LinkedValue(t.MyStdALk));
    ctx_.State.GuiUpdating = wasUpdating;
    ctx_.Handlers.run(QStringLiteral("CAMAlkChange"));
    paintCamTargets();
    if (TTAnkRec* k = selectedTank()) k->AlkTarget = t.MyStdALk->Value();
    MarkCurrentTankChanged(ctx_);
}

void TargetsTab::MyStdAlkPPMChange() {
    TargetsTab& t = *this;
    if (ctx_.State.Units.Alkalinity == 3) {
        MirrorLinked(t.MyStdKh, AlkPPM2dKH(LinkedValue(t.MyStdAlkPPM)));
        MirrorLinked(t.MyStdALk, dKH2Alkalinity(LinkedValue(t.MyStdKh)));
    }
    const bool wasUpdating = ctx_.State.GuiUpdating;
    ctx_.State.GuiUpdating = true;
    SetLinkedOf(ctx_.Host.window(), "SETArgetAlkdKH", LinkedValue(t.MyStdKh));
    SetLinkedOf(ctx_.Host.window(), "SETArgetAlkPPM", LinkedValue(t.MyStdAlkPPM));
    ctx_.State.GuiUpdating = wasUpdating;
    ctx_.Handlers.run(QStringLiteral("CAMAlkChange"));
    paintCamTargets();
    if (TTAnkRec* k = selectedTank()) k->AlkPPMTarget = t.MyStdAlkPPM->Value();
    MarkCurrentTankChanged(ctx_);
}

// The limits mirror like the target; they are stored without marking the tank.
void TargetsTab::MinKhChange() {
    TargetsTab& t = *this;
    const double dkh = LinkedValue(t.MinKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        MirrorLinked(t.MinAlk, dKH2Alkalinity(dkh));
        MirrorLinked(t.MinAlkPPM, dKH2AlkPPM(dkh));
    }
    if (TTAnkRec* k = selectedTank()) k->dKHMin = dkh;
    if (ctx_.State.MainGuiReady) ctx_.Handlers.run(QStringLiteral("PaintAlkLowerLimitLine"));
}

void TargetsTab::MaxKhChange() {
    TargetsTab& t = *this;
    const double dkh = LinkedValue(t.MaxKh);
    if (ctx_.State.Units.Alkalinity == 1) {
        MirrorLinked(t.MaxAlk, dKH2Alkalinity(dkh));
        MirrorLinked(t.MaxAlkPPM, dKH2AlkPPM(dkh));
    }
    if (TTAnkRec* k = selectedTank()) k->dKHMax = dkh;
    if (ctx_.State.MainGuiReady) ctx_.Handlers.run(QStringLiteral("PaintAlkUpperLimitLine"));
}

void TargetsTab::MinAlkChange() {
    TargetsTab& t = *this;
    if (ctx_.State.Units.Alkalinity == 2) {
        MirrorLinked(t.MinKh, Alkalinity2dKH(LinkedValue(t.MinAlk)));
        MirrorLinked(t.MinAlkPPM, dKH2AlkPPM(LinkedValue(t.MinKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkMin = t.MinAlk->Value();
}

void TargetsTab::MaxAlkChange() {
    TargetsTab& t = *this;
    if (ctx_.State.Units.Alkalinity == 2) {
        MirrorLinked(t.MaxKh, Alkalinity2dKH(LinkedValue(t.MaxAlk)));
        MirrorLinked(t.MaxAlkPPM, dKH2AlkPPM(LinkedValue(t.MaxKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkMax = t.MaxAlk->Value();
}

void TargetsTab::MinAlkPPMChange() {
    TargetsTab& t = *this;
    if (ctx_.State.Units.Alkalinity == 3) {
        MirrorLinked(t.MinKh, AlkPPM2dKH(LinkedValue(t.MinAlkPPM)));
        MirrorLinked(t.MinAlk, dKH2Alkalinity(LinkedValue(t.MinKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkPPMMin = t.MinAlkPPM->Value();
}

void TargetsTab::MaxAlkPPMChange() {
    TargetsTab& t = *this;
    if (ctx_.State.Units.Alkalinity == 3) {
        MirrorLinked(t.MaxKh, AlkPPM2dKH(LinkedValue(t.MaxAlkPPM)));
        MirrorLinked(t.MaxAlk, dKH2Alkalinity(LinkedValue(t.MaxKh)));
    }
    if (TTAnkRec* k = selectedTank()) k->AlkPPMMax = t.MaxAlkPPM->Value();
}

void TargetsTab::MyStdCaChange() {
    const TargetsTab& t = *this;
    SetLinkedOf(ctx_.Host.window(), "SETargetCa", t.MyStdCa->Value());
    ctx_.Handlers.run(QStringLiteral("CAMCaChange"));
    if (TTAnkRec* k = selectedTank()) k->CaTarget = RoundToInt(t.MyStdCa->Value());
    paintCamTargets();
    ctx_.Handlers.run(QStringLiteral("FourZoneModell"));
    MarkCurrentTankChanged(ctx_);
}

void TargetsTab::MyStdMgChange() {
    const TargetsTab& t = *this;
    SetCaptionOf(ctx_.Host.window(), QStringLiteral("LTargetMg"), FormatRealFixed(t.MyStdMg->Value(), 0));
    paintCamTargets();
    ctx_.Handlers.run(QStringLiteral("FourZoneModell"));
    if (TTAnkRec* k = selectedTank()) k->MgTarget = RoundToInt(t.MyStdMg->Value());
    MarkCurrentTankChanged(ctx_);
}

void TargetsTab::MyStdTempChange() {
    if (ctx_.State.Units.System == 1) MirrorLinked(MyStdTempF, Celsius2Fahrenheit(LinkedValue(MyStdTemp)));
}

void TargetsTab::MyStdTempFChange() {
    if (ctx_.State.Units.System == 2) MirrorLinked(MyStdTemp, Fahrenheit2Celsius(LinkedValue(MyStdTempF)));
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
    TargetsTab& t = *this;
    constexpr double meq = 2.809;
    const std::pair<TFloatSpinEdit*, double> starts[] = {
        {t.MyStdSal, 34.8},      {t.MinSal, 32},          {t.MaxSal, 36},
        {t.MyStdDens, 1.0232},   {t.MinDens, 1.0215},     {t.MaxDens, 1.024},
        {t.MyStdCond, 52.8},     {t.MinCond, 49},         {t.MaxCond, 56},
        {t.MyStdDensRel, 1.0262}, {t.MinDensRel, 1.0245}, {t.MaxDensRel, 1.027},
        {t.MyStdMg, 1300},       {t.MinMg, 1250},         {t.MaxMg, 1350},
        {t.MyStdCa, 440},        {t.MinCa, 360},          {t.MaxCa, 450},
        {t.MyStdTemp, 25},       {t.MyStdTempF, Celsius2Fahrenheit(25)},
        {t.MyN2, 0},             {t.MinN2, 0},            {t.MaxN2, 0.1},
        {t.MyN3, 5},             {t.MinN3, 0.01},         {t.MaxN3, 10},
        {t.MyPhos, 0.01},        {t.MinPhos, 0.01},       {t.MaxPhos, 0.2},
        {t.MyIod, 0.06},         {t.MinIod, 0.02},        {t.MaxIod, 0.1},
        {t.MyStdKh, 8},          {t.MinKh, 6},            {t.MaxKh, 10},
        {t.MyStdALk, 8 / meq},   {t.MinAlk, 6 / meq},     {t.MaxAlk, 10 / meq},
        {t.MyStdAlkPPM, 142.8},  {t.MinAlkPPM, 107.1},    {t.MaxAlkPPM, 178.5},
        {t.MyAmmo, 0},           {t.MinAmmo, 0},          {t.MaxAmmo, 0.1},
        {t.MypH, 8.1},           {t.MinPh, 7.8},          {t.MaxPh, 8.5},
        {t.MySi, 0},             {t.MinSi, 0},            {t.MaxSi, 0.1},
        {t.MyStro, 8},           {t.MinStro, 6},          {t.MaxStro, 9},
        {t.MyK, 390},            {t.MinK, 300},           {t.MaxK, 480},
    };
    for (const auto& [editor, value] : starts) SetLinked(editor, value);
}

void TargetsTab::tankToPage(int TI) {
    const TTAnkRec& k = ctx_.State.TankList[static_cast<size_t>(TI)];
    TargetsTab& g = *this;
    const std::pair<TFloatSpinEdit*, double> values[] = {
        {g.MinSal, k.SalMin},   {g.MaxSal, k.SalMax},   {g.MinDens, k.DensMin},       {g.MaxDens, k.DensMax},
        {g.MinCond, k.CondMin}, {g.MaxCond, k.CondMax}, {g.MinDensRel, k.DensRelMin}, {g.MaxDensRel, k.DensRelMax},
        {g.MyStdCa, k.CaTarget}, {g.MinCa, k.CaMin},    {g.MaxCa, k.CaMax},           {g.MyStdMg, k.MgTarget},
        {g.MinMg, k.MgMin},     {g.MaxMg, k.MgMax},     {g.MyStdKh, k.dKHTarget},     {g.MinKh, k.dKHMin},
        {g.MaxKh, k.dKHMax},
    };
    for (const auto& [editor, value] : values) SetLinked(editor, value);
    // The meq/l and ppm twins, which hold the dKH values with their editors' decimals.
    const double dkh[] = {k.dKHTarget, k.dKHMin, k.dKHMax};
    const double meq[] = {k.AlkTarget, k.AlkMin, k.AlkMax};
    const double ppm[] = {k.AlkPPMTarget, k.AlkPPMMin, k.AlkPPMMax};
    TFloatSpinEdit* const meqEditors[] = {g.MyStdALk, g.MinAlk, g.MaxAlk};
    TFloatSpinEdit* const ppmEditors[] = {g.MyStdAlkPPM, g.MinAlkPPM, g.MaxAlkPPM};
    for (int i = 0; i < 3; ++i) paintTwin(meqEditors[i], meq[i], dKH2Alkalinity(dkh[i]));
    for (int i = 0; i < 3; ++i) paintTwin(ppmEditors[i], ppm[i], dKH2AlkPPM(dkh[i]));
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

