#pragma once
// The data folder: what in it belongs to the program, its sizes, the move of the data to another
// folder and back, and the deletion of all local data.
//
// The data folder may be any folder the user chose, so every operation that moves or deletes
// touches only what the program owns there: the tank folders, the fixed files of the data
// folder and earlier backup archives. A folder that holds far more than the program's data (the
// root, the home folder or one above it, the desktop) is refused as data folder.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Files.h"

// The settings file, which lives in the settings folder (normally the default data folder).
inline const QString SettingsFileName = QStringLiteral("Korvi.ini");
// Tanks deleted locally whose copy on the sync service is still to be deleted.
inline const QString TanksToDeleteFileName = QStringLiteral("TanksToDeleteNimbo.txt");
// The start-up's note of the version that last ran.
inline const QString VersionNoteFileName = QStringLiteral("KorviVersion.txt");

// What the program knows of its tanks: their identifiers name the tank folders, their names the
// older picture and animal stores ("<name>" and "<name>[Animals]").
struct KnownTanks {
    QStringList TankIDs;
    QStringList TankNames;
};

// True for a folder that must never be the data folder: the root, the home folder or a folder
// above it, the desktop. The empty text counts as refused too.
bool IsRefusedDataFolder(const QString& folder);
// The message for such a folder.
QString RefusedDataFolderMessage(const QString& folder);

// The fixed file names of a tank's folder ("MeasurementData.bin", "TankInfo.txt", ...).
const QStringList& TankFolderFileNames();
// name in the spelling of the fixed name it matches without regard to case (a file from a
// Windows archive), else name itself. inTankFolder selects the tank folder's names, else those
// at the top of the data folder (the settings file, the list of tanks to delete).
QString CanonicalDataFileName(const QString& name, bool inTankFolder);

// The entries of folder that the program owns, by name, sorted. Links are never owned. With
// includeSettingsFile false, the settings file is left out.
QStringList OwnedDataEntries(const QString& folder, const KnownTanks& tanks, bool includeSettingsFile);

// Moves the entries the program owns from one folder into another; the settings file stays
// where it is. Nothing is moved when a folder is missing (the fixed messages "The source path
// does not exist !" and "The destination path does not exist !"), when the two are the same
// folder, when the target lies inside what would be moved, or when the target is a refused data
// folder; the result's message then says why. On one file system every entry is renamed; entries
// that cross to another file system are all copied (each file read back and compared) and the
// copies checked whole before any original is removed. When anything fails, the partial copies
// are removed and the renamed entries come back: every original stays whole where it was, and the
// result's message says so and lists what failed. An original that cannot be removed after its
// copy is complete is listed with a message, and the result is true: the data are in the target.
// copy copies one entry to its full target name (CopyFileEx when empty); tests replace it, and
// then every entry takes the way of the copy.
using EntryMover = std::function<FileOpResult(const QString& source, const QString& dest)>;
FileOpResult MoveDataFolderEntries(const QString& fromFolder, const QString& toFolder, const KnownTanks& tanks,
                                   const EntryMover& copy = {});

// Deletes all local data: the owned entries of the data folder, the settings file in the
// settings folder, and the data folder itself when nothing else is left in it. A refused data
// folder is left alone (the result's message says why). Entries that cannot be deleted are
// listed and stay.
FileOpResult DeleteLocalData(const QString& dataFolder, const QString& settingsFolder, const KnownTanks& tanks);

// ---- Sizes ----

struct DiskSpace {
    qint64 FreeBytes = -1;  // -1 when the drive cannot be reached
    qint64 TotalBytes = -1;
};
// The free and total bytes of the file system that holds path (or its nearest existing parent).
DiskSpace GetDiskSize(const QString& path);
// The file system that holds path, as the user knows it: its mount point ("/", "/home", ...).
QString DriveOfPath(const QString& path);
// The total size in bytes of the files in folder and, withSubfolders, in its subfolders
// (subfolders whose names begin with "." are skipped). Links are not followed.
qint64 GetDirSize(const QString& folder, bool withSubfolders);
// The size of a file in bytes, -1 when it cannot be found.
qint64 MyGetFileSize(const QString& file);
// Adds the size in whole kilobytes (each file's bytes divided by 1024, rounded down) of every
// file of folder and its subfolders to total.
void AddFolderSizeKB(const QString& folder, qint64& total);
// Kilobytes as the size labels show them: megabytes with one decimal and " [Mb]", "12,3 [Mb]".
QString FormatSizeMb(qint64 kilobytes);

// ---- Leftovers of saves cut short ----

// Every file is saved through a temporary file beside it, its name followed by "." and six
// letters or digits (a picture download of an earlier version: and ".part"), which takes the
// file's place once complete (the backup archive through its
// working ".zip" in the same way); a save that is killed leaves that file behind. Only files of
// the names the program saves count, each where it saves them.
enum class SavedFilesOf {
    TopFolder,    // the settings or data folder: the settings file, the tanks to delete, the
                  // version note, and backup archives saved there
    TankFolder,   // a tank's folder: its fixed files, the animal files, the pictures
    BackupFolder, // the folder a backup archive is saved in: the archive's working file
};
bool IsSaveLeftover(const QString& name, SavedFilesOf where);
// Removes the leftovers of one folder and returns their paths. A leftover written to within the
// last ten minutes stays: it may be the save of a program running beside this one.
QStringList RemoveSaveLeftovers(const QString& folder, SavedFilesOf where);
// The same at start, before anything reads the folders: the settings folder, the data folder and
// the folders of the tanks the program knows; in those also what a shorter animal list left
// (UnlistedAnimalFiles) and the pictures of imports cut short (UnfinishedPictureImports).
QStringList RemoveSaveLeftoversAtStart(const QString& settingsFolder, const QString& dataFolder, const QStringList& tankIDs);
