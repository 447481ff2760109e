/*
 * Builds the backup tab's widgets and carries out what its buttons ask: moving, opening or
 * deleting the data folder, saving a backup and restoring one. The handlers share ctx_.State:
 * DataFolder names the folder in use, and NoSaveAfterReset is set after a deletion, a reset or a
 * restore, before EndProgram, to keep the old state in memory from being saved again. Both move
 * buttons go through MoveKorviDataFiles, which locks the new folder, moves the files and has the
 * settings name it. The tank choice, the file dialog, opening a folder and ending the program are
 * replaceable functions, given defaults in the constructor.
 */
#include "storage/ui/BackupTab.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include "core/ui/PageKit.h"
#include "core/Files.h"
#include "core/ui/Dialogs.h"
#include "core/AppState.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/BackupArchive.h"
#include "storage/DataFolder.h"
#include "storage/InstanceLock.h"
#include "storage/SettingsFile.h"
#include "storage/TankFolder.h"
#include "storage/ui/DirListBox.h"
#include "storage/ui/TBackupSaveForm.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "storage/SettingsLoader.h"

namespace {

// Row numbers for UiText. The reset question below is a literal and does not go through it.
constexpr int kRowChangeQuestion = 906, kRowMoved = 907, kRowDeleteQuestion = 1421;
constexpr int kRowChooseTitle = 1079, kRowChooseFilter = 1080, kRowCannotImport = 1081, kRowOverwriteAll = 1082,
              kRowNotRestored = 1083, kRowRestored = 1084, kRowRestoreNoSpace = 1543, kRowStartNoSpace = 1544,
              kRowNoProgramData = 2100;
constexpr int kRowNotFound = 1897, kRowNotABackup = 1898, kRowUnzipError = 1932, kRowNoSettings = 1933;
const QString kResetQuestion =
    QStringLiteral("Do you really want to reset all programm settings?\r\n(Program will be terminated afterwards)");


// Compares two folders by where they really are, so a symbolic link and its target count as the
// same folder. Two empty paths are the same; an empty one never equals a named one.
bool SameFolder(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    const auto canonical = [](const QString& p) {
        // canonicalFilePath is empty for a path that does not exist. Such a path is compared by
        // its cleaned absolute form, so a folder still to be made can be tested too.
        const QString c = QFileInfo(p).canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(QDir(p).absolutePath()) : c;
    };
    return canonical(a) == canonical(b);
}

// Joins the general message and the entries not done into one text for a message box. An empty
// message is left out, so the text does not begin with a blank line.
QString Failures(const FileOpResult& r) {
    QStringList lines;
    if (!r.message.isEmpty()) lines << r.message;
    lines << r.notDone;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

TBackupTab::TBackupTab(TPageContext& ctx) : QObject(ctx.Host.window()), ctx_(ctx) {
    setObjectName(QStringLiteral("BackupTab"));
    SelectedTank = [this] { return ctx_.State.CurrentTankIndex; };
    TankChooserCount = [this] { return ctx_.State.TankCount; };
    ChooseBackupFile = [](const QString& title, const QString& filter, const QString& folder) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
    };
    OpenFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    EndProgram = [this] {
        ctx_.Host.window()->close();
        QCoreApplication::quit();
    };
    // The widgets must exist before ShowDataFolder runs at the end: it sets MyDirListBox and shows
    // or hides the two move buttons.
    buildTab();
    BackupSaveForm = new TBackupSaveForm(ctx_.Host.window());
    // The form asks for the folder and the settings file at each call instead of keeping a path,
    // so it follows a move made after this point.
    BackupSaveForm->DataFolder = [this] { return DataFolder(); };
    BackupSaveForm->SettingsFile = [this] { return settingsFile(); };
    BackupSaveForm->SaveCurrentState = [this] {
        // Once the flag is set, memory holds the state from before the reset, deletion or restore,
        // and saving it would bring that state back.
        if (!ctx_.State.NoSaveAfterReset) SaveSettingsAndTankLists(ctx_);
    };


    // The settings file has set the data folder: made, the tab's folder list follows it.
    connect(&ctx_.Loader, &TSettingsLoader::dataFolderRead, this, &TBackupTab::ShowDataFolder);
    // The captions come from the language bindings, applied with the language.
    ShowDataFolder();
}

bool TBackupTab::eventFilter(QObject* watched, QEvent* e) {
    if (watched == BtnOpenHomeDir && e->type() == QEvent::Show) {
        // Taken off at the first Show, so the icon is looked up once. The event still goes on to
        // the button, as the base filter does not consume it.
        BtnOpenHomeDir->removeEventFilter(this);
        BtnOpenHomeDir->setIcon(BtnOpenHomeDir->style()->standardIcon(QStyle::SP_DirOpenIcon));
    }
    return QObject::eventFilter(watched, e);
}

void TBackupTab::ShowDataFolder() {
    // Before a data folder is set, the list stands on the default folder.
    const QString folder = DataFolder().isEmpty() ? ctx_.State.Folders.DefaultDataFolder : DataFolder();
    if (!folder.isEmpty()) MyDirListBox->setDirectory(folder);
    // setDirectory does not emit Change, so the buttons are brought up to date by a direct call.
    MyDirListBoxChange();
}

void TBackupTab::buildTab() {
    QWidget* tab = ctx_.Host.settingsTab(SettingsTab::Backup);
    LBackupHeader = named(new QLabel(tab), "LBackupHeader");
    LBackupHeader->setGeometry(44, 4, 330, 30);
    SetTextStyle(LBackupHeader, u"font-size: 20px; font-weight: bold; color: #1c4e80;");
    LBackupInfo = named(new QLabel(tab), "LBackupInfo");
    LBackupInfo->setGeometry(20, 44, 340, 56);
    BtnSaveBackup = named(new QPushButton(tab), "BtnSaveBackup");
    BtnSaveBackup->setGeometry(20, 106, 220, 30);
    BtnRestoreFromBackup = named(new QPushButton(tab), "BtnRestoreFromBackup");
    BtnRestoreFromBackup->setGeometry(20, 142, 220, 30);
    LBackupInfo2 = named(new QLabel(tab), "LBackupInfo2");
    LBackupInfo2->setGeometry(20, 186, 340, 120);
    for (QLabel* l : {LBackupInfo, LBackupInfo2}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    LBackupSizeHeader = named(new QLabel(tab), "LBackupSizeHeader");
    LBackupSizeHeader->setGeometry(20, 320, 340, 20);
    SetTextStyle(LBackupSizeHeader, u"font-weight: bold; color: #1c4e80;");
    LBackupSize1a = named(new QLabel(tab), "LBackupSize1a");
    LBackupSize1a->setGeometry(20, 344, 120, 20);
    LBackupSize1b = named(new QLabel(tab), "LBackupSize1b");
    LBackupSize1b->setGeometry(140, 344, 140, 20);
    LBackupSize2a = named(new QLabel(tab), "LBackupSize2a");
    LBackupSize2a->setGeometry(20, 366, 120, 20);
    LBackupSize2b = named(new QLabel(tab), "LBackupSize2b");
    LBackupSize2b->setGeometry(140, 366, 140, 20);
    for (QLabel* l : {LBackupSize1b, LBackupSize2b}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    GB_SaveDir = named(new QGroupBox(tab), "GB_SaveDir");
    GB_SaveDir->setGeometry(380, 40, 340, 420);
    // Children of the group box are placed relative to it: the list at 10, 24 lies at 390, 64 on
    // the tab.
    MyDirListBox = named(new TDirListBox(GB_SaveDir), "MyDirListBox");
    MyDirListBox->setGeometry(10, 24, 320, 310);
    BtnOpenHomeDir = named(new QPushButton(GB_SaveDir), "BtnOpenHomeDir");
    // The desktop's folder icon is looked up in its icon theme once the button is first shown.
    BtnOpenHomeDir->installEventFilter(this);
    BtnOpenHomeDir->setGeometry(10, 342, 34, 30);
    BtnSetHomeDirPath = named(new QPushButton(GB_SaveDir), "BtnSetHomeDirPath");
    BtnSetHomeDirPath->setGeometry(50, 342, 280, 30);
    BtnChangeDataPath = named(new QPushButton(GB_SaveDir), "BtnChangeDataPath");
    BtnChangeDataPath->setGeometry(50, 378, 280, 30);
    // Hidden until MyDirListBoxChange finds that the folder shown differs from the one in use.
    BtnChangeDataPath->hide();
    BtnDeleteLocalDatabase = named(new QPushButton(tab), "BtnDeleteLocalDatabase");
    BtnDeleteLocalDatabase->setGeometry(380, 470, 340, 30);
    SetTextStyle(BtnDeleteLocalDatabase, u"color: #a01010;");

    connect(BtnSaveBackup, &QPushButton::clicked, this, &TBackupTab::BtnBackupSaveClick);
    connect(BtnRestoreFromBackup, &QPushButton::clicked, this, &TBackupTab::BtnBackupRestoreClick);
    connect(MyDirListBox, &TDirListBox::Change, this, &TBackupTab::MyDirListBoxChange);
    connect(BtnOpenHomeDir, &QPushButton::clicked, this, &TBackupTab::BtnOpenHomeDirClick);
    connect(BtnSetHomeDirPath, &QPushButton::clicked, this, &TBackupTab::AdvGlowButton24Click);
    connect(BtnChangeDataPath, &QPushButton::clicked, this, &TBackupTab::AdvGlowButton26Click);
    connect(BtnDeleteLocalDatabase, &QPushButton::clicked, this, &TBackupTab::BtnDeleteLocalDatabaseClick);
}

QString TBackupTab::DataFolder() const { return ctx_.State.DataFolder; }

void TBackupTab::SetDataFolder(const QString& folder) { ctx_.State.DataFolder = folder; }

// Collects the IDs and names of the tanks in memory, which the move and the deletion are given
// along with the folder.
KnownTanks TBackupTab::knownTanks() const {
    KnownTanks k;
    // Bounded by MaxTanks as well as by the count, so a count that is too large does not read past
    // the slots.
    for (int i = 0; i < ctx_.State.TankCount && i < MaxTanks; ++i) {
        const TTAnkRec& t = ctx_.State.TankList[i];
        // Empty IDs and names are skipped one by one. The two lists can therefore differ in
        // length, and equal positions need not mean the same tank.
        if (!t.TankID.isEmpty()) k.TankIDs << t.TankID;
        if (!t.name.isEmpty()) k.TankNames << t.name;
    }
    return k;
}

QString TBackupTab::settingsFile() const {
    // The settings file does not follow the data folder: it lies in the settings folder or, when
    // none is set, in the default data folder. A move of the data leaves this path as it is.
    const QString folder = ctx_.State.Folders.SettingsFolder.isEmpty() ? ctx_.State.Folders.DefaultDataFolder : ctx_.State.Folders.SettingsFolder;
    return QDir(folder).filePath(SettingsFileName);
}

// ---- The data folder ---------------------------------------------------------------------

bool TBackupTab::MoveKorviDataFiles(const QString& from, const QString& to, const QString& question) {
    // An empty question means that none is asked, as when going back to the default folder. A
    // cancelled question returns before any lock is taken.
    if (!question.isEmpty() && MessageDlg(question, mtConfirmation, mbOK | mbCancel) != mrOk) return false;
    // No other program may run on the new folder's data: its lock is taken first, and the old
    // folder's goes once the data have left it.
    if (TInstanceLock::State lock; QFileInfo(to).isDir() && !DataFolderLocks().Hold(to, &lock)) {
        MessageDlg(LockRefusalMessage(to, DataFolderLockFile(to), lock, LockRefusalOf::Move), mtWarning, mbOK);
        return false;
    }
    const QString settingsFolder = QFileInfo(settingsFile()).path();
    DataMoveSteps steps;
    steps.JournalFolder = settingsFolder;
    // Once every file is in the new folder, the settings name it, before anything is shown.
    steps.NameNewFolder = [&] {
        // Set before the save, so that the new folder is the current one while SaveIniFile runs.
        SetDataFolder(to);
        if (ctx_.Services.SaveIniFile) ctx_.Services.SaveIniFile();
        // The settings are read back from disk, and the step succeeds only if they name the new
        // folder. A SaveIniFile that is not set or did not write is noticed this way.
        return SameFolder(SettingsFileDataFolder(settingsFolder), to);
    };
    FileOpResult moved;
    {
        // The inner block ends the busy cursor before one of the message boxes below opens.
        BusyCursor busy;
        moved = MoveDataFolderEntries(from, to, knownTanks(), steps);
    }
    if (!moved) {
        // The naming step may already have switched to the new folder before the move failed, so
        // the old one is put back.
        SetDataFolder(from);
        // If both paths are the same folder, its lock is the one the program runs under and must
        // be kept.
        if (!SameFolder(from, to)) DataFolderLocks().Release(to);
        MessageDlg(Failures(moved), mtWarning, mbOK);
        return false;
    }
    DataFolderLocks().KeepOnly(to);
    // Moved, but originals that could not be removed are left in the old folder.
    if (!moved.message.isEmpty()) MessageDlg(Failures(moved), mtWarning, mbOK);
    else ShowMessage(UiText(kRowMoved));
    // Also true when some originals stayed behind: the data are in the new folder and the settings
    // name it.
    return true;
}

void TBackupTab::AdvGlowButton24Click() {
    // A failed move leaves the list on the folder it showed; its reason has been reported by then.
    if (MoveKorviDataFiles(DataFolder(), ctx_.State.Folders.DefaultDataFolder, QString())) {
        SetDataFolder(ctx_.State.Folders.DefaultDataFolder);
        MyDirListBox->setDirectory(ctx_.State.Folders.DefaultDataFolder);
    }
    MyDirListBoxChange();
}

void TBackupTab::AdvGlowButton26Click() {
    const QString target = MyDirListBox->Directory();
    // Tested before the question, so the user is not asked to confirm a move that would be
    // refused.
    if (IsRefusedDataFolder(target)) {
        MessageDlg(RefusedDataFolderMessage(target), mtWarning, mbOK);
        return;
    }
    if (MoveKorviDataFiles(DataFolder(), target, UiText(kRowChangeQuestion))) {
        SetDataFolder(target);
    } else {
        // After a cancelled or failed move the list goes to the default folder, where
        // MyDirListBoxChange hides both move buttons.
        MyDirListBox->setDirectory(ctx_.State.Folders.DefaultDataFolder);
    }
    MyDirListBoxChange();
}

// Shows only the move buttons that would change something. Say the default is /home/u/d and the
// data are in /mnt/x. With /mnt/y shown, both buttons are visible; with /mnt/x shown, only the way
// back to the default is; with /home/u/d shown, neither is.
void TBackupTab::MyDirListBoxChange() {
    const QString shown = MyDirListBox->Directory();
    const QString data = DataFolder();
    if (SameFolder(shown, ctx_.State.Folders.DefaultDataFolder)) {
        BtnSetHomeDirPath->hide();
        BtnChangeDataPath->hide();
        return;
    }
    BtnSetHomeDirPath->setVisible(!SameFolder(data, ctx_.State.Folders.DefaultDataFolder));
    // Without a data folder there is nothing to move from, so the button stays hidden.
    BtnChangeDataPath->setVisible(!SameFolder(shown, data) && !data.isEmpty());
}

void TBackupTab::BtnOpenHomeDirClick() { OpenFolder(MyDirListBox->Directory()); }

void TBackupTab::BtnDeleteLocalDatabaseClick() {
    if (MessageDlg(UiText(kRowDeleteQuestion), mtConfirmation, mbOK | mbCancel) != mrOk) return;
    const QString data = DataFolder();
    // The folder in use is tested as well: a refused folder is not deleted, and the program goes
    // on.
    if (IsRefusedDataFolder(data)) {
        MessageDlg(RefusedDataFolderMessage(data), mtWarning, mbOK);
        return;
    }
    FileOpResult deleted;
    {
        BusyCursor busy;
        deleted = DeleteLocalData(data, QFileInfo(settingsFile()).path(), knownTanks());
    }
    // Nothing in memory may be written back over what was deleted.
    ctx_.State.NoSaveAfterReset = true;
    // A deletion that was only partly done is reported, and the program ends all the same, since
    // files it was working with may be gone.
    if (!deleted) MessageDlg(Failures(deleted), mtWarning, mbOK);
    EndProgram();
}

void TBackupTab::Image3MouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier)) return;
    if (MessageDlg(kResetQuestion, mtConfirmation, mbYes | mbNo) != mrYes) return;
    // Only the settings file goes; the data folder is left alone. The flag has to be set before
    // EndProgram, as a save on the way out would write the file again.
    QFile::remove(settingsFile());
    ctx_.State.NoSaveAfterReset = true;
    EndProgram();
}

