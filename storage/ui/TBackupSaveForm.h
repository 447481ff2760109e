#pragma once
// The backup form: where the archive of the data folder goes, and the button that writes it.
// Its mode comes from its Tag (1: save a backup).
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class TDirListBox;

class TBackupSaveForm : public QDialog {
    Q_OBJECT
public:
    explicit TBackupSaveForm(QWidget* parent = nullptr);
    QLabel* LBackupHeader;
    TDirListBox* DirectoryListBox;
    QPushButton* BtnSaveBackup;

    // The folder whose data are saved and the settings file that goes with them.
    std::function<QString()> DataFolder;
    std::function<QString()> SettingsFile;
    // Writes what the window holds into those files before they are archived.
    std::function<void()> SaveCurrentState;

    // Captions and the start folder (the desktop), before every showing.
    void FormShow();
    void BtnSaveBackupClick();
};
