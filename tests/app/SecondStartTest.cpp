// Two copies of the program on one data folder, as processes, offscreen: the second says that the
// program already runs on these data, in the user's language, and ends without touching them; the
// first goes on and closes normally. A lock left by a killed program is taken over.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "i18n/TextTable.h"
#include "support/ProgramProcess.h"
#include "support/SettingsFixture.h"

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(60);
constexpr int kRowAlreadyRunning = 4106;
constexpr int kGerman = 1;

// Every file below the folder (the lock beside it included) with its bytes.
std::map<QString, QByteArray> FilesBelow(const QString& home) {
    std::map<QString, QByteArray> files;
    for (QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files[path] = ReadWholeFile(path);
    }
    return files;
}

// Waits until the run's output holds the text; false when it ended first or the time ran out.
bool WaitForOutput(ProgramProcess& run, const QString& text) {
    const auto until = std::chrono::steady_clock::now() + kTimeLimit;
    while (std::chrono::steady_clock::now() < until) {
        if (run.output().contains(text)) return true;
        if (run.ended()) return run.output().contains(text);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class SecondStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFileInfo(QStringLiteral(ORLO_PROGRAM)).isExecutable()) << "the program is missing: " ORLO_PROGRAM;
        ASSERT_TRUE(dir.isValid());
        settings = SettingsFileOfTanks(dir.filePath(QStringLiteral("template")), {{QStringLiteral("Reef"), 400, 40, 35.2}}, 35.2);
        ASSERT_FALSE(settings.isEmpty());
        // The user chose German (line 23); the processes run in the C locale, whose language is English.
        QList<QByteArray> lines = settings.split('\n');
        ASSERT_GT(lines.size(), 23);
        lines[22] = QByteArray::number(kGerman) + "\r";
        settings = lines.join('\n');
    }
    // The settings with line 161 naming the data folder.
    QByteArray settingsNaming(const QString& dataFolder) const {
        QList<QByteArray> lines = settings.split('\n');
        lines[160] = QFile::encodeName(dataFolder) + "\r";
        return lines.join('\n');
    }
    // A run in its own home on the data of `first` (its own data when none).
    std::unique_ptr<ProgramProcess> run(const QString& name, const ProgramProcess* first = nullptr) {
        return std::make_unique<ProgramProcess>(dir.filePath(name), first ? first->dataHome() : QString());
    }
    QTemporaryDir dir;
    QByteArray settings;
};

TEST_F(SecondStart, TheSecondCopyOnTheSameDataRefusesAndTouchesNothing) {
    auto first = run(QStringLiteral("first"));
    ASSERT_TRUE(WriteWholeFile(first->settingsPath(), settings));
    ASSERT_TRUE(first->start(QStringLiteral(ORLO_PROGRAM)));
    ASSERT_TRUE(first->waitForFile(first->idleFile(), kTimeLimit)) << first->howEnded() << "\n" << first->output().toStdString();
    const auto before = FilesBelow(first->dataHome());

    const QString told = UiText(kRowAlreadyRunning, kGerman)
                             .arg(QDir::toNativeSeparators(first->dataFolder()), QDir::toNativeSeparators(first->dataFolder() + ".lock"));
    auto second = run(QStringLiteral("second"), first.get());
    ASSERT_TRUE(second->start(QStringLiteral(ORLO_PROGRAM)));
    EXPECT_TRUE(WaitForOutput(*second, told)) << "said: " << second->output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(second->idleFile())) << "the second copy started its window";
    // Its box waits for the user; the session's end closes it.
    second->signal(SIGTERM);
    ASSERT_TRUE(second->ended(kTimeLimit)) << "the second copy did not end";
    EXPECT_EQ(second->howEnded(), "exit code 3");
    EXPECT_EQ(FilesBelow(first->dataHome()), before) << "the second copy changed the data";

    // The first one is still there and closes as usual: its settings written back.
    EXPECT_FALSE(first->ended());
    first->signal(SIGTERM);
    ASSERT_TRUE(first->ended(kTimeLimit));
    EXPECT_EQ(first->howEnded(), "exit code 0") << first->output().toStdString();
    const QByteArray written = ReadWholeFile(first->settingsPath());
    EXPECT_TRUE(written.contains("400 40 Reef\r\n"));
    // Then the data are free again, and the lock is gone with the program.
    EXPECT_FALSE(QFileInfo::exists(first->dataFolder() + QStringLiteral(".lock")));
    auto third = run(QStringLiteral("third"), first.get());
    ASSERT_TRUE(third->start(QStringLiteral(ORLO_PROGRAM), {"ORLO_QUIT_WHEN_IDLE=1"}));
    ASSERT_TRUE(third->ended(kTimeLimit));
    EXPECT_EQ(third->howEnded(), "exit code 0") << third->output().toStdString();
    EXPECT_TRUE(QFileInfo::exists(third->idleFile()));
}

