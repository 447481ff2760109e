#include "tables/BuiltInTables.h"

#include "i18n/TextTable.h"
#include "tables/CamRecipes.h"
#include "tables/NoPoXRecipes.h"
#include "tables/RaisingSalts.h"
#include "tables/RefSolutions.h"
#include "tables/SaltTable.h"

namespace {
bool filled = false; // guards the fill: it runs once per process
} // namespace

void WriteBuiltInTables() {
    FillSaltTable();
    FillRaisingSalts();
    FillNoPoXRecipes();
    FillRefSolutions();
    FillCamRecipes();
}

void FillBuiltInTables() {
    if (filled) return;
    filled = true;
    FillUiTextTable();
    // The start values of a new measurement belong to the program state, which the journal
    // (a layer above the tables) fills when the main window makes it (InitParamDefaults).
    WriteBuiltInTables();
}
