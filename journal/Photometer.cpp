/*
 * Turns a photometer's raw display into the value for the entry form. A tag selects both the row
 * of kTesters and the formula in PhotometerConvert, so a new tester needs an entry in each.
 * PhotometerAccept joins the two and picks the alkalinity unit.
 */
#include "journal/Photometer.h"

#include <cmath>

#include "core/Numbers.h"

namespace {
// Rows of the text table: the testers' names.
constexpr int kRowTester = 3400;

// Tags 10 and 11, and 30 and 31, name each other as switch partners. Slot 6 marks the alkalinity
// testers for PhotometerAccept.
const TPhotometer kTesters[] = {
    {1, kRowTester, 0, 0, 1, 0, 0, 1},
    {10, kRowTester + 1, 1, 0, 1, 11, 1541, 5},
    {11, kRowTester + 2, 5, 2, 0.01, 10, 1542, 5},
    {20, kRowTester + 3, 2, 0, 1, 0, 0, 4},
    {30, kRowTester + 4, 3, 1, 0.1, 31, 1431, 6},
    {31, kRowTester + 5, 4, 0, 1, 30, 1430, 6},
};
} // namespace

const TPhotometer* PhotometerOfTag(int tag) {
    for (const TPhotometer& t : kTesters)
        if (t.tag == tag) return &t;
    return nullptr;
}

TPhotometerResult PhotometerConvert(int tag, double display) {
    TPhotometerResult r;
    r.display = display < 0 ? 0 : display;
    const double d = r.display;
    switch (tag) {
    case 1: r.value = RoundFloat(d / 1000 * 1.023, 3); break;
    // A display of 100 gives 100 * 3.29 / 1000 * 1.023 = 0.3366, stored as 0.337.
    case 10: r.value = RoundFloat(d * 3.29 / 1000 * 1.023, 3); break;
    case 11: r.value = RoundFloat(d * 1.023, 3); break;
    case 20: r.value = RoundFloat(d, 0); break;
    case 30:
        r.dKH = d;
        r.meq = d / kDkhPerMeq;
        r.ppm = d * kPpmPerDkh;
        break;
    case 31:
        r.ppm = d;
        // meq/l is derived from dKH, so this must come first: 178.5 ppm gives 10 dKH and then
        // about 3.56 meq/l.
        r.dKH = d / kPpmPerDkh;
        r.meq = r.dKH / kDkhPerMeq;
        break;
    default: break;
    }
    return r;
}

double PhotometerSwitchedDisplay(int fromTag, double display) {
    switch (fromTag) {
    case 30: return display * kPpmPerDkh;
    case 31: return display / kPpmPerDkh;
    default: return 0;
    }
}

TPhotometerWrite PhotometerAccept(int tag, double display, int alkalinityUnit) {
    const TPhotometer* tester = PhotometerOfTag(tag);
    // An unknown tag yields slot 0, which names no water parameter.
    if (tester == nullptr) return {};
    const TPhotometerResult r = PhotometerConvert(tag, display);
    TPhotometerWrite w;
    w.slot = tester->slot;
    if (w.slot != 6) {
        w.value = r.value;
        return w;
    }
    // A unit outside 1..3 falls back to dKH. With unit 3, 8 dKH is 142.8 ppm and is written as
    // 143.
    w.alkalinityUnit = alkalinityUnit >= 1 && alkalinityUnit <= 3 ? alkalinityUnit : 1;
    w.value = w.alkalinityUnit == 1 ? r.dKH : w.alkalinityUnit == 2 ? r.meq : std::nearbyint(r.ppm);
    return w;
}
