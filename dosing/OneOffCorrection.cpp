/*
 * Turns the deficits of calcium, alkalinity and magnesium into salt weights, spreads them over a
 * table of days and derives the page's results from that table. CalculateBalling1xAdaptation
 * drives the helpers, which share one TOneOffResult. The order matters: deficits, weights, day
 * counts, portions and totals come first, then the NaCl-free salt worked out from those totals,
 * then the grid cells and the levels. The critical values, the attainment check and the chart
 * points read the levels and so come last. An early return leaves the grids sized but blank.
 */
#include "dosing/OneOffCorrection.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/Units.h"
#include "dosing/FourZone.h"
#include "dosing/OneOffDose.h"
#include "i18n/TextTable.h"

namespace {

// Molar masses in g/mol; kNaCl is the sum of kNa and kCl, which the by-product conversion relies
// on.
constexpr double kNa = 22.9898, kCl = 35.4527, kNaCl = 58.4425;
constexpr double kNaHCO3 = 84.0069, kNa2CO3 = 105.988736;
const QString kBreak = QStringLiteral("\n");
const QString kNotAvailable = QStringLiteral("#NA");

QString Fixed(double v, int decimals) { return FormatRealFixed(v, decimals); }

// The written form of an amount: its decimals by size, then the unit.
QString Amount(double v, const QString& unit) { return Fixed(v, DoseDecimals(v)) + QLatin1Char(' ') + unit; }

// The dry grid has a row per salt and two caption columns, the liquid grid a row per stock
// solution and one caption column. With a single product for calcium and alkalinity, the
// alkalinity rows keep blank captions.
void Captions(const TOneOffInput& in, TOneOffResult& r) {
    const TCAM_Recipe& rc = in.Recipe;
    TOneOffGrid& g = r.GridDosage;
    TOneOffGrid& l = r.GridDosageLiq;
    g.set(0, 0, UiText(170));
    g.set(1, 0, UiText(169));
    l.set(0, 0, UiText(169));
    const bool oneProduct = rc.Def_Ca_Alk_Mode >= 2;
    if (oneProduct) {
        g.set(0, 1, rc.Prod_TxtShort_Ca);
        l.set(0, 1, rc.Prod_TxtShort_Ca);
    } else {
        g.set(0, 1, rc.Prod_Txt_Ca.isEmpty() ? QStringLiteral("CaCl2 x 2H2O") : rc.Prod_TxtShort_Ca);
        g.set(1, 1, UiText(96));
        l.set(0, 1, UiText(96));
        // A ready-made product takes the bicarbonate row alone and leaves the carbonate row blank,
        // matching the way its grams are put into one dose column.
        if (rc.Prod_Txt_Alk.isEmpty()) {
            g.set(0, 2, QStringLiteral("NaHCO3"));
            g.set(0, 3, QStringLiteral("Na2CO3"));
            g.set(1, 3, UiText(144));
        } else {
            g.set(0, 2, rc.Prod_TxtShort_Alk);
        }
        g.set(1, 2, UiText(144));
        l.set(0, 2, UiText(144));
    }
    if (rc.MG > 0) {
        if (rc.Prod_Txt_Mg.isEmpty()) {
            g.set(0, 4, QStringLiteral("MgCl2 x 6 H2O"));
            g.set(0, 5, QStringLiteral("MgSO4 x 7 H2O"));
            g.set(1, 5, UiText(95));
        } else {
            g.set(0, 4, rc.Prod_TxtShort_Mg);
        }
        g.set(1, 4, UiText(95));
        l.set(0, 3, UiText(95));
    }
    if (rc.Salt > 0) {
        g.set(0, 6, rc.Prod_Txt_Salt.isEmpty() ? UiText(86) : rc.Prod_TxtShort_Salt);
        g.set(1, 6, QStringLiteral("/"));
        l.set(0, 4, QStringLiteral("/"));
    }
    // Day d stands in column d + 1 of the dry grid but in column d of the liquid grid; ResultCells
    // uses the same offsets.
    for (int d = 1; d <= kOneOffDays; ++d) {
        const QString day = UiText(141) + QStringLiteral("-# ") + QString::number(d);
        g.set(d + 1, 0, day);
        l.set(d, 0, day);
    }
}

// Places n equal portions of amount from row first on, at most seven and up to day F, never
// past the table's last row.
void Spread(QVector<std::array<double, kOneOffDoseColumns>>& dose, int column, double amount, int n, int first, int F) {
    // A first row below 1 is refused too, since row 0 belongs to the totals.
    if (n <= 0 || first < 1) return; // nothing to spread: a day count of 0 divides nothing
    // The portion is amount / n even when fewer than n are placed: 100 g over 10 days gives seven
    // portions of 10 g, and the other 30 g appear nowhere in the table. Portions are assigned, not
    // added, so a second call for the same column and rows replaces the first.
    for (int i = 1; i <= n && i <= kOneOffDays && i <= F; ++i) {
        const qsizetype row = static_cast<qsizetype>(first) + i - 1;
        if (row >= dose.size()) return;
        dose[row][column] = amount / n;
    }
}

// A deficit that a correction raises: above 0 and a number (an actual value that is not one
// raises nothing).
bool Raises(double deficit) { return deficit > 0 && std::isfinite(deficit); }

// The stock-solution cells of one dose-table row d into liquid row row.
void LiquidCell(const TOneOffInput& in, TOneOffResult& r, int d, int row, double ml) {
    // Row 0 of the dose table goes to the separate one-column totals grid, the days to their own
    // columns.
    TOneOffGrid& grid = d == 0 ? r.GridDosageLiqTotal : r.GridDosageLiq;
    const int column = d == 0 ? 0 : d;
    if (in.ConcentrationMode == kConcentrationEqual) {
        grid.set(column, row, kNotAvailable, true);
    } else if (ml <= 0) {
        grid.set(column, row, QString());
    } else {
        const double v = in.UsUnits ? MilliLiter2Fl_oz(ml) : ml;
        grid.set(column, row, Amount(v, UnitText(435, in.UsUnits ? 2 : 1)), true);
    }
}

void ResultCells(const TOneOffInput& in, TOneOffResult& r) {
    const TBallingEditors& e = in.Editors;
    const TBallingContainers& c = e.Containers;
    // The smallest-volume mode mixes the containers at their real concentrations: the volumes
    // that hold the amounts follow them (the standard mode mixes at the recipe's).
    const bool real = in.ConcentrationMode == kConcentrationSmallest;
    // Alkalinity and magnesium can each come from two containers, so their real concentrations are
    // summed before the grams of both salts are converted to one volume.
    const double concCa = real ? c.RealCa : e.MsCa;
    const double concAlk = real ? c.RealAlk1 + c.RealAlk2 : e.MsAlk;
    const double concMg = real ? c.RealMg1 + c.RealMg2 : e.MsMg;
    const double concSalt = real ? c.RealSalt : e.MsSalt;
    const bool oneProduct = in.Recipe.Def_Ca_Alk_Mode >= 2;
    const QString gramUnit = UnitText(140, in.UsUnits ? 2 : 1);
    for (int d = 0; d <= kOneOffDays; ++d) {
        const auto& g = r.Dose[d];
        LiquidCell(in, r, d, 1, OneOffLiquidMl(g[kOneOffCaCl2], r.PF_Ca, concCa));
        // With one product the calcium row already stands for the whole dose, so the alkalinity
        // row stays blank.
        if (!oneProduct) LiquidCell(in, r, d, 2, OneOffLiquidMl(g[kOneOffNaHCO3] + g[kOneOffNa2CO3], r.PF_Alk, concAlk));
        LiquidCell(in, r, d, 3, OneOffLiquidMl(g[kOneOffMgCl2] + g[kOneOffMgSO4], r.PF_Mg, concMg));
        LiquidCell(in, r, d, 4, OneOffLiquidMl(g[kOneOffNaClFree], 1, concSalt));
        for (int col = 1; col < kOneOffDoseColumns; ++col) {
            double grams = g[col];
            // Changes the local copy alone: the dose table keeps these grams, and the levels and
            // the sodium chloride sums still count them.
            if (oneProduct && (col == kOneOffNaHCO3 || col == kOneOffNa2CO3)) grams = 0;
            QString text;
            if (grams > 0) text = Amount(in.UsUnits ? Gram2Ounces(grams) : grams, gramUnit);
            // The totals are tested first, so they are shown at either dose speed; the day cells
            // give way to the not-available mark when the whole amount is dosed at once.
            if (d == 0) {
                r.GridDosageTotal.set(0, col, text, !text.isEmpty());
            } else if (in.DoseSpeed == 0) {
                r.GridDosage.set(d + 1, col, text, !text.isEmpty());
            } else {
                r.GridDosage.set(d + 1, col, kNotAvailable, true);
            }
        }
    }
}

void Levels(TOneOffResult& r, const TOneOffInput& in) {
    r.CaLevel[0] = in.ActualCa;
    r.AlkLevel[0] = in.ActualAlkdKH;
    r.MgLevel[0] = in.ActualMg;
    for (int d = 1; d <= kOneOffDays; ++d) {
        const auto& g = r.Dose[d];
        // Raises the level by the portion's share of the whole weight. From 400 with a deficit of
        // 20, a portion of 25 g out of 100 g gives 405. A whole weight of 0 marks an element that
        // is not corrected; it keeps its level and nothing is divided by 0.
        auto next = [](double before, double portion, double whole, double deficit) {
            return whole > 0 ? RoundFloat(before + portion / whole * deficit, 2) : before;
        };
        r.CaLevel[d] = next(r.CaLevel[d - 1], g[kOneOffCaCl2], r.gCaV, r.dCa);
        r.AlkLevel[d] = next(r.AlkLevel[d - 1], g[kOneOffNaHCO3] + g[kOneOffNa2CO3], r.gAlkV, r.dAlk);
        r.MgLevel[d] = next(r.MgLevel[d - 1], g[kOneOffMgCl2] + g[kOneOffMgSO4], r.gMgV, r.dMg);
    }
}

void CriticalValues(const TOneOffInput& in, TOneOffResult& r) {
    const QString unitMg = UnitText(142, in.UsUnits ? 2 : 1);
    // The bands are those of the status page's warnings; the middle band reads "ok".
    auto line = [&](int nameRow, int band, const QString& value) {
        // The bands between these and the middle one still get a line but do not set the flag, so
        // they neither turn the text red nor open the form.
        if (band == -2 || band == 2) r.Bal1xCriticalValues = true;
        const QString bandText = band == 0 ? UiText(210) : WarningLevelText(band);
        r.Warnings += UiText(nameRow) + QStringLiteral(": ") + bandText + QStringLiteral(" -> ") + value + kBreak;
    };
    const double ca = r.CaLevel[7], alk = r.AlkLevel[7], mg = r.MgLevel[7];
    if (r.gCaV > 0) line(96, CaWarningLevel(ca), Fixed(ca, 0) + QLatin1Char(' ') + unitMg);
    if (r.gAlkV > 0) {
        // Only dKH is shown as dKH; meq/l stands for ppm as well.
        const QString value = in.AlkalinityUnit == 0 ? Fixed(alk, 1) + QLatin1Char(' ') + UiText(143)
                                                     : Fixed(dKH2Alkalinity(alk), 1) + QLatin1Char(' ') + UiText(148);
        line(144, AlkWarningLevel(alk), value);
    }
    if (r.gMgV > 0) line(95, MgWarningLevel(mg), Fixed(mg, 0) + QLatin1Char(' ') + unitMg);
    r.WarningsColour = r.Bal1xCriticalValues ? TOneOffTextColour::Red : TOneOffTextColour::Black;
}

void Attainment(const TOneOffInput& in, TOneOffResult& r) {
    auto check = [&](bool ticked, double deficit, double after, double target, double lo, double hi, int labelRow) {
        if (!ticked || deficit <= 0) return;
        // The lower limit is included, the upper one is not. A calcium target of 400 accepts 396
        // up to but not including 408. Raising 300 to 400 over 10 days without a wait reaches 370
        // on day 7, so the target counts as missed.
        const bool ok = after >= lo * target && after < hi * target;
        if (!ok) r.TargetMissed = true;
        r.Attainment += UiText(labelRow) + QStringLiteral(": ") + (ok ? QStringLiteral("ok") : UiText(289)) + kBreak;
    };
    check(in.CBCa, r.dCa, r.CaLevel[7], in.TargetCa, 0.99, 1.02, 287);
    check(in.CBAlk, r.dAlk, r.AlkLevel[7], in.TargetAlkdKH, 0.95, 1.06, 144);
    check(in.CBMg, r.dMg, r.MgLevel[7], in.TargetMg, 0.98, 1.05, 288);
    r.AttainmentColour = r.TargetMissed ? TOneOffTextColour::Red : TOneOffTextColour::Black;
}

void ChartPoints(const TOneOffInput& in, TOneOffResult& r) {
    if (in.AlkalinityUnit == 0 || in.AlkalinityUnit == 1) {
        r.FourZonePointsSet = true;
        // The levels stay in dKH throughout; the conversion is made for the plotted points alone.
        auto alk = [&](int d) { return in.AlkalinityUnit == 0 ? r.AlkLevel[d] : dKH2Alkalinity(r.AlkLevel[d]); };
        for (int d = 1; d <= 6; ++d) r.Series2.append(QPointF(r.CaLevel[d], alk(d)));
        r.Series3.append(QPointF(r.CaLevel[7], alk(7)));
    }
    // On the Mg chart's axis like its other points: Mg across, the fixed height 5.
    r.MgDosedPoint = QPointF(r.MgLevel[7], 5.0);
}

} // namespace

