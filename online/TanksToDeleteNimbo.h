#pragma once
// "TanksToDeleteNimbo.txt" in the default data folder: the tanks deleted here whose copy on the
// sync service is still to be deleted, one identifier a line.
#include <QString>

inline const QString TanksToDeleteFileName = QStringLiteral("TanksToDeleteNimbo.txt");

// Appends the identifier to the file (once: an identifier already listed is not added again).
// Returns the number of identifiers the file lists afterwards, -1 when it cannot be written (the
// file is then left as it was).
int Add2Tanks2DeleteInNimbo(const QString& defaultDataFolder, const QString& tankID);
