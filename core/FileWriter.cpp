#include "core/FileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Texts.h"

namespace {

// Rows of the text table.
constexpr int kRowNotComplete = 4108;

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// "<target>.XXXXXX": six letters or digits, as the start's clean-up of cut saves knows them.
QString temporaryNameFor(const QString& target) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + QLatin1Char('.');
    for (int i = 0; i < 6; ++i) name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

// Syncs the folder that holds path, so that a rename in it survives a power cut. A file system
// that cannot sync a folder is no failure of the save.
void syncFolderOf(const QString& path) {
    const int dir = ::open(encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

} // namespace

FileWriter::FileWriter(const QString& target) : target_(target) {}

FileWriter::~FileWriter() { discard(); }

bool FileWriter::fail(const QString& why) {
    if (failed_.isEmpty()) failed_ = why;
    setErrorString(failed_);
    discard();
    return false;
}

bool FileWriter::open() {
    if (fd_ >= 0 || !temporary_.isEmpty()) { // opened twice: the first file stays
        setErrorString(systemError(EBUSY));
        return false;
    }
    failed_.clear();
    if (target_.isEmpty()) return fail(systemError(ENOENT));
    // A link is written through: the file it points to is replaced, beside which the temporary
    // file is made. A link to nothing is not written.
    destination_ = target_;
    struct stat link {};
    if (::lstat(encoded(target_).constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        destination_ = QFileInfo(target_).canonicalFilePath();
        if (destination_.isEmpty()) {
            destination_ = target_;
            return fail(systemError(ENOENT));
        }
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    const bool replacing = ::stat(encoded(destination_).constData(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryNameFor(destination_);
        // Made with no more rights than the file it replaces has, from its first moment.
        const mode_t mode = replacing ? (old.st_mode & 0666) : 0666;
        const int fd = ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(systemError(errno));
        }
        fd_ = fd;
        temporary_ = name;
        if (replacing && ::fchmod(fd_, old.st_mode & 07777) != 0) return fail(systemError(errno));
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        return true;
    }
    return fail(systemError(EEXIST));
}

qint64 FileWriter::readData(char*, qint64) { return -1; }

qint64 FileWriter::writeData(const char* data, qint64 size) {
    if (fd_ < 0 || !failed_.isEmpty()) {
        if (failed_.isEmpty()) failed_ = systemError(EBADF);
        setErrorString(failed_);
        return -1;
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The failure sticks: the temporary file stays open so that the caller's commit
            // reports it, and goes with the commit or the writer.
            failed_ = systemError(n < 0 ? errno : ENOSPC);
            setErrorString(failed_);
            return -1;
        }
        done += n;
    }
    return done;
}

bool FileWriter::syncAndClose() {
    if (!failed_.isEmpty()) return fail(failed_);
    if (fd_ < 0) return fail(systemError(EBADF));
    const int fd = fd_;
    fd_ = -1;
    QIODevice::close();
    int syncError = ::fsync(fd) == 0 ? 0 : errno;
    if (syncError == EINVAL) syncError = 0; // a file system without sync (a pipe-like special file)
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (syncError != 0) return fail(systemError(syncError));
    if (closeError != 0 && closeError != EINTR) return fail(systemError(closeError));
    return true;
}

bool FileWriter::place(Placement placement) {
    if (destination_.isEmpty()) destination_ = target_;
    const QByteArray from = encoded(temporary_), to = encoded(destination_);
    int result = 0;
    if (placement == Placement::Replace) {
        result = ::rename(from.constData(), to.constData());
    } else {
        result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the exclusive rename: a hard link is made only to a free name.
            result = ::link(from.constData(), to.constData());
            if (result == 0) ::unlink(from.constData());
            // Nor hard links (a FAT stick): the name is looked at just before the rename.
            struct stat st {};
            if (result != 0 && (errno == EPERM || errno == EOPNOTSUPP)) {
                errno = EEXIST;
                if (::lstat(to.constData(), &st) != 0) result = ::rename(from.constData(), to.constData());
            }
        }
    }
    if (result != 0) return fail(systemError(errno));
    temporary_.clear();
    syncFolderOf(destination_);
    return true;
}

bool FileWriter::commit(Placement placement, const Check& check) {
    if (!syncAndClose()) return false;
    if (check) {
        if (const QString why = check(temporary_); !why.isEmpty()) return fail(why);
    }
    return place(placement);
}

bool FileWriter::commitWrittenElsewhere(const Check& check, Placement placement) {
    if (!failed_.isEmpty()) return fail(failed_);
    if (temporary_.isEmpty()) return fail(systemError(EBADF));
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        QIODevice::close();
    }
    // The library may have replaced the file by its name: what stands there now is synced.
    const int fd = ::open(encoded(temporary_).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return fail(systemError(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(systemError(EINVAL));
    }
    const int syncError = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (syncError != 0 && syncError != EINVAL) return fail(systemError(syncError));
    if (check) {
        if (const QString why = check(temporary_); !why.isEmpty()) return fail(why);
    }
    return place(placement);
}

void FileWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (isOpen()) QIODevice::close();
    if (!temporary_.isEmpty()) {
        ::unlink(encoded(temporary_).constData());
        temporary_.clear();
    }
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    bool given = false;
    return WriteWholeFile(path, [&](QByteArray& piece) {
        if (given) return false;
        piece = bytes;
        given = true;
        return true;
    }, error);
}

bool WriteWholeFile(const QString& path, const std::function<bool(QByteArray& piece)>& next, QString* error) {
    FileWriter file(path);
    QByteArray piece;
    bool ok = file.open();
    for (piece.clear(); ok && next(piece); piece.clear()) ok = file.write(piece) == piece.size();
    if (ok) ok = file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}

bool PlaceWrittenFile(const QString& written, const QString& target, const FileWriter::Check& check, QString* error) {
    FileWriter file(target);
    file.temporary_ = written;
    const bool ok = file.commitWrittenElsewhere(check);
    if (!ok && error) *error = file.errorString();
    return ok;
}

QString IncompleteZipReason(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    // The end record: its signature, 18 bytes of counts and offsets, and a comment whose length
    // its last two bytes give.
    constexpr qint64 kEndRecord = 22, kLongestComment = 0xFFFF;
    const qint64 size = file.size();
    const qint64 from = std::max<qint64>(0, size - kEndRecord - kLongestComment);
    if (size < kEndRecord || !file.seek(from)) return CoreText(kRowNotComplete);
    const QByteArray tail = file.readAll();
    if (file.error() != QFileDevice::NoError) return file.errorString();
    for (qsizetype at = tail.size() - kEndRecord; at >= 0; --at) {
        if (tail.at(at) != 'P' || tail.mid(at, 4) != QByteArrayLiteral("PK\x05\x06")) continue;
        const auto comment = static_cast<qsizetype>(static_cast<unsigned char>(tail.at(at + 20)) |
                                                    (static_cast<unsigned char>(tail.at(at + 21)) << 8));
        if (at + kEndRecord + comment == tail.size()) return {};
    }
    return CoreText(kRowNotComplete);
}
