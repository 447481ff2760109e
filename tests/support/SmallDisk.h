#pragma once
// Small, really full file systems for the tests of a full disk, without administrator rights.
//
// A test that needs one runs once more, alone, as a child in a user and mount namespace of its
// own (unshare -rm), where it may mount a tmpfs of a few hundred kilobytes over a folder of its
// own; the parent reports the child's outcome as the test's. Where the kernel forbids such
// namespaces the test reports itself skipped with the reason.
//
//     TEST(FullDisk, Something) {
//         ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
//         SmallDisk disk(256 * 1024);
//         ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
//         ... write the old file, disk.LeaveFree(0), save, read the old file back ...
//     }
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct OwnNamespaceRun {
    bool inChild = false; // this process is the child: the test body goes on here
    bool skipped = false; // the namespace cannot be had, or the child skipped (output says why)
    bool passed = false;  // the child ran the test and it passed
    QString output;
};
// Runs the current test again in a child of its own namespaces, or tells the child that it is one.
OwnNamespaceRun RunInOwnMountNamespace();

#define ORLO_RUN_IN_OWN_MOUNT_NAMESPACE()                                                   \
    do {                                                                                    \
        const OwnNamespaceRun orloRun = RunInOwnMountNamespace();                           \
        if (orloRun.skipped) GTEST_SKIP() << orloRun.output.toStdString();                  \
        if (!orloRun.inChild) {                                                             \
            EXPECT_TRUE(orloRun.passed) << "the run in its own namespace:\n"                 \
                                        << orloRun.output.toStdString();                    \
            return;                                                                         \
        }                                                                                   \
    } while (false)

// A tmpfs of the given size mounted over a fresh folder while the object lives (in the child of
// RunInOwnMountNamespace only).
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes, const QString& at = QString());
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString error() const { return error_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Fills the disk with a filler file until only `free` bytes (whole pages, rounded down) stay
    // free; false when that cannot be reached.
    bool LeaveFree(qint64 free);
    // Removes the filler again.
    void Unfill();
    qint64 FreeBytes() const;

private:
    QTemporaryDir dir_;
    QString path_;
    QString error_;
    bool mounted_ = false;
};

// One kind of save for CheckSavesOnAFullDisk: save(target) writes its new content to target and
// returns whether it reports success. whole(target), when given, says whether a file that a save
// reported as written is the new content complete; else it must equal, byte for byte, what the
// same save wrote on a disk with room.
struct FullDiskSave {
    const char* what;
    QString name; // the target's file name
    std::function<bool(const QString& target)> save;
    std::function<bool(const QString& target)> whole = {};
};
// Each kind once with room (what it writes), then over an old file on a small disk with 0 B,
// 4 KiB and half the new file free: a save that cannot fit must be refused, and a refused save
// leaves the old file byte for byte and nothing beside it; a save reported as done left the new
// file whole.
void CheckSavesOnAFullDisk(const std::vector<FullDiskSave>& kinds, qint64 diskBytes = 2 << 20);
