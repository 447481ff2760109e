/*
 * Lets the user pick a folder from a box of mounted volumes and a tree, with the path shown
 * between them. directory_ holds the choice from the first setDirectory on, while the file system
 * model is made at the first show; attachModel then brings the tree to that folder. A choice by
 * the user emits Change, but setDirectory does not, so code that calls it must update what depends
 * on the folder itself.
 */
#include "storage/ui/DirListBox.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "storage/DataFolder.h"
#include "core/ui/widgets/TextStyle.h"

TDirListBox::TDirListBox(QWidget* parent)
    : QWidget(parent), DriveComboBox(new QComboBox(this)), LDirectory(new QLabel(this)), FolderTree(new QTreeView(this)) {
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    LDirectory->setObjectName(QStringLiteral("LDirectory"));
    SetTextStyle(LDirectory, u"color: #1c4e80;");
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(DriveComboBox);
    layout->addWidget(LDirectory);
    layout->addWidget(FolderTree, 1);
    FolderTree->header()->hide();
    FolderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    fillDrives();
    // activated comes only from the user's choice, so setCurrentIndex in setDirectory does not
    // lead back here.
    connect(DriveComboBox, &QComboBox::activated, this, [this](int index) {
        const QString root = DriveComboBox->itemData(index).toString();
        setDirectory(root);
        Q_EMIT Change();
    });
}

void TDirListBox::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!model_) attachModel();
}

void TDirListBox::attachModel() {
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    FolderTree->setModel(model_);
    // Column 0 is the name; size, type and date are hidden.
    for (int c = 1; c < model_->columnCount(); ++c) FolderTree->hideColumn(c);
    connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Selections made by showInTree are ignored, or they would emit Change as if the user had
        // clicked.
        if (settingInCode_ || !current.isValid()) return;
        directory_ = model_->filePath(current);
        showPath();
        Q_EMIT Change();
    });
    if (!directory_.isEmpty()) showInTree();
}

void TDirListBox::fillDrives() {
    DriveComboBox->clear();
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        // A volume STICK at /mnt/usb reads "/mnt/usb (STICK)"; one whose name is its path shows
        // the path once.
        const QString label = v.displayName() == v.rootPath() ? v.rootPath() : QStringLiteral("%1 (%2)").arg(v.rootPath(), v.displayName());
        DriveComboBox->addItem(label, v.rootPath());
    }
}

void TDirListBox::setDirectory(const QString& folder) {
    directory_ = QDir::cleanPath(folder);
    const int i = DriveComboBox->findData(DriveOfPath(directory_));
    // A folder on a volume that is not listed leaves the box as it is.
    if (i >= 0) DriveComboBox->setCurrentIndex(i);
    if (model_) showInTree();
    showPath();
}

void TDirListBox::showInTree() {
    // currentChanged arrives during setCurrentIndex, so the flag must be up around it.
    settingInCode_ = true;
    FolderTree->setRootIndex(model_->index(DriveOfPath(directory_)));
    const QModelIndex index = model_->index(directory_);
    FolderTree->setCurrentIndex(index);
    FolderTree->scrollTo(index);
    settingInCode_ = false;
    // The model reads the folders in the background: once they are in, the folder comes into view.
    QTimer::singleShot(200, this, [this] { FolderTree->scrollTo(FolderTree->currentIndex(), QAbstractItemView::PositionAtCenter); });
}

void TDirListBox::showPath() {
    const QString path = QDir::toNativeSeparators(directory_);
    LDirectory->setToolTip(path);
    // At least 80 pixels are assumed, so a widget still without its width shows some text. The
    // tooltip has the full path.
    LDirectory->setText(LDirectory->fontMetrics().elidedText(path, Qt::ElideMiddle, qMax(80, width() - 4)));
}
