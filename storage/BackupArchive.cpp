#include "storage/BackupArchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "core/BusyHook.h"
#include "core/FileWriter.h"
#include "core/Files.h"
#include "core/SafePath.h"
#include "i18n/TextTable.h"
#include "storage/AnimalFiles.h"
#include "storage/DataFolder.h"
#include "storage/InstanceLock.h"
#include "storage/SettingsFile.h"
#include "storage/PictureImports.h"
#include "storage/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Rows of the text table: what went wrong with an entry, a folder or the archive.
constexpr int kRowEntry = 2043, kRowEncrypted = 2044, kRowNotPlainName = 2045, kRowLinkOrSpecial = 2046,
              kRowGivenTwice = 2047, kRowSizeTooLarge = 2048, kRowFileAndFolder = 2049, kRowShorter = 2050,
              kRowLonger = 2051, kRowOutsideTarget = 2052, kRowCannotBeCreated = 2053, kRowMissing = 2054,
              kRowTooLargeForDisk = 2055, kRowNotEmpty = 2056, kRowNoProgramData = 2057, kRowCannotBeWritten = 2058,
              kRowCannotBeRenamed = 2059, kRowRenamedBack = 2060, kRowOldDataStay = 2061, kRowOldDataLeft = 2062,
              kRowNoDataFolder = 2063, kRowFileInTheWay = 2064, kRowNothingToSave = 2065, kRowArchiveIncomplete = 4109;

// "what: why" in the user's language.
QString Why(const QString& what, const QString& why) { return what + QStringLiteral(": ") + why; }
QString Why(const QString& what, int row) { return Why(what, UiText(row)); }

const QString kFinalSuffix = QStringLiteral(".KVzip");

// What the start says of a restore that a crash cut short.
constexpr int kRowRestoreUndone = 2101, kRowRestoreCompleted = 2102, kRowRestoreLeftovers = 2103;
const QString kWorkingSuffix = QStringLiteral(".zip");
const QString kNameTail = QStringLiteral("_Korvi-Backup");

fs::path P(const QString& s) { return fs::path(QFile::encodeName(s).toStdString()); }

QString Canonical(const QString& path) {
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

QString ZipError(zip_t* za) { return QString::fromLocal8Bit(zip_strerror(za)); }

// What libzip says of the error code of a failed open.
QString ZipOpenError(int code) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    const QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return why;
}

// An archive of ours, finished or half written, or the working file of this very backup.
bool IsBackupFile(const QString& name) {
    return name.endsWith(kFinalSuffix, Qt::CaseInsensitive) ||
           name.endsWith(kNameTail + kWorkingSuffix, Qt::CaseInsensitive);
}

