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

// The path with links resolved, or cleaned as it stands when it does not exist.
QString CanonicalFolderPath(const QString& path);
// True when path is folder or lies below it (both canonical).
bool IsInsideOrSameFolder(const QString& path, const QString& folder);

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

// The links at the top of folder that stand where entries of the program's would (a tank folder
// that is a link to another disk): a move refuses them, naming them.
QStringList LinkedDataEntries(const QString& folder, const KnownTanks& tanks);

// ---- The move of the data ----
//
// Moves the entries the program owns from one folder into another; the settings file stays
// where it is. Nothing is moved when a folder is missing (the fixed messages "The source path
// does not exist !" and "The destination path does not exist !"), when the two are the same
// folder, when the target lies inside what would be moved, when the target is a refused data
// folder, when the target already holds entries of those names, or when an entry is a link
// (LinkedDataEntries); the result's message then says why. On one file system every entry is
// renamed; entries that cross to another file system are all copied, file by file, and the
// copies checked whole before any original is removed. When anything fails, the partial copies
// are removed and the renamed entries come back: every original stays whole where it was, and the
// result's message says so and lists what failed. An original that cannot be removed after its
// copy is complete is listed with a message, and the result is true: the data are in the target.
//
// With a journal folder (the settings folder) the move is a journal there (DataMoveJournalName),
// written before the first entry moves ("copy": the entries, the two folders and their
// identities) and again once every entry is whole in the target ("moved"). Then NameNewFolder
// runs (the settings take the new folder and are saved, before any message), then the originals
// go. The journal is removed once the saved settings name the new folder; while it stays, a start
// takes the data from the new folder (RecoverInterruptedMove). So a kill at any operation leaves
// every file reachable once, from one folder, and the next move possible.
using EntryMover = std::function<FileOpResult(const QString& source, const QString& dest)>;
struct DataMoveSteps {
    QString JournalFolder;
    // True when the settings, saved, name the new folder.
    std::function<bool()> NameNewFolder;
    // Copies one entry to its full target name; empty: file by file. Tests replace it, and then
    // every entry takes the way of the copy.
    EntryMover Copy;
};
FileOpResult MoveDataFolderEntries(const QString& fromFolder, const QString& toFolder, const KnownTanks& tanks,
                                   const DataMoveSteps& steps);
// The move without a journal (every entry copied through copy when one is given).
FileOpResult MoveDataFolderEntries(const QString& fromFolder, const QString& toFolder, const KnownTanks& tanks,
                                   const EntryMover& copy = {});

// The journal of a move, in the settings folder.
inline const QString DataMoveJournalName = QStringLiteral("KorviMove.txt");

struct DataMoveRecovery {
    // The folder the data are in now; empty when no journal of a move was found.
    QString DataFolder;
    // The journal stays until the saved settings name DataFolder (ConcludeDataFolderMove).
    bool Pending = false;
    // What was done, for the keeper (empty when nothing).
    QString Notice;
    // The lock file of a folder of the move that another program holds: then nothing was done.
    QString HeldLockFile;
};
// At start, before anything reads the data: a move that a kill cut short is undone (a journal of
// "copy": the copies in the target go, the renamed entries come back) or completed (a journal of
// "moved": the originals that still stand in the old folder go). The locks of both folders are
// taken first (DataFolderLocks).
DataMoveRecovery RecoverInterruptedMove(const QString& journalFolder);
// Removes the journal of a completed move once namedFolder, the data folder that the saved
// settings name, is its new folder. True when no journal is left.
bool ConcludeDataFolderMove(const QString& journalFolder, const QString& namedFolder);

// For the tests of a kill: called before each file operation of a move and of its recovery (each
// journal write, rename, copy of a file, made folder or link, removal of a file or folder and the
// settings' save) with its number from 1. An empty function (the default) does nothing.
void SetDataMoveStepHook(std::function<void(int step)> hook);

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
