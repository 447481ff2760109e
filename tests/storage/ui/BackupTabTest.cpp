// The backup tab as the user drives it: the folder buttons, the move and its question, the
// deletion of the local data, the hidden reset, the size labels, the backup form, and the
// restore through the settings page and through the first-start wizard.
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

#include "core/ui/Dialogs.h"
#include "app/MenuMore.h"
#include "app/TForm1.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/ArchiveFixtures.h"
#include "storage/BackupArchive.h"
#include "storage/InstanceLock.h"
#include "storage/TextFile.h"
#include "storage/ui/BackupTab.h"
#include "storage/ui/DirListBox.h"
#include "storage/ui/TBackupSaveForm.h"

using namespace fixtures;

namespace {

// Drives a real TForm1 over temporary folders. SetUp fills def with a data folder, leaves other
// and out empty, and replaces what would need a user or end the process: the file choice, the end
// of the program, the saving of settings and the message boxes. A test queues its answers first,
// then clicks, then compares messages, folder snapshots and counters. TearDown fails the test if
// an answer was left over.
class BackupTabTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // Members are built in the order declared: tab's initialiser needs a finished form. They are
    // destroyed in reverse, so the form is gone before tmp removes its folders.
    TForm1 form;
    TBackupTab* tab = form.pages.get<TBackupTab>(); // made as when the user first opens it
    QString def, other, out;
    std::deque<int> answers;            // the answers to the message boxes, in order
    std::vector<DialogRecord> messages; // every box shown
    // Counts the calls of EndProgram, which here lets the test run on, so that FormClose can still
    // be tried after it.
    int ended = 0;
    int settingsSaved = 0;
    // What the file dialog returns; empty stands for a cancelled dialog.
    QString chosenFile;

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        def = tmp.filePath("OrloCalculator");
        other = tmp.filePath("Elsewhere");
        out = tmp.filePath("Desktop");
        QDir().mkpath(other);
        QDir().mkpath(out);
        MakeDataFolder(def);
        // Data and settings start in the same folder. A move changes only where the data are,
        // which is why the tests look for Korvi.ini in def even after the tanks have gone to
        // other.
        form.State.Folders.DefaultDataFolder = form.State.Folders.SettingsFolder = def;
        tab->SetDataFolder(def);
        tab->ShowDataFolder();
        tab->EndProgram = [this] { ++ended; };
        tab->ChooseBackupFile = [this](const QString&, const QString&, const QString&) { return chosenFile; };
        // The settings file as the program writes it: its line 161 names the data folder.
        form.Ctx.Services.SaveIniFile = [this] {
            ++settingsSaved;
            QStringList lines;
            for (int n = 1; n < 161; ++n) lines << QStringLiteral("line %1").arg(n);
            WriteTextFileLines(def + "/Korvi.ini", lines << form.State.DataFolder);
        };
        SetDialogResponder([this](const DialogRecord& d) {
            messages.push_back(d);
            // A box without a queued answer fails the test but still gets a value, since
            // ADD_FAILURE does not stop the code. Cancel is the answer least likely to set off
            // further changes.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
                return static_cast<int>(mrCancel);
            }
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override {
        EXPECT_TRUE(answers.empty()) << "boxes that never came: " << answers.size();
        // The responder from SetUp captures this and would outlive the fixture. The new one
        // captures nothing, and it still reports a box shown while the form is being destroyed.
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        // Drops a form responder that may hold references to locals of a finished test.
        SetFormResponder({});
    }
    // Selects the folder and runs the change handler directly, so the tab has dealt with the new
    // folder before the test clicks or looks.
    void Show(const QString& folder) {
        tab->MyDirListBox->setDirectory(folder);
        tab->MyDirListBoxChange();
    }
    QStringList Texts() const {
        QStringList t;
        for (const DialogRecord& d : messages) t << d.text;
        return t;
    }
    // Sets the tank list of the form only; the folders on disk come from MakeDataFolder. Just two
    // entries can be filled, so a count above 2 would leave the rest without an ID or name.
    void OneTank(int count = 1) {
        form.State.TankCount = count;
        form.State.CurrentTankIndex = 0;
        form.State.TankList[0].TankID = kTankA;
        form.State.TankList[0].name = QStringLiteral("Reef");
        if (count > 1) {
            form.State.TankList[1].TankID = kTankB;
            form.State.TankList[1].name = QString::fromUtf8("Becken Küche");
        }
    }
};

} // namespace

