/*
 * Works out how much salt mix or two-component concentrate a tank or its change water needs to
 * reach a target salinity, and what that does to Ca, KH and Mg. One Calculator serves one call:
 * run() checks the salinities, loads the salt's values, works out the deficits and the Balling
 * salts that cover them, then hands over to the method of the chosen mode. The NaCl that the
 * Balling salts bring is deducted from the salt in that method, so it has to be known before.
 * Every path leaves its outcome, numbers and finished texts in r_, and the rounded or formatted
 * texts never feed back into the calculation.
 */
#include "salt/SaltCalc.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "i18n/UnitTexts.h"
#include "salt/Salinity.h"

namespace {
// Text rows of the calculator.
constexpr int kRowOutOfRange = 1187, kRowBrackish = 1188, kRowHigh = 1189;
constexpr int kRowTankTooHigh = 1798, kRowNoAdaptation = 1459, kRowNoCalculation = 1460;
constexpr int kRowNotRequired = 1510, kRowEquals = 353, kRowOr = 1463;
constexpr int kRowValuesAfter = 1470, kRowValuesAfterWC = 1471, kRowNotEvaluated = 510, kRowValuesAfter2 = 689;
constexpr int kRowNoDryDosage = 997, kRowWaterChangeNotEnough = 1464;
constexpr int kRowIncreased = 468, kRowWith = 458, kRowAlsoAdjusted = 471, kRowReduced = 1504, kRowWaterChange = 469;
constexpr int kRowAdjusted = 1509, kRowAnd = 483;

// Caption and documentation rows of the result pages 0..11 (page 7 is never chosen).
constexpr int kCaptionRow[12] = {1473, 1473, 1469, 1474, 1476, 1475, 1475, 0, 1474, 1476, 1473, 1473};
// Page 2 gets 1501 from here, but mode1 replaces it with 1503 after show(), because there the page
// stands for a water change that is too small.
constexpr int kDocuRow[12] = {1501, 1501, 1501, 1502, 1502, 1503, 1503, 0, 1502, 1502, 1501, 1501};

// Molar masses for the NaCl equivalents of the Balling salts.
constexpr double kNaCl = 58.4425, kNa = 22.9898, kCl = 35.4527, kNaHCO3 = 84.0069, kNa2CO3 = 105.988736;
// A salt below this many grams is not listed and brings no NaCl equivalent.
constexpr double kListedGrams = 0.1;
// The concentrate's loop adds one millilitre per pass; beyond this the inputs are not sensible.
constexpr int kMaxConcentratePasses = 10'000'000;

// Rounded to a whole number, halves to even; a value beyond the range of int is held at its end,
// so a huge volume keeps its sign.
int round0(double v) { return ClampedInt(std::nearbyint(v)); }

// Target minus present value for each parameter: above 0 something is missing, below 0 the water
// already holds more than the target.
struct Deficits {
    double Ca = 0, KH = 0, Mg = 0;
    bool anyAbove0() const { return Ca > 0 || KH > 0 || Mg > 0; }
    bool anyBelow0() const { return Ca < 0 || KH < 0 || Mg < 0; }
    Deficits minus(double Ca_, double KH_, double Mg_) const { return {Ca - Ca_, KH - KH_, Mg - Mg_}; }
    Deficits atLeast0() const { return {std::max(0.0, Ca), std::max(0.0, KH), std::max(0.0, Mg)}; }
};

// A listing of Balling salts: the dose lines and the product names.
struct Listing {
    // Line n of dose belongs to line n of product. With nothing to list, dose holds a single text
    // and product stays empty.
    QString dose, product;
    bool any = false;
};

// Keeps references to the input and the callback, so both must outlive it. The members start at
// their defaults and are not reset, so each calculation needs a new object.
class Calculator {
public:
    Calculator(const TSaltCalcInput& in, const std::function<bool(const QString&)>& confirm) : in_(in), confirm_(confirm) {}
    TSaltCalcResult run();

private:
    bool plausible(double psu, const QString& bracket);
    // Sets only the outcome and message; what was filled before, such as the questions or the NaCl
    // equivalents, stays in the result.
    void endWith(TSaltCalcOutcome outcome, const QString& message = {}) {
        r_.outcome = outcome;
        r_.message = message;
    }
    // The Balling salts of one part (volume Q, deficits D), in grams.
    TBallingSaltGrams partSalts(double Q, const Deficits& D) const {
        return in_.chemistry ? in_.chemistry->Grams(Q, D.Ca, D.KH, D.Mg, in_.recipe) : TBallingSaltGrams{};
    }
    double naclEquivalent(const TBallingSaltGrams& g) const;
    TBallingSaltGrams display(const TBallingSaltGrams& g) const;
    // Lists each salt whose tested amount (Alk and Mg: both shares) is above the threshold.
    Listing listing(const TBallingSaltGrams& shown, const TBallingSaltGrams& tested, double threshold, bool breakAfterEach) const;
    QString weight(double grams, int decimals) const; // display unit with its label
    QString saltVolume(double ml) const;
    QString litres(double l, int decimals) const;
    QString docuNumber(double v) const { return FormatRealFixed(v, 2); }
    QString quotedSalt() const { return QLatin1Char('"') + in_.saltEntry + QLatin1Char('"'); }
    void valuesAfter(double Ca, double KH, double Mg, const QString& lineStart);
    void show(int page);
    void mode0();
    void mode1();
    void mode2();
    void dryWaterChange(double S, double growth);
    void components(double ml1, double ml2, int flOzDecimals, bool pounds);
    void tankDoses(double brought);
    // Both must be above 0: mode0 divides by c1_, and the two components are always dosed in the
    // proportion c1_ to c2_.
    bool concentrateComponentsUsable() const { return c1_ > 0 && c2_ > 0; }

