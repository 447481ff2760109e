// The locks of one program per settings folder and per data folder: held by the system for the
// process, refused to a second holder, never blocked by what a lock file holds, and named in the
// message that a start which cannot lock shows.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "i18n/TextTable.h"
#include "storage/InstanceLock.h"
#include "support/ReadOnlyFolder.h"

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString data;
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        data = tmp.filePath("Reef data");
        ASSERT_TRUE(QDir().mkpath(data));
    }
    void TearDown() override { DataFolderLocks().ReleaseAll(); }
};

} // namespace

TEST_F(InstanceLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    const QString file = DataFolderLockFile(data);
    EXPECT_EQ(file, data + "/" + DataFolderLockName);
    auto first = std::make_unique<TInstanceLock>(file);
    ASSERT_EQ(first->state(), TInstanceLock::State::Held);
    // Another program (another open of the file) on the same data.
    TInstanceLock second(file);
    EXPECT_EQ(second.state(), TInstanceLock::State::HeldByOther);
    TInstanceLock::State state{};
    EXPECT_FALSE(DataFolderLocks().Hold(data, &state));
    EXPECT_EQ(state, TInstanceLock::State::HeldByOther);
    // A program in another process too.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(TInstanceLock(file).state() == TInstanceLock::State::HeldByOther ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process took a held lock";

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(file)) << "the lock file stays after its holder let go";
    EXPECT_TRUE(DataFolderLocks().Hold(data));
    EXPECT_TRUE(DataFolderLocks().Holds(data));
    EXPECT_TRUE(DataFolderLocks().Hold(data)) << "this program's own lock refused it";
    EXPECT_EQ(TInstanceLock(file).state(), TInstanceLock::State::HeldByOther);
    DataFolderLocks().Release(data);
    EXPECT_EQ(TInstanceLock(file).state(), TInstanceLock::State::Held);
}

// A lock file left by a program that ended, whatever it holds: the number of a process that
// still runs under the same name (this one, as a reused process number would be), or anything
// else. Only a running program that holds the lock blocks.
TEST_F(InstanceLockTest, ALockFileOfAProgramThatEndedNeverBlocks) {
    const QString settings = tmp.filePath("OrloCalculator");
    ASSERT_TRUE(QDir().mkpath(settings));
    const QByteArray sameProgram = QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                                   QCoreApplication::applicationName().toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    for (const QByteArray& held : {sameProgram, QByteArray("1\n"), QByteArray("not a number at all")}) {
        SCOPED_TRACE(held.toStdString());
        for (const QString& file : {SettingsFolderLockFile(settings), DataFolderLockFile(data)}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(held);
            f.close();
            TInstanceLock lock(file);
            EXPECT_EQ(lock.state(), TInstanceLock::State::Held) << file.toStdString();
        }
    }
    EXPECT_EQ(SettingsFolderLockFile(settings), settings + ".lock");
}

TEST_F(InstanceLockTest, AFolderWhereNoLockCanBeMadeIsNoLock) {
    {
        ReadOnlyFolder readOnly(data);
        TInstanceLock::State state{};
        EXPECT_FALSE(DataFolderLocks().Hold(data, &state));
        EXPECT_EQ(state, TInstanceLock::State::NotPossible);
    }
    EXPECT_FALSE(DataFolderLocks().Hold(tmp.filePath("missing")));
}

TEST_F(InstanceLockTest, TheMessageNamesTheDataAndTheLockFile) {
    const QString file = DataFolderLockFile(data);
    for (const auto state : {TInstanceLock::State::HeldByOther, TInstanceLock::State::NotPossible}) {
        const QString text = LockRefusalMessage(data, file, state);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(data))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
        EXPECT_FALSE(text.contains("%")) << text.toStdString();
    }
    EXPECT_NE(LockRefusalMessage(data, file, TInstanceLock::State::HeldByOther),
              LockRefusalMessage(data, file, TInstanceLock::State::NotPossible));
}
