/*
 * Runs the file helpers on real files and judges them by what is on the disk afterwards as well as
 * by the result they return. The tests build small trees below a temporary folder of their own,
 * call a copy, move, delete, trash or lock function, and read the files back. ReadOnlyEntry makes
 * part of a tree unchangeable to provoke failures, and REQUIRE_READ_ONLY must follow it, because
 * the rest of such a test means nothing where the protection does not hold. TrashTest also points
 * XDG_DATA_HOME into the temporary folder, so the trash of the user running the tests stays out of
 * it.
 */
#include "core/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Creates missing parent folders and replaces the content of an existing file. ASSERT_TRUE needs a
// function returning void, and its failure leaves only this helper, not the calling test.
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A file or folder that cannot be changed: no write permission, and for root, who ignores
// permissions, the file system's immutable flag. Restored when the guard ends.
class ReadOnlyEntry {
public:
    // A folder at 0555 can still be listed and entered, but nothing in it can be created, renamed
    // or removed. Files inside it keep their own permissions.
    explicit ReadOnlyEntry(const QString& path) : path_(QFile::encodeName(path)), dir_(QFileInfo(path).isDir()) {
        ::chmod(path_.constData(), dir_ ? 0555 : 0444);
        // For an ordinary user the permissions are enough, so the flag is tried only for root, and
        // only there can the guard fail to bind.
        binds_ = ::geteuid() != 0 || SetImmutable(true);
    }
    // The flag has to go first, because an immutable entry refuses chmod as well. As a local of
    // the test body the guard ends before the fixture's temporary folder, which could not be
    // cleaned up otherwise. The modes set are the usual ones, not those the entry had before.
    ~ReadOnlyEntry() {
        if (::geteuid() == 0) SetImmutable(false);
        ::chmod(path_.constData(), dir_ ? 0755 : 0644);
    }
    // False when the entry could not be made read-only (root on a file system without the flag).
    bool Binds() const { return binds_; }

private:
    // Reads the flags, changes one bit and writes them back, so the entry's other flags survive.
    // Returns false if the entry cannot be opened or the file system or the rights do not allow
    // the change.
    bool SetImmutable(bool on) {
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    QByteArray path_;
    bool dir_;
    bool binds_ = false;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which
// must be the test itself. Checks made before it still count.
#define REQUIRE_READ_ONLY(guard) \
    if (!(guard).Binds()) GTEST_SKIP() << "this file system cannot make an entry read-only for root"

class FilesTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so each one starts with an empty folder,
    // which is removed at its end.
    QTemporaryDir tmp;
    QString Path(const QString& rel) const { return tmp.filePath(rel); }
};

TEST_F(FilesTest, FoldersAndTexts) {
    EXPECT_EQ(GetTempDir(), QDir::tempPath());
    EXPECT_FALSE(GetShellFolder(CSIDL_DESKTOP).isEmpty());
    EXPECT_TRUE(GetShellFolder(5).isEmpty());
    EXPECT_EQ(TrimAtNul(QStringLiteral("/data/folder")), QStringLiteral("/data/folder"));
    // A QString can carry a NUL in its middle; everything from the first one on is cut off.
    EXPECT_EQ(TrimAtNul(QStringLiteral("/data") + QChar(0) + QStringLiteral("junk")), QStringLiteral("/data"));
}

TEST_F(FilesTest, DefaultMailProgramComesFromXdgMime) {
    const QByteArray oldPath = qgetenv("PATH");
    // A stand-in xdg-mime that answers only the mailto question.
    WriteFile(Path("bin/xdg-mime"),
              "#!/bin/sh\n[ \"$1 $2 $3\" = \"query default x-scheme-handler/mailto\" ] && echo mailer.desktop\n");
    // WriteFile leaves the script without the execute permission, and it could not be started
    // without it.
    QFile::setPermissions(Path("bin/xdg-mime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH holds nothing but this folder, so an xdg-mime installed on the machine cannot answer.
    // The script still runs, as it names its shell by full path and uses only what is built into
    // it. The checks that follow are EXPECTs, so the old PATH is restored even when one fails.
    qputenv("PATH", QFile::encodeName(Path("bin")));
    EXPECT_EQ(GetDefaultEmailClient(), QStringLiteral("mailer.desktop"));
    // Rewriting the file keeps its execute permission, so this tests a program that runs and
    // fails. The folder used next was never created, which tests a program that is not found.
    WriteFile(Path("bin/xdg-mime"), "#!/bin/sh\nexit 4\n");
    EXPECT_EQ(GetDefaultEmailClient(), QString());
    qputenv("PATH", QFile::encodeName(Path("empty")));
    EXPECT_EQ(GetDefaultEmailClient(), QString());
    qputenv("PATH", oldPath);
}

TEST_F(FilesTest, IsFileLockedSeesLocksOfOthers) {
    EXPECT_FALSE(IsFileLocked(Path("missing.xlsx")));
    WriteFile(Path("book.xlsx"), "data");
    EXPECT_FALSE(IsFileLocked(Path("book.xlsx")));

    // Another program's lock: a POSIX record lock on a descriptor of its own.
    const int fd = ::open(QFile::encodeName(Path("book.xlsx")).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Zeroed fields matter: start 0 and length 0 lock the whole file, and this kind of lock
    // demands a pid of 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // An ordinary F_SETLK lock belongs to the process and would never conflict with a check made
    // by the same process. An F_OFD_SETLK lock belongs to the open descriptor, so it acts like
    // another program's, and closing the descriptor releases it.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_TRUE(IsFileLocked(Path("book.xlsx")));
    ::close(fd);
    EXPECT_FALSE(IsFileLocked(Path("book.xlsx")));

    ReadOnlyEntry readOnly(Path("book.xlsx"));
    REQUIRE_READ_ONLY(readOnly);
    // No one holds a lock now; a file that cannot be written counts as locked too.
    EXPECT_TRUE(IsFileLocked(Path("book.xlsx")));
}

TEST_F(FilesTest, CopyReplacesTargetOrPicksNewName) {
    WriteFile(Path("a.jpg"), "new");
    WriteFile(Path("out/b.jpg"), "old");
    ASSERT_TRUE(CopyFileEx(Path("a.jpg"), Path("out/b.jpg"), false));
    EXPECT_EQ(ReadFile(Path("out/b.jpg")), "new");

    WriteFile(Path("out/b.jpg"), "old");
    // With true as the last argument a taken name is kept and the copy goes to the next free one,
    // here "b (2).jpg"; with false, as above, the target is replaced.
    ASSERT_TRUE(CopyFileEx(Path("a.jpg"), Path("out/b.jpg"), true));
    EXPECT_EQ(ReadFile(Path("out/b.jpg")), "old");
    EXPECT_EQ(ReadFile(Path("out/b (2).jpg")), "new");
    EXPECT_EQ(ReadFile(Path("a.jpg")), "new");
    // Nothing but the two targets is left in the folder (no temporary copy).
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(FilesTest, FailedCopyKeepsTheOldTarget) {
    WriteFile(Path("out/b.jpg"), "old");
    const FileOpResult r = CopyFileEx(Path("missing.jpg"), Path("out/b.jpg"), false);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.notDone.size(), 1);
    EXPECT_EQ(ReadFile(Path("out/b.jpg")), "old");

    WriteFile(Path("a.jpg"), "new");
    // The copy does not create missing parent folders of its target.
    EXPECT_FALSE(CopyFileEx(Path("a.jpg"), Path("no/such/folder/b.jpg"), false));
    ReadOnlyEntry guard(Path("out"));
    REQUIRE_READ_ONLY(guard);
    // Only the folder is protected; b.jpg itself could still be overwritten in place. The copy
    // must fail all the same, because it has to put a new file into the folder before the old one
    // gives way.
    EXPECT_FALSE(CopyFileEx(Path("a.jpg"), Path("out/b.jpg"), false));
    EXPECT_EQ(ReadFile(Path("out/b.jpg")), "old");
}

TEST_F(FilesTest, CopyFolderKeepsLinksAsLinks) {
    WriteFile(Path("outside/secret.txt"), "secret");
    WriteFile(Path("src/sub/one.txt"), "1");
    // The first argument is what the link points to, the second the link itself. Were it followed,
    // the content of the outside folder would be copied into dst.
    ASSERT_TRUE(QFile::link(Path("outside"), Path("src/link")));
    ASSERT_TRUE(CopyFileEx(Path("src"), Path("dst"), false));
    EXPECT_EQ(ReadFile(Path("dst/sub/one.txt")), "1");
    EXPECT_TRUE(QFileInfo(Path("dst/link")).isSymLink());
}

TEST_F(FilesTest, MoveRenamesAndMerges) {
    WriteFile(Path("src/a.txt"), "a");
    WriteFile(Path("src/sub/b.txt"), "b");
    WriteFile(Path("dst/sub/c.txt"), "c");
    WriteFile(Path("dst/a.txt"), "old a");
    // The target folder exists, so the trees are merged: a.txt is replaced, c.txt stays beside the
    // newly arrived b.txt, and the emptied source disappears.
    ASSERT_TRUE(ShellMoveFiles(Path("src"), Path("dst")));
    EXPECT_FALSE(QFileInfo::exists(Path("src")));
    EXPECT_EQ(ReadFile(Path("dst/a.txt")), "a");
    EXPECT_EQ(ReadFile(Path("dst/sub/b.txt")), "b");
    EXPECT_EQ(ReadFile(Path("dst/sub/c.txt")), "c");

    WriteFile(Path("x.txt"), "x");
    EXPECT_FALSE(ShellMoveFiles(Path("x.txt"), Path("dst/sub"))); // a folder is in the way
    EXPECT_EQ(ReadFile(Path("x.txt")), "x");
}

TEST_F(FilesTest, MoveReportsWhatStayed) {
    WriteFile(Path("src/free/a.txt"), "a");
    WriteFile(Path("src/stuck/b.txt"), "b");
    // With something already in dst/stuck the source folder cannot simply be renamed over it. The
    // move has to go inside, where b.txt cannot be taken out of its protected folder.
    WriteFile(Path("dst/stuck/old.txt"), "o");
    ReadOnlyEntry guard(Path("src/stuck"));
    REQUIRE_READ_ONLY(guard);
    const FileOpResult r = ShellMoveFiles(Path("src"), Path("dst"));
    EXPECT_FALSE(r);
    // first() below must not be called on an empty list, so this check has to end the test.
    ASSERT_FALSE(r.notDone.isEmpty());
    EXPECT_TRUE(r.notDone.first().contains(QStringLiteral("b.txt"))) << r.notDone.join('\n').toStdString();
    EXPECT_EQ(ReadFile(Path("dst/free/a.txt")), "a");
    EXPECT_EQ(ReadFile(Path("src/stuck/b.txt")), "b");
}

TEST_F(FilesTest, MoveAcrossFileSystemsCopiesThenDeletes) {
    struct stat a {}, b {};
    QTemporaryDir other(QStringLiteral("/dev/shm/orlo-files-XXXXXX"));
    // A rename works only within one file system, so the copying path is reached only if the two
    // device numbers differ. The validity check comes first, as the path of a folder that was not
    // created is of no use to stat.
    if (!other.isValid() || ::stat(QFile::encodeName(tmp.path()).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(other.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system for temporary files";
    WriteFile(Path("data/Korvi.ini"), "settings");
    WriteFile(Path("data/TANK1/1.jpg"), QByteArray(300000, 'p'));
    // The link is relative and points inside the moved tree, so it still fits after the move.
    ASSERT_TRUE(QFile::link(QStringLiteral("TANK1/1.jpg"), Path("data/latest.jpg")));
    const FileOpResult r = ShellMoveFiles(Path("data"), other.filePath("data"));
    ASSERT_TRUE(r) << r.notDone.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("data")));
    EXPECT_EQ(ReadFile(other.filePath("data/Korvi.ini")), "settings");
    EXPECT_EQ(ReadFile(other.filePath("data/TANK1/1.jpg")).size(), 300000);
    EXPECT_TRUE(QFileInfo(other.filePath("data/latest.jpg")).isSymLink());

    // A source that cannot be removed after its copy is reported, and stays.
    WriteFile(Path("ro/k.txt"), "k");
    // k.txt can be read and therefore copied, but not removed from its protected folder.
    ReadOnlyEntry guard(Path("ro"));
    REQUIRE_READ_ONLY(guard);
    const FileOpResult r2 = ShellMoveFiles(Path("ro/k.txt"), other.filePath("k.txt"));
    EXPECT_FALSE(r2);
    EXPECT_EQ(ReadFile(Path("ro/k.txt")), "k");
}

TEST_F(FilesTest, DeleteReportsPartialFailures) {
    WriteFile(Path("outside/keep.txt"), "keep");
    WriteFile(Path("data/.hidden"), "h");
    WriteFile(Path("data/t1/a.jpg"), "a");
    ASSERT_TRUE(QFile::link(Path("outside"), Path("data/t1/link")));
    ASSERT_TRUE(DeleteDirRecursive(Path("data")));
    EXPECT_FALSE(QFileInfo::exists(Path("data")));
    EXPECT_EQ(ReadFile(Path("outside/keep.txt")), "keep"); // a link is removed, never followed

    // The functions differ on a path that does not exist: for two of them there is nothing left to
    // do, which is success, while ShellDeleteDir reports a failure.
    EXPECT_TRUE(DeleteDirRecursive(Path("never-there")));
    EXPECT_TRUE(ShellDeleteTree(Path("never-there")));
    EXPECT_FALSE(ShellDeleteDir(Path("never-there")));

    WriteFile(Path("data/t1/a.jpg"), "a");
    WriteFile(Path("data/t2/b.jpg"), "b");
    WriteFile(Path("data/c.txt"), "c");
    ReadOnlyEntry guard(Path("data/t2"));
    REQUIRE_READ_ONLY(guard);
    // The three functions run one after another on the same tree. What can be deleted goes in the
    // first round; the protected rest stays, so each round must report the same three entries
    // again.
    const struct { const char* what; FileOpResult (*del)(const QString&); } cases[] = {
        {"DeleteDirRecursive", DeleteDirRecursive},
        {"ShellDeleteDir", ShellDeleteDir},
        {"ShellDeleteTree", ShellDeleteTree},
    };
    for (const auto& c : cases) {
        const FileOpResult r = c.del(Path("data"));
        EXPECT_FALSE(r) << c.what;
        // One stuck file counts three times, since t2 cannot go while it holds b.jpg, nor data
        // while it holds t2.
        EXPECT_EQ(r.notDone.size(), 3) << c.what << ": " << r.notDone.join('\n').toStdString(); // b.jpg, t2, data
        EXPECT_TRUE(QFileInfo::exists(Path("data/t2/b.jpg"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(Path("data/t1"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(Path("data/c.txt"))) << c.what;
    }
}

TEST_F(FilesTest, ShellFileOperationWithMask) {
    WriteFile(Path("old/a.jpg"), "a");
    WriteFile(Path("old/b"), "b");
    WriteFile(Path("old/pics/c.jpg"), "c");
    WriteFile(Path("tank/keep.txt"), "k");
    // The mask *.* takes every entry, also the name without a dot and the folder with its content.
    // The source folder itself stays behind, empty.
    ASSERT_TRUE(ShellFileOperation(ShellOperation::Move, Path("old/*.*"), Path("tank")));
    EXPECT_EQ(QDir(Path("old")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 0);
    EXPECT_EQ(ReadFile(Path("tank/a.jpg")), "a");
    EXPECT_EQ(ReadFile(Path("tank/b")), "b");
    EXPECT_EQ(ReadFile(Path("tank/pics/c.jpg")), "c");

    EXPECT_FALSE(ShellFileOperation(ShellOperation::Copy, Path("tank/a.jpg"), Path("no/such/copy")));
    QDir().mkpath(Path("copy"));
    ASSERT_TRUE(ShellFileOperation(ShellOperation::Copy, Path("tank/*.jpg"), Path("copy")));
    // The mask looks only at the top of the folder, so c.jpg in tank/pics does not land beside
    // a.jpg.
    EXPECT_EQ(QDir(Path("copy")).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(ShellFileOperation(ShellOperation::Delete, Path("tank/*.jpg"), QString()));
    EXPECT_FALSE(QFileInfo::exists(Path("tank/a.jpg")));
    EXPECT_TRUE(QFileInfo::exists(Path("tank/keep.txt")));
}

class TrashTest : public FilesTest {
protected:
    // The desktop trash lies in the folder Trash below XDG_DATA_HOME, so the variable must be
    // changed before anything is thrown away. The old value is kept for TearDown, because the
    // environment is shared by all tests of the process.
    void SetUp() override {
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        QDir().mkpath(Path("xdg-data"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path("xdg-data")));
    }
    void TearDown() override {
        // A null array means the variable was not set before; writing it back would leave it set
        // but empty.
        if (oldDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldDataHome_);
    }
    // Counts only the top entries, so a folder thrown away whole counts as one.
    int TrashedFiles() const {
        return QDir(tmp.filePath("xdg-data/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    }
    QByteArray oldDataHome_;
};

TEST_F(TrashTest, MoveOrDeleteMask) {
    WriteFile(Path("old/Korvi.ini"), "s");
    WriteFile(Path("old/TANK1/1.jpg"), "p");
    QDir().mkpath(Path("new"));

    // A refusal must leave the source complete. The mask without a dot is refused with no message,
    // while a missing path is named by its own text.
    const struct { const char* what; QString src, dst, mask, message; } refused[] = {
        {"a mask without a dot", Path("old"), Path("new"), "*", ""},
        {"missing source", Path("nope"), Path("new"), "*.*", "The source path does not exist !"},
        {"missing destination", Path("old"), Path("nope"), "*.*", "The destination path does not exist !"},
    };
    // The current folder belongs to the whole process, so a move that changed it would disturb
    // every later relative path.
    const QString here = QDir::currentPath();
    for (const auto& c : refused) {
        const FileOpResult r = ShellMoveOrDeleteMask(c.src, c.dst, c.mask);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_TRUE(QFileInfo::exists(Path("old/TANK1/1.jpg"))) << c.what;
    }

    ASSERT_TRUE(ShellMoveOrDeleteMask(Path("old"), Path("new"), "*.*"));
    EXPECT_EQ(ReadFile(Path("new/TANK1/1.jpg")), "p");
    EXPECT_EQ(ReadFile(Path("new/Korvi.ini")), "s");
    EXPECT_EQ(QDir::currentPath(), here);

    // Without a destination the entries go to the trash, where they can be restored.
    ASSERT_TRUE(ShellMoveOrDeleteMask(Path("new"), QString(), "*.*"));
    EXPECT_EQ(QDir(Path("new")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
    // The two are Korvi.ini and the folder TANK1 with its picture inside. Each has its own record
    // in the info folder, which holds the place it came from.
    EXPECT_EQ(TrashedFiles(), 2);
    EXPECT_EQ(QDir(tmp.filePath("xdg-data/Trash/info")).entryList(QDir::Files).size(), 2);
}

TEST_F(TrashTest, MoveToTrash) {
    WriteFile(Path("t.txt"), "t");
    ASSERT_TRUE(MoveToTrash(Path("t.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("t.txt")));
    EXPECT_EQ(TrashedFiles(), 1);
    // The file is already in the trash, so a second attempt finds nothing at the path and has to
    // fail.
    EXPECT_FALSE(MoveToTrash(Path("t.txt")));
}

} // namespace
