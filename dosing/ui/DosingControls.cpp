/*
 * Helpers for building the dosing controls (read-only result fields, slim bars) and for keeping
 * three alkalinity editors in step while GuiUpdating is set.
 */
#include "dosing/ui/DosingControls.h"

#include <QLineEdit>

#include "core/AppState.h"
#include "core/Units.h"
#include "core/ui/PageKit.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"

namespace DosingControls {

const char* const kContainerColors[5] = {"#1e90ff", "#ff1493", "#ff8c00", "#3a9a5a", "#7a5ab8"};

QLineEdit* ResultField(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = named(new QLineEdit(parent), name);
    e->setGeometry(x, y, w, 24);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

TPercentBar* Bar(QWidget* parent, const char* name, int x, int y, int w, int maximum) {
    auto* b = named(new TPercentBar(parent), name);
    b->setGeometry(x, y, w, 10);
    b->setMaximum(maximum);
    b->setTextVisible(false);
    return b;
}

// Keeps the flag's earlier value, so an inner guard that ends does not clear it for an outer one.
Updating::Updating(AppState& s) : s_(s), was_(s.GuiUpdating) { s_.GuiUpdating = true; }
Updating::~Updating() { s_.GuiUpdating = was_; }

double MirrorAlkalinity(AppState& s, TFloatSpinEdit* const (&editors)[3], int unit) {
    // The unit is also the editor's index plus one; 0 or 4 would read outside the array, so both
    // become 1.
    unit = unit >= 1 && unit <= 3 ? unit : 1;
    Updating u(s);
    const double dkh = AlkalinityToDkh(LinkedValue(editors[unit - 1]), unit);
    // With unit 2, editors[1] is the source and stays untouched; editors[0] and editors[2] are
    // rewritten from its dKH value.
    for (int other = 1; other <= 3; ++other)
        if (other != unit) SetLinked(editors[other - 1], DkhToAlkalinity(dkh, other));
    return dkh;
}

} // namespace DosingControls
