// The move of the data from one folder to another, and the start's repair of a move a kill cut
// short (storage/DataFolder.h).
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <system_error>

#include "core/SafePath.h"
#include "i18n/TextTable.h"
#include "storage/BackupArchive.h"
#include "storage/DataFolder.h"
#include "storage/InstanceLock.h"
#include "storage/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Rows of the text table.
constexpr int kRowAlreadyThere = 2035, kRowInsideMovedData = 2036, kRowSameNames = 2037, kRowNotMovedCopiesRemoved = 4111,
              kRowOriginalsLeft = 4112, kRowCopyNotComplete = 4113, kRowLinksNotMoved = 4301, kRowMoveUndone = 4302,
              kRowMoveCompleted = 4303, kRowEarlierMoveOpen = 4307, kRowSettingsNotNamingIt = 4308;

fs::path P(const QString& s) { return fs::path(QFile::encodeName(s).toStdString()); }

bool Exists(const QString& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(P(path), ec));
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