// ---- Backup and restore ------------------------------------------------------------------

void TBackupTab::LMenuMoreLocalBackupClick() {
    ctx_.Host.menuCommand(Page::Settings, SettingsTab::Backup, false);
    // The size labels get their figures here; building the tab leaves them without any.
    PaintBackupSizes();
}

void TBackupTab::PaintBackupSizes() {
    BusyCursor busy;
    const int TI = SelectedTank();
    // SelectedTank may give -1. The range test also guards the index into TankList below; without
    // a tank the size labels are hidden and saving is disabled.
    const bool tank = TI >= 0 && TI < MaxTanks;
    for (QLabel* l : {LBackupSizeHeader, LBackupSize1a, LBackupSize1b, LBackupSize2a, LBackupSize2b}) l->setVisible(tank);
    BtnSaveBackup->setEnabled(tank);
    if (!tank) return;
    qint64 tankKB = 0, allKB = 0;
    const QString tankFolder = TankFolderPath(DataFolder(), ctx_.State.TankList[TI].TankID);
    // AddFolderSizeKB adds to the number it is given, so both totals start at 0. Without a folder
    // path the tank's size stays 0.
    if (!tankFolder.isEmpty()) AddFolderSizeKB(tankFolder, tankKB);
    AddFolderSizeKB(DataFolder(), allKB);
    LBackupSize1b->setText(FormatSizeMb(tankKB));
    LBackupSize2b->setText(FormatSizeMb(allKB));
}

