/*
 * Runs a test again inside a mount namespace of its own and gives it a tmpfs that can be filled to
 * its last page. RunInOwnMountNamespace starts the test program anew under unshare with an
 * environment variable set; the child finds it and goes on with the test body, and SmallDisk
 * mounts only when it is set. CheckSavesOnAFullDisk builds on this: it fills the disk with a
 * filler file, lets a save run, removes the filler and compares what the target holds.
 */
#include "support/SmallDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr const char* kChildMark = "ORLO_OWN_MOUNT_NAMESPACE";
const QString kFiller = QStringLiteral(".filler");

QString quoted(const QString& s) {
    // Each quote inside closes the string, adds an escaped quote and opens the string again: a'b
    // becomes 'a'\''b'.
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Runs a shell command, its output and error output together; the exit status in status.
QString run(const QString& command, int& status) {
    QString out;
    FILE* p = ::popen(QFile::encodeName(command + QStringLiteral(" 2>&1")).constData(), "r");
    if (!p) {
        status = -1;
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out += QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n));
    const int raw = ::pclose(p);
    // A shell ended by a signal has no exit status and counts as -1, like one that could not be
    // started.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

} // namespace

OwnNamespaceRun RunInOwnMountNamespace() {
    OwnNamespaceRun r;
    if (qEnvironmentVariable(kChildMark) == QLatin1String("1")) {
        r.inChild = true;
        return r;
    }
    // The kernel may refuse the namespaces, or a mount in them.
    int status = 0;
    // The trial mount lives in the namespace of its command and goes with it, so nothing stays
    // mounted on this folder here.
    const QTemporaryDir probeDir;
    const QString probe =
        run(QStringLiteral("unshare -rm mount -t tmpfs -o size=64k tmpfs %1").arg(quoted(probeDir.path())), status);
    if (status != 0) {
        r.skipped = true;
        r.output = QStringLiteral("no small file system of its own for this test (unshare -rm, mount -t tmpfs): ") + probe.trimmed();
        return r;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    char self[4096];
    const ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) {
        r.output = QStringLiteral("/proc/self/exe cannot be read");
        return r;
    }
    const QString program = QFile::decodeName(QByteArray(self, len));
    // The shell puts the variable into the environment of unshare and the child inherits it;
    // without it the child would start a further child.
    r.output = run(QStringLiteral("%1=1 unshare -rm %2 --gtest_filter=%3").arg(QLatin1String(kChildMark), quoted(program), quoted(name)), status);
    // gtest exits with 0 for a skipped test as well, so the summary line in the output has to tell
    // the two apart.
    if (status == 0 && r.output.contains(QLatin1String("[  SKIPPED ] 1 test"))) r.skipped = true;
    else r.passed = status == 0 && r.output.contains(QLatin1String("[  PASSED  ] 1 test"));
    return r;
}

SmallDisk::SmallDisk(qint64 bytes, const QString& at) {
    if (qEnvironmentVariable(kChildMark) != QLatin1String("1")) {
        error_ = QStringLiteral("a small disk is mounted only in a namespace of the test's own");
        return;
    }
    path_ = at.isEmpty() ? dir_.path() : at;
    if (!at.isEmpty()) QDir().mkpath(at);
    if (path_.isEmpty() || !QFileInfo::exists(path_)) {
        error_ = QStringLiteral("no folder to mount on");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        error_ = QStringLiteral("tmpfs cannot be mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // Detaching works even while a file there is open. It runs before dir_ is destroyed, so the
    // temporary folder is removed without the mount over it.
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

qint64 SmallDisk::FreeBytes() const {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(path_).constData(), &s) != 0) return -1;
    return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
}

bool SmallDisk::LeaveFree(qint64 free) {
    const int fd = ::open(QFile::encodeName(filePath(kFiller)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Written full, then cut back by what is to stay free.
    static const QByteArray block(64 * 1024, 'f');
    // Large blocks first, for speed; the single bytes after them use up any rest too small for a
    // block.
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), 1);
        if (n <= 0 && errno != EINTR) break;
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const long page = ::sysconf(_SC_PAGESIZE);
    // Rounded up to whole pages, as tmpfs gives out space by the page: with pages of 4096, free =
    // 5000 gives 9095 / 4096 = 2, so 8192 bytes are cut off.
    const off_t cut = static_cast<off_t>((free + page - 1) / page * page);
    const bool ok = size >= cut && ::ftruncate(fd, size - cut) == 0;
    ::close(fd);
    return ok && FreeBytes() <= free + page && FreeBytes() >= free - page;
}

void SmallDisk::Unfill() { QFile::remove(filePath(kFiller)); }

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void CheckSavesOnAFullDisk(const std::vector<FullDiskSave>& kinds, qint64 diskBytes) {
    SmallDisk disk(diskBytes);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const long page = ::sysconf(_SC_PAGESIZE);
    // What stands there before each save: not what any save writes.
    QByteArray old;
    for (int i = 0; old.size() < 3000; ++i) old += "old line " + QByteArray::number(i) + "\r\n";
    for (const FullDiskSave& kind : kinds) {
        SCOPED_TRACE(kind.what);
        QTemporaryDir roomy;
        const QString reference = roomy.filePath(kind.name);
        ASSERT_TRUE(kind.save(reference)) << "with room";
        const QByteArray written = bytesOf(reference);
        const qint64 n = written.size();
        // More than two pages, so that 4096 bytes free and half the file free both fall short of
        // the new content.
        ASSERT_GT(n, 2 * page) << "the new content must be larger than 4 KiB";
        for (const qint64 free : {qint64(0), qint64(4096), n / 2}) {
            SCOPED_TRACE(QStringLiteral("%1 bytes free for a file of %2").arg(free).arg(n).toStdString());
            const QString target = disk.filePath(kind.name);
            {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
            }
            ASSERT_TRUE(disk.LeaveFree(free)) << "the disk cannot be filled";
            const bool reported = kind.save(target);
            // Done before the listing, in which the filler would count as left behind by the save.
            disk.Unfill();
            const QStringList left = QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            // The new file in whole pages: with n = 10000 and pages of 4096 it needs 3, or 12288
            // bytes. That is more than 0, 4096 or 5000 free, so the save must report failure in
            // each round.
            const qint64 pages = (n + page - 1) / page;
            if (free < pages * page) {
                EXPECT_FALSE(reported) << "a save that cannot fit reported success";
            }
            if (!reported) {
                EXPECT_EQ(bytesOf(target), old) << "the old file is not whole";
                EXPECT_EQ(left, QStringList{kind.name}) << "left beside it";
            } else if (kind.whole) {
                EXPECT_TRUE(kind.whole(target));
            } else {
                EXPECT_EQ(bytesOf(target), written);
            }
            QFile::remove(target);
            // Removes the files a save left beside the target, so that they take no space from the
            // next round.
            for (const QString& name : left) QFile::remove(disk.filePath(name));
        }
    }
}