TEST_F(SecondStart, TheLockOfAKilledProgramIsTakenOver) {
    auto killed = run(QStringLiteral("killed"));
    ASSERT_TRUE(WriteWholeFile(killed->settingsPath(), settings));
    ASSERT_TRUE(killed->start(QStringLiteral(ORLO_PROGRAM)));
    ASSERT_TRUE(killed->waitForFile(killed->idleFile(), kTimeLimit)) << killed->howEnded();
    killed->signal(SIGKILL);
    ASSERT_TRUE(killed->ended(kTimeLimit));
    ASSERT_TRUE(QFileInfo::exists(killed->dataFolder() + QStringLiteral(".lock"))) << "the kill left no lock to take over";

    auto next = run(QStringLiteral("next"), killed.get());
    ASSERT_TRUE(next->start(QStringLiteral(ORLO_PROGRAM), {"ORLO_QUIT_WHEN_IDLE=1"}));
    ASSERT_TRUE(next->ended(kTimeLimit));
    EXPECT_EQ(next->howEnded(), "exit code 0") << next->output().toStdString();
    EXPECT_TRUE(QFileInfo::exists(next->idleFile())) << "the start after the kill did not come up";
}

// Two settings folders (two homes, two users, a second profile) that name one data folder:
// the second program refuses, naming the data folder's lock, and touches nothing; the first goes
// on, and its records are all there after it closed.
TEST_F(SecondStart, TwoSettingsFoldersOnOneDataFolderRunOneProgram) {
    const QString shared = dir.filePath(QStringLiteral("shared reef data"));
    ASSERT_TRUE(QDir().mkpath(shared));
    auto first = run(QStringLiteral("first"));
    auto second = run(QStringLiteral("second"));
    ASSERT_TRUE(WriteWholeFile(first->settingsPath(), settingsNaming(shared)));
    ASSERT_TRUE(WriteWholeFile(second->settingsPath(), settingsNaming(shared)));
    ASSERT_TRUE(first->start(QStringLiteral(ORLO_PROGRAM)));
    ASSERT_TRUE(first->waitForFile(first->idleFile(), kTimeLimit)) << first->howEnded() << "\n" << first->output().toStdString();
    const auto before = FilesBelow(shared);
    ASSERT_TRUE(QFileInfo::exists(shared + "/.OrloCalculator.lock")) << "the data folder has no lock";

    const QString told = UiText(kRowAlreadyRunning, kGerman)
                             .arg(QDir::toNativeSeparators(shared), QDir::toNativeSeparators(shared + "/.OrloCalculator.lock"));
    ASSERT_TRUE(second->start(QStringLiteral(ORLO_PROGRAM)));
    EXPECT_TRUE(WaitForOutput(*second, told)) << "said: " << second->output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(second->idleFile())) << "the second program came up on the same data";
    second->signal(SIGTERM);
    ASSERT_TRUE(second->ended(kTimeLimit));
    EXPECT_EQ(second->howEnded(), "exit code 3");
    EXPECT_EQ(FilesBelow(shared), before) << "the second program changed the data";

    EXPECT_FALSE(first->ended());
    first->signal(SIGTERM);
    ASSERT_TRUE(first->ended(kTimeLimit));
    EXPECT_EQ(first->howEnded(), "exit code 0") << first->output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(shared + "/.OrloCalculator.lock"));
    // Now the second one comes up on those data.
    auto again = run(QStringLiteral("second again"), second.get());
    ASSERT_TRUE(again->start(QStringLiteral(ORLO_PROGRAM), {"ORLO_QUIT_WHEN_IDLE=1"}));
    ASSERT_TRUE(again->ended(kTimeLimit));
    EXPECT_EQ(again->howEnded(), "exit code 0") << again->output().toStdString();
}

// A lock file left by a program that ended, whose process number now belongs to a running
// program of the same name (on other data): it blocks nothing.
TEST_F(SecondStart, ALockFileNamingARunningProgramOfTheSameNameDoesNotBlock) {
    auto running = run(QStringLiteral("running"));
    ASSERT_TRUE(WriteWholeFile(running->settingsPath(), settingsNaming(running->dataFolder())));
    ASSERT_TRUE(running->start(QStringLiteral(ORLO_PROGRAM)));
    ASSERT_TRUE(running->waitForFile(running->idleFile(), kTimeLimit)) << running->howEnded();

    auto next = run(QStringLiteral("next"));
    ASSERT_TRUE(WriteWholeFile(next->settingsPath(), settingsNaming(next->dataFolder())));
    // What a lock file of the program holds: its process number, its name and the computer's.
    const QByteArray left = QByteArray::number(running->pid()) + "\nOrloCalculator\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    ASSERT_TRUE(WriteWholeFile(next->dataFolder() + ".lock", left));
    ASSERT_TRUE(WriteWholeFile(next->dataFolder() + "/.OrloCalculator.lock", left));
    ASSERT_TRUE(next->start(QStringLiteral(ORLO_PROGRAM), {"ORLO_QUIT_WHEN_IDLE=1"}));
    ASSERT_TRUE(next->ended(kTimeLimit));
    EXPECT_EQ(next->howEnded(), "exit code 0") << next->output().toStdString();
    EXPECT_TRUE(QFileInfo::exists(next->idleFile())) << "a lock of no program on these data blocked the start";
    EXPECT_FALSE(running->ended());
    running->signal(SIGTERM);
    EXPECT_TRUE(running->ended(kTimeLimit));
}

} // namespace
