#pragma once
// The folder list with its drive chooser above it: the file systems of the machine in the
// chooser, the folders of the chosen one as a tree below. Choosing a drive shows its top folder.
// Directory() is the folder shown; setDirectory() changes it without running Change, which runs
// when the user picks a folder or a drive. The tree reads the file systems only once the list is
// first shown.
#include <QWidget>

class QComboBox;
class QLabel;
class QFileSystemModel;
class QTreeView;

class TDirListBox : public QWidget {
    Q_OBJECT
public:
    explicit TDirListBox(QWidget* parent = nullptr);
    QString Directory() const { return directory_; }
    void setDirectory(const QString& folder);
    QComboBox* DriveComboBox;
    QLabel* LDirectory; // the folder shown, written out
    QTreeView* FolderTree;
Q_SIGNALS:
    void Change();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillDrives();
    void attachModel();
    void showInTree();
    void showPath();
    QFileSystemModel* model_ = nullptr;
    QString directory_;
    bool settingInCode_ = false;
};