void TBackupTab::BtnBackupSaveClick() {
    SetTag(BackupSaveForm, 1);
    BackupSaveForm->FormShow();
    ShowModal(*BackupSaveForm);
}

QString TBackupTab::chooseBackup() {
    return ChooseBackupFile(UiText(kRowChooseTitle), FileDialogFilter(UiText(kRowChooseFilter)), DesktopOrHomeFolder());
}

void TBackupTab::BtnBackupRestoreClick() {
    const QString file = chooseBackup();
    // A cancelled dialog gives an empty name and ends the restore without a message.
    if (file.isEmpty()) return;
    if (!QFileInfo(file).isFile() || !HasBackupExtension(file)) {
        MessageDlg(UiText(kRowCannotImport), mtWarning, mbOK);
        return;
    }
    const QString data = DataFolder();
    const qint64 free = GetDiskSize(data).FreeBytes;
    // A tenth more than the archive's size must be free: an archive of 500 MB needs 550 MB. A
    // negative free figure skips the test instead of blocking the restore.
    if (free >= 0 && static_cast<double>(free) < 1.1 * static_cast<double>(QFileInfo(file).size())) {
        MessageDlg(UiText(kRowRestoreNoSpace) + DriveOfPath(data), mtWarning, mbOK);
        return;
    }
    // Asked only with more than one tank in the chooser; with one or none the restore starts at
    // once.
    if (TankChooserCount() > 1 && MessageDlg(UiText(kRowOverwriteAll), mtConfirmation, mbYes | mbNo) != mrYes) return;
    const RestoreResult restored = RestoreFromBackup(file, data, QFileInfo(settingsFile()).path());
    if (!restored.ok) {
        // An archive that holds nothing a backup holds is named as such; other failures give their detail.
        const QString why = restored.archiveError == ArchiveError::NoProgramData ? UiText(kRowNoProgramData) : restored.detail;
        // After a failed restore the program keeps running, and NoSaveAfterReset is left as it
        // was.
        MessageDlg(UiText(kRowNotRestored) + QStringLiteral("\r\n\r\n") + why, mtWarning, mbOK);
        return;
    }
    // The restored files are read at the next start; nothing in memory is written over them.
    ctx_.State.NoSaveAfterReset = true;
    MessageDlg(UiText(kRowRestored), mtInformation, mbOK);
    EndProgram();
}