    const TSaltCalcInput& in_;
    const std::function<bool(const QString&)>& confirm_;
    TSaltCalcResult r_;
    bool us_ = false;
    // Target and actual salinity in psu, tank volume and water-change volume in litres.
    double St_ = 0, Sa_ = 0, V_ = 0, W_ = 0;
    // Contents of the salt at the reference salinity, then SF_ in psu times litres per gram, BD_
    // in grams per litre, c1_ and c2_ in ml per psu and litre, d1_ and d2_ in grams per ml.
    double Ca34_ = 0, KH34_ = 0, Mg34_ = 0, SF_ = 0, BD_ = 1000, c1_ = 0, c2_ = 0, d1_ = 0, d2_ = 0;
    // Litres of tank water that stay, litres of change water, and the salinity step, which is
    // negative when the tank is too salty.
    double w_ = 0, t_ = 0, dS_ = 0;
    Deficits Dtank_, Dwc_;
    bool tankCorrection_ = false, wcCorrection_ = false, dryDosage_ = false;
    TBallingSaltGrams tankSalts_, wcSalts_;
};

// Returns true to go on; on false the outcome is already set and run() must return at once. An
// implausible but possible value is put to the user, and without a callback that counts as
// declined. The question stays in r_.questions either way.
bool Calculator::plausible(double psu, const QString& bracket) {
    const int row = SalinityPlausibilityRow(psu);
    if (row == 0) return true;
    const QString text = QLatin1Char('[') + bracket + QStringLiteral("] ") + UiText(row);
    if (row == kRowOutOfRange) {
        endWith(TSaltCalcOutcome::Error, text);
        return false;
    }
    r_.questions << text;
    if (confirm_ && confirm_(text)) return true;
    endWith(TSaltCalcOutcome::Declined);
    return false;
}

// Chloride comes from the Ca and Mg salts, sodium from the alkalinity salts, and they count as
// NaCl only as far as both are there, hence the smaller of the two at the end. One mole of CaCl2
// carries two of chloride and so stands for 116.885 g of NaCl, but with no alkalinity salt dosed
// the result is still 0.
double Calculator::naclEquivalent(const TBallingSaltGrams& g) const {
    const TSaltCalcRecipe& rc = in_.recipe;
    if (!in_.chemistry) return 0;
    // Chloride: the chloride fraction of each salt at its water content (the hydrates of the
    // dosing recipes: CaCl2·2H2O and MgCl2·6H2O).
    double cl = 0;
    if (g.CaCl2 > kListedGrams) cl += g.CaCl2 * 2 * kCl / in_.chemistry->MolarMassCaCl2(rc.WaterContentCaCl2) * kNaCl / kCl;
    // The threshold looks at both magnesium shares, but only MgCl2 adds chloride; MgSO4 has none.
    if (g.mg() > kListedGrams) cl += g.MgCl2 * 2 * kCl / in_.chemistry->MolarMassMgCl2(rc.WaterContentMgCl2) * kNaCl / kCl;
    double na = 0;
    if (g.alk() > kListedGrams) {
        // The ratio is the percentage of NaHCO3 by mass and the rest is Na2CO3, which carries two
        // sodium per mole. With 100 percent, 84.0069 g give 58.4425 g of NaCl.
        const double r1 = rc.AlkRatio1, r2 = 100 - rc.AlkRatio1;
        double perGram = 0;
        if (r1 > 0) perGram += r1 / 100 * kNa / kNaHCO3;
        if (r2 > 0) perGram += 2 * r2 / 100 * kNa / kNa2CO3;
        na = perGram * g.alk() * kNaCl / kNa;
    }
    return std::min(std::max(0.0, cl), std::max(0.0, na));
}

TBallingSaltGrams Calculator::display(const TBallingSaltGrams& g) const {
    if (!us_) return g;
    return {Gram2Ounces(g.CaCl2), Gram2Ounces(g.NaHCO3), Gram2Ounces(g.Na2CO3), Gram2Ounces(g.MgCl2), Gram2Ounces(g.MgSO4)};
}

// Only formats and adds the label: v must already be in the display unit, so callers convert grams
// to ounces first in US units.
QString Calculator::weight(double v, int decimals) const {
    return FormatRealFixed(v, decimals) + QLatin1Char(' ') + UnitText(139, in_.units.System);
}

// The tested amounts decide whether a salt appears, the amounts in s are what is printed. With a
// product name of the recipe the two shares of Alk or Mg are one weight; without one they are
// printed apart, joined by a slash, and a share of 0 is left out.
Listing Calculator::listing(const TBallingSaltGrams& s, const TBallingSaltGrams& tested, double threshold, bool breakAfterEach) const {
    const TSaltCalcRecipe& rc = in_.recipe;
    QStringList dose, product;
    const auto shares = [this](double a, double b) {
        QStringList parts;
        if (a > 0) parts << weight(a, 1);
        if (b > 0) parts << weight(b, 1);
        return parts.join(QLatin1Char('/'));
    };
    if (tested.CaCl2 > threshold) {
        dose << weight(s.CaCl2, 1);
        product << (rc.Prod_TxtShort_Ca.isEmpty() ? in_.chemistry->CalciumSaltName(rc.WaterContentCaCl2) : rc.Prod_TxtShort_Ca);
    }
    if (tested.alk() > threshold) {
        const bool named = !rc.Prod_TxtShort_Alk.isEmpty();
        dose << (named ? weight(s.alk(), 1) : shares(s.NaHCO3, s.Na2CO3));
        product << (named ? rc.Prod_TxtShort_Alk : in_.chemistry->AlkalinitySaltName(rc.AlkRatio1));
    }
    if (tested.mg() > threshold) {
        const bool named = !rc.Prod_TxtShort_Mg.isEmpty();
        dose << (named ? weight(s.mg(), 1) : shares(s.MgCl2, s.MgSO4));
        product << (named ? rc.Prod_TxtShort_Mg : in_.chemistry->MagnesiumSaltName(rc.MgRatio1, rc.WaterContentMgCl2, rc.WaterContentMgSO4));
    }
    Listing l;
    l.any = !dose.isEmpty();
    if (!l.any) {
        l.dose = UiText(kRowNotRequired);
        return l;
    }
    const QString nl = QStringLiteral("\r\n");
    l.dose = dose.join(nl);
    l.product = product.join(nl);
    if (breakAfterEach) {
        l.dose += nl;
        l.product += nl;
    }
    return l;
}

QString Calculator::saltVolume(double ml) const {
    const QString cups = FormatRealFixed(MilliLiter2Cups(ml), 1) + QStringLiteral(" [cups]");
    const QString equals = UiText(kRowEquals);
    if (us_) return FormatRealFixed(MilliLiter2Fl_oz(ml), 1) + QStringLiteral(" [fl oz] ") + equals + QStringLiteral("\r\n") + cups;
    return FormatRealFixed(ml, 0) + QStringLiteral(" [ml] ") + equals + QStringLiteral("\r\n") + cups;
}

// Takes litres in both unit systems and converts by itself, unlike weight().
QString Calculator::litres(double l, int decimals) const {
    return FormatRealFixed(us_ ? Liter2Gal(l) : l, decimals) + QLatin1Char(' ') + UnitText(138, in_.units.System);
}

// Keeps the three values as numbers beside their text. The exchange branches of mode0 and mode1
// change or clear the text afterwards, while the numbers stay.
void Calculator::valuesAfter(double Ca, double KH, double Mg, const QString& lineStart) {
    r_.resultCa = Ca;
    r_.resultKH = KH;
    r_.resultMg = Mg;
    r_.valuesAfter = lineStart + CAMvalues2Str(Ca, KH, Mg, in_.units);
}

// Fills what depends on the page alone. A method that wants another docuRow has to set it after
// this call.
void Calculator::show(int page) {
    r_.outcome = TSaltCalcOutcome::Form;
    r_.page = page;
    r_.caption = UiText(kCaptionRow[page]) + QStringLiteral(" [") + in_.salt.name + QLatin1Char(']');
    r_.docuRow = kDocuRow[page];
    r_.bulkDensityKnown = in_.bulkDensityKnown;
    switch (page) {
    // These pages change the tank itself, so its new values can be taken over. Pages 3, 4, 8 and 9
    // of mode 2 only prepare change water and leave the flags alone.
    case 0: case 1: case 2: case 5: case 6: case 10: case 11:
        r_.copySalinity = r_.copyCAM = true;
        r_.resultSalinity = in_.targetReading;
        break;
    default: break;
    }
}

// --- Mode 0: change the tank's salinity -------------------------------------------------------

// The Balling salts of the tank for what the salt mix or concentrate does not bring itself
// (`brought` psu of the salt at 34.8 psu added to the tank): each listed above 0 g.
void Calculator::tankDoses(double brought) {
    // The salt's own contribution is taken off each deficit and cut at 0, so a surplus of one
    // parameter never becomes a negative dose. With brought 0.1 and Ca34_ 420, the calcium deficit
    // shrinks by 42.
    const Deficits D = Dtank_.minus(brought * Ca34_, brought * KH34_, brought * Mg34_).atLeast0();
    const TBallingSaltGrams g = partSalts(w_, D);
    const Listing l = listing(display(g), g, 0, true);
    r_.doseText = l.dose;
    r_.productText = l.product;
}

void Calculator::mode0() {
    // Litres to replace with fresh water so that the rest dilutes to the target: 200 litres at 36
    // psu with target 34.2 give 200 * (1 - 0.95) = 10. A negative value means salt is missing. The
    // plausibility check has already ruled out Sa_ = 0.
    const double E = w_ * (1 - St_ / Sa_);
    // The decision is made on whole litres, so an exchange of up to half a litre, in either
    // direction, counts as no change.
    const int e = round0(E);
    if (e == 0) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoAdaptation));
    if (e > 0) {
        // Too salty: exchange tank water for fresh water.
        r_.exchangeLitres = E;
        r_.exchangeVolume = litres(E, 2);
        show(2);
        // Fresh water is taken to bring none of the three, so they all fall by the same factor as
        // the salinity.
        valuesAfter(in_.tankCa * St_ / Sa_, in_.tankKH * St_ / Sa_, in_.tankMg * St_ / Sa_, {});
        r_.valuesAfter = in_.adaptCAM ? UiText(kRowNotEvaluated) + QStringLiteral("\r\n") + UiText(kRowValuesAfter2) + r_.valuesAfter
                                      : QString();
        r_.docuText = UiText(kRowReduced) + QStringLiteral(" (") + docuNumber(Sa_) + QStringLiteral(" -> ") + docuNumber(St_) +
                      QStringLiteral("[psu])");
        return;
    }
    const bool withCAM = in_.adaptCAM && dryDosage_;
    const QString docu = UiText(kRowIncreased) + QLatin1Char(' ') + UiText(kRowWith) + quotedSalt() + QStringLiteral(" (") +
                         docuNumber(Sa_) + QStringLiteral("->") + docuNumber(St_) + QStringLiteral("[psu])") +
                         (withCAM ? QStringLiteral("; ") + UiText(kRowAlsoAdjusted) : QString());
    if (in_.saltType == 0) {
        // SF_ is still 0 when the data basis is neither 0 nor 1; the negated test also catches a
        // NaN.
        if (!(SF_ > 0)) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
        // The NaCl of the Balling salts may cover the whole step: then no salt mix is added.
        const double S = std::max(0.0, w_ * dS_ / SF_ - r_.neqTank);
        // 200 litres, a step of 2 psu and SF_ 0.8 need 500 g; if the Balling salts bring 60 g of
        // NaCl, S is 440 g, and at a BD_ of 1100 that is 400 ml.
        const double ml = S / (BD_ / 1000);
        r_.saltGrams = S;
        r_.saltAmount = us_ ? weight(Gram2Ounces(S), 1) : weight(S, 0);
        r_.saltVolume = saltVolume(ml);
        show(withCAM ? 1 : 0);
        if (withCAM) {
            // What the salt mix brings itself is not dosed again.
            tankDoses(S * SF_ / kSaltReferencePsu / w_);
            // The text says at least, because the salt mix alone may bring more of a parameter
            // than was missing.
            valuesAfter(in_.targetCa, in_.targetKH, in_.targetMg, UiText(kRowValuesAfter) + QStringLiteral(" >="));
        } else {
            // The rise in salinity as a share of the reference salinity: 440 g at SF_ 0.8 in 200
            // litres raise it by 1.76 psu, so each parameter gains about 5 percent of its content
            // at the reference.
            const double f = S * SF_ / kSaltReferencePsu / V_;
            valuesAfter(Ca34_ * f + in_.tankCa, KH34_ * f + in_.tankKH, Mg34_ * f + in_.tankMg,
                        UiText(kRowValuesAfter) + QStringLiteral(" >="));
        }
        r_.docuText = docu;
        return;
    }
    if (in_.saltType != 1) return endWith(TSaltCalcOutcome::Silent);

    // Two-component concentrate: start from the amounts for the salinity step, then add 1 ml of
    // component 1 per pass until the tank, diluted by what is taken out for the concentrate,
    // reaches the target.
    if (!concentrateComponentsUsable()) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
    // Psu times litres still to be supplied; a gram of NaCl counts as one psu in one litre.
    const double base = std::max(0.0, w_ * dS_ - r_.neqTank);
    const double ml1 = base * c1_, ml2 = base * c2_;
    int n = 0;
    for (int k = 0;; ++k) {
        // Ends the loop for extreme inputs, and also when reached is NaN, since that comparison
        // never becomes true.
        if (k >= kMaxConcentratePasses) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
        n = k + 1;
        // Sum of the tank water left after taking out the starting amounts, the NaCl of the
        // Balling salts and component 1, where c1_ ml stand for one psu in one litre. With 100
        // litres, 33 to 35 psu and c1_ = c2_ = 8, both start at 1600 ml and reached at 33.944; k =
        // 845 is the first to suffice, so n is 846 and each component ends at 2446 ml.
        const double reached = (w_ - (ml1 + ml2) / 1000) * Sa_ / w_ + r_.neqTank / w_ + (ml1 + k) / (c1_ * w_);
        if (reached >= St_) break;
    }
    // Component 2 grows in the proportion of the two components.
    const double comp1 = ml1 + n, comp2 = ml2 + n * c2_ / c1_;
    r_.concentratePasses = n;
    components(comp1, comp2, 0, true);
    // The tank water to take out equals the volume of the two components, so the water level stays
    // the same.
    const double L = (comp1 + comp2) / 1000;
    r_.concRemove = FormatRealFixed(us_ ? Liter2Gal(L) : L, 3) + (us_ ? QStringLiteral(" gal") : QStringLiteral(" L"));
    show(withCAM ? 11 : 10);
    if (withCAM) {
        // What the concentrate brings is counted from the amounts before the passes.
        tankDoses((ml1 + ml2) / (c1_ + c2_) / kSaltReferencePsu / w_);
        valuesAfter(in_.targetCa, in_.targetKH, in_.targetMg, UiText(kRowValuesAfter) + QLatin1Char(' '));
    } else {
        const double P = Calculate_PSU_SaltConcentrate(in_.salt.Comp1_ml_per_ppt_1L, in_.salt.Comp2_ml_per_ppt_1L);
        // Mixes the remaining V_ - L litres of tank water with L litres of concentrate, whose
        // content is scaled from the reference salinity to its strength P. For a tank value of
        // 400, V_ 100, L 4, x34 420 and P 62.5 the result is about 414.
        const auto after = [&](double tank, double x34) { return (tank * (V_ - L) + L * x34 * P / kSaltReferencePsu) / V_; };
        valuesAfter(after(in_.tankCa, Ca34_), after(in_.tankKH, KH34_), after(in_.tankMg, Mg34_), UiText(kRowValuesAfter) + QLatin1Char(' '));
    }
    r_.docuText = docu;
}

