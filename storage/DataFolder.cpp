#include "storage/DataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/Numbers.h"
#include "core/SafePath.h"
#include "i18n/TextTable.h"
#include "storage/AnimalFiles.h"
#include "storage/CalendarFile.h"
#include "storage/DocuPicFile.h"
#include "storage/FileSet.h"
#include "storage/InstanceLock.h"
#include "storage/LegacyMeasurements.h"
#include "storage/MeasurementFile.h"
#include "storage/PictureImports.h"

namespace fs = std::filesystem;

namespace {
// Rows of the text table.
constexpr int kRowRefusedDataFolder = 2034, kRowNotDeleted = 2039;

const QString kTankInfoFileName = QStringLiteral("TankInfo.txt");
const QString kBackupSuffix = QStringLiteral(".KVzip");


// The older per-tank files at the top of the data folder: "WP_<n>.Txt" and "Cal_<n>.Txt".
bool IsOlderTankFile(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^(WP|Cal)_[0-9]+\\.Txt$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

bool HasTankFile(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        for (const QString& fixed : TankFolderFileNames())
            if (n.compare(fixed, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// An entry of the program's by its name and kind; a link counts by what it points to.
bool IsProgramEntry(const QString& folder, const QFileInfo& entry, const KnownTanks& tanks, bool includeSettingsFile) {
    const QString name = entry.fileName();
    if (!IsPlainName(name)) return false;
    if (entry.isFile()) {
        if (name.compare(SettingsFileName, Qt::CaseInsensitive) == 0) return includeSettingsFile;
        return name.compare(TanksToDeleteFileName, Qt::CaseInsensitive) == 0 ||
               name.compare(VersionNoteFileName, Qt::CaseInsensitive) == 0 || IsOlderTankFile(name) ||
               name.endsWith(kBackupSuffix, Qt::CaseInsensitive);
    }
    if (!entry.isDir()) return false;
    if (tanks.TankIDs.contains(name)) return true;
    for (const QString& tankName : tanks.TankNames)
        if (!tankName.isEmpty() && (name == tankName || name == tankName + QStringLiteral("[Animals]"))) return true;
    return HasTankFile(QDir(folder).filePath(name));
}

bool IsOwnedEntry(const QString& folder, const QFileInfo& entry, const KnownTanks& tanks, bool includeSettingsFile) {
    return !entry.isSymLink() && IsProgramEntry(folder, entry, tanks, includeSettingsFile);
}

void Append(FileOpResult& into, const FileOpResult& from) {
    if (!from.ok) into.ok = false;
    into.notDone << from.notDone;
}

FileOpResult Refuse(const QString& message) {
    FileOpResult r;
    r.ok = false;
    r.message = message;
    return r;
}

} // namespace

QString CanonicalFolderPath(const QString& path) {
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

bool IsInsideOrSameFolder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

bool IsRefusedDataFolder(const QString& folder) {
    if (folder.trimmed().isEmpty()) return true;
    const QString path = CanonicalFolderPath(folder);
    if (path == QLatin1String("/")) return true;
    const QString home = CanonicalFolderPath(QDir::homePath());
    if (IsInsideOrSameFolder(home, path)) return true; // the home folder or one above it
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && path == CanonicalFolderPath(desktop);
}

QString RefusedDataFolderMessage(const QString& folder) {
    return UiText(kRowRefusedDataFolder).arg(QDir::toNativeSeparators(folder));
}

const QStringList& TankFolderFileNames() {
    static const QStringList names = {MeasurementFileName, DocuPicFileName, CalendarFileName, AnimalIndexFileName,
                                      kTankInfoFileName, LegacyMeasurementFileName};
    return names;
}

QString CanonicalDataFileName(const QString& name, bool inTankFolder) {
    static const QStringList top = {SettingsFileName, TanksToDeleteFileName};
    for (const QString& fixed : inTankFolder ? TankFolderFileNames() : top)
        if (name.compare(fixed, Qt::CaseInsensitive) == 0) return fixed;
    return name;
}

QStringList LinkedDataEntries(const QString& folder, const KnownTanks& tanks) {
    QStringList linked;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries)
        if (e.isSymLink() && IsProgramEntry(folder, e, tanks, false)) linked << e.fileName();
    return linked;
}

QStringList OwnedDataEntries(const QString& folder, const KnownTanks& tanks, bool includeSettingsFile) {
    QStringList owned;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries)
        if (IsOwnedEntry(folder, e, tanks, includeSettingsFile)) owned << e.fileName();
    return owned;
}

FileOpResult DeleteLocalData(const QString& dataFolder, const QString& settingsFolder, const KnownTanks& tanks) {
    if (IsRefusedDataFolder(dataFolder)) return Refuse(RefusedDataFolderMessage(dataFolder));
    FileOpResult result;
    for (const QString& e : OwnedDataEntries(dataFolder, tanks, true))
        Append(result, DeleteDirRecursive(QDir(dataFolder).filePath(e)));
    if (!settingsFolder.isEmpty()) {
        const QString settings = QDir(settingsFolder).filePath(SettingsFileName);
        if (QFileInfo::exists(settings) && !QFile::remove(settings)) result.Fail(settings, UiText(kRowNotDeleted));
    }
    // The folder itself goes only when nothing but the program's data was in it; the program
    // ends after the deletion, so its lock on the folder goes too.
    if (QFileInfo(dataFolder).isDir() &&
        QDir(dataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) == QStringList{DataFolderLockName}) {
        DataFolderLocks().Release(dataFolder);
        QFile::remove(DataFolderLockFile(dataFolder));
    }
    if (QFileInfo(dataFolder).isDir() &&
        QDir(dataFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QDir().rmdir(dataFolder);
    return result;
}

DiskSpace GetDiskSize(const QString& path) {
    QString p = QDir(path).absolutePath();
    while (!QFileInfo::exists(p) && p != QLatin1String("/")) p = QFileInfo(p).absolutePath();
    const QStorageInfo info(p);
    DiskSpace d;
    if (!info.isValid() || !info.isReady()) return d;
    d.FreeBytes = info.bytesAvailable();
    d.TotalBytes = info.bytesTotal();
    return d;
}

QString DriveOfPath(const QString& path) {
    QString p = QDir(path).absolutePath();
    while (!QFileInfo::exists(p) && p != QLatin1String("/")) p = QFileInfo(p).absolutePath();
    const QStorageInfo info(p);
    return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

qint64 GetDirSize(const QString& folder, bool withSubfolders) {
    qint64 total = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (e.isSymLink()) continue;
        if (e.isFile()) total += e.size();
        else if (e.isDir() && withSubfolders && !e.fileName().startsWith(QLatin1Char('.')))
            total += GetDirSize(e.filePath(), true);
    }
    return total;
}

qint64 MyGetFileSize(const QString& file) {
    const QFileInfo info(file);
    return info.isFile() ? info.size() : -1;
}

void AddFolderSizeKB(const QString& folder, qint64& total) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (e.isSymLink()) continue;
        if (e.isFile()) total += e.size() / 1024;
        else if (e.isDir()) AddFolderSizeKB(e.filePath(), total);
    }
}

QString FormatSizeMb(qint64 kilobytes) { return FormatRealFixed(kilobytes / 1024.0, 1) + QStringLiteral(" [Mb]"); }

namespace {

// What the file writer and the archive writer add to the name of the file they write.
bool hasTemporarySuffix(const QString& name, qsizetype& baseLength) {
    static const QRegularExpression suffix(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch m = suffix.match(name);
    if (!m.hasMatch()) return false;
    baseLength = m.capturedStart();
    return baseLength > 0;
}

bool isBackupWorkingName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{2}_Korvi-Backup\\.zip$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

bool isSavedInTankFolder(const QString& name) {
    static const QRegularExpression animal(QStringLiteral("^Animal_[0-9]{4,}\\.Txt$"), QRegularExpression::CaseInsensitiveOption);
    if (animal.match(name).hasMatch() || name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) return true;
    // The animals are saved as one set: each file first under its name + ".new", then their journal.
    if (name.compare(AnimalSaveJournalName, Qt::CaseInsensitive) == 0) return true;
    if (name.endsWith(FileSetWaitingSuffix) && name.size() > FileSetWaitingSuffix.size())
        return isSavedInTankFolder(name.chopped(FileSetWaitingSuffix.size()));
    // The older measurement file is only ever read.
    return name.compare(LegacyMeasurementFileName, Qt::CaseInsensitive) != 0 &&
           std::any_of(TankFolderFileNames().begin(), TankFolderFileNames().end(),
                       [&name](const QString& fixed) { return name.compare(fixed, Qt::CaseInsensitive) == 0; });
}

bool isSavedInTopFolder(const QString& name) {
    for (const QString& fixed : {SettingsFileName, TanksToDeleteFileName, VersionNoteFileName, DataMoveJournalName})
        if (name.compare(fixed, Qt::CaseInsensitive) == 0) return true;
    return isBackupWorkingName(name);
}

constexpr qint64 kLeftoverQuietSeconds = 10 * 60;

} // namespace

bool IsSaveLeftover(const QString& name, SavedFilesOf where) {
    // A picture download of an earlier version wrote "<picture>.XXXXXX.part".
    static const QString kPart = QStringLiteral(".part");
    if (where == SavedFilesOf::TankFolder && name.endsWith(kPart) && name.size() > kPart.size())
        return IsSaveLeftover(name.chopped(kPart.size()), where);
    qsizetype baseLength = 0;
    if (!hasTemporarySuffix(name, baseLength)) return false;
    const QString saved = name.left(baseLength);
    switch (where) {
    case SavedFilesOf::TopFolder: return isSavedInTopFolder(saved);
    case SavedFilesOf::TankFolder: return isSavedInTankFolder(saved);
    case SavedFilesOf::BackupFolder: return isBackupWorkingName(saved);
    }
    return false;
}

QStringList RemoveSaveLeftovers(const QString& folder, SavedFilesOf where) {
    QStringList removed;
    if (folder.isEmpty()) return removed;
    const QDateTime quietSince = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverQuietSeconds);
    // Only names with a suffix of six characters are looked at closer: a tank folder may hold
    // thousands of pictures.
    const QFileInfoList candidates =
        QDir(folder).entryInfoList({QStringLiteral("*.??????"), QStringLiteral("*.??????.part")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& e : candidates) {
        if (!IsSaveLeftover(e.fileName(), where) || e.lastModified().toUTC() > quietSince) continue;
        if (QFile::remove(e.filePath())) removed << e.filePath();
    }
    return removed;
}

QStringList RemoveSaveLeftoversAtStart(const QString& settingsFolder, const QString& dataFolder, const QStringList& tankIDs) {
    QStringList removed = RemoveSaveLeftovers(settingsFolder, SavedFilesOf::TopFolder);
    if (!dataFolder.isEmpty() && CanonicalFolderPath(dataFolder) != CanonicalFolderPath(settingsFolder))
        removed << RemoveSaveLeftovers(dataFolder, SavedFilesOf::TopFolder);
    for (const QString& id : tankIDs) {
        const QString tankFolder = id.isEmpty() ? QString() : SafeChildPath(dataFolder, id);
        if (tankFolder.isEmpty() || !QFileInfo(tankFolder).isDir()) continue;
        removed << RemoveSaveLeftovers(tankFolder, SavedFilesOf::TankFolder);
        // What a shorter animal list and an import cut short left.
        removed << RemoveUnlistedAnimalFiles(tankFolder) << RemoveUnfinishedPictureImports(tankFolder);
    }
    return removed;
}
