/*
 * Copies, moves, deletes and trashes files and folders, and answers a few questions about the
 * desktop and about file locks. The operations turn their QString paths into fs::path and hand
 * them to the recursive CopyPath, MovePath and DeletePath. These carry on past an entry that fails
 * and gather what was not done in one FileOpResult; nothing is rolled back, so entries handled
 * before a failure stay handled. File contents pass through CopyRegularFile and its FileWriter,
 * also when a move has to cross file systems. Existence and folder tests look at the entry itself,
 * so a link to a folder counts as a link, not as a folder.
 */
#include "core/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QCryptographicHash>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/FileWriter.h"
#include "core/Texts.h"

namespace fs = std::filesystem;

// May be called many times for one operation: ok stays false from the first call on, and each call
// adds one line such as "/a/b.txt: Permission denied".
void FileOpResult::Fail(const QString& path, const QString& reason) {
    ok = false;
    notDone << path + QStringLiteral(": ") + reason;
}

namespace {

// The reasons an entry could not be handled, rows of the text table.
constexpr int kRowDoesNotExist = 2005, kRowFileInTheWay = 2006, kRowFolderInTheWay = 2007, kRowSourceNotRemoved = 2008,
              kRowNotMovedToTrash = 2009, kRowCopyDiffers = 4110;

// Uses the same byte encoding as FileWriter, so that both reach the same file for one QString.
fs::path P(const QString& s) { return fs::path(QFile::encodeName(s).toStdString()); }
QString Q(const fs::path& p) { return QFile::decodeName(QByteArray::fromStdString(p.string())); }
QString Reason(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message().c_str()); }

// Status of the entry itself (a link is not followed); not_found when missing.
fs::file_status EntryStatus(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec);
}
// True also for a link that points to nothing, since the link itself is there.
bool Exists(const fs::path& p) { return fs::exists(EntryStatus(p)); }
bool IsRealDir(const fs::path& p) { return fs::is_directory(EntryStatus(p)); }

