#pragma once
// The reruns of a window (core/ui/PageReruns.h) under the names of their handlers, for tests that
// record or check them by name.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "core/ui/PageReruns.h"

inline std::vector<std::pair<QString, std::function<void()>*>> RerunsByName(TPageReruns& r) {
    std::vector<std::pair<QString, std::function<void()>*>> out;
#define ORLO_RERUN_BY_NAME(name) out.emplace_back(QStringLiteral(#name), &r.name);
    ORLO_SETTINGS_APPLY_HANDLERS(ORLO_RERUN_BY_NAME)
    ORLO_SETTINGS_OTHER_HANDLERS(ORLO_RERUN_BY_NAME)
    ORLO_RERUN_BY_NAME(SENoPoX_Amount_StocksolutionChange)
    ORLO_RERUN_BY_NAME(ComboNoPoX_NLevelChange)
    ORLO_RERUN_BY_NAME(FourZoneModell)
    ORLO_RERUN_BY_NAME(RePaint4ZoneDiagram)
    ORLO_RERUN_BY_NAME(Clear4ZoneDisplay)
    ORLO_RERUN_BY_NAME(PaintBallingAlkalinityControls)
    ORLO_RERUN_BY_NAME(BallingLiqClearCalc)
    ORLO_RERUN_BY_NAME(PaintWPChart)
    ORLO_RERUN_BY_NAME(ColFilterWPChart)
    ORLO_RERUN_BY_NAME(PaintDocuGUI)
    ORLO_RERUN_BY_NAME(UpdateWPGridUnits)
#undef ORLO_RERUN_BY_NAME
    const char* const containers[5] = {"Ca", "Alk", "Mg", "Salt", "SepTrace"};
    for (size_t c = 0; c < 5; ++c) {
        out.emplace_back(QStringLiteral("SECanSize%1Change").arg(QLatin1String(containers[c])), &r.SECanSizeChange[c]);
        out.emplace_back(QStringLiteral("SECanSize%1FractChange").arg(QLatin1String(containers[c])), &r.SECanSizeFractChange[c]);
    }
    return out;
}

// The rerun of that name; nullptr when there is none.
inline std::function<void()>* RerunNamed(TPageReruns& r, const QString& name) {
    for (const auto& [n, slot] : RerunsByName(r))
        if (n == name) return slot;
    return nullptr;
}