// Pictures are compressed already: they are stored as they are, which is as small and far faster.
bool IsCompressedAlready(const QString& name) {
    return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

// Everything else (measurement logs, texts, settings) is deflated at a fast level: on a data
// folder's files the levels above 3 make them a few per cent smaller in the archive and take
// about twice as long (level 6) or eight times as long (9, libzip's own default).
constexpr zip_uint32_t kDeflateLevel = 3;

// How one entry is written: stored, or deflated at kDeflateLevel. Both are methods every ZIP
// reader knows.
bool SetEntryCompression(zip_t* za, zip_uint64_t index, const QString& entry) {
    return IsCompressedAlready(entry) ? zip_set_file_compression(za, index, ZIP_CM_STORE, 0) == 0
                                      : zip_set_file_compression(za, index, ZIP_CM_DEFLATE, kDeflateLevel) == 0;
}

struct ArchiveWriter {
    zip_t* za = nullptr;
    QString skipPath;        // the archive being written (canonical), when it lies inside the data folder
    QString settingsInData;  // the data folder's own top-level settings file to leave out, if any
    BackupWriteResult& result;

    bool addFile(const QString& path, const QString& entry) {
        zip_source_t* src = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
        if (!src) { result.error = QStringLiteral("%1: %2").arg(path, ZipError(za)); return false; }
        const zip_int64_t index = zip_file_add(za, entry.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            result.error = QStringLiteral("%1: %2").arg(path, ZipError(za));
            return false;
        }
        if (!SetEntryCompression(za, static_cast<zip_uint64_t>(index), entry)) {
            result.error = QStringLiteral("%1: %2").arg(path, ZipError(za));
            return false;
        }
        ++result.files;
        return true;
    }

    bool addFolder(const QString& folder, const QString& prefix) {
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
        // In a folder below the top: the animal files its index no longer names, and the pictures
        // of imports cut short with their note, are no data of the program's.
        QStringList left;
        if (!prefix.isEmpty()) left << UnlistedAnimalFiles(folder) << UnfinishedPictureImports(folder) << PictureImportsFileName;
        for (const QFileInfo& e : entries) {
            const QString entry = prefix + e.fileName();
            if (e.isSymLink()) { result.skipped << e.filePath(); continue; }
            if (e.isDir()) {
                if (zip_dir_add(za, entry.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
                    result.error = QStringLiteral("%1: %2").arg(e.filePath(), ZipError(za));
                    return false;
                }
                if (!addFolder(e.filePath(), entry + QLatin1Char('/'))) return false;
                continue;
            }
            if (!e.isFile()) { result.skipped << e.filePath(); continue; }
            if (IsBackupFile(e.fileName()) || Canonical(e.filePath()) == skipPath) continue;
            // What a save cut short left is no data of the program's.
            if (IsSaveLeftover(e.fileName(), prefix.isEmpty() ? SavedFilesOf::TopFolder : SavedFilesOf::TankFolder) ||
                left.contains(e.fileName()))
                continue;
            if (prefix.isEmpty() && e.fileName().compare(SettingsFileName, Qt::CaseInsensitive) == 0 && !settingsInData.isEmpty())
                continue;
            // The lock of the running program and the journal of a move are no data.
            if (prefix.isEmpty() && (e.fileName() == DataFolderLockName || e.fileName() == DataMoveJournalName)) continue;
            if (!addFile(e.filePath(), entry)) return false;
        }
        return true;
    }
};

// One entry of an archive, checked and ready to unpack.
struct EntryPlan {
    zip_uint64_t index;
    QString path;
    bool folder;
    zip_uint64_t size;
    qint64 mtime;
};

struct ZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

ArchiveExtractResult Fail(ArchiveError error, const QString& detail) {
    ArchiveExtractResult r;
    r.error = error;
    r.detail = detail;
    return r;
}

// Checks every entry of the archive; the plan holds them in archive order.
ArchiveExtractResult PlanEntries(zip_t* za, std::vector<EntryPlan>& plan, zip_uint64_t& total) {
    ArchiveExtractResult r;
    total = 0;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    QSet<QString> taken, parents;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return Fail(ArchiveError::ReadFailed, UiText(kRowEntry).arg(i).arg(ZipError(za)));
        const QString raw = QString::fromUtf8(st.name);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return Fail(ArchiveError::RefusedEntry, Why(raw, kRowEncrypted));
        bool folder = false;
        const QString path = ArchiveEntryPath(raw, &folder);
        if (path.isEmpty()) return Fail(ArchiveError::RefusedEntry, Why(raw, kRowNotPlainName));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
            const zip_uint32_t type = (attributes >> 16) & S_IFMT;
            if (type == S_IFDIR) folder = true;
            else if (type != 0 && type != S_IFREG)
                return Fail(ArchiveError::RefusedEntry, Why(raw, kRowLinkOrSpecial));
        }
        const QString key = path.toCaseFolded();
        if (taken.contains(key) && !folder) return Fail(ArchiveError::RefusedEntry, Why(raw, kRowGivenTwice));
        taken.insert(key);
        if (folder) parents.insert(key);
        for (qsizetype s = key.indexOf(QLatin1Char('/')); s >= 0; s = key.indexOf(QLatin1Char('/'), s + 1))
            parents.insert(key.left(s));
        if (!folder) {
            if (st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()) - total)
                return Fail(ArchiveError::TooLarge, Why(raw, kRowSizeTooLarge));
            total += st.size;
        }
        if (!folder && path == SettingsFileName) r.hasSettingsFile = true;
        if (!folder && path.contains(QLatin1Char('/'))) r.hasTankData = true;
        plan.push_back({i, path, folder, folder ? 0 : st.size, (st.valid & ZIP_STAT_MTIME) ? static_cast<qint64>(st.mtime) : -1});
    }
    // A file may not stand where another entry needs a folder.
    for (const EntryPlan& e : plan)
        if (!e.folder && parents.contains(e.path.toCaseFolded()))
            return Fail(ArchiveError::RefusedEntry, Why(e.path, kRowFileAndFolder));
    return r;
}