// "name (2).ext", "name (3).ext" ... beside target, the first that is free.
fs::path FreeNameBeside(const fs::path& target) {
    // The name is only found free, not reserved. With "photo.old.jpg" taken, the base is
    // "photo.old" and the suffix "jpg", so the first candidate is "photo.old (2).jpg".
    if (!Exists(target)) return target;
    const QFileInfo info(Q(target));
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    for (int n = 2;; ++n) {
        const fs::path candidate = target.parent_path() / P(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        if (!Exists(candidate)) return candidate;
    }
}

// Deletes a file, a link or a folder with its content, recording what stays.
void DeletePath(const fs::path& p, FileOpResult& r) {
    std::error_code ec;
    // A link to a folder fails this test and is removed as a link below; the content of the folder
    // it points to stays.
    if (IsRealDir(p)) {
        fs::directory_iterator it(p, ec), end;
        if (ec) { r.Fail(Q(p), Reason(ec)); return; }
        for (; it != end; it.increment(ec)) DeletePath(it->path(), r);
        if (ec) r.Fail(Q(p), Reason(ec));
    }
    // Reached also when entries inside could not be deleted: the folder is then not empty, so it
    // is recorded after them. A false result without an error means the entry was already gone,
    // which is no failure.
    if (!fs::remove(p, ec) && ec) r.Fail(Q(p), Reason(ec));
}

// Copies one regular file (links followed) to dst through the file writer, keeping the source's
// modification time and permissions. The copy is read back and compared with the source before it
// takes dst's place: a copy that is not the same as its source never replaces anything.
void CopyRegularFile(const fs::path& src, const fs::path& dst, FileOpResult& r) {
    QFile in(Q(src));
    if (!in.open(QIODevice::ReadOnly)) { r.Fail(Q(src), in.errorString()); return; }
    FileWriter out(Q(dst));
    if (!out.open()) { r.Fail(Q(dst), out.errorString()); return; }
    QCryptographicHash written(QCryptographicHash::Sha256);
    QByteArray chunk;
    bool ok = true;
    // Reads pieces of 1 MiB: a file of 2.5 MiB gives 1, 1 and 0.5, then an empty piece. An empty
    // piece also follows a read error, so the error is tested after the loop; otherwise a
    // shortened copy would be committed.
    while (ok && !(chunk = in.read(1 << 20)).isEmpty()) {
        written.addData(chunk);
        ok = out.write(chunk) == chunk.size();
    }
    // Returning without a commit lets the writer's destructor remove the temporary file, and dst
    // stays as it was.
    if (in.error() != QFile::NoError) { r.Fail(Q(src), in.errorString()); return; }
    // Runs inside commit on the temporary file, after it is synced and closed. An empty text lets
    // the copy take its place; any other text becomes the writer's error.
    const auto same = [&](const QString& path) {
        QFile back(path);
        if (!back.open(QIODevice::ReadOnly)) return back.errorString();
        QCryptographicHash read(QCryptographicHash::Sha256);
        if (!read.addData(&back) || back.error() != QFile::NoError) return back.errorString();
        return read.result() == written.result() ? QString() : CoreText(kRowCopyDiffers);
    };
    // After a failed write the commit is skipped, and errorString still holds the reason of that
    // write.
    if (!ok || !out.commit(FileWriter::Placement::Replace, same)) {
        r.Fail(Q(dst), out.errorString());
        return;
    }
    // Set only once the file stands under its final name. The content is complete by now, so a
    // time or permission that cannot be set is not reported as a failure.
    std::error_code ec;
    const auto stamp = fs::last_write_time(src, ec);
    if (!ec) fs::last_write_time(dst, stamp, ec);
    QFile::setPermissions(Q(dst), in.permissions());
}

// Copies a file, link or folder to dst; a folder onto an existing folder merges into it.
void CopyPath(const fs::path& src, const fs::path& dst, FileOpResult& r, bool topLevel) {
    std::error_code ec;
    const fs::file_status st = EntryStatus(src);
    if (!fs::exists(st)) { r.Fail(Q(src), CoreText(kRowDoesNotExist)); return; }
    // topLevel is true only for a source the caller named: such a link is followed and its
    // target's content copied.
    if (fs::is_symlink(st) && !topLevel) {
        // Inside a folder a link is copied as the link, never as what it points to.
        if (Exists(dst) && !IsRealDir(dst)) fs::remove(dst, ec);
        // Creating a link does not replace an existing entry, hence the removal before it. A real
        // folder at dst is left alone, and this call then fails and is recorded.
        fs::copy_symlink(src, dst, ec);
        if (ec) r.Fail(Q(src), Reason(ec));
        return;
    }
    // Follows links, unlike EntryStatus, so a top-level link to a folder is copied as a folder
    // with its content.
    if (fs::is_directory(fs::status(src, ec))) {
        if (Exists(dst) && !IsRealDir(dst)) { r.Fail(Q(dst), CoreText(kRowFileInTheWay)); return; }
        // An existing folder is no error here, which is what makes the copy merge into it.
        fs::create_directories(dst, ec);
        if (ec) { r.Fail(Q(dst), Reason(ec)); return; }
        fs::directory_iterator it(src, ec), end;
        if (ec) { r.Fail(Q(src), Reason(ec)); return; }
        for (; it != end; it.increment(ec)) CopyPath(it->path(), dst / it->path().filename(), r, false);
        if (ec) r.Fail(Q(src), Reason(ec));
        return;
    }
    if (IsRealDir(dst)) { r.Fail(Q(dst), CoreText(kRowFolderInTheWay)); return; }
    CopyRegularFile(src, dst, r);
}

// Moves a file, link or folder to dst: a rename where possible, else copy and delete.
void MovePath(const fs::path& src, const fs::path& dst, FileOpResult& r) {
    std::error_code ec;
    if (!Exists(src)) { r.Fail(Q(src), CoreText(kRowDoesNotExist)); return; }
    const bool srcDir = IsRealDir(src);
    if (Exists(dst)) {
        const bool dstDir = IsRealDir(dst);
        // Only folder onto folder or non-folder onto non-folder goes on; the reason names what
        // stands at dst.
        if (srcDir != dstDir) { r.Fail(Q(src), CoreText(dstDir ? kRowFolderInTheWay : kRowFileInTheWay)); return; }
        if (srcDir) {
            // Merge: each entry moves on its own, the emptied source folder goes at the end.
            fs::directory_iterator it(src, ec), end;
            if (ec) { r.Fail(Q(src), Reason(ec)); return; }
            for (; it != end; it.increment(ec)) MovePath(it->path(), dst / it->path().filename(), r);
            if (ec) { r.Fail(Q(src), Reason(ec)); return; }
            // If an entry stayed behind, the source folder is not empty, so this fails and the
            // folder is recorded too.
            if (!fs::remove(src, ec) && ec) r.Fail(Q(src), Reason(ec));
            return;
        }
    }
    // Reached when dst is free or when both are non-folders; in the second case the rename
    // replaces dst in one step.
    fs::rename(src, dst, ec);
    if (!ec) return;
    if (ec != std::errc::cross_device_link) { r.Fail(Q(src), Reason(ec)); return; }
    // Another file system: copy, and delete the source only when its copy is complete.
    FileOpResult copy;
    // A result of its own, because r may already hold failures of sibling entries; only this
    // entry's outcome may decide whether its source is removed.
    if (srcDir) {
        fs::create_directories(dst, ec);
        if (ec) { r.Fail(Q(dst), Reason(ec)); return; }
        fs::directory_iterator it(src, ec), end;
        if (ec) { r.Fail(Q(src), Reason(ec)); return; }
        // Each entry tries its own rename first, meets the same file system border, and is then
        // copied and removed by itself. After a failure partway, the entries already moved are at
        // dst and the others still at src.
        for (; it != end; it.increment(ec)) MovePath(it->path(), dst / it->path().filename(), copy);
        if (ec) copy.Fail(Q(src), Reason(ec));
        if (copy.ok && !fs::remove(src, ec) && ec) copy.Fail(Q(src), Reason(ec));
    } else {
        // With topLevel false a link is moved as a link, so removing the source afterwards loses
        // nothing.
        CopyPath(src, dst, copy, false);
        if (copy.ok) {
            if (!fs::remove(src, ec) && ec) copy.Fail(Q(src), CoreText(kRowSourceNotRemoved).arg(Reason(ec)));
        }
    }
    if (!copy.ok) { r.ok = false; r.notDone << copy.notDone; }
}

// The entries a source stands for: itself, or those of its folder that match its last part
// when that holds a wildcard ("*.*" takes every entry, as on the desktop it comes from).
QStringList ExpandSource(const QString& source, FileOpResult& r) {
    // Without a wildcard the source comes back unchecked, so the callers test whether it exists. A
    // mask that matches nothing gives an empty list and no failure.
    const QFileInfo info(source);
    const QString mask = info.fileName();
    if (!mask.contains(QLatin1Char('*')) && !mask.contains(QLatin1Char('?'))) return {source};
    const QDir dir = info.absoluteDir();
    if (!dir.exists()) { r.Fail(dir.path(), CoreText(kRowDoesNotExist)); return {}; }
    // Taken literally, "*.*" would need a dot in the name and miss an entry such as "README".
    const QString filter = (mask == QLatin1String("*.*")) ? QStringLiteral("*") : mask;
    QStringList entries;
    for (const QString& name : dir.entryList({filter}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries << dir.filePath(name);
    return entries;
}

} // namespace

QString GetTempDir() { return QDir::tempPath(); }

QString GetShellFolder(int CSIDL) {
    if (CSIDL != CSIDL_DESKTOP) return {};
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString DesktopOrHomeFolder() {
    const QString desktop = GetShellFolder(CSIDL_DESKTOP);
    // The configured desktop folder need not exist, so it is tested before it is preferred to the
    // home folder.
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QString GetDefaultEmailClient() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    // Blocks the caller for up to 3 seconds; the second wait lets the killed process end before p
    // is destroyed.
    if (!p.waitForFinished(3000)) { p.kill(); p.waitForFinished(1000); return {}; }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString TrimAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// A missing file is not locked, but one that cannot be opened for both reading and writing counts
// as locked. The answer holds only for the moment of the call.
bool IsFileLocked(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return false;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return true;
    // A lock of another program conflicts with a test lock of our own over the whole file.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // Length 0 from start 0 reaches to the end of the file, however far it grows.
    lock.l_len = 0;
    lock.l_pid = 0;
    // The call places no lock: it overwrites lock with a conflicting one, or sets l_type to
    // F_UNLCK when there is none.
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Without ARenameCheck an existing file at ADest is replaced and an existing folder merged into;
// with it the copy gets a free name beside ADest.
FileOpResult CopyFileEx(const QString& ASource, const QString& ADest, bool ARenameCheck) {
    FileOpResult r;
    const fs::path dst = ARenameCheck ? FreeNameBeside(P(ADest)) : P(ADest);
    CopyPath(P(ASource), dst, r, true);
    return r;
}

FileOpResult ShellMoveFiles(const QString& source, const QString& dest, bool renameOnCollision) {
    FileOpResult r;
    const fs::path dst = renameOnCollision ? FreeNameBeside(P(dest)) : P(dest);
    MovePath(P(source), dst, r);
    return r;
}

FileOpResult ShellDeleteDir(const QString& path) {
    FileOpResult r;
    if (!Exists(P(path))) { r.Fail(path, CoreText(kRowDoesNotExist)); return r; }
    DeletePath(P(path), r);
    return r;
}

// Unlike ShellDeleteDir, a missing folder is a success, and a file or link is left in place.
FileOpResult ShellDeleteTree(const QString& folder) {
    FileOpResult r;
    if (!IsRealDir(P(folder))) return r;
    DeletePath(P(folder), r);
    return r;
}

FileOpResult ShellFileOperation(ShellOperation operation, const QString& source, const QString& dest) {
    FileOpResult r;
    const QStringList entries = ExpandSource(source, r);
    const bool masked = entries.size() != 1 || entries.first() != source;
    for (const QString& entry : entries) {
        const fs::path target = (masked || IsRealDir(P(dest))) ? P(dest) / P(QFileInfo(entry).fileName()) : P(dest);
        switch (operation) {
        case ShellOperation::Move: MovePath(P(entry), target, r); break;
        case ShellOperation::Copy: CopyPath(P(entry), target, r, true); break;
        case ShellOperation::Delete:
            if (Exists(P(entry))) DeletePath(P(entry), r);
            else r.Fail(entry, CoreText(kRowDoesNotExist));
            break;
        }
    }
    return r;
}

// An empty sourceFolder means the current folder, and an empty destFolder sends the matches to the
// trash. A mask without a dot is refused with ok false and no text, so a caller cannot count on a
// reason being given.
FileOpResult ShellMoveOrDeleteMask(const QString& sourceFolder, const QString& destFolder, const QString& mask) {
    FileOpResult r;
    if (!mask.contains(QLatin1Char('.'))) { r.ok = false; return r; }
    if (!sourceFolder.isEmpty() && !QFileInfo(sourceFolder).isDir()) {
        r.ok = false;
        r.message = QStringLiteral("The source path does not exist !");
        return r;
    }
    if (!destFolder.isEmpty() && !QFileInfo(destFolder).isDir()) {
        r.ok = false;
        r.message = QStringLiteral("The destination path does not exist !");
        return r;
    }
    const QString folder = sourceFolder.isEmpty() ? QDir::currentPath() : sourceFolder;
    const QStringList entries = ExpandSource(QDir(folder).filePath(mask), r);
    for (const QString& entry : entries) {
        if (destFolder.isEmpty()) {
            const FileOpResult t = MoveToTrash(entry);
            if (!t.ok) { r.ok = false; r.notDone << t.notDone; }
        } else {
            // A file of the same name in destFolder is replaced, and a matching folder merges into
            // its namesake.
            MovePath(P(entry), P(destFolder) / P(QFileInfo(entry).fileName()), r);
        }
    }
    return r;
}

FileOpResult MoveToTrash(const QString& path) {
    FileOpResult r;
    if (!Exists(P(path))) { r.Fail(path, CoreText(kRowDoesNotExist)); return r; }
    if (!QFile::moveToTrash(path)) r.Fail(path, CoreText(kRowNotMovedToTrash));
    return r;
}

// Deletes a file or link as well as a folder, and a missing path is a success.
FileOpResult DeleteDirRecursive(const QString& folder) {
    FileOpResult r;
    if (!Exists(P(folder))) return r;
    DeletePath(P(folder), r);
    return r;
}
