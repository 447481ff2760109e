#pragma once
// A value as a spin edit of a page holds it, for the models that keep a page's values while the
// page is not made: the exact value put in beside the value shown with the editor's decimals.
// A holder H has the fields of THeldValue (a page's own holder may add its editor's decimals).
#include <QString>
#include <algorithm>
#include <cmath>

// As an editor holds a value: the exact value it stands for, the value it showed for it (held:
// one was put in), and the value it shows.
struct THeldValue {
    bool held = false;
    double value = 0;
    double heldShown = 0;
    double shown = 0;
};

// What an editor with these decimals shows for v: rounded as the spin box rounds a value set,
// then held to its range (a value that compares to neither end, NaN, becomes the upper one).
inline double HeldShownFor(double v, int decimals) {
    constexpr double kEditorLimit = 1e15;
    const double r = QString::number(v, 'f', decimals).toDouble();
    if (r < -kEditorLimit) return -kEditorLimit;
    if (!(r <= kEditorLimit)) return kEditorLimit;
    return r;
}

// The exact value while the shown value is the one shown for it; the shown value otherwise.
template <typename H>
double HeldLinked(const H& h) {
    return h.held && h.heldShown == h.shown ? h.value : h.shown;
}

// Puts v in as a page shows a stored or computed value. It is held before the shown value
// changes, so that `changed`, run when the shown value changes, reads it already.
template <typename H, typename Changed>
void PutHeld(H& h, double v, int decimals, Changed&& changed) {
    const double r = HeldShownFor(v, decimals);
    h.held = true;
    h.value = v;
    h.heldShown = r;
    if (r != h.shown) {
        h.shown = r;
        changed();
    }
    h.heldShown = h.shown;
}

// Whether a held value stands for v already (a twin mirror puts v only when it does not).
inline bool HeldStandsFor(double linked, double v) { return std::abs(linked - v) <= 1e-9 * std::max(1.0, std::abs(v)); }