// Replaces both vectors, so earlier texts and bold marks are lost.
void TOneOffGrid::resize(int columns, int rows) {
    Columns = columns;
    Rows = rows;
    Text = QVector<QString>(columns * rows);
    Bold = QVector<bool>(columns * rows, false);
}

// Needs a prior resize and a column below Columns: in a 9-column grid, column 9 of row 0 has the
// same index as column 0 of row 1.
void TOneOffGrid::set(int column, int row, const QString& text, bool bold) {
    Text[row * Columns + column] = text;
    Bold[row * Columns + column] = bold;
}

// The calculation reads speed, mode and daily maxima from the input's own fields, not from
// Editors. Changing them in Editors afterwards has no effect until this is called again.
void SetOneOffRecipeEditors(TOneOffInput& in, const TBallingEditors& editors) {
    in.Editors = editors;
    in.DoseSpeed = editors.DoseSpeed;
    in.ConcentrationMode = editors.ConcentrationMode;
    in.MaxCaPerDay = editors.MaxCaPerDay;
    in.MaxdKHPerDay = editors.MaxdKHPerDay;
    in.MaxMgPerDay = editors.MaxMgPerDay;
}

// Examples: 150 gets 0 decimals, 0.2 gets 1 and 0.15 gets 2.
int DoseDecimals(double v) {
    if (v >= 100) return 0;
    if (v < 0.2) return 2;
    return 1;
}