bool UnpackFile(zip_t* za, const EntryPlan& e, const QString& target, QString& why) {
    zip_file_t* zf = zip_fopen_index(za, e.index, 0);
    if (!zf) { why = ZipError(za); return false; }
    zip_uint64_t left = e.size;
    bool ended = false;
    const auto next = [&](QByteArray& piece) {
        if (ended) return false;
        if (left == 0) {
            // The entry ends at its declared size: more data, or a damaged end, refuses it.
            ended = true;
            char extra;
            const zip_int64_t n = zip_fread(zf, &extra, 1);
            if (n != 0) why = n > 0 ? UiText(kRowLonger) : QString::fromLocal8Bit(zip_file_strerror(zf));
            return false;
        }
        piece.resize(static_cast<qsizetype>(std::min<zip_uint64_t>(left, 1 << 20)));
        const zip_int64_t n = zip_fread(zf, piece.data(), static_cast<zip_uint64_t>(piece.size()));
        if (n <= 0) {
            why = n < 0 ? QString::fromLocal8Bit(zip_file_strerror(zf)) : UiText(kRowShorter);
            ended = true;
            return false;
        }
        piece.resize(static_cast<qsizetype>(n));
        left -= static_cast<zip_uint64_t>(n);
        return true;
    };
    // A reading failure ends the pieces early: what was unpacked then never takes the name.
    FileWriter out(target);
    bool ok = out.open();
    QByteArray piece;
    for (piece.clear(); ok && next(piece); piece.clear()) ok = out.write(piece) == piece.size();
    zip_fclose(zf);
    if (ok && why.isEmpty()) ok = out.commit(FileWriter::Placement::OnlyIfFree);
    if (!ok || !why.isEmpty()) {
        if (why.isEmpty()) why = out.errorString();
        return false;
    }
    if (e.mtime >= 0) {
        QFile stamp(target);
        if (stamp.open(QIODevice::ReadWrite))
            stamp.setFileTime(QDateTime::fromSecsSinceEpoch(e.mtime), QFileDevice::FileModificationTime);
    }
    return true;
}

// Unpacks the checked entries into folder.
ArchiveExtractResult UnpackEntries(zip_t* za, const std::vector<EntryPlan>& plan, const QString& folder, ArchiveExtractResult r) {
    for (const EntryPlan& e : plan) {
        // The folder is fresh and nothing in it is a link, so each path stays inside; the check
        // holds that even so.
        const QString target = SafeRelativePath(folder, e.path);
        if (target.isEmpty()) return Fail(ArchiveError::RefusedEntry, Why(e.path, kRowOutsideTarget));
        const QString parent = e.folder ? target : QFileInfo(target).path();
        if (!QDir().mkpath(parent)) return Fail(ArchiveError::WriteFailed, Why(parent, kRowCannotBeCreated));
        if (e.folder) continue;
        QString why;
        if (!UnpackFile(za, e, target, why)) return Fail(ArchiveError::ReadFailed, e.path + QStringLiteral(": ") + why);
        ++r.files;
    }
    return r;
}