TEST_F(BackupTabTest, TheFolderButtonsFollowTheFolderShown) {
    // Both buttons need a shown folder other than the default. Beyond that, setHome needs the data
    // to be elsewhere, and change needs the shown folder to differ from the data folder. In the
    // last row, data in other and out shown, all of this holds and both are visible.
    const struct { const char* what; QString data, shown; bool setHome, change; } cases[] = {
        {"the default folder shown", def, def, false, false},
        {"another folder shown", def, other, false, true},
        {"data elsewhere, default shown", other, def, false, false},
        {"data elsewhere and shown", other, other, true, false},
        {"data elsewhere, a third folder shown", other, out, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tab->SetDataFolder(c.data);
        Show(c.shown);
        // isVisibleTo tells whether the button would show if its page did. Plain isVisible would
        // be false throughout, as the form is never put on screen.
        EXPECT_EQ(tab->BtnSetHomeDirPath->isVisibleTo(form.SettingsTabs[SettingsTab::Backup]), c.setHome);
        EXPECT_EQ(tab->BtnChangeDataPath->isVisibleTo(form.SettingsTabs[SettingsTab::Backup]), c.change);
    }
}

TEST_F(BackupTabTest, ChangingTheDataFolderMovesTheTanksAndKeepsTheSettingsFile) {
    Show(other);
    // The first answer is for the question (906), the second for the report after the move (907).
    answers = {mrOk, mrOk};
    tab->BtnChangeDataPath->click();
    EXPECT_EQ(Texts(), QStringList({UiText(906), UiText(907)}));
    EXPECT_TRUE(QFileInfo::exists(other + "/" + kTankA + "/MeasurementData.bin"));
    EXPECT_TRUE(QFileInfo::exists(other + "/TanksToDeleteNimbo.txt"));
    EXPECT_TRUE(QFileInfo::exists(def + "/Korvi.ini"));
    EXPECT_FALSE(QFileInfo::exists(other + "/Korvi.ini"));
    EXPECT_EQ(form.State.DataFolder, other);
    EXPECT_EQ(settingsSaved, 1);

    // Back to the default folder: no question.
    messages.clear();
    answers = {mrOk};
    tab->BtnSetHomeDirPath->click();
    EXPECT_EQ(Texts(), QStringList({UiText(907)}));
    EXPECT_TRUE(QFileInfo::exists(def + "/" + kTankA + "/MeasurementData.bin"));
    EXPECT_EQ(form.State.DataFolder, def);
    // The list box follows the data back, though the test last showed other.
    EXPECT_EQ(tab->MyDirListBox->Directory(), def);
}

// The settings on disk name the new folder before the message of the move shows: a kill or a
// power cut while it is open loses no way to the data, and no journal of the move is left.
TEST_F(BackupTabTest, TheSettingsNameTheNewFolderBeforeTheMessageShows) {
    OneTank(2);
    Show(other);
    // Both start with values that fail the checks below, so a box 907 that never comes cannot pass
    // unnoticed.
    QString named = QStringLiteral("not asked");
    bool journalLeft = true;
    // Replaces the fixture's responder in order to look at the disk while the box is open. It
    // answers OK to everything, so the answers queue stays empty for TearDown.
    SetDialogResponder([&](const DialogRecord& d) {
        messages.push_back(d);
        if (d.text == UiText(907)) {
            const QList<QByteArray> lines = ReadFile(def + "/Korvi.ini").split('\n');
            named = lines.size() > 160 ? QString::fromUtf8(lines[160]).trimmed() : QString();
            journalLeft = QFileInfo::exists(def + "/KorviMove.txt");
        }
        return static_cast<int>(mrOk);
    });
    tab->BtnChangeDataPath->click();
    EXPECT_EQ(Texts(), QStringList({UiText(906), UiText(907)}));
    EXPECT_EQ(named, other);
    EXPECT_FALSE(journalLeft);
    EXPECT_TRUE(QFileInfo::exists(other + "/" + kTankB + "/Animal_0001.Txt"));
}

// Another program (of another settings folder) works on the data of the folder chosen: the move
// says so, naming its lock file, and moves nothing.
TEST_F(BackupTabTest, AFolderThatAnotherProgramWorksOnIsNoTarget) {
    WriteFile(other + "/TANK-OF-THE-OTHER/MyAppointments.Txt", "the other program's tank");
    // Held until the end of the test. The lock is taken in this same process, yet the tab's own
    // attempt on the file has to see it as HeldByOther.
    TInstanceLock elsewhere(DataFolderLockFile(other));
    // Without the lock the move would simply succeed, and the checks below would say nothing about
    // the refusal.
    ASSERT_EQ(elsewhere.state(), TInstanceLock::State::Held);
    const auto before = Snapshot(def);
    Show(other);
    answers = {mrOk, mrOk};
    tab->BtnChangeDataPath->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, LockRefusalMessage(other, DataFolderLockFile(other), TInstanceLock::State::HeldByOther, LockRefusalOf::Move));
    EXPECT_TRUE(messages[1].text.contains(QDir::toNativeSeparators(DataFolderLockFile(other))));
    EXPECT_EQ(Snapshot(def), before);
    EXPECT_EQ(form.State.DataFolder, def);
    // The whole content of the target: the lock file and the other tank, with no moved tank and no
    // trace of a begun move.
    EXPECT_EQ(Snapshot(other).keys(), QStringList({DataFolderLockName, "TANK-OF-THE-OTHER/", "TANK-OF-THE-OTHER/MyAppointments.Txt"}));
}

