#include "core/ui/TargetsTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/ui/widgets/Controls.h"

namespace {
template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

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
    l->setStyleSheet(QStringLiteral("color: #4a6a8a; font-size: 11px;"));
    return l;
}
} // namespace

TargetsTab::TargetsTab(QWidget* tab) {
    LSettingsTargetValues = label(tab, "LSettingsTargetValues");
    LSettingsTargetValues->setGeometry(80, 4, 600, 30);
    LSettingsTargetValues->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #1c4e80;"));

    // Salinity: target, minimum, maximum in each form (left column).
    GBMyTargetSalinity = group(tab, "GBMyTargetSalinity", 8, 40, 356, 300);
    {
        auto* g = new QGridLayout(GBMyTargetSalinity);
        g->setVerticalSpacing(4);
        g->addWidget(heading(GBMyTargetSalinity, "LTargetSal"), 0, 1);
        g->addWidget(heading(GBMyTargetSalinity, "LMinSalHeader"), 0, 2);
        g->addWidget(heading(GBMyTargetSalinity, "LMaxSalHeader"), 0, 3);
        const struct { const char* label; const char* unit; TFloatSpinEdit **std, **min, **max; const char *n0, *n1, *n2; int decimals; double step; } rows[] = {
            {"LMysal", "LMySalUnit", &MyStdSal, &MinSal, &MaxSal, "MyStdSal", "MinSal", "MaxSal", 1, 0.1},
            {"LMyDens", "LMyDensAtTemp", &MyStdDens, &MinDens, &MaxDens, "MyStdDens", "MinDens", "MaxDens", 4, 0.0001},
            {"LMyDensRel", "LMyRelDensAtTemp", &MyStdDensRel, &MinDensRel, &MaxDensRel, "MyStdDensRel", "MinDensRel", "MaxDensRel", 4, 0.0001},
            {"LMyCond", "LMyCondAtTemp", &MyStdCond, &MinCond, &MaxCond, "MyStdCond", "MinCond", "MaxCond", 1, 0.1},
        };
        int r = 1;
        for (const auto& row : rows) {
            g->addWidget(label(GBMyTargetSalinity, row.label), r, 0);
            *row.std = edit(GBMyTargetSalinity, row.n0, row.decimals, row.step);
            *row.min = edit(GBMyTargetSalinity, row.n1, row.decimals, row.step);
            *row.max = edit(GBMyTargetSalinity, row.n2, row.decimals, row.step);
            g->addWidget(*row.std, r, 1);
            g->addWidget(*row.min, r, 2);
            g->addWidget(*row.max, r, 3);
            QLabel* unit = label(GBMyTargetSalinity, row.unit);
            unit->setMinimumHeight(16);
            unit->setStyleSheet(QStringLiteral("color: #4a6a8a; font-size: 11px;"));
            g->addWidget(unit, r + 1, 1, 1, 3, Qt::AlignLeft | Qt::AlignTop);
            for (TFloatSpinEdit* e : {*row.std, *row.min, *row.max}) e->setMinimumHeight(26);
            r += 2;
        }
        if (auto* u = GBMyTargetSalinity->findChild<QLabel*>(QStringLiteral("LMySalUnit"))) u->setText(QStringLiteral("[psu]"));
        g->setColumnStretch(0, 1);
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

    // The standard temperature and the other targets (right column, below).
    GBMyTargetDoku = group(tab, "GBMyTargetDoku", 372, 196, 358, 250);
    {
        auto* g = new QGridLayout(GBMyTargetDoku);
        g->setVerticalSpacing(4);
        g->addWidget(label(GBMyTargetDoku, "LMytemp"), 0, 0);
        g->addWidget(MyStdTemp = edit(GBMyTargetDoku, "MyStdTemp", 1, 0.1), 0, 1);
        g->addWidget(MyStdTempF = edit(GBMyTargetDoku, "MyStdTempF", 1, 0.1), 0, 1);
        g->addWidget(LMyWPTempUnit = label(GBMyTargetDoku, "LMyWPTempUnit"), 0, 2);
        g->addWidget(heading(GBMyTargetDoku, "LTarget2"), 1, 1);
        const struct { const char* label; TFloatSpinEdit** e; const char* name; int decimals; double step; const char* unit; } rows[] = {
            {"LNitrit", &MyN2, "MyN2", 2, 0.01, "[mg/l]"},   {"LNitrat", &MyN3, "MyN3", 2, 0.1, "[mg/l]"},
            {"LAmmonium", &MyAmmo, "MyAmmo", 2, 0.01, "[mg/l]"}, {"Liod", &MyIod, "MyIod", 3, 0.01, "[mg/l]"},
            {"LStrontium", &MyStro, "MyStro", 1, 0.1, "[mg/l]"}, {"LMySilicat", &MySi, "MySi", 2, 0.01, "[mg/l]"},
            {"LKalium", &MyK, "MyK", 0, 10, "[mg/l]"},
        };
        int r = 2;
        for (const auto& row : rows) {
            g->addWidget(label(GBMyTargetDoku, row.label), r, 0);
            g->addWidget(*row.e = edit(GBMyTargetDoku, row.name, row.decimals, row.step), r, 1);
            g->addWidget(new QLabel(QString::fromLatin1(row.unit), GBMyTargetDoku), r, 2);
            ++r;
        }
        g->setColumnStretch(0, 1);
    }

    BtnResetMystd = named(new QPushButton(tab), "BtnResetMystd");
    BtnResetMystd->setGeometry(8, 350, 220, 30);
    BtnResetMystd->setCursor(Qt::PointingHandCursor);
}