bool RenameFolderDefault(const QString& from, const QString& to) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(P(to), ec))) return false;
    fs::rename(P(from), P(to), ec);
    return !ec;
}

} // namespace

QString BackupBaseName(const QDate& day) { return day.toString(QStringLiteral("yy-MM-dd")) + kNameTail; }

QString BackupFilePath(const QString& folder, const QDate& day) { return QDir(folder).filePath(BackupBaseName(day) + kFinalSuffix); }

QString BackupWorkingFilePath(const QString& folder, const QDate& day) {
    return QDir(folder).filePath(BackupBaseName(day) + kWorkingSuffix);
}

bool HasBackupExtension(const QString& file) { return file.toUpper().endsWith(kFinalSuffix.toUpper()); }

BackupWriteResult WriteBackupArchive(const QString& dataFolder, const QString& settingsFile, const QString& archivePath) {
    BusyHookScope busy; // a data folder of pictures takes seconds
    BackupWriteResult result;
    if (!QFileInfo(dataFolder).isDir()) { result.error = UiText(kRowNoDataFolder).arg(dataFolder); return result; }
    const QFileInfo final(archivePath);
    const QString working = final.dir().filePath(final.completeBaseName() + kWorkingSuffix);
    // The working files of backups cut short in this folder go first.
    RemoveSaveLeftovers(final.absolutePath(), SavedFilesOf::BackupFolder);
    if (QFileInfo(working).isSymLink() || (QFileInfo::exists(working) && !QFile::remove(working))) {
        result.error = UiText(kRowFileInTheWay).arg(working);
        return result;
    }
    int err = 0;
    ZipPtr za(zip_open(QFile::encodeName(working).constData(), ZIP_CREATE | ZIP_EXCL, &err));
    if (!za) {
        result.error = working + QStringLiteral(": ") + ZipOpenError(err);
        return result;
    }
    ArchiveWriter writer{za.get(), Canonical(working), {}, result};
    // The settings file goes in once, from where the program keeps it.
    const QString dataSettings = QDir(dataFolder).filePath(SettingsFileName);
    const bool separateSettings = !settingsFile.isEmpty() && QFileInfo(settingsFile).isFile() &&
                                  Canonical(settingsFile) != Canonical(dataSettings);
    if (separateSettings) writer.settingsInData = dataSettings;
    bool ok = writer.addFolder(dataFolder, QString());
    if (ok && separateSettings) ok = writer.addFile(settingsFile, SettingsFileName);
    if (ok && zip_get_num_entries(za.get(), 0) == 0) {
        result.error = UiText(kRowNothingToSave);
        ok = false;
    }
    if (!ok) return result; // discarded: nothing was written
    const zip_int64_t entries = zip_get_num_entries(za.get(), 0);
    if (zip_close(za.get()) != 0) {
        result.error = working + QStringLiteral(": ") + ZipError(za.get());
        QFile::remove(working);
        return result;
    }
    za.release();
    // What libzip wrote is synced and read back whole before it takes the archive's name.
    const auto complete = [entries](const QString& written) {
        int code = 0;
        zip_t* check = zip_open(QFile::encodeName(written).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!check) return ZipOpenError(code);
        const bool all = zip_get_num_entries(check, 0) == entries;
        zip_discard(check);
        return all ? QString() : UiText(kRowArchiveIncomplete);
    };
    if (QString why; !PlaceWrittenFile(working, archivePath, complete, &why)) {
        result.error = archivePath + QStringLiteral(": ") + why;
        return result;
    }
    result.ok = true;
    return result;
}

RestoreEnvironment DefaultRestoreEnvironment() {
    RestoreEnvironment env;
    env.FreeBytes = [](const QString& folder) { return GetDiskSize(folder).FreeBytes; };
    env.RenameFolder = RenameFolderDefault;
    return env;
}

