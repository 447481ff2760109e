#pragma once
// The backup tab of the settings page (the data folder with its move, opening and deletion, the
// sizes, the backup and the restore), the first-start wizard's restore from a backup, and the
// hidden reset of all settings. Built onto the main window's pages; its handlers work on the
// main window's state.
#include <QObject>
#include <QString>
#include <functional>

#include "storage/DataFolder.h"
#include "core/ui/Page.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TBackupSaveForm;
class TDirListBox;
struct TPageContext;

class TBackupTab : public QObject, public TPage {
    Q_OBJECT
public:
    explicit TBackupTab(TPageContext& ctx);

    // Settings tab 2.
    QLabel* LBackupHeader;
    QLabel* LBackupInfo;
    QPushButton* BtnSaveBackup;
    QPushButton* BtnRestoreFromBackup;
    QLabel* LBackupInfo2;
    QLabel* LBackupSizeHeader;
    QLabel* LBackupSize1a;
    QLabel* LBackupSize1b;
    QLabel* LBackupSize2a;
    QLabel* LBackupSize2b;
    QGroupBox* GB_SaveDir;
    TDirListBox* MyDirListBox;
    QPushButton* BtnOpenHomeDir;
    QPushButton* BtnSetHomeDirPath;
    QPushButton* BtnChangeDataPath;
    QPushButton* BtnDeleteLocalDatabase;
    // The wizard's data-takeover page.

    TBackupSaveForm* BackupSaveForm;

    // What the tab needs of the tank chooser: the selected tank's slot (-1 none) and the number
    // of tanks in it. By default the current tank and the tank count of the main window's state.
    std::function<int()> SelectedTank;
    std::function<int()> TankChooserCount;
    // The file dialog for a backup archive (title, filter, start folder); empty when cancelled.
    std::function<QString(const QString& title, const QString& filter, const QString& folder)> ChooseBackupFile;
    // Opens a folder in the desktop's file manager.
    std::function<void(const QString& folder)> OpenFolder;
    // Ends the program (after a restore, a deletion of the local data, the reset).
    std::function<void()> EndProgram;

    // The data folder and its move.
    bool MoveKorviDataFiles(const QString& from, const QString& to, const QString& question);
    void AdvGlowButton24Click();  // back to the default folder
    void AdvGlowButton26Click();  // to the folder shown
    void MyDirListBoxChange();
    void BtnOpenHomeDirClick();
    void BtnDeleteLocalDatabaseClick();
    // The hidden reset: Ctrl and a mouse press on the info page's logo or the FAQ page's
    // pictures (the main window connects them).
    void Image3MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    // Backup and restore.
    void LMenuMoreLocalBackupClick();
    void PaintBackupSizes();
    void BtnBackupSaveClick();
    void BtnBackupRestoreClick();
    // The first-start wizard's restore into the default data folder; every failure is reported.
    bool LoadBackupAtStartup(const QString& file);

    // Points the folder list at the data folder and shows the buttons that fit (at start and
    // after the settings file named the data folder).
    void ShowDataFolder();
    // The data folder of the running program, and setting it after a move.
    QString DataFolder() const;
    void SetDataFolder(const QString& folder);

protected:
    // Gives the folder button its icon when the tab is first shown.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    KnownTanks knownTanks() const;
    QString settingsFile() const;
    QString chooseBackup();
    void buildTab();
    TPageContext& ctx_;
};
