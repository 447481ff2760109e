#pragma once
// "TanksToUploadNimbo.txt" in the default data folder: the tanks whose edit still has to reach the
// sync service, one identifier a line (CR LF, no header), absent when none waits. It is the pending
// mark of the tank records, written with the settings file that holds them, so that an edit
// followed by closing the program goes up at the next start. The tank lines keep the layout that
// older versions read.
#include <QString>

#include "core/AppState.h"

inline const QString TanksToUploadFileName = QStringLiteral("TanksToUploadNimbo.txt");

// Writes the identifiers of the named tanks marked changed (removes the file when there are
// none); false when it could not be written.
bool SaveTankUploadList(const AppState& state, const QString& defaultDataFolder);
// Marks changed the tanks the file lists; the others keep their marks.
void LoadTankUploadList(AppState& state, const QString& defaultDataFolder);