QString ArchiveEntryPath(const QString& rawName, bool* isFolder) {
    QString name = rawName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool folder = name.endsWith(QLatin1Char('/'));
    if (folder) name.chop(1);
    if (isFolder) *isFolder = folder;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch()) return {};
    QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (!IsPlainName(p)) return {};
    if (!folder && parts.size() <= 2) parts.last() = CanonicalDataFileName(parts.last(), parts.size() == 2);
    return parts.join(QLatin1Char('/'));
}

ArchiveExtractResult ExtractBackupArchive(const QString& archive, const QString& folder, bool requireSettingsFile,
                                          const RestoreEnvironment& env) {
    int err = 0;
    ZipPtr za(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!za) return Fail(ArchiveError::OpenFailed, archive + QStringLiteral(": ") + ZipOpenError(err));
    std::vector<EntryPlan> plan;
    zip_uint64_t total = 0;
    ArchiveExtractResult r = PlanEntries(za.get(), plan, total);
    if (!r.ok()) return r;
    if (requireSettingsFile && !r.hasSettingsFile)
        return Fail(ArchiveError::NoSettingsFile, Why(archive, UiText(kRowMissing).arg(SettingsFileName)));
    // What a backup holds: the settings file, or a tank's folder with its files. Anything else
    // (an empty archive, loose files) would replace the data with nothing of the program's.
    if (!r.hasSettingsFile && !r.hasTankData)
        return Fail(ArchiveError::NoProgramData, Why(archive, kRowNoProgramData));

    const qint64 free = env.FreeBytes ? env.FreeBytes(folder) : -1;
    if (free >= 0 && total > static_cast<zip_uint64_t>(free))
        return Fail(ArchiveError::TooLarge, UiText(kRowTooLargeForDisk).arg(total).arg(free));
    const bool created = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder)) return Fail(ArchiveError::WriteFailed, Why(folder, kRowCannotBeCreated));
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return Fail(ArchiveError::WriteFailed, Why(folder, kRowNotEmpty));
    r = UnpackEntries(za.get(), plan, folder, r);
    if (!r.ok()) {
        // What was unpacked before the failure goes again: the folder is as it was.
        for (const QString& e : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            DeleteDirRecursive(QDir(folder).filePath(e));
        if (created) QDir().rmdir(folder);
    }
    return r;
}


