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
#include "storage/LegacyMeasurements.h"
#include "storage/MeasurementFile.h"
#include "storage/PictureImports.h"

namespace fs = std::filesystem;

namespace {
// Rows of the text table.
constexpr int kRowRefusedDataFolder = 2034, kRowAlreadyThere = 2035, kRowInsideMovedData = 2036,
              kRowSameNames = 2037, kRowNotDeleted = 2039, kRowNotMovedCopiesRemoved = 4111, kRowOriginalsLeft = 4112,
              kRowCopyNotComplete = 4113;

const QString kTankInfoFileName = QStringLiteral("TankInfo.txt");
const QString kBackupSuffix = QStringLiteral(".KVzip");

QString Canonical(const QString& path) {
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

bool IsInsideOrSame(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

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

bool IsOwnedEntry(const QString& folder, const QFileInfo& entry, const KnownTanks& tanks, bool includeSettingsFile) {
    if (entry.isSymLink()) return false;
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

bool IsRefusedDataFolder(const QString& folder) {
    if (folder.trimmed().isEmpty()) return true;
    const QString path = Canonical(folder);
    if (path == QLatin1String("/")) return true;
    const QString home = Canonical(QDir::homePath());
    if (IsInsideOrSame(home, path)) return true; // the home folder or one above it
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && path == Canonical(desktop);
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

QStringList OwnedDataEntries(const QString& folder, const KnownTanks& tanks, bool includeSettingsFile) {
    QStringList owned;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries)
        if (IsOwnedEntry(folder, e, tanks, includeSettingsFile)) owned << e.fileName();
    return owned;
}

namespace {

fs::path P(const QString& s) { return fs::path(QFile::encodeName(s).toStdString()); }

// The same names, kinds, sizes and link targets below both (links are not followed): what a
// complete copy of from looks like.
bool SameTree(const QString& from, const QString& to, QString& why) {
    std::error_code ea, eb;
    const fs::file_status a = fs::symlink_status(P(from), ea), b = fs::symlink_status(P(to), eb);
    const auto differs = [&] {
        why = to + QStringLiteral(": ") + UiText(kRowCopyNotComplete);
        return false;
    };
    if (ea || eb || a.type() != b.type()) return differs();
    if (fs::is_symlink(a)) return fs::read_symlink(P(from), ea) == fs::read_symlink(P(to), eb) && !ea && !eb ? true : differs();
    if (fs::is_regular_file(a)) return fs::file_size(P(from), ea) == fs::file_size(P(to), eb) && !ea && !eb ? true : differs();
    if (!fs::is_directory(a)) return true;
    const auto names = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList inFrom = names(from);
    if (inFrom != names(to)) return differs();
    for (const QString& n : inFrom)
        if (!SameTree(QDir(from).filePath(n), QDir(to).filePath(n), why)) return false;
    return true;
}

} // namespace

FileOpResult MoveDataFolderEntries(const QString& fromFolder, const QString& toFolder, const KnownTanks& tanks,
                                   const EntryMover& copier) {
    if (!QFileInfo(fromFolder).isDir()) return Refuse(QStringLiteral("The source path does not exist !"));
    if (!QFileInfo(toFolder).isDir()) return Refuse(QStringLiteral("The destination path does not exist !"));
    if (IsRefusedDataFolder(toFolder)) return Refuse(RefusedDataFolderMessage(toFolder));
    const QString from = Canonical(fromFolder);
    const QString to = Canonical(toFolder);
    if (from == to) return Refuse(UiText(kRowAlreadyThere));

    const QStringList entries = OwnedDataEntries(from, tanks, false);
    QStringList inTheWay;
    for (const QString& e : entries) {
        if (IsInsideOrSame(to, Canonical(QDir(from).filePath(e))))
            return Refuse(UiText(kRowInsideMovedData)
                              .arg(QDir::toNativeSeparators(QDir(from).filePath(e))));
        if (QFileInfo::exists(QDir(to).filePath(e)) || QFileInfo(QDir(to).filePath(e)).isSymLink()) inTheWay << e;
    }
    if (!inTheWay.isEmpty())
        return Refuse(UiText(kRowSameNames)
                          .arg(QDir::toNativeSeparators(to), inTheWay.join(QStringLiteral(", "))));

    const auto source = [&](const QString& e) { return QDir(from).filePath(e); };
    const auto target = [&](const QString& e) { return QDir(to).filePath(e); };
    FileOpResult result;
    // On one file system each entry is renamed, at once and whole. Entries that must cross to
    // another file system are copied, all of them, before any original goes.
    QStringList renamed, toCopy;
    for (const QString& e : entries) {
        std::error_code ec;
        if (!copier) fs::rename(P(source(e)), P(target(e)), ec);
        if (copier || ec == std::errc::cross_device_link) toCopy << e;
        else if (ec) { result.Fail(source(e), QString::fromLocal8Bit(ec.message().c_str())); break; }
        else renamed << e;
    }
    QStringList copied;
    if (result.ok) {
        for (const QString& e : toCopy) {
            copied << e; // a copy that failed half way has left part of the entry in the target
            FileOpResult one = copier ? copier(source(e), target(e)) : CopyFileEx(source(e), target(e), false);
            if (QString why; one.ok && !SameTree(source(e), target(e), why)) one.Fail(target(e), why);
            if (!one.ok) { Append(result, one); break; }
        }
    }
    if (!result.ok) {
        // The partial copies go, the renamed entries come back: every original stays where it was.
        for (const QString& e : copied) Append(result, DeleteDirRecursive(target(e)));
        for (const QString& e : renamed) {
            std::error_code ec;
            fs::rename(P(target(e)), P(source(e)), ec);
            if (ec) result.Fail(target(e), QString::fromLocal8Bit(ec.message().c_str()));
        }
        result.message = UiText(kRowNotMovedCopiesRemoved).arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
        return result;
    }
    // Every copy is complete and checked: now the originals go. One that cannot be removed is
    // reported; the data are used from the new folder all the same.
    FileOpResult left;
    for (const QString& e : toCopy) Append(left, DeleteDirRecursive(source(e)));
    if (!left.ok) {
        result.notDone = left.notDone;
        result.message = UiText(kRowOriginalsLeft).arg(QDir::toNativeSeparators(to), QDir::toNativeSeparators(from));
    }
    return result;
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
    // The folder itself goes only when nothing but the program's data was in it.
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
    for (const QString& fixed : {SettingsFileName, TanksToDeleteFileName, VersionNoteFileName})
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
    if (!dataFolder.isEmpty() && Canonical(dataFolder) != Canonical(settingsFolder))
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