// --- Mode 2 and the water-change salt of mode 1 ---------------------------------------------

void Calculator::mode2() {
    const bool withCAM = in_.adaptCAM && dryDosage_;
    const QString unit = UnitText(138, in_.units.System);
    const auto docu = [&](const QString& volume, const QString& psuEnd) {
        return UiText(kRowWaterChange) + QLatin1Char(' ') + volume + QLatin1Char(' ') + unit + QLatin1Char(' ') + UiText(kRowWith) +
               quotedSalt() + QStringLiteral(" (") + docuNumber(St_) + psuEnd +
               (withCAM ? QStringLiteral("; ") + UiText(kRowAlsoAdjusted) : QString());
    };
    const Listing wcList = listing(display(wcSalts_), wcSalts_, kListedGrams, false);
    if (in_.saltType == 0) {
        if (!(SF_ > 0)) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
        // The change water is taken to start without salt, so it needs the full target: 20 litres
        // at 35 psu and SF_ 0.8 take 875 g, less the NaCl of its Balling salts.
        const double S = t_ * St_ / SF_ - r_.neqWC;
        if (round0(S) == 0) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
        if (round0(S) < 0) return endWith(TSaltCalcOutcome::Silent);
        // Here t_ is the fresh water, and the dissolved salt adds to its volume: 20 litres at 35
        // psu grow by about 0.43 litres.
        dryWaterChange(S, t_ * St_ * kSaltWaterGrowth);
        r_.saltAmount = weight(us_ ? Gram2Ounces(S) : S, 1);
        show(withCAM ? 4 : 3);
        if (withCAM) {
            r_.doseText = wcList.dose;
            r_.productText = wcList.product;
        }
        r_.docuText = docu(FormatRealFixed(us_ ? Liter2Gal(r_.saltWaterLitres) : r_.saltWaterLitres, 1), QStringLiteral("[psu])"));
        return;
    }
    if (in_.saltType != 1) return endWith(TSaltCalcOutcome::Silent);
    if (!concentrateComponentsUsable()) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
    const double ml1 = t_ * St_ * c1_, ml2 = t_ * St_ * c2_;
    // With concentrate t_ is the finished volume, and fresh water only fills up what the
    // components leave. For 20 litres at 35 psu with c1_ = c2_ = 8, the components take 11.2
    // litres and 8.8 remain.
    const double fresh = (t_ * 1000 - (ml1 + ml2)) / 1000;
    // No water to mix, or components that would need more than the water itself: nothing to pour.
    if (round0(ml1 + ml2) <= 0 || fresh < 0) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
    components(ml1, ml2, 1, false);
    const QString u = us_ ? QStringLiteral(" [gal]") : QStringLiteral(" [L]");
    const QString total = FormatRealFixed(us_ ? Liter2Gal(t_) : t_, 1);
    r_.concFreshWater = FormatRealFixed(us_ ? Liter2Gal(fresh) : fresh, 1) + u;
    r_.concTotal = total + u;
    r_.saltWaterLitres = t_;
    show(withCAM ? 9 : 8);
    if (withCAM) {
        r_.doseText = wcList.dose;
        r_.productText = wcList.product;
    }
    r_.docuText = docu(total, QStringLiteral(" [psu])"));
}

