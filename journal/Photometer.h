#pragma once
// The handheld photometers whose raw display the converter turns into the value the entry form
// expects, selected by the converter's tag: 1 nitrite (ppb), 10 phosphate (ppb) and 11 (ppm),
// 20 calcium, 30 alkalinity in dKH and 31 in ppm.
#include <QString>

struct TPhotometer {
    int tag = 0;
    int nameRow = 0;       // the text row of the tester's name (the converter's caption)
    int picture = 0;       // the picture of the main window's photometer list
    int displayDecimals = 0;
    double displayStep = 1;
    int switchTag = 0;     // the tester the switch label changes to; 0 for none
    int switchRow = 0;     // the switch label's text row
    int slot = 0;          // the water-parameter slot the accepted value goes to
};
// The tester of a tag; nullptr for a tag outside the six.
const TPhotometer* PhotometerOfTag(int tag);

// The converted values of a display (a display below 0 counts as 0): value is the tester's
// result (NO2, PO4 or Ca in mg/l, rounded to its decimals); the alkalinity testers fill dKH,
// meq/l and ppm, unrounded.
struct TPhotometerResult {
    double display = 0;
    double value = 0;
    double dKH = 0, meq = 0, ppm = 0;
};
TPhotometerResult PhotometerConvert(int tag, double display);
constexpr double kDkhPerMeq = 2.809;
constexpr double kPpmPerDkh = 17.85;

// The display after the switch from tag to its second tester: 0 for the phosphate testers, the
// alkalinity converted (dKH to ppm, ppm to dKH).
double PhotometerSwitchedDisplay(int fromTag, double display);

// What accepting a display writes into the entry form: the slot's editor, for alkalinity
// (slot 6) the editor of alkalinity unit 1 dKH, 2 meq/l or 3 ppm (ppm as a whole number).
struct TPhotometerWrite {
    int slot = 0;
    int alkalinityUnit = 0; // 0 for the other slots
    double value = 0;
};
TPhotometerWrite PhotometerAccept(int tag, double display, int alkalinityUnit);
