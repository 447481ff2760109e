#include "storage/InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

TInstanceLock::TInstanceLock(const QString& settingsFolder) {
    if (settingsFolder.isEmpty()) return;
    path_ = QDir::cleanPath(QDir(settingsFolder).absolutePath()) + QStringLiteral(".lock");
    if (!QDir().mkpath(QFileInfo(path_).path())) return;
    file_ = std::make_unique<QLockFile>(path_);
    // The program runs for days: a lock is stale only when its process is gone, never by its age.
    file_->setStaleLockTime(0);
    if (file_->tryLock(0)) {
        state_ = State::Held;
        return;
    }
    if (file_->error() == QLockFile::LockFailedError) state_ = State::HeldByOther;
    file_.reset();
}

TInstanceLock::~TInstanceLock() = default;

void TInstanceLock::release() {
    if (file_) file_->unlock();
    file_.reset();
}