TEST_F(BackupTabTest, CancellingTheQuestionMovesNothing) {
    const auto before = Snapshot(def);
    Show(other);
    answers = {mrCancel};
    tab->BtnChangeDataPath->click();
    EXPECT_EQ(Snapshot(def), before);
    EXPECT_TRUE(Snapshot(other).isEmpty());
    EXPECT_EQ(form.State.DataFolder, def);
    // After Cancel the list box jumps back from other to the folder the data are still in.
    EXPECT_EQ(tab->MyDirListBox->Directory(), def);
    EXPECT_EQ(settingsSaved, 0);
}

TEST_F(BackupTabTest, TheHomeFolderIsRefusedBeforeAnyQuestion) {
    const auto before = Snapshot(def);
    Show(QDir::homePath());
    answers = {mrOk};
    tab->BtnChangeDataPath->click();
    // The single box is the warning itself, checked by its type. Had the question come first, it
    // would have used up the only answer.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, mtWarning);
    EXPECT_EQ(Snapshot(def), before);
    EXPECT_EQ(form.State.DataFolder, def);
}

TEST_F(BackupTabTest, TheHiddenResetNeedsCtrlAndYes) {
    // The info page is made on its first show, its logo with it.
    EXPECT_EQ(form.findChild<TImage*>("Image3"), nullptr);
    form.PageControlMainView->setTabIndex(Page::Info);
    auto* logo = form.findChild<TImage*>("Image3");
    ASSERT_NE(logo, nullptr);
    // No answer is queued, so a box on a plain click would also fail in the responder.
    Q_EMIT logo->mouseDown(Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(messages.empty());
    answers = {mrNo};
    Q_EMIT logo->mouseDown(Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(def + "/Korvi.ini"));
    EXPECT_EQ(ended, 0);
    answers = {mrYes};
    Q_EMIT logo->mouseDown(Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(messages.back().text, QStringLiteral("Do you really want to reset all programm settings?\r\n(Program will be terminated afterwards)"));
    // The reset takes the settings file only; the tank folder has to stay.
    EXPECT_FALSE(QFileInfo::exists(def + "/Korvi.ini"));
    EXPECT_TRUE(QFileInfo::exists(def + "/" + kTankA));
    EXPECT_EQ(ended, 1);
    // A save on closing would write Korvi.ini again and undo the reset.
    form.FormClose();
    EXPECT_EQ(settingsSaved, 0);
}

TEST_F(BackupTabTest, DeletingTheLocalDataEndsTheProgramWithoutSavingOverThem) {
    OneTank(2);
    // A file the program did not make; the deletion must leave it, and as the snapshot below
    // shows, nothing else.
    WriteFile(def + "/Holiday.odt", "not ours");
    answers = {mrOk};
    tab->BtnDeleteLocalDatabase->click();
    EXPECT_EQ(Texts(), QStringList({UiText(1421)}));
    EXPECT_EQ(Snapshot(def).keys(), QStringList({"Holiday.odt"}));
    EXPECT_EQ(ended, 1);
    form.FormClose();
    EXPECT_EQ(settingsSaved, 0);
    EXPECT_FALSE(QFileInfo::exists(def + "/Korvi.ini"));
}

TEST_F(BackupTabTest, TheSizeLabelsShowTheTankAndTheWholeDataFolder) {
    // No tank is set yet, so there is no size to show and nothing to back up.
    tab->PaintBackupSizes();
    EXPECT_FALSE(tab->LBackupSize1b->isVisibleTo(form.SettingsTabs[SettingsTab::Backup]));
    EXPECT_FALSE(tab->BtnSaveBackup->isEnabled());

    OneTank();
    // 2 << 20 is 2,097,152 bytes, or 2 MB, which is why the label checked below has to start with
    // "2".
    WriteFile(def + "/" + kTankA + "/big.jpg", QByteArray(2 << 20, 'x'));
    // Goes the user's way through the menu: the click has to open the settings page, select the
    // backup tab and bring the sizes up to date.
    for (const TMenuMore::MoreEntry& m : form.MenuMore->MoreEntries)
        if (m.label->objectName() == "LMenuMoreLocalBackup") Q_EMIT m.label->clicked();
    EXPECT_EQ(form.PageControlMainView->TabIndex(), Page::Settings);
    EXPECT_EQ(form.PageControl2->TabIndex(), SettingsTab::Backup);
    EXPECT_TRUE(tab->LBackupSize1b->isVisibleTo(form.SettingsTabs[SettingsTab::Backup]));
    EXPECT_TRUE(tab->BtnSaveBackup->isEnabled());
    // AddFolderSizeKB adds to the total it is given, so both must start at 0.
    qint64 tankKB = 0, allKB = 0;
    AddFolderSizeKB(def + "/" + kTankA, tankKB);
    AddFolderSizeKB(def, allKB);
    EXPECT_EQ(tab->LBackupSize1b->text(), FormatSizeMb(tankKB));
    EXPECT_EQ(tab->LBackupSize2b->text(), FormatSizeMb(allKB));
    EXPECT_TRUE(tab->LBackupSize1b->text().startsWith("2")) << tab->LBackupSize1b->text().toStdString();
    EXPECT_TRUE(tab->LBackupSize1b->text().endsWith(" [Mb]"));
}

TEST_F(BackupTabTest, TheBackupFormSavesTodaysArchiveAndAsksBeforeReplacingIt) {
    OneTank();
    int shown = 0;
    // Stands in for the user while the form is open: picks the folder, clicks save and returns the
    // result that the click left in the form.
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TBackupSaveForm&>(d);
        ++shown;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("OrloCalculator Backup"));
        EXPECT_EQ(f.LBackupHeader->text(), UiText(1074));
        EXPECT_EQ(f.BtnSaveBackup->text(), UiText(1071));
        f.DirectoryListBox->setDirectory(out);
        f.BtnSaveBackup->click();
        return f.result();
    });
    answers = {mrOk};
    tab->BtnSaveBackup->click();
    const QString archive = BackupFilePath(out, QDate::currentDate());
    EXPECT_EQ(Texts(), QStringList({UiText(1077)}));
    ASSERT_TRUE(QFileInfo::exists(archive));
    const QByteArray first = ReadFile(archive);

    // A second backup of the day: No keeps the first and closes the form.
    WriteFile(def + "/" + kTankA + "/new.jpg", "a new picture");
    messages.clear();
    answers = {mrNo};
    tab->BtnSaveBackup->click();
    EXPECT_EQ(Texts(), QStringList({UiText(1075)}));
    EXPECT_EQ(ReadFile(archive), first);
    // Yes replaces it.
    messages.clear();
    answers = {mrYes, mrOk};
    tab->BtnSaveBackup->click();
    EXPECT_EQ(Texts(), QStringList({UiText(1075), UiText(1077)}));
    EXPECT_NE(ReadFile(archive), first);
    // One opening for each of the three clicks: after No the form closes and does not come back
    // for another try.
    EXPECT_EQ(shown, 3);
    const QString restored = tmp.filePath("check");
    // Restores into a separate folder, which proves that the replaced archive can be read and
    // holds the new picture.
    EXPECT_EQ(LoadBackupFile(archive, restored), kBackupLoaded);
    EXPECT_EQ(ReadFile(restored + "/" + kTankA + "/new.jpg"), QByteArray("a new picture"));
}