namespace {

// The journal of a restore: a file beside the data folder that names the two folders the restore
// made ("<data>_ZIP" for the unpacked archive, "<data>_BAK" for the old data, or the first free
// name after them) and how far it came. Written before each step, so that a start after a crash
// knows which folders are the restore's own: only those are ever deleted.
const QString kJournalSuffix = QStringLiteral("_RESTORE.txt");
const QString kPhaseUnpack = QStringLiteral("unpack"); // the archive goes into Z; D is untouched
const QString kPhaseSwap = QStringLiteral("swap");     // Z is complete; D becomes B, then Z becomes D
const QString kPhaseMerge = QStringLiteral("merge");   // Z is complete; its entries move into D

struct RestoreJournal {
    QString phase, Z, B;
    // The identities of the folders the restore made: its unpacking (Z; empty until made) and the
    // data folder that becomes the old data (B).
    QString zId, bId;
};

QString JournalPath(const QString& D) { return D + kJournalSuffix; }

bool WriteJournal(const QString& D, const RestoreJournal& j) {
    return WriteTextFileLines(JournalPath(D), {j.phase, j.Z, j.B, j.zId, j.bId});
}

// "<D><suffix>" or "<D><suffix><n>" with n from 2 (FreeSibling's names), and nothing else.
bool IsRestoreSibling(const QString& folder, const QString& D, const QString& suffix) {
    if (!folder.startsWith(D + suffix)) return false;
    const QString n = folder.mid(D.size() + suffix.size());
    if (n.isEmpty()) return true;
    bool number = false;
    return !n.startsWith(QLatin1Char('0')) && n.toInt(&number) >= 2 && number &&
           std::all_of(n.begin(), n.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
}

// The journal beside D, when there is one of this version that names folders a restore of D
// would make.
std::optional<RestoreJournal> ReadJournal(const QString& D) {
    QStringList lines;
    if (!QFileInfo(JournalPath(D)).isFile() || !ReadTextFileLines(JournalPath(D), lines) || lines.size() < 5) return std::nullopt;
    const RestoreJournal j{lines[0], lines[1], lines[2], lines[3], lines[4]};
    if ((j.phase != kPhaseUnpack && j.phase != kPhaseSwap && j.phase != kPhaseMerge) || !IsRestoreSibling(j.Z, D, QStringLiteral("_ZIP")) ||
        !IsRestoreSibling(j.B, D, QStringLiteral("_BAK")) || j.bId.isEmpty())
        return std::nullopt;
    return j;
}

bool Exists(const QString& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(P(path), ec));
}

// "<D><suffix>", or the first of "<D><suffix>2", "<D><suffix>3", ... that does not exist.
QString FreeSibling(const QString& D, const QString& suffix) {
    QString name = D + suffix;
    for (int n = 2; Exists(name); ++n) name = D + suffix + QString::number(n);
    return name;
}

// Makes the restore's unpacking folder, new (never one that exists), and notes its identity.
bool MakeUnpackFolder(RestoreJournal& j) {
    if (!QDir().mkdir(j.Z)) return false;
    j.zId = RestoreFolderIdentity(j.Z);
    return !j.zId.isEmpty();
}

// The end of a swap that put the new data in place: earlier archives kept at the top of the old
// data folder, which no archive holds, move into the new one; then the old data go.
bool FinishSwap(const QString& D, const QString& B) {
    for (const QString& name : QDir(B).entryList({QStringLiteral("*") + kFinalSuffix}, QDir::Files | QDir::Hidden)) {
        if (HasBackupExtension(name) && !QFileInfo::exists(QDir(D).filePath(name)))
            ShellMoveFiles(QDir(B).filePath(name), QDir(D).filePath(name));
    }
    return DeleteDirRecursive(B).ok;
}

// The settings file unpacked into Z names D, where the unpacked data will be.
bool NameRestoredDataFolder(const QString& Z, const QString& D, QString* why = nullptr) {
    const QString settings = QDir(Z).filePath(SettingsFileName);
    if (!QFileInfo(settings).isFile()) return true;
    if (QString error; !NameDataFolderInSettingsFile(settings, D, &error)) {
        if (why) *why = Why(settings, error.isEmpty() ? UiText(kRowCannotBeWritten) : error);
        return false;
    }
    return true;
}

// The unpacked entries of Z take their places in D (files of the same names are replaced); Z goes.
bool MergeInto(const QString& Z, const QString& D) {
    bool ok = true;
    const QStringList entries = QDir(Z).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) ok = ShellMoveFiles(QDir(Z).filePath(e), QDir(D).filePath(e)).ok && ok;
    return DeleteDirRecursive(Z).ok && ok;
}

} // namespace

QString RestoreFolderIdentity(const QString& folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return QStringLiteral("%1:%2").arg(static_cast<qulonglong>(st.st_dev)).arg(static_cast<qulonglong>(st.st_ino));
}

