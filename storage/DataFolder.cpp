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
#include <optional>
#include <system_error>

#include "core/Numbers.h"
#include "core/SafePath.h"
#include "i18n/TextTable.h"
#include "storage/AnimalFiles.h"
#include "storage/BackupArchive.h"
#include "storage/CalendarFile.h"
#include "storage/DocuPicFile.h"
#include "storage/FileSet.h"
#include "storage/InstanceLock.h"
#include "storage/LegacyMeasurements.h"
#include "storage/MeasurementFile.h"
#include "storage/PictureImports.h"
#include "storage/TextFile.h"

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

// ---- The move of the data ----

namespace {

fs::path P(const QString& s) { return fs::path(QFile::encodeName(s).toStdString()); }

// Rows of the text table of the move.
constexpr int kRowAlreadyThere = 2035, kRowInsideMovedData = 2036, kRowSameNames = 2037, kRowNotMovedCopiesRemoved = 4111,
              kRowOriginalsLeft = 4112, kRowCopyNotComplete = 4113, kRowLinksNotMoved = 4301, kRowMoveUndone = 4302,
              kRowMoveCompleted = 4303, kRowEarlierMoveOpen = 4307, kRowSettingsNotNamingIt = 4308;

bool Exists(const QString& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(P(path), ec));
}

QString SystemReason(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message().c_str()); }

std::function<void(int)>& StepHook() {
    static std::function<void(int)> hook;
    return hook;
}

// Numbers the file operations of one move (or one recovery) and tells the hook before each.
class Steps {
public:
    void operator()() {
        if (StepHook()) StepHook()(++n_);
    }

private:
    int n_ = 0;
};

// The journal: its phase, the two folders with their identities, and the entries of the move.
const QString kPhaseCopy = QStringLiteral("copy");   // entries move; the originals count
const QString kPhaseMoved = QStringLiteral("moved"); // every entry is whole in the target; it counts
const QString kPhaseDone = QStringLiteral("done");   // the originals are gone; the settings are to name the target
constexpr int kJournalHead = 5;

struct Journal {
    QString phase, from, to, fromId, toId;
    QStringList entries;
};

QString JournalPath(const QString& folder) { return QDir(folder).filePath(DataMoveJournalName); }

bool WriteJournal(const QString& path, const Journal& j, Steps& step, QString* why) {
    step();
    return WriteTextFileLines(path, QStringList{j.phase, j.from, j.to, j.fromId, j.toId} + j.entries, why);
}

std::optional<Journal> ReadJournal(const QString& path) {
    TextFileLines read;
    if (!QFileInfo(path).isFile() || !ReadTextFileLines(path, read) || !read.damaged.isEmpty() || read.lines.size() < kJournalHead)
        return std::nullopt;
    const QStringList& l = read.lines;
    Journal j{l[0], l[1], l[2], l[3], l[4], l.mid(kJournalHead)};
    if ((j.phase != kPhaseCopy && j.phase != kPhaseMoved && j.phase != kPhaseDone) || !QDir::isAbsolutePath(j.from) ||
        !QDir::isAbsolutePath(j.to) || j.fromId.isEmpty() || j.toId.isEmpty())
        return std::nullopt;
    // Only plain names below the two folders are ever touched.
    for (const QString& e : j.entries)
        if (!IsPlainName(e)) return std::nullopt;
    return j;
}

bool RemoveJournal(const QString& path, Steps& step) {
    step();
    return QFile::remove(path) || !Exists(path);
}

// A rename, one operation.
bool RenameEntry(const QString& from, const QString& to, Steps& step, std::error_code& ec) {
    step();
    fs::rename(P(from), P(to), ec);
    return !ec;
}

// Copies an entry to its full target name, file by file: folders are made, files copied whole
// (each through a file beside it that takes its name once complete), links copied as links.
void CopyTree(const QString& source, const QString& target, FileOpResult& r, Steps& step) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(P(source), ec);
    if (ec) { r.Fail(source, SystemReason(ec)); return; }
    step();
    if (fs::is_symlink(st)) {
        fs::copy_symlink(P(source), P(target), ec);
        if (ec) r.Fail(source, SystemReason(ec));
        return;
    }
    if (!fs::is_directory(st)) {
        Append(r, CopyFileEx(source, target, false));
        return;
    }
    fs::create_directory(P(target), ec);
    if (ec) { r.Fail(target, SystemReason(ec)); return; }
    fs::permissions(P(target), fs::status(P(source), ec).permissions(), ec);
    const QStringList names = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : names) {
        CopyTree(QDir(source).filePath(n), QDir(target).filePath(n), r, step);
        if (!r.ok) return;
    }
}

// Removes an entry, file by file; links are removed, never followed.
void RemoveTree(const QString& path, FileOpResult& r, Steps& step) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(P(path), ec);
    if (ec || !fs::exists(st)) return;
    if (fs::is_directory(st))
        for (const QString& n : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            RemoveTree(QDir(path).filePath(n), r, step);
    step();
    fs::remove(P(path), ec);
    if (ec) r.Fail(path, SystemReason(ec));
}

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