TOneOffResult CalculateBalling1xAdaptation(const TOneOffInput& in) {
    TOneOffResult r;
    // The grids and the dose table are sized before the first return, so their cells can be read
    // whatever the outcome.
    r.GridDosage.resize(9, 7);
    r.GridDosageTotal.resize(1, 7);
    r.GridDosageLiq.resize(8, 5);
    r.GridDosageLiqTotal.resize(1, 5);
    r.Dose = QVector<std::array<double, kOneOffDoseColumns>>(kOneOffDoseRows, std::array<double, kOneOffDoseColumns>{});
    if (!in.TankAvailable) {
        r.Outcome = TOneOffOutcome::NoTank;
        r.MessageRow = 1041;
        return r;
    }
    if (!in.CBCa && !in.CBAlk && !in.CBMg) {
        r.Outcome = TOneOffOutcome::NothingTicked;
        r.MessageRow = 1791;
        return r;
    }
    const double V = in.VolumeLitres;
    const TBallingEditors& e = in.Editors;
    const TBallingContainers& c = e.Containers;
    // True when alkalinity gets a day count from its own deficit; otherwise it is tied to the
    // calcium days.
    const bool separateAlk = in.CaAlkAdaptation == 0 || in.CBBallingIgnoreBalancedDosing;
    const QString unitMg = UnitText(142, in.UsUnits ? 2 : 1);

    // These factors are applied in ResultCells, where dry grams become millilitres of stock
    // solution.
    r.PF_Ca = DryToLiquidFactor(e.PurityCaDry, e.PurityCa);
    r.PF_Alk = DryToLiquidFactor(e.PurityAlkDry, e.PurityAlk);
    r.PF_Mg = DryToLiquidFactor(e.PurityMgDry, e.PurityMg);

    // Magnesium.
    r.IonicBalance.MgStart = in.ActualMg;
    // The salt weights of a deficit for a volume; an element whose weight for the tank is no
    // number (a deficit beyond any real value) is not adjusted.
    const auto weightMg = [&](double litres) {
        // The deficit is read through the reference to r at the moment of the call, so r.dMg must
        // be set before this is used; the calcium and alkalinity lambdas work the same way.
        return Calculate_Balling_WeightInGramm_M(litres, r.dMg, e.PurityMgDry, c.MgRatio1, c.MgRatio2, c.WaterMgCl2, c.WaterMgSO4);
    };
    const auto weightCa = [&](double litres) { return Calculate_Balling_WeightInGramm_C(litres, r.dCa, e.PurityCaDry, c.WaterCaCl2); };
    const int model = in.Recipe.DefAlkCalcModell;
    const auto weightAlk = [&](double litres) {
        return Calculate_Balling_WeightInGramm_A(litres, r.dAlk, e.PurityAlkDry, c.RealAlk1, c.RealAlk2, model);
    };
    // Both volumes are tried because both weights are used later: the one for a litre feeds the
    // portions, the one for the tank feeds the levels.
    const auto weighable = [&](double deficit, const auto& weight) {
        return Raises(deficit) && std::isfinite(weight(1)) && std::isfinite(weight(V));
    };
    r.dMg = in.TargetMg - in.ActualMg;
    // Written as a negated comparison so that a concentration that is not a number is turned away
    // along with 0 and below.
    if (!in.CBMg || !weighable(r.dMg, weightMg) || !(e.MsMg > 0)) {
        // A deficit of 0 switches the element off for the rest of the run: its weights stay 0, its
        // level does not move and the attainment check skips it.
        r.dMg = 0;
        r.Summary += QStringLiteral("  ") + UiText(194) + kBreak;
    } else {
        r.Summary += QStringLiteral("  ") + UiText(193) + Fixed(in.ActualMg, 0) + QStringLiteral(" -> ") + Fixed(in.TargetMg, 0) +
                     QLatin1Char(' ') + unitMg + kBreak;
        const double g1 = weightMg(1);
        // The ratios are percentages: with 90 and 10, a weight of 5 g splits into 4.5 g and 0.5 g.
        // The two must add up to 100 for the portions to match gMgV.
        r.gMgCl2_1 = c.MgRatio1 * g1 / 100;
        r.gMgSO4_1 = c.MgRatio2 * g1 / 100;
        r.gMgV = weightMg(V);
    }
    // Calcium.
    r.IonicBalance.CaStart = in.ActualCa;
    r.IonicBalance.CaTarget = in.TargetCa;
    // Negative when the actual value is above the target; Raises then fails and the deficit
    // becomes 0.
    r.dCa = in.TargetCa - in.ActualCa;
    if (!in.CBCa || !weighable(r.dCa, weightCa) || !(e.MsCa > 0)) {
        r.dCa = 0;
        r.Summary += QStringLiteral("  ") + UiText(192) + kBreak;
    } else {
        r.Summary += QStringLiteral("  ") + UiText(191) + Fixed(in.ActualCa, 0) + QStringLiteral(" -> ") + Fixed(in.TargetCa, 0) +
                     QLatin1Char(' ') + unitMg + kBreak;
        r.gCa1 = weightCa(1);
        r.gCaV = weightCa(V);
    }
    // Alkalinity.
    r.IonicBalance.AlkStart = in.ActualAlkdKH;
    r.IonicBalance.AlkTarget = in.TargetAlkdKH;
    r.dAlk = ZeroIfNegative(in.TargetAlkdKH - in.ActualAlkdKH);
    if (!in.CBAlk || !weighable(r.dAlk, weightAlk) || !(e.MsAlk > 0)) {
        r.dAlk = 0;
        // A ticked element that needs no raise and an unticked one get different texts.
        r.Summary += QStringLiteral("  ") + UiText(in.CBAlk ? 203 : 330) + kBreak;
    } else {
        if (separateAlk) r.Summary += QStringLiteral("  ") + UiText(202) + Fixed(r.dAlk, 1) + QStringLiteral(" [°dH]") + kBreak;
        const double g1 = weightAlk(1);
        r.gNaHCO3_1 = c.AlkRatio1 * g1 / 100;
        r.gNa2CO3_1 = c.AlkRatio2 * g1 / 100;
        r.gAlkV = weightAlk(V);
    }
    // This exit applies with magnesium ticked; without it the run goes on and a correction with no
    // deficits returns Computed with blank dose cells.
    if (r.dCa <= 0 && r.dAlk <= 0 && r.dMg <= 0 && in.CBMg) {
        r.Outcome = TOneOffOutcome::NothingToRaise;
        r.MessageRow = 177;
        return r;
    }

    // Magnesium first: the other salts wait w days when Mg is low. However low the actual value,
    // the wait ends within the dose table: from kOneOffMaxDelay days on nothing of the other salts
    // falls into the week shown.
    r.w = ClampedInt(std::nearbyint((1200 - in.ActualMg) / 20));
    // The wait is a day for each 20 mg/l below 1200: an actual value of 1000 gives 10 days, 1200
    // or more gives none. Dosing everything at once cancels it.
    if (r.w < 1 || !in.CBMg || !in.MgTargetPanelVisible || in.DoseSpeed != 0) r.w = 0;
    // The cap is 201 - 1 - 7 = 193 days, so the first portion falls on row 194 and the seventh on
    // row 200, the last of the table.
    r.w = std::min(r.w, kOneOffMaxDelay);

    // The maxima per day are held at the lowest the maximum editors accept.
    r.nCa = OneOffDays(r.dCa, in.MaxCaPerDay, kMinMaxCaMgPerDay);
    r.nMg = OneOffDays(r.dMg, in.MaxMgPerDay, kMinMaxCaMgPerDay);
    // Alkalinity follows the calcium days in the balanced mode: with no calcium to raise it gets
    // no portions, and the attainment check says that its target is not met.
    r.nAlk = separateAlk ? OneOffDays(r.dAlk, in.MaxdKHPerDay, kMinMaxdKHPerDay) : r.nCa;
    r.F = 7;
    // Counts of 1 put each whole amount on day 1; an element without a deficit then gets a portion
    // of 0 g.
    if (in.DoseSpeed == 1) {
        r.F = 1;
        r.nCa = r.nAlk = r.nMg = 1;
    }

    r.DryGridsVisible = in.Recipe.AllowDryDosage;
    Captions(in, r);

    const bool alkProduct = !in.Recipe.Prod_Txt_Alk.isEmpty();
    const bool mgProduct = !in.Recipe.Prod_Txt_Mg.isEmpty();
    auto& dose = r.Dose;
    // A wait pushes portions out of the week: with w 3 and five portions they fall on days 4 to 8,
    // and the one on day 8 is neither shown nor totalled. The amount is the litre weight times V,
    // while Levels divides by the weight for V, so the two must stay proportional.
    Spread(dose, kOneOffCaCl2, r.gCa1 * V, r.nCa, 1 + r.w, r.F);
    if (alkProduct) {
        // The product's portions start on day 1 whatever w is; the separate salts below start
        // after the wait.
        Spread(dose, kOneOffNaHCO3, (r.gNaHCO3_1 + r.gNa2CO3_1) * V, r.nAlk, 1, r.F);
    } else {
        Spread(dose, kOneOffNaHCO3, r.gNaHCO3_1 * V, r.nAlk, 1 + r.w, r.F);
        Spread(dose, kOneOffNa2CO3, r.gNa2CO3_1 * V, r.nAlk, 1 + r.w, r.F);
    }
    if (mgProduct) {
        // Magnesium starts on day 1 in both branches, since the wait exists to let it go first.
        Spread(dose, kOneOffMgCl2, (r.gMgCl2_1 + r.gMgSO4_1) * V, r.nMg, 1, r.F);
    } else {
        Spread(dose, kOneOffMgCl2, r.gMgCl2_1 * V, r.nMg, 1, r.F);
        Spread(dose, kOneOffMgSO4, r.gMgSO4_1 * V, r.nMg, 1, r.F);
    }
    // The totals count the seven days shown; portions pushed past day 7 are not in them.
    auto total = [&](int col) {
        double s = 0;
        for (int d = 1; d <= kOneOffDays; ++d) s += dose[d][col];
        dose[0][col] = s;
    };
    // Must run before the sodium chloride sums, which read row 0. The NaCl-free column is left out
    // because its portions do not exist yet.
    for (int col = kOneOffCaCl2; col <= kOneOffMgSO4; ++col) total(col);

    // The sodium chloride that the by-products form, and the NaCl-free salt that completes it.
    TNaClEquivalents& n = r.NaCl;
    // A mole of calcium chloride brings two chlorides, enough for 2 * 58.4425 = 116.885 g of
    // sodium chloride; magnesium chloride counts the same way.
    n.NaClFromCaCl2 = dose[0][kOneOffCaCl2] * 2 * kCl / MolarMassCaCl2(in.Recipe.Def_CaCl2_Watercontent) * kNaCl / kCl;
    n.NaClFromMgCl2 = dose[0][kOneOffMgCl2] * 2 * kCl / MolarMassMgCl2(in.Recipe.Def_MgCl2_Watercontent) * kNaCl / kCl;
    n.NaClFromChloride = n.NaClFromCaCl2 + n.NaClFromMgCl2;
    // Bicarbonate brings one sodium per mole and carbonate two, so 84.0069 g of bicarbonate is
    // enough for 58.4425 g of sodium chloride.
    n.NaClFromSodium = (kNa * dose[0][kOneOffNaHCO3] / kNaHCO3 + dose[0][kOneOffNa2CO3] * 2 * kNa / kNa2CO3) * kNaCl / kNa;
    // The scarcer ion sets the limit: chloride for 100 g and sodium for 60 g form 60 g.
    n.NaClFormed = n.NaClFromChloride < n.NaClFromSodium ? n.NaClFromChloride : n.NaClFromSodium;
    n.NaClFreeSaltAmount = NaClFreeSaltFor(n.NaClFormed, e.NaClFreeSaltBox);
    // The salt follows the calcium days, or the alkalinity days when no calcium is dosed. With
    // both counts 0 nothing is placed. Its total has to be taken again afterwards.
    Spread(dose, kOneOffNaClFree, n.NaClFreeSaltAmount, r.nCa > 0 ? r.nCa : r.nAlk, 1 + r.w, r.F);
    total(kOneOffNaClFree);

    ResultCells(in, r);
    r.EqualDosagePanelVisible = in.ConcentrationMode == kConcentrationEqual;
    r.LiqGridsVisible = !r.EqualDosagePanelVisible;

    Levels(r, in);
    CriticalValues(in, r);
    Attainment(in, r);
    ChartPoints(in, r);

    TIonicBalanceValues& ib = r.IonicBalance;
    // An end level of 0 or less falls back to the actual value, so the dosed amount comes out as 0
    // instead of a false drop.
    ib.CaEnd = r.CaLevel[7] <= 0 ? in.ActualCa : r.CaLevel[7];
    ib.AlkEnd = r.AlkLevel[7] <= 0 ? in.ActualAlkdKH : r.AlkLevel[7];
    ib.MgEnd = r.MgLevel[7] <= 0 ? in.ActualMg : r.MgLevel[7];
    // The raise of this correction, as the ionic balance form compares it with the deficit.
    ib.CaDosed = ib.CaEnd - ib.CaStart;
    ib.AlkDosed = ib.AlkEnd - ib.AlkStart;

    // A missed target is enough on its own, while critical values count just in the balanced mode
    // when it is not overridden. ShowWarnings switches off both.
    r.ShowInfoForm = in.ShowWarnings &&
                     ((in.CaAlkAdaptation == 1 && !in.CBBallingIgnoreBalancedDosing && r.Bal1xCriticalValues) || r.TargetMissed);
    return r;
}
