#pragma once
// The backup archive ("YY-MM-DD_Korvi-Backup.KVzip"): a standard ZIP archive of the data folder
// with relative paths and "/" separators, and the restore from one.
//
// Writing: every file and folder below the data folder, except earlier archives ("*.KVzip"), the
// archive being written and half-written ones ("*_Korvi-Backup.zip"), what saves cut short left
// (IsSaveLeftover), the animal files no index names (UnlistedAnimalFiles), the pictures of imports
// cut short (UnfinishedPictureImports) with their note, and links. The working files of backups cut short in the archive's folder
// are removed first. When the
// settings file is not in the data folder, it is added at the top as "Korvi.ini", so that an
// archive always holds the data and the settings. The archive is written under its working name
// (".zip"), synced and read back whole, and renamed to its final name only then.
//
// Reading: the archive is checked whole before anything is written. "\" in an entry name is a
// separator (archives from Windows); fixed file names are found without regard to case and
// written in their own spelling. Absolute names, drive prefixes, "." and ".." parts, links and
// other special entries, encrypted entries and an unpacked size that does not fit the target's
// file system are refused; each entry is cut off at its declared size (more data is refused).
// Entries are unpacked one by one into a fresh folder beside the target, and only a complete
// unpacking takes the place of the data: a refused or failed restore changes nothing.
//
// Only Qt Core and libzip: these functions take their folders as arguments.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// "24-03-05_Korvi-Backup" for 5 March 2024.
QString BackupBaseName(const QDate& day);
// The final and the working file name in folder.
QString BackupFilePath(const QString& folder, const QDate& day);
QString BackupWorkingFilePath(const QString& folder, const QDate& day);
// The extension upper-cased is ".KVZIP".
bool HasBackupExtension(const QString& file);

struct BackupWriteResult {
    bool ok = false;
    QString error;     // why the archive could not be written
    int files = 0;     // files taken into the archive
    QStringList skipped; // links left out
};
// Writes the archive of dataFolder to archivePath (its final name), through the working name
// beside it. settingsFile is the settings file to add when it is not inside the data folder
// (empty: none). An existing archive of the final name is replaced only once the new one is
// complete; a failure leaves no working file behind.
BackupWriteResult WriteBackupArchive(const QString& dataFolder, const QString& settingsFile, const QString& archivePath);

// What the restore needs of its surroundings; tests replace them.
struct RestoreEnvironment {
    // Free bytes on the file system of a folder (-1: unknown, which refuses nothing).
    std::function<qint64(const QString& folder)> FreeBytes;
    // Renames a folder; false when it could not be done.
    std::function<bool(const QString& from, const QString& to)> RenameFolder;
};
RestoreEnvironment DefaultRestoreEnvironment();

enum class ArchiveError { None, OpenFailed, RefusedEntry, TooLarge, NoSettingsFile, NoProgramData, ReadFailed, WriteFailed };

struct ArchiveExtractResult {
    ArchiveError error = ArchiveError::None;
    QString detail;              // the entry and the reason, for the developer and the tests
    bool hasSettingsFile = false; // "Korvi.ini" at the archive's top
    bool hasTankData = false;     // a file in a folder (a tank's folder)
    int files = 0;
    bool ok() const { return error == ArchiveError::None; }
};

// Checks the whole archive, then unpacks it into folder, which must be empty (created when
// missing). An archive that holds neither "Korvi.ini" at its top nor a file in a folder (what a
// backup holds) unpacks nothing (NoProgramData); with requireSettingsFile, neither does one
// without "Korvi.ini" (NoSettingsFile).
ArchiveExtractResult ExtractBackupArchive(const QString& archive, const QString& folder, bool requireSettingsFile,
                                          const RestoreEnvironment& env = DefaultRestoreEnvironment());

// The normalised relative name of an archive entry ("/" separators, fixed names in their own
// spelling, no trailing "/"), or the empty text when the name is refused. isFolder tells a
// folder entry (a name ending in a separator).
QString ArchiveEntryPath(const QString& rawName, bool* isFolder = nullptr);

struct RestoreResult {
    bool ok = false;
    ArchiveError archiveError = ArchiveError::None;
    QString detail;
};
// The restore from the settings page: the archive replaces the data folder. It is unpacked into
// "<data folder>_ZIP"; the data folder is renamed to "<data folder>_BAK", the unpacked folder to
// the data folder, and the old data are deleted. A failed rename puts the old data folder back.
// A journal beside the data folder ("<data folder>_RESTORE.txt") names the two folders with
// their identities and the step reached, so that RecoverInterruptedRestore can finish or undo a
// restore that a crash cut short; a "_ZIP" or "_BAK" folder the restore did not make itself is
// never deleted (the first free name after it is used instead).
// When the archive holds no settings file and the settings file lives in the data folder, the
// current settings file is kept, and so are earlier archives ("*.KVzip") at the top of the data
// folder, which no archive holds. A refused data folder is left alone.
RestoreResult RestoreFromBackup(const QString& archive, const QString& dataFolder, const QString& settingsFolder,
                                const RestoreEnvironment& env = DefaultRestoreEnvironment());

// The identity (device and inode) of a real folder, a link not followed; empty when there is
// none. The restore's journal holds those of the folders it made, and only those folders are ever
// deleted, merged or renamed by a start after a crash.
QString RestoreFolderIdentity(const QString& folder);

// At start: what a restore cut short beside dataFolder left is cleared or used. A missing data
// folder comes back (the old data, unless the new data were already in place); the restore's own
// unpacking and old data go. Without a journal, a missing data folder beside a "_BAK" (else a
// "_ZIP") folder gets that folder back, and nothing is deleted. Returns what was done, for the
// user (empty when there was nothing to do).
QString RecoverInterruptedRestore(const QString& dataFolder, const RestoreEnvironment& env = DefaultRestoreEnvironment());

// Results of the first-start restore.
enum : unsigned char {
    kBackupLoaded = 0,
    kBackupNoSettingsFile = 251,
    kBackupUnzipError = 252,
    kBackupNoSpace = 253,
    kBackupWrongExtension = 254,
    kBackupNotFound = 255,
};
// The first-start restore into targetFolder (created when missing): the archive must hold the
// settings file; its entries replace files of the same names. The free space is that of the
// target's file system (1.1 times the archive, and the unpacked size).
unsigned char LoadBackupFile(const QString& archive, const QString& targetFolder,
                             const RestoreEnvironment& env = DefaultRestoreEnvironment());
