#pragma once
// The unit captions and the unit-dependent fields of the whole main window, by object name
// (each name declared for the names check: a control that does not exist is on the list of
// names whose pages are not built yet). And the linked editors
// that show one value in two or three units.
#include <QString>
#include <QWidget>

#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/HeldValue.h"
#include "core/ui/PageKit.h"

class TFloatSpinEdit;

// --- Linked editors ------------------------------------------------------------------------
// An editor that shows a stored or converted value with fewer decimals than the value has
// keeps the value itself: LinkedValue gives it back until the user changes the shown value,
// so a value that only passes through the editor does not drift by its rounding.
void SetLinked(TFloatSpinEdit* editor, double value);
// The value set by SetLinked while the editor still shows it; the shown value otherwise.
double LinkedValue(const TFloatSpinEdit* editor);
// The mirror of a twin editor: sets the value unless the editor already stands for it, so that a
// mirror that only echoes the editor's own value leaves it as it is.
void MirrorLinked(TFloatSpinEdit* editor, double value);
// SetLinked on the editor of that name in the window, when it exists.
void SetLinkedOf(QWidget* root, const char* name, double value);
// A model's held value (core/ui/HeldValue.h) in its editor: the editor holds what the model holds
// and shows the shown value (a change of it runs the editor's change handler).
void ShowHeld(TFloatSpinEdit* editor, const THeldValue& h);
// The user's edit as the model takes it: what the editor held, and the value it shows now.
THeldValue HeldOf(const TFloatSpinEdit* editor);

// --- Unit captions and fields --------------------------------------------------------------
// The unit captions of the unit system and of the dosing unit.
void ApplyUnitCaptions(QWidget* root, const TUnitChoice& units);
// Shows the fields of the unit system and of the dosing unit and hides their twins; a unit
// other than 1 and 2 leaves its fields as they are. One walk over the window for both.
void ApplyUnitFields(QWidget* root, int unitSystem, int dosingVolumeUnit);
// The captions of the alkalinity unit, and only its editors of every quantity that has editors
// in all three units.
void ApplyAlkalinityUnit(QWidget* root, int alkalinityUnit);
// All of the above for the units in use, in the order a unit change applies them: what the
// controls of a page made after the window need to follow the units.
void ApplyUnits(QWidget* root, const TUnitChoice& units);

// The fields of each unit, for the handlers that mirror them.
extern const char* const kMlContainerSizes[5];   // SECanSizeCa .. SECanSizeSepTrace
extern const char* const kFlOzContainerSizes[5]; // their fluid-ounce twins