bool TBackupTab::LoadBackupAtStartup(const QString& file) {
    // Works on the default folder, whatever DataFolder says. Unlike the restore from the tab,
    // success neither sets NoSaveAfterReset nor ends the program; the caller goes on.
    const unsigned char code = LoadBackupFile(file, ctx_.State.Folders.DefaultDataFolder);
    QString message;
    switch (code) {
    case kBackupLoaded: return true;
    case kBackupNoSettingsFile: message = UiText(kRowNoSettings); break;
    case kBackupUnzipError: message = UiText(kRowUnzipError); break;
    // The row's text is trimmed first, so exactly one space stands between it and the drive.
    case kBackupNoSpace: message = UiText(kRowStartNoSpace).trimmed() + QLatin1Char(' ') + DriveOfPath(ctx_.State.Folders.DefaultDataFolder); break;
    case kBackupWrongExtension: message = UiText(kRowNotABackup); break;
    // Every code without a case of its own is reported as a file not found.
    default: message = UiText(kRowNotFound); break;
    }
    MessageDlg(message, mtWarning, mbOK);
    return false;
}


// Settings tab 2, and the wizard's restore.
template <>
void PageEntry<TBackupTab>(TPageMaking& m) {
    // Both functions hold m by reference, so m has to outlive their last call.
    m.Pages.add<TBackupTab>(
        {.tabs = {SettingsTab::Backup}}, [&m] { return new TBackupTab(m.Ctx); },
        [&m](TBackupTab&) { m.finishTab(SettingsTab::Backup); });
}