// The two components' amounts: volumes in ml (fl oz with flOzDecimals in US units) and weights in
// kg (US: pounds, or ounces).
void Calculator::components(double ml1, double ml2, int flOzDecimals, bool pounds) {
    r_.comp1Ml = ml1;
    r_.comp2Ml = ml2;
    r_.comp1Name = in_.salt.Comp1_Txt;
    r_.comp2Name = in_.salt.Comp2_Txt;
    const auto volume = [&](double ml) {
        return us_ ? FormatRealFixed(MilliLiter2Fl_oz(ml), flOzDecimals) + QStringLiteral(" fl oz") : FormatRealFixed(ml, 0) + QStringLiteral(" ml");
    };
    const auto mass = [&](double grams) {
        QString w = FormatRealFixed(grams / 1000, 3) + QStringLiteral(" kg");
        if (us_) w = pounds ? FormatRealFixed(Gram2Pounds(grams), 3) + QStringLiteral(" lbs") : FormatRealFixed(Gram2Ounces(grams), 3) + QStringLiteral(" oz");
        return UiText(kRowOr) + QLatin1Char(' ') + w;
    };
    r_.comp1Volume = volume(ml1);
    r_.comp2Volume = volume(ml2);
    r_.comp1Weight = mass(ml1 * d1_);
    r_.comp2Weight = mass(ml2 * d2_);
}

