// The real window's start on a data folder that another program holds, or where no lock can be
// made: it says so, naming the lock file, and ends the start-up before any tank is read or any
// file written; on a free data folder it comes up and holds its lock.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "i18n/TextTable.h"
#include "storage/ArchiveFixtures.h"
#include "storage/DataFolder.h"
#include "storage/InstanceLock.h"
#include "storage/SettingsFile.h"
#include "support/ProcessState.h"
#include "support/ReadOnlyFolder.h"
#include "support/SettingsFixture.h"

namespace {

QString SettingsRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

class DataFolderLockAtStart : public ProcessStateTest {
protected:
    QTemporaryDir tmp;
    QString data;
    std::vector<DialogRecord> shown;
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(SettingsRoot()).removeRecursively();
        data = tmp.filePath("Reef data");
        fixtures::MakeDataFolder(data);
        QFile::remove(data + "/Korvi.ini");
        const QByteArray settings = SettingsFileOfTanks(tmp.filePath("template"), {{QStringLiteral("Reef"), 400, 40, 35.2}}, 35.2,
                                                        [this](TSettingsModel& m) { m.DataFolder = data; });
        ASSERT_FALSE(settings.isEmpty());
        ASSERT_TRUE(QDir().mkpath(SettingsRoot()));
        ASSERT_TRUE(fixtures::WriteFile(SettingsRoot() + "/Korvi.ini", settings));
        ASSERT_EQ(SettingsFileDataFolder(SettingsRoot()), data);
        DataFolderLocks().ReleaseAll();
        SetDialogResponder([this](const DialogRecord& d) {
            shown.push_back(d);
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override {
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        DataFolderLocks().ReleaseAll();
        QDir(SettingsRoot()).removeRecursively();
    }
    // A start of the window; true when it went on past the settings stage.
    bool Start(TForm1& form) {
        WireSettingsFile(form);
        form.FormCreate();
        return !form.Start.TerminateRequested;
    }
};

} // namespace

TEST_F(DataFolderLockAtStart, AnotherProgramOnTheDataEndsTheStartWithoutThem) {
    TInstanceLock other(DataFolderLockFile(data));
    ASSERT_EQ(other.state(), TInstanceLock::State::Held);
    const auto before = fixtures::Snapshot(data);
    TForm1 form;
    EXPECT_FALSE(Start(form));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, LockRefusalMessage(data, DataFolderLockFile(data), TInstanceLock::State::HeldByOther));
    EXPECT_TRUE(shown[0].text.contains(QDir::toNativeSeparators(DataFolderLockFile(data))));
    EXPECT_EQ(form.Start.ExitCode, TForm1::kExitDataInUse);
    EXPECT_TRUE(form.Start.EndWithoutSaving);
    form.FormClose();
    EXPECT_EQ(fixtures::Snapshot(data), before) << "the start touched the data of the other program";
}

TEST_F(DataFolderLockAtStart, ADataFolderWhereNoLockCanBeMadeEndsTheStart) {
    TForm1 form;
    {
        ReadOnlyFolder readOnly(data);
        EXPECT_FALSE(Start(form));
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, LockRefusalMessage(data, DataFolderLockFile(data), TInstanceLock::State::NotPossible));
    EXPECT_EQ(form.Start.ExitCode, TForm1::kExitDataInUse);
}

TEST_F(DataFolderLockAtStart, AFreeDataFolderIsLockedForTheRunOfTheProgram) {
    TForm1 form;
    EXPECT_TRUE(Start(form));
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? std::string() : shown[0].text.toStdString());
    EXPECT_EQ(form.State.DataFolder, data);
    EXPECT_TRUE(DataFolderLocks().Holds(data));
    EXPECT_EQ(TInstanceLock(DataFolderLockFile(data)).state(), TInstanceLock::State::HeldByOther);
}

// A move of the data cut short by a kill, whose new folder another program now works on: the
// start neither completes nor undoes it, runs on neither folder, and names the lock it met.
TEST_F(DataFolderLockAtStart, AMoveCutShortOntoDataAnotherProgramHoldsIsLeftAlone) {
    const QString elsewhere = tmp.filePath("Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const KnownTanks tanks{{fixtures::kTankA, fixtures::kTankB}, {}};
    const pid_t child = ::fork();
    if (child == 0) {
        SetDataMoveStepHook([](int step) {
            if (step == 3) ::_exit(0); // after the journal and the first rename
        });
        DataMoveSteps steps;
        steps.JournalFolder = SettingsRoot();
        MoveDataFolderEntries(data, elsewhere, tanks, steps);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(QFileInfo::exists(SettingsRoot() + "/" + DataMoveJournalName));
    TInstanceLock other(DataFolderLockFile(elsewhere));
    ASSERT_EQ(other.state(), TInstanceLock::State::Held);
    const auto here = fixtures::Snapshot(data), there = fixtures::Snapshot(elsewhere);
    TForm1 form;
    EXPECT_FALSE(Start(form));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, LockRefusalMessage(elsewhere, DataFolderLockFile(elsewhere), TInstanceLock::State::HeldByOther));
    EXPECT_EQ(form.Start.ExitCode, TForm1::kExitDataInUse);
    form.FormClose();
    DataFolderLocks().ReleaseAll();
    EXPECT_EQ(fixtures::Snapshot(data), here);
    EXPECT_EQ(fixtures::Snapshot(elsewhere), there);
    EXPECT_TRUE(QFileInfo::exists(SettingsRoot() + "/" + DataMoveJournalName));
}