TEST_F(BackupTabTest, RestoreThroughTheSettingsPage) {
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(def, def + "/Korvi.ini", archive).ok);
    const auto saved = Snapshot(def);
    // One file is removed and one changed after the backup; the restore has to repair both for the
    // snapshots to match.
    QFile::remove(def + "/" + kTankA + "/PIC1.jpg");
    WriteFile(def + "/Korvi.ini", "settings of today");

    // With one tank the restore goes ahead at once.
    OneTank(1);
    chosenFile = archive;
    answers = {mrOk};
    tab->BtnRestoreFromBackup->click();
    EXPECT_EQ(Texts(), QStringList({UiText(1084)}));
    EXPECT_EQ(Snapshot(def), saved);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(form.State.NoSaveAfterReset);
    // The program still closes after a restore. With NoSaveAfterReset set, its settings in memory
    // do not overwrite the restored Korvi.ini.
    form.FormClose();
    EXPECT_EQ(settingsSaved, 0);

    // With two tanks it asks first; No changes nothing.
    OneTank(2);
    messages.clear();
    WriteFile(def + "/Korvi.ini", "settings of today");
    answers = {mrNo};
    tab->BtnRestoreFromBackup->click();
    EXPECT_EQ(Texts(), QStringList({UiText(1082)}));
    EXPECT_EQ(ReadFile(def + "/Korvi.ini"), QByteArray("settings of today"));
}

