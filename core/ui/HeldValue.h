#pragma once
// How a number editor holds a value, for the models of pages made on their first show: the exact
// value it stands for, the value it showed for it (held: one was put in), and the value it shows
// (rounded to its decimals).
struct THeldValue {
    bool held = false;
    double value = 0;
    double heldShown = 0;
    double shown = 0;
    // The exact value while the shown value is the one shown for it; the shown value otherwise.
    double linked() const { return held && heldShown == shown ? value : shown; }
};
