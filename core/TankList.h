#pragma once
// The tank list: the operations on the 50 slots that need no window. A slot's index is its
// position in the tank chooser; slots 0..TankCount-1 hold the tanks.
#include <QString>
#include <QStringList>

#include "core/AppState.h"
#include "core/Files.h"

// The highest row of the Ca/Alk/Mg recipe table and the recipe a new tank starts with.
constexpr int MaxCamRecipeNr = 140;
constexpr int NewTankCamRecipeNr = 3;

// The start values of the targets and ranges, written into every slot before the settings file is
// read and into a slot freed by a deletion.
void FillWPMinMaxArray(TTAnkRec& tank);
// A slot as at start-up: an empty record with the start values.
TTAnkRec StartSlot();

// The values the new-tank form gives a tank it adds (before the settings pages are copied in).
void SetNewTankDefaults(TTAnkRec& tank);

// A tank index read from a file or the service: the index when it names one of the tankCount
// tanks, else -1.
int BoundedTankIndex(int index, int tankCount);
// A recipe number read from a file or the service: the number when it is a row of the recipe
// table, else the recipe a new tank starts with.
int BoundedCamRecipeNr(int nr);

// The checks of a tank name typed into the new-tank form.
enum class TankNameCheck { Ok, Missing, Duplicate };
// Adding: the trimmed name must not be empty nor equal (case counts) to an existing name.
TankNameCheck CheckNewTankName(const QString& trimmedName, const QStringList& names);
// Editing tank `index`: the trimmed name must not be empty; when it differs from the tank's
// present name it must not equal another tank's name. A name left as it was is always taken, so
// that tanks which already share a name stay editable.
TankNameCheck CheckEditedTankName(const QString& trimmedName, const QStringList& names, int index);

// Removes slot i of the TankCount tanks: the later slots move down by one together with their
// service stamps; the freed last slot gets the start values and the service's null stamps.
// Nothing happens for an index outside the tanks.
void RemoveTankSlot(AppState& state, int i);


// Whether the tank's own copy of the user-defined recipe is to be painted into the recipe pages:
// when the tank itself uses recipe 0 (whatever recipe the tank shown before used).
bool PaintsOwnUserRecipe(const TTAnkRec& tank);
