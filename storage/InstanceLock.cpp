#include "storage/InstanceLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "i18n/TextTable.h"
#include "storage/DataFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TInstanceLock::TInstanceLock(const QString& lockFile) : path_(lockFile) {
    if (path_.isEmpty()) return;
    const QByteArray name = QFile::encodeName(path_);
    // A holder that lets go removes its file: a start that waited on the old file tries the new one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        // A lock file that another user's program made may be read only for this one: a lock
        // needs no more than an open file.
        if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            state_ = error == EWOULDBLOCK ? State::HeldByOther : State::NotPossible;
            return;
        }
        struct stat held {}, now {};
        if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &now) != 0 || held.st_dev != now.st_dev ||
            held.st_ino != now.st_ino) {
            ::close(fd);
            continue;
        }
        // For whoever looks at the file: the number of the process that holds it.
        const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const auto n = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
        }
        fd_ = fd;
        state_ = State::Held;
        return;
    }
}

TInstanceLock::~TInstanceLock() { release(); }

void TInstanceLock::release() {
    if (fd_ < 0) return;
    // Removed while still held: a program that opens the name afterwards makes a new file, and
    // one that opened the old file sees that it was removed.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}

QString SettingsFolderLockFile(const QString& settingsFolder) {
    if (settingsFolder.isEmpty()) return {};
    return QDir::cleanPath(QDir(settingsFolder).absolutePath()) + QStringLiteral(".lock");
}

QString DataFolderLockFile(const QString& dataFolder) {
    if (dataFolder.isEmpty()) return {};
    return QDir(QDir::cleanPath(QDir(dataFolder).absolutePath())).filePath(DataFolderLockName);
}

bool TDataFolderLocks::Hold(const QString& folder, TInstanceLock::State* state) {
    if (state) *state = TInstanceLock::State::NotPossible;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    const QString key = CanonicalFolderPath(folder);
    if (held_.contains(key)) {
        if (state) *state = TInstanceLock::State::Held;
        return true;
    }
    auto lock = std::make_shared<TInstanceLock>(DataFolderLockFile(key));
    if (state) *state = lock->state();
    if (lock->state() != TInstanceLock::State::Held) return false;
    held_.insert(key, lock);
    return true;
}

bool TDataFolderLocks::Holds(const QString& folder) const { return !folder.isEmpty() && held_.contains(CanonicalFolderPath(folder)); }

void TDataFolderLocks::Release(const QString& folder) {
    if (!folder.isEmpty()) held_.remove(CanonicalFolderPath(folder));
}

void TDataFolderLocks::KeepOnly(const QString& folder) {
    const QString key = folder.isEmpty() ? QString() : CanonicalFolderPath(folder);
    for (auto it = held_.begin(); it != held_.end();) it = it.key() == key ? std::next(it) : held_.erase(it);
}

void TDataFolderLocks::ReleaseAll() { held_.clear(); }

TDataFolderLocks& DataFolderLocks() {
    static TDataFolderLocks locks;
    return locks;
}

QString LockRefusalMessage(const QString& folder, const QString& lockFile, TInstanceLock::State state, LockRefusalOf of) {
    constexpr int kRowAlreadyRunning = 4106, kRowNoLockPossible = 4305, kRowMoveTargetInUse = 4306, kRowMoveNoLockPossible = 4309;
    const bool held = state == TInstanceLock::State::HeldByOther;
    const int row = of == LockRefusalOf::Start ? (held ? kRowAlreadyRunning : kRowNoLockPossible)
                                               : (held ? kRowMoveTargetInUse : kRowMoveNoLockPossible);
    return UiText(row).arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(lockFile));
}
