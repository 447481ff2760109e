/*
 * Asks for a target folder and writes the data folder into a dated archive there. FormShow()
 * prepares the captions and the start folder, and the button then runs the whole backup: confirm,
 * save, measure, write, report. The owner supplies the paths and the saving step as callbacks, and
 * each may be left empty.
 */
#include "storage/ui/TBackupSaveForm.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Files.h"
#include "core/Numbers.h"
#include "core/ui/Dialogs.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/BackupArchive.h"
#include "storage/DataFolder.h"
#include "storage/ui/DirListBox.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
constexpr int kRowHeader = 1074, kRowButton = 1071, kRowOverwrite = 1075, kRowFailed = 1076, kRowSaved = 1077,
              kRowNoSpace = 1545;
} // namespace

TBackupSaveForm::TBackupSaveForm(QWidget* parent)
    : QDialog(parent), LBackupHeader(new QLabel(this)), DirectoryListBox(new TDirListBox(this)), BtnSaveBackup(new QPushButton(this)) {
    setObjectName(QStringLiteral("BackupSaveForm"));
    LBackupHeader->setObjectName(QStringLiteral("LBackupHeader"));
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    BtnSaveBackup->setObjectName(QStringLiteral("BtnSaveBackup"));
    SetTextStyle(LBackupHeader, u"font-size: 15px; font-weight: bold; color: #1c4e80;");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LBackupHeader);
    layout->addWidget(DirectoryListBox, 1);
    layout->addWidget(BtnSaveBackup, 0, Qt::AlignRight);
    resize(420, 460);
    connect(BtnSaveBackup, &QPushButton::clicked, this, &TBackupSaveForm::BtnSaveBackupClick);
}

void TBackupSaveForm::FormShow() {
    // With a tag other than 1 the form keeps its captions and folder unchanged.
    if (Tag(this) != 1) return;
    setWindowTitle(QStringLiteral("OrloCalculator Backup"));
    LBackupHeader->setText(UiText(kRowHeader));
    BtnSaveBackup->setText(UiText(kRowButton));
    BtnSaveBackup->show();
    BtnSaveBackup->setEnabled(true);
    DirectoryListBox->setDirectory(DesktopOrHomeFolder());
}

void TBackupSaveForm::BtnSaveBackupClick() {
    const QString data = DataFolder ? DataFolder() : QString();
    const QString folder = DirectoryListBox->Directory();
    // The path is built from folder and date alone, so a second backup into the same folder on one
    // day meets the first and asks before replacing it.
    const QString archive = BackupFilePath(folder, QDate::currentDate());
    if (QFileInfo::exists(archive)) {
        // The old archive is replaced only once the new one is complete.
        if (MessageDlg(UiText(kRowOverwrite), mtConfirmation, mbYes | mbNo) != mrYes) {
            // Declining closes the form, while a lack of space further down leaves it open for
            // choosing another folder.
            reject();
            return;
        }
    }
    qint64 needed = 0;
    {
        BusyCursor busy;
        // The archive holds what is on the screen, not only what was saved last.
        if (SaveCurrentState) SaveCurrentState();
        // Measured after saving, because the save can change the size of the files.
        needed = GetDirSize(data, true);
    }
    const qint64 free = GetDiskSize(folder).FreeBytes;
    // A negative figure means the free space is unknown; the backup is then tried anyway.
    if (free >= 0 && free < needed) {
        MessageDlg(UiText(kRowNoSpace) + FormatRealFixed(needed / 1024.0 / 1024.0, 1) + QStringLiteral(" Mb"), mtWarning, mbOK);
        return;
    }
    const BackupWriteResult written = WriteBackupArchive(data, SettingsFile ? SettingsFile() : QString(), archive);
    // The form closes before the result is reported, so the message does not appear on top of it.
    accept();
    if (!written.ok) MessageDlg(UiText(kRowFailed) + QStringLiteral("\r\n\r\n") + written.error, mtWarning, mbOK);
    else MessageDlg(UiText(kRowSaved), mtInformation, mbOK);
}
