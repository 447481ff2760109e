/*
 * Replaces the measurements in the application state with a generated log for a single tank.
 * Values follow slow waves with random noise on top, while remainders of the record number decide
 * which optional tests, salinity form, analysis and note a record gets. The generator starts from
 * a given seed, so the same build draws the same values on each run.
 */
#pragma once
// A made-up but realistic measurement log for the developer tools (screenshots, benchmarks):
// one tank, records every few days with the usual test-kit values, salinity read in all four
// forms, now and then an ICP analysis with trace elements, notes and comment-only entries.
#include <QStringList>
#include <cmath>
#include <random>

#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/Identifiers.h"

inline void FillDemoJournal(AppState& s, int records, unsigned seed = 7) {
    s.TankCount = 1;
    s.CurrentTankIndex = s.SelectedTankIndex = 0;
    TTAnkRec& t = s.TankList[0];
    t.name = QStringLiteral("Riff 420");
    t.TankID = QStringLiteral("DEMO-TANK-0001");
    t.Vol = 420;
    s.LocalMeasurements.clear();
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    const QStringList notes = {QStringLiteral("Wasserwechsel 40 l"), QStringLiteral("New Acropora frag added"),
                               QStringLiteral("Skimmer cleaned"), QStringLiteral("Futter umgestellt"),
                               QStringLiteral("Dosing pump recalibrated")};
    const TDateTime start = EncodeDateTime(2023, 1, 2, 18, 30);
    for (int i = 0; i < records; ++i) {
        TMeasurementRec r;
        r.ID = CreateGuid(true);
        r.journalID = CreateGuid(true);
        // Three days apart, shifted by up to 4 * 0.013 = 0.052 days, about 75 minutes, so the time
        // of day varies.
        r.date = start + i * 3.0 + (i % 5) * 0.013;
        r.lastChanged = r.date;
        // Sets value and flag together, so a zero, as in slot 12, still counts as measured.
        const auto set = [&](int slot, double v) {
            r.Values[static_cast<size_t>(slot)] = v;
            r.Measured[static_cast<size_t>(slot)] = true;
        };
        // Records 9, 26, 43 and so on carry a note and no values.
        const bool noteOnly = i % 17 == 9;
        if (!noteOnly) {
            const double wave = std::sin(i / 15.0);
            set(2, std::max(0.0, 6 + 3 * wave + noise(rng)));
            set(5, std::max(0.0, 0.04 + 0.02 * wave + 0.01 * noise(rng)));
            set(4, 430 + 12 * wave + 4 * noise(rng));
            set(3, 1330 + 25 * std::cos(i / 11.0) + 8 * noise(rng));
            set(6, 7.8 + 0.6 * wave + 0.15 * noise(rng));
            set(8, 8.1 + 0.1 * std::sin(i / 3.0));
            set(13, 25.2 + 0.5 * noise(rng));
            // Rarer tests: every 12, 18 and 27 days, left out where the record is a note only, as
            // record 60 is.
            if (i % 4 == 0) set(14, 395 + 10 * noise(rng));
            if (i % 6 == 0) set(11, 7.8 + 0.4 * noise(rng));
            if (i % 9 == 0) set(1, 0.01);
            set(12, 0);
            // Changes the form every 40 records: 0 to 39 use state 0, 40 to 79 state 1, and record
            // 160 starts over.
            r.SalinityToolState = (i / 40) % 4;
            const double psu = 34.8 + 0.4 * noise(rng);
            switch (r.SalinityToolState) {
            case 0: r.RawSalinity = psu; break;
            case 1: r.RawDensity = 1.0232 + 0.0004 * noise(rng); break;
            case 2: r.RawRelDensity = 1.0262 + 0.0004 * noise(rng); break;
            default: r.RawConductivity = 52.8 + 0.5 * noise(rng); break;
            }
            // Records 12, 37 and 62 get vendors 1, 2 and 3, then the cycle repeats.
            if (i % 25 == 12) { // an ICP analysis
                r.ICPVendor = 1 + (i / 25) % 3;
                r.ICPAnalysisID = QStringLiteral("%1").arg(4711000 + i);
                const int traces[] = {16, 19, 22, 25, 26, 28, 29, 30, 32, 36, 41, 18, 21, 31, 35};
                // Four slots have fixed larger values; the others get 0.001 to 0.007, so slot 16
                // gives 0.003.
                for (int slot : traces) set(slot, slot == 18 ? 4.4 : slot == 21 ? 65 : slot == 31 ? 10700 : slot == 35 ? 880
                                                                                                              : 0.001 * (1 + (slot % 7)));
            }
        }
        if (noteOnly || i % 7 == 3) r.comment = notes[i % notes.size()];
        // Comes last because it judges the finished record.
        r.CommentOnly = r.CommentOnlyImported = IsCommentOnly(r);
        s.LocalMeasurements.append(r);
    }
}