// The undo of a move in its first phase: what stands in both folders is a copy (whole or not)
// and goes from the target; what stands only in the target was renamed there and comes back.
void UndoEntries(const QString& from, const QString& to, const QStringList& entries, FileOpResult& r, Steps& step) {
    for (const QString& e : entries) {
        const QString source = QDir(from).filePath(e), target = QDir(to).filePath(e);
        if (!Exists(target)) continue;
        if (Exists(source)) {
            RemoveTree(target, r, step);
            continue;
        }
        if (std::error_code ec; !RenameEntry(target, source, step, ec)) r.Fail(target, SystemReason(ec));
    }
}

// The end of a move whose entries are all whole in the target: originals still in the old
// folder go.
void RemoveOriginals(const QString& from, const QString& to, const QStringList& entries, FileOpResult& r, Steps& step) {
    for (const QString& e : entries)
        if (Exists(QDir(to).filePath(e))) RemoveTree(QDir(from).filePath(e), r, step);
}

} // namespace

void SetDataMoveStepHook(std::function<void(int step)> hook) { StepHook() = std::move(hook); }

FileOpResult MoveDataFolderEntries(const QString& fromFolder, const QString& toFolder, const KnownTanks& tanks,
                                   const EntryMover& copy) {
    DataMoveSteps steps;
    steps.Copy = copy;
    return MoveDataFolderEntries(fromFolder, toFolder, tanks, steps);
}

FileOpResult MoveDataFolderEntries(const QString& fromFolder, const QString& toFolder, const KnownTanks& tanks,
                                   const DataMoveSteps& steps) {
    if (!QFileInfo(fromFolder).isDir()) return Refuse(QStringLiteral("The source path does not exist !"));
    if (!QFileInfo(toFolder).isDir()) return Refuse(QStringLiteral("The destination path does not exist !"));
    if (IsRefusedDataFolder(toFolder)) return Refuse(RefusedDataFolderMessage(toFolder));
    const QString from = CanonicalFolderPath(fromFolder);
    const QString to = CanonicalFolderPath(toFolder);
    if (from == to) return Refuse(UiText(kRowAlreadyThere));

    const QStringList entries = OwnedDataEntries(from, tanks, false);
    QStringList inTheWay;
    for (const QString& e : entries) {
        if (IsInsideOrSameFolder(to, CanonicalFolderPath(QDir(from).filePath(e))))
            return Refuse(UiText(kRowInsideMovedData).arg(QDir::toNativeSeparators(QDir(from).filePath(e))));
        if (Exists(QDir(to).filePath(e))) inTheWay << e;
    }
    if (!inTheWay.isEmpty())
        return Refuse(UiText(kRowSameNames).arg(QDir::toNativeSeparators(to), inTheWay.join(QStringLiteral(", "))));
    // A link would be moved as a link, pointing where it pointed (or, relative, nowhere): the
    // data behind it would stay behind. The keeper is told which.
    if (const QStringList links = LinkedDataEntries(from, tanks); !links.isEmpty())
        return Refuse(UiText(kRowLinksNotMoved).arg(QDir::toNativeSeparators(from), links.join(QStringLiteral(", "))));

    Steps step;
    const QString journalPath = steps.JournalFolder.isEmpty() ? QString() : JournalPath(steps.JournalFolder);
    // An earlier move whose settings could not be saved has its data here: they are named first.
    if (!journalPath.isEmpty() && Exists(journalPath)) {
        const std::optional<Journal> earlier = ReadJournal(journalPath);
        if (!earlier) QFile::remove(journalPath);
        else if (earlier->phase != kPhaseCopy && CanonicalFolderPath(earlier->to) == from && steps.NameNewFolder && steps.NameNewFolder())
            QFile::remove(journalPath);
        if (Exists(journalPath)) return Refuse(UiText(kRowEarlierMoveOpen).arg(QDir::toNativeSeparators(journalPath)));
    }
    Journal journal{kPhaseCopy, from, to, RestoreFolderIdentity(from), RestoreFolderIdentity(to), entries};
    const auto notMoved = [&](FileOpResult r) {
        r.ok = false;
        r.message = UiText(kRowNotMovedCopiesRemoved).arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
        return r;
    };
    if (QString why; !journalPath.isEmpty() && !WriteJournal(journalPath, journal, step, &why)) {
        FileOpResult r;
        r.Fail(journalPath, why);
        return notMoved(r);
    }

    const auto source = [&](const QString& e) { return QDir(from).filePath(e); };
    const auto target = [&](const QString& e) { return QDir(to).filePath(e); };
    FileOpResult result;
    // On one file system each entry is renamed, at once and whole. Entries that must cross to
    // another file system are copied, all of them, before any original goes.
    QStringList toCopy;
    for (const QString& e : entries) {
        std::error_code ec;
        if (!steps.Copy) RenameEntry(source(e), target(e), step, ec);
        if (steps.Copy || ec == std::errc::cross_device_link) toCopy << e;
        else if (ec) { result.Fail(source(e), SystemReason(ec)); break; }
    }
    if (result.ok) {
        for (const QString& e : toCopy) {
            FileOpResult one;
            if (steps.Copy) {
                step();
                one = steps.Copy(source(e), target(e));
            } else {
                CopyTree(source(e), target(e), one, step);
            }
            if (QString why; one.ok && !SameTree(source(e), target(e), why)) one.Fail(target(e), why);
            if (!one.ok) { Append(result, one); break; }
        }
    }
    journal.phase = kPhaseMoved;
    if (QString why; result.ok && !journalPath.isEmpty() && !WriteJournal(journalPath, journal, step, &why)) result.Fail(journalPath, why);
    if (!result.ok) {
        // The partial copies go, the renamed entries come back: every original stays where it was.
        FileOpResult undo;
        UndoEntries(from, to, entries, undo, step);
        Append(result, undo);
        // An undo that did not end keeps its journal: the next start ends it.
        if (!journalPath.isEmpty() && undo.ok) RemoveJournal(journalPath, step);
        return notMoved(result);
    }
    // Every entry is whole in the new folder: from here on it holds the data, and the settings say so.
    step();
    const bool named = !steps.NameNewFolder || steps.NameNewFolder();
    // The originals go. One that cannot be removed is reported; the data are used from the new
    // folder all the same.
    FileOpResult left;
    RemoveOriginals(from, to, toCopy, left, step);
    if (!left.ok) {
        result.notDone = left.notDone;
        result.message = UiText(kRowOriginalsLeft).arg(QDir::toNativeSeparators(to), QDir::toNativeSeparators(from));
    }
    if (!journalPath.isEmpty()) {
        if (named) {
            RemoveJournal(journalPath, step);
        } else {
            // Until the settings can be saved, each start takes the data from the new folder.
            journal.phase = kPhaseDone;
            WriteJournal(journalPath, journal, step, nullptr);
            result.notDone << UiText(kRowSettingsNotNamingIt).arg(QDir::toNativeSeparators(to));
            if (result.message.isEmpty()) result.message = result.notDone.first();
        }
    }
    return result;
}