// Shared by modes 1 and 2. The callers set saltAmount themselves, because they show it with
// different decimals.
void Calculator::dryWaterChange(double S, double growth) {
    r_.saltGrams = S;
    r_.saltWaterLitres = t_ + growth;
    r_.freshWater = litres(t_, 1);
    r_.saltWater = litres(t_ + growth, 1);
    r_.saltVolume = saltVolume(S / (BD_ / 1000));
}

// --- Mode 1: water change with adjustment of the tank -----------------------------------------

void Calculator::mode1() {
    // Litres of pure fresh water the whole tank would need to come down to the target. From 38 to
    // 34.2 psu in 200 litres that is 20, so a change of 15 litres is too small even without salt,
    // and the larger volume is shown instead.
    const double E = (1 - St_ / Sa_) * V_;
    if (E > t_) {
        // A water change of this size cannot lower the salinity enough.
        r_.exchangeLitres = E;
        r_.exchangeVolume = litres(E, 2);
        show(2);
        valuesAfter(in_.tankCa * St_ / Sa_, in_.tankKH * St_ / Sa_, in_.tankMg * St_ / Sa_, {});
        r_.valuesAfter.clear();
        r_.note = UiText(kRowWaterChangeNotEnough);
        r_.docuRow = 1503;
        r_.docuText = UiText(kRowReduced) + QStringLiteral(" (") + docuNumber(Sa_) + QStringLiteral(" -> ") + docuNumber(St_) +
                      QStringLiteral("[psu])");
        return;
    }
    if (!(SF_ > 0)) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
    // The salt for the change water alone, as if the tank were already at the target; the next
    // part corrects it for the remaining tank water.
    const double SWC = t_ * St_ / SF_ - r_.neqWC;
    if (round0(SWC) == 0) return endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
    const double a = t_ * St_ * kSaltWaterGrowth;
    // The mixed water is larger by a, so that much more tank water has to go and only w_ - a
    // remains. In a tank too salty this part is negative and lowers the dose: 200 litres at 36
    // psu, a change of 20 to 35 psu and SF_ 0.8 give 875 - 224.5, about 650.5 g.
    const double STank = (w_ - a) * dS_ / SF_ - r_.neqTank;
    const double S = std::max(0.0, STank + SWC);
    dryWaterChange(S, a);
    r_.saltAmount = us_ ? weight(Gram2Ounces(S), 0) : weight(S, 0);
    // As much goes out as comes in, including the growth by the dissolved salt.
    r_.removeWater = litres(t_ + a, 1);
    const bool withCAM = in_.adaptCAM && dryDosage_;
    show(withCAM ? 6 : 5);
    const QString line = UiText(kRowValuesAfterWC) + QLatin1Char(' ');
    if (withCAM) {
        // Tank part and water-change part together, salt by salt.
        const TBallingSaltGrams a1 = display(tankSalts_), a2 = display(wcSalts_);
        // The deficits of the change water are not cut at 0 in this mode, so a negative amount in
        // one part is set off against the other before the sum is held at 0.
        const auto sum = [](double x, double y) { return std::max(0.0, x + y); };
        const TBallingSaltGrams total{sum(a1.CaCl2, a2.CaCl2), sum(a1.NaHCO3, a2.NaHCO3), sum(a1.Na2CO3, a2.Na2CO3),
                                      sum(a1.MgCl2, a2.MgCl2), sum(a1.MgSO4, a2.MgSO4)};
        const Listing l = listing(total, total, kListedGrams, true);
        r_.doseText = l.dose;
        r_.productText = l.product;
        valuesAfter(in_.targetCa, in_.targetKH, in_.targetMg, line);
    } else {
        // Strength of the change water relative to the reference salinity; it differs from the
        // target when the water also has to correct the tank.
        const double f = S * SF_ / W_ / kSaltReferencePsu;
        const auto after = [&](double tank, double x34) { return ((V_ - W_) * tank + W_ * x34 * f) / V_; };
        valuesAfter(after(in_.tankCa, Ca34_), after(in_.tankKH, KH34_), after(in_.tankMg, Mg34_), line);
        if (in_.adaptCAM) r_.note = UiText(kRowNoDryDosage);
    }
    r_.docuText = UiText(kRowAdjusted) + QLatin1Char(' ') + UiText(kRowAnd) + QLatin1Char(' ') + UiText(kRowWaterChange) +
                  QLatin1Char(' ') + FormatRealFixed(us_ ? Liter2Gal(r_.saltWaterLitres) : r_.saltWaterLitres, 1) + QLatin1Char(' ') +
                  UnitText(138, in_.units.System) + QLatin1Char(' ') + UiText(kRowWith) + quotedSalt() + QStringLiteral(" (") +
                  docuNumber(St_) + QStringLiteral("[psu])") + (withCAM ? QStringLiteral("; ") + UiText(kRowAlsoAdjusted) : QString());
}

