#pragma once
// A folder made read-only for real while the object lives: its write permissions are taken away,
// and a test that runs as root (which the permissions would not stop) gives up, for the calling
// thread, the capabilities that override them. Writes into the folder then fail as they fail for
// any user. Header only.
#include <QFile>
#include <QString>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder), before_(QFile::permissions(folder)) {
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (::geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = ::syscall(SYS_capset, &header_, dropped) == 0;
    }
    ~ReadOnlyFolder() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
        QFile::setPermissions(folder_, before_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when the folder could not be made read-only (the test then says so).
    bool active() const {
        QFile probe(folder_ + QStringLiteral("/.probe"));
        const bool writable = probe.open(QIODevice::WriteOnly);
        if (writable) probe.remove();
        return !writable;
    }

private:
    QString folder_;
    QFileDevice::Permissions before_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};