TEST_F(BackupTabTest, RestoreThroughTheSettingsPageReportsWhatCannotBeRestored) {
    const auto before = Snapshot(def);
    const QString zip = tmp.filePath("backup.zip");
    WriteFile(zip, MakeZip({{"Korvi.ini", "x"}}));
    const QString hostile = tmp.filePath("hostile.KVzip");
    // The second entry leads one folder up and would land beside a folder made in tmp, where
    // escape.txt is looked for below. The harmless first entry must not reach def either.
    WriteFile(hostile, MakeZip({{"Korvi.ini", "x"}, {"../escape.txt", "x"}}));
    chosenFile = zip;
    answers = {mrOk};
    tab->BtnRestoreFromBackup->click();
    chosenFile = hostile;
    answers = {mrOk};
    tab->BtnRestoreFromBackup->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, UiText(1081));
    // Only the start is compared, as the message may go on with details.
    EXPECT_TRUE(messages[1].text.startsWith(UiText(1083)));
    EXPECT_EQ(Snapshot(def), before);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("escape.txt")));
    EXPECT_EQ(ended, 0);
    // Cancelling the file dialog does nothing.
    chosenFile.clear();
    // No answer is queued, and the count of messages stays at the two from before.
    tab->BtnRestoreFromBackup->click();
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(BackupTabTest, RestoreThroughTheFirstStartWizard) {
    // A first start: an empty default folder and the wizard on its pages.
    const QString archive = BackupFilePath(out, QDate(2024, 3, 5));
    ASSERT_TRUE(WriteBackupArchive(def, def + "/Korvi.ini", archive).ok);
    const auto saved = Snapshot(def);
    DeleteDirRecursive(def);
    // The folder must exist but be empty, as the snapshot after the refused archive is expected to
    // be empty too.
    QDir().mkpath(def);
    form.State.IsFirstStart = true;
    form.Start.IniFileStageDone = true;
    QStringList loads;
    // Notes what Korvi.ini holds at the moment of loading, which shows that the restored file is
    // in place before the settings are read. Clearing IsFirstStart plays the part of a successful
    // load.
    form.Ctx.Services.LoadIniFile = [&] {
        loads << QString::fromUtf8(ReadFile(def + "/Korvi.ini"));
        form.State.IsFirstStart = false;
        return true;
    };

    // An archive without the settings file is refused and changes nothing.
    const QString noSettings = tmp.filePath("nosettings.KVzip");
    WriteFile(noSettings, MakeZip({{"T1/TankInfo.txt", "t"}}));
    chosenFile = noSettings;
    answers = {mrOk};
    // The wizard has its own hook for the file choice, apart from the one SetUp gave the tab.
    form.pages.get<TFirstStartWizard>()->Hooks.ChooseBackupFile = [this] { return chosenFile; };
    form.pages.get<TFirstStartWizard>()->BtnStartup02_LoadBackupClick();
    EXPECT_EQ(Texts(), QStringList({UiText(1933)}));
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(Snapshot(def).isEmpty());

    chosenFile = archive;
    // No answer is queued: a successful restore in the wizard shows no box.
    form.pages.get<TFirstStartWizard>()->BtnStartup02_LoadBackupClick();
    EXPECT_EQ(loads, QStringList({"settings line 1\r\nsettings line 2\r\n"}));
    EXPECT_TRUE(form.Start.IniFileStageDone);
    EXPECT_FALSE(form.State.IsFirstStart);
    auto expected = saved;
    // MakeDataFolder puts an older backup into the data folder, and a new archive leaves it out.
    // In the settings page test it was still on disk; here the folder was deleted first, so it is
    // gone.
    expected.remove("23-01-02_Korvi-Backup.KVzip");
    // The settings stage that follows holds the data folder's lock, in the folder.
    auto restored = Snapshot(def);
    // remove() checks that the lock file is there and takes it out, so that the rest can be
    // compared with the saved state.
    EXPECT_TRUE(restored.remove(".OrloCalculator.lock"));
    EXPECT_EQ(restored, expected);
    // Unlike the restore on the settings page, the wizard goes on with the loaded settings and
    // does not end the program.
    EXPECT_EQ(ended, 0);
}