QString RecoverInterruptedRestore(const QString& dataFolder, const RestoreEnvironment& env) {
    if (dataFolder.isEmpty()) return {};
    const QString D = QDir::cleanPath(QDir(dataFolder).absolutePath());
    // A write of the journal that was cut off leaves its unfinished copy ("<journal>.XXXXXX").
    const QFileInfo journalInfo(JournalPath(D));
    for (const QString& name : QDir(journalInfo.path()).entryList({journalInfo.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
        QFile::remove(QDir(journalInfo.path()).filePath(name));
    const std::optional<RestoreJournal> journal = ReadJournal(D);
    const bool hasD = Exists(D);
    if (!journal) {
        if (hasD) return {};
        // No journal of ours, and no data folder: the folder of a swap that did not end is all
        // there is of the data. It is put back, nothing is deleted.
        for (const QString& folder : {D + QStringLiteral("_BAK"), D + QStringLiteral("_ZIP")})
            if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink() && env.RenameFolder(folder, D))
                return UiText(kRowRestoreUndone);
        return {};
    }
    // Only the folders the restore made count: the very folders whose identities the journal
    // holds. A folder of the same name that the user made is neither deleted nor merged.
    const auto isZ = [&](const QString& folder) { return !journal->zId.isEmpty() && RestoreFolderIdentity(folder) == journal->zId; };
    const auto isOldData = [&](const QString& folder) { return RestoreFolderIdentity(folder) == journal->bId; };
    QString what;
    if (journal->phase == kPhaseMerge && isZ(journal->Z)) {
        // The first-start restore had unpacked everything: the rest of it goes into its place.
        if (!MergeInto(journal->Z, D)) return UiText(kRowRestoreLeftovers).arg(QDir::toNativeSeparators(journal->Z));
        what = UiText(kRowRestoreCompleted);
    }
    if (journal->phase == kPhaseSwap && isOldData(journal->B)) {
        if (!hasD) {
            // Between the two renames: the old data go back.
            if (!env.RenameFolder(journal->B, D)) return UiText(kRowRestoreLeftovers).arg(QDir::toNativeSeparators(journal->B));
            what = UiText(kRowRestoreUndone);
        } else if (!Exists(journal->Z) && isZ(D)) {
            // The new data are in place; only the old data were left to go.
            if (!FinishSwap(D, journal->B)) return UiText(kRowRestoreLeftovers).arg(QDir::toNativeSeparators(journal->B));
            what = UiText(kRowRestoreCompleted);
        }
    }
    // A complete unpacking with no data folder at all is the data.
    if (journal->phase != kPhaseUnpack && !Exists(D) && isZ(journal->Z) && env.RenameFolder(journal->Z, D))
        what = UiText(kRowRestoreCompleted);
    if (isZ(journal->Z)) {
        if (!DeleteDirRecursive(journal->Z).ok) return UiText(kRowRestoreLeftovers).arg(QDir::toNativeSeparators(journal->Z));
    } else if (journal->zId.isEmpty()) {
        // Killed as it made its unpacking folder: that folder is still empty, and only an empty
        // one goes.
        QDir().rmdir(journal->Z);
    }
    QFile::remove(JournalPath(D));
    return what;
}

RestoreResult RestoreFromBackup(const QString& archive, const QString& dataFolder, const QString& settingsFolder,
                                const RestoreEnvironment& env) {
    BusyHookScope busy;
    RestoreResult result;
    if (IsRefusedDataFolder(dataFolder)) { result.detail = RefusedDataFolderMessage(dataFolder); return result; }
    const QString D = QDir::cleanPath(QDir(dataFolder).absolutePath());
    // What an earlier restore left is cleared (or used) first.
    RecoverInterruptedRestore(D, env);
    if (!QDir().mkpath(D)) { result.detail = Why(D, kRowCannotBeCreated); return result; }
    RestoreJournal journal{kPhaseUnpack, FreeSibling(D, QStringLiteral("_ZIP")), FreeSibling(D, QStringLiteral("_BAK")), {},
                           RestoreFolderIdentity(D)};
    const QString& Z = journal.Z;
    const QString& B = journal.B;

    const auto cleanUp = [&](const QString& why) {
        if (!journal.zId.isEmpty()) DeleteDirRecursive(Z);
        QFile::remove(JournalPath(D));
        result.detail = why;
        return result;
    };
    if (!WriteJournal(D, journal)) { result.detail = Why(JournalPath(D), kRowCannotBeWritten); return result; }
    if (!MakeUnpackFolder(journal)) return cleanUp(Why(Z, kRowCannotBeCreated));
    if (!WriteJournal(D, journal)) return cleanUp(Why(JournalPath(D), kRowCannotBeWritten));
    const ArchiveExtractResult unpacked = ExtractBackupArchive(archive, Z, false, env);
    if (!unpacked.ok()) {
        result.archiveError = unpacked.error;
        return cleanUp(unpacked.detail);
    }
    // An archive without settings (made while the data lived in another folder) keeps the
    // current settings file, which would otherwise go with the old data.
    const QString currentSettings = QDir(D).filePath(SettingsFileName);
    if (!unpacked.hasSettingsFile && !settingsFolder.isEmpty() && Canonical(settingsFolder) == Canonical(D) &&
        QFileInfo(currentSettings).isFile()) {
        const FileOpResult copy = CopyFileEx(currentSettings, QDir(Z).filePath(SettingsFileName), false);
        if (!copy) return cleanUp(copy.notDone.join(QLatin1Char('\n')));
    }
    // The restored settings name the folder the restore made, never the one of the installation
    // the archive came from.
    if (QString why; !NameRestoredDataFolder(Z, D, &why)) return cleanUp(why);
    QFile::setPermissions(Z, QFileInfo(D).permissions());
    journal.phase = kPhaseSwap;
    if (!WriteJournal(D, journal)) return cleanUp(Why(JournalPath(D), kRowCannotBeWritten));
    if (!env.RenameFolder(D, B)) return cleanUp(Why(D, kRowCannotBeRenamed));
    if (!env.RenameFolder(Z, D)) {
        if (!env.RenameFolder(B, D)) {
            // The journal stays: the next start puts the old data back.
            result.detail = Why(Z, UiText(kRowOldDataStay).arg(B));
            return result;
        }
        return cleanUp(Why(Z, kRowRenamedBack));
    }
    // Old data that cannot all be removed now are removed at the next start (the journal stays).
    if (FinishSwap(D, B)) QFile::remove(JournalPath(D));
    else result.detail = Why(B, kRowOldDataLeft);
    result.ok = true;
    return result;
}

unsigned char LoadBackupFile(const QString& archive, const QString& targetFolder, const RestoreEnvironment& env) {
    BusyHookScope busy;
    const QFileInfo info(archive);
    if (!info.isFile()) return kBackupNotFound;
    if (!HasBackupExtension(archive)) return kBackupWrongExtension;
    const qint64 free = env.FreeBytes ? env.FreeBytes(targetFolder) : -1;
    if (free >= 0 && static_cast<double>(free) < 1.1 * static_cast<double>(info.size())) return kBackupNoSpace;
    if (!QDir().mkpath(targetFolder)) return kBackupUnzipError;

    const QString target = QDir::cleanPath(QDir(targetFolder).absolutePath());
    RecoverInterruptedRestore(target, env);
    RestoreJournal journal{kPhaseUnpack, FreeSibling(target, QStringLiteral("_ZIP")), FreeSibling(target, QStringLiteral("_BAK")), {},
                           RestoreFolderIdentity(target)};
    const QString& Z = journal.Z;
    if (!WriteJournal(target, journal)) return kBackupUnzipError;
    if (!MakeUnpackFolder(journal) || !WriteJournal(target, journal)) {
        if (!journal.zId.isEmpty()) DeleteDirRecursive(Z);
        QFile::remove(JournalPath(target));
        return kBackupUnzipError;
    }
    const ArchiveExtractResult unpacked = ExtractBackupArchive(archive, Z, true, env);
    if (!unpacked.ok()) {
        DeleteDirRecursive(Z);
        QFile::remove(JournalPath(target));
        switch (unpacked.error) {
        case ArchiveError::NoSettingsFile: return kBackupNoSettingsFile;
        case ArchiveError::TooLarge: return kBackupNoSpace;
        default: return kBackupUnzipError;
        }
    }
    journal.phase = kPhaseMerge;
    if (!NameRestoredDataFolder(Z, target) || !WriteJournal(target, journal)) {
        DeleteDirRecursive(Z);
        QFile::remove(JournalPath(target));
        return kBackupUnzipError;
    }
    const bool ok = MergeInto(Z, target);
    QFile::remove(JournalPath(target));
    return ok ? kBackupLoaded : kBackupUnzipError;
}