DataMoveRecovery RecoverInterruptedMove(const QString& journalFolder) {
    DataMoveRecovery r;
    if (journalFolder.isEmpty()) return r;
    const QString path = JournalPath(journalFolder);
    const std::optional<Journal> j = ReadJournal(path);
    if (!j) return r;
    const bool fromIsIt = RestoreFolderIdentity(j->from) == j->fromId, toIsIt = RestoreFolderIdentity(j->to) == j->toId;
    // A folder of the move that is not there now (a disk not plugged in) keeps the journal for
    // the start that finds it again.
    if (!Exists(j->to) || (j->phase == kPhaseCopy && !Exists(j->from))) return r;
    // The journal counts only for the very folders it names: folders put in their places since
    // are not the move's.
    if (!toIsIt || (j->phase == kPhaseCopy && !fromIsIt)) {
        QFile::remove(path);
        return r;
    }
    // No other program may be at work on either folder.
    for (const QString& folder : {j->from, j->to}) {
        TInstanceLock::State state = TInstanceLock::State::Held;
        if (QFileInfo(folder).isDir() && !DataFolderLocks().Hold(folder, &state) && state == TInstanceLock::State::HeldByOther) {
            r.HeldLockFile = DataFolderLockFile(folder);
            return r;
        }
    }
    Steps step;
    FileOpResult done;
    const QString from = QDir::toNativeSeparators(j->from), to = QDir::toNativeSeparators(j->to);
    if (j->phase == kPhaseCopy) {
        UndoEntries(j->from, j->to, j->entries, done, step);
        r.DataFolder = j->from;
        if (done.ok) RemoveJournal(path, step);
        r.Notice = UiText(kRowMoveUndone).arg(from, to);
    } else {
        if (j->phase == kPhaseMoved && fromIsIt) RemoveOriginals(j->from, j->to, j->entries, done, step);
        if (j->phase == kPhaseMoved && done.ok) {
            Journal next = *j;
            next.phase = kPhaseDone;
            WriteJournal(path, next, step, nullptr);
        }
        r.DataFolder = j->to;
        r.Pending = true;
        r.Notice = UiText(kRowMoveCompleted).arg(from, to);
        if (!done.ok) r.Notice += QStringLiteral("\r\n") + UiText(kRowOriginalsLeft).arg(to, from);
    }
    if (!done.ok) r.Notice += QStringLiteral("\r\n") + done.notDone.join(QStringLiteral("\r\n"));
    return r;
}

bool ConcludeDataFolderMove(const QString& journalFolder, const QString& namedFolder) {
    if (journalFolder.isEmpty()) return true;
    const QString path = JournalPath(journalFolder);
    const std::optional<Journal> j = ReadJournal(path);
    if (!j) return !Exists(path);
    if (j->phase != kPhaseDone || namedFolder.isEmpty() || CanonicalFolderPath(namedFolder) != CanonicalFolderPath(j->to)) return false;
    return QFile::remove(path);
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