TSaltCalcResult Calculator::run() {
    us_ = in_.units.System == 2;
    St_ = in_.targetPsu;
    Sa_ = in_.actualPsu;
    V_ = in_.V;
    W_ = in_.W;
    const int mode = in_.mode;
    // An unknown mode returns the untouched result, with neither message nor question.
    if (mode < 0 || mode > 2) return r_;

    // Plausibility: the actual salinity first (modes 0 and 1), then the target.
    if (mode != 2 && !plausible(Sa_, in_.actualReadingText)) return r_;
    if (!plausible(St_, in_.formatName)) return r_;
    // This leaves the result without a message. W_ may reach V_ or exceed it; then w_ is not above
    // 0 and no tank correction is made.
    if (mode == 1 && !(W_ > 0 && V_ > 0 && Sa_ > 0)) return r_;
    // Mode 0 divides by the tank volume.
    if (mode == 0 && !(V_ > 0)) {
        endWith(TSaltCalcOutcome::Notice, UiText(kRowNoCalculation));
        return r_;
    }

    // The salt's values on the chosen basis.
    if (in_.dataBasis == 0 || in_.dataBasis == 1) {
        const TSaltBasis b = SaltBasisValues(in_.salt, in_.dataBasis == 1);
        Ca34_ = b.Ca, KH34_ = b.dKH, Mg34_ = b.MG, SF_ = b.SalFact;
        // Without a known bulk density 1000 g per litre is assumed, which makes grams and
        // millilitres the same number; show() passes the flag on to the page.
        BD_ = in_.bulkDensityKnown ? b.BulkDensity : 1000;
        c1_ = b.Comp1_ml_per_ppt_1L, c2_ = b.Comp2_ml_per_ppt_1L, d1_ = b.Comp1_density, d2_ = b.Comp2_density;
    }
    // Scales the salt's contents to the target salinity, which gives what freshly mixed change
    // water brings by itself.
    const double f = St_ / kSaltReferencePsu;
    const double CaT = Ca34_ * f, KHT = KH34_ * f, MgT = Mg34_ * f;
    const double tapCa = in_.tapWater ? in_.tapCa : 0, tapKH = in_.tapWater ? in_.tapKH : 0, tapMg = in_.tapWater ? in_.tapMg : 0;
    const Deficits targets{in_.targetCa, in_.targetKH, in_.targetMg};

    switch (mode) {
    case 0:
        w_ = V_, t_ = 0, dS_ = St_ - Sa_;
        // Cut at 0, so a parameter above its target gets no dose and does not stop the calculation
        // as it does in mode 1.
        Dtank_ = targets.minus(tapCa + in_.tankCa, tapKH + in_.tankKH, tapMg + in_.tankMg).atLeast0();
        break;
    case 1:
        w_ = V_ - W_, t_ = W_, dS_ = St_ - Sa_;
        // Not cut at 0, because the check below has to see a parameter that is already above its
        // target. That ends the calculation only if the user wants the three values adjusted.
        Dtank_ = targets.minus(tapCa + in_.tankCa, tapKH + in_.tankKH, tapMg + in_.tankMg);
        Dwc_ = targets.minus(tapCa + CaT, tapKH + KHT, tapMg + MgT);
        if (in_.adaptCAM && Dtank_.anyBelow0()) {
            endWith(TSaltCalcOutcome::Warning, UiText(kRowTankTooHigh));
            return r_;
        }
        break;
    default:
        // With w_ at 0 the tank correction cannot apply, so only the change water is dosed.
        w_ = 0, t_ = W_, dS_ = 0;
        Dwc_ = targets.minus(tapCa + CaT, tapKH + KHT, tapMg + MgT).atLeast0();
        break;
    }
    dryDosage_ = in_.recipe.AllowDryDosage;
    tankCorrection_ = in_.adaptCAM && w_ > 0 && dryDosage_ && Dtank_.anyAbove0();
    wcCorrection_ = in_.adaptCAM && t_ > 0 && dryDosage_ && Dwc_.anyAbove0();
    // Has to run before the mode methods, which deduct neqTank and neqWC from the salt. Without a
    // correction both keep their initial value and the salt lists stay empty.
    if (tankCorrection_) {
        tankSalts_ = partSalts(w_, Dtank_);
        r_.neqTank = naclEquivalent(tankSalts_);
    }
    if (wcCorrection_) {
        wcSalts_ = partSalts(t_, Dwc_);
        r_.neqWC = naclEquivalent(wcSalts_);
    }

    if (mode == 0) mode0();
    else if (mode == 1) mode1();
    else mode2();
    return r_;
}
} // namespace

// The temporary Calculator lives only for this expression, so its references to in and confirm
// stay valid throughout.
TSaltCalcResult CalcSaltAmount(const TSaltCalcInput& in, const std::function<bool(const QString&)>& confirm) {
    return Calculator(in, confirm).run();
}

double Calculate_PSU_SaltConcentrate(double c1, double c2) {
    // With c1 + c2 ml holding the salt for one psu in one litre, a litre of both together has 1000
    // / (c1 + c2) psu: 8 and 8 give 62.5. Amounts that do not add up to more than 0 give 0 rather
    // than a division by zero.
    return c1 + c2 > 0 ? 34800 / ((c1 + c2) * kSaltReferencePsu) : 0.0;
}

int SalinityPlausibilityRow(double psu) {
    // Judged on the value rounded to whole psu, halves to even: 0.5 becomes 0 and is out of range,
    // 25.5 becomes 26 and passes, 39.5 becomes 40 and counts as high. Rounded values from 26 to 39
    // need no question, and the negated range test also rejects a NaN.
    const double n = std::nearbyint(psu);
    if (!(n >= 1 && n <= 50)) return kRowOutOfRange;
    if (n <= 25) return kRowBrackish;
    if (n >= 40) return kRowHigh;
    return 0;
}
