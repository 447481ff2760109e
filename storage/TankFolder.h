#pragma once
// The paths of a tank's files. Every path built from a tank identifier, a picture identifier or a
// tank name goes through the path check of core/SafePath.h; an identifier that fails it gives the
// empty path, and callers skip what it names and report it.
#include <QString>

#include "core/Files.h"

struct AppState;
class TankSyncServices;

// The tank's folder in the data folder, named after its TankID; empty when the identifier is not
// a plain name inside the data folder.
QString TankFolderPath(const QString& dataFolder, const QString& tankID);
// A file of the tank's folder; empty when either name fails the check.
QString TankFilePath(const QString& dataFolder, const QString& tankID, const QString& fileName);
// The one place that names picture files: <data folder>/<tank>/<picture>.jpg, or
// <picture>_thumb.jpg for the thumbnail. Empty when an identifier fails the check.
QString PicID2Filename(const QString& dataFolder, const QString& tankID, const QString& picID, bool thumbnail = false);
// The folder for a tank's folder, created with its parents when missing. False when it cannot be.
bool EnsureFolder(const QString& folder);
// The message for an identifier or a name that cannot name a file.
enum class UnsafeName { TankID, AnimalFile, PictureID };
QString UnsafeNameMessage(UnsafeName kind, const QString& name);
// The notice of a tank file that could not be written (why: the system's reason); the changes it
// would have held are not saved.
QString FileNotSavedMessage(const QString& path, const QString& why);
// The current tank's folder; empty, and the user told, when its identifier cannot name a folder.
QString CurrentTankFolder(AppState& state, TankSyncServices& services);

// Deletes the tank's folder in the data folder with everything in it. Only an identifier that
// is a plain name naming a real folder (not a link) directly inside the data folder is used; any
// other identifier deletes nothing and fails.
FileOpResult DeleteTankFolder(const QString& dataFolder, const QString& tankID);
