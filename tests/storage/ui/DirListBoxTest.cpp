#include <gtest/gtest.h>

#include <QDir>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include "storage/ui/DirListBox.h"

// The folder set before the list is shown is the folder the tree shows once it is.
TEST(DirListBox, TheTreeShowsTheFolderSetBeforeItWasShown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Reef/Data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TDirListBox list;
    list.setDirectory(folder);
    EXPECT_EQ(list.Directory(), QDir::cleanPath(folder));
    EXPECT_EQ(list.FolderTree->model(), nullptr) << "the folders are read before the list is shown";
    list.show();
    auto* model = qobject_cast<QFileSystemModel*>(list.FolderTree->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->filePath(list.FolderTree->currentIndex()), QDir::cleanPath(folder));
    // A folder set afterwards is shown at once.
    list.setDirectory(dir.path());
    EXPECT_EQ(model->filePath(list.FolderTree->currentIndex()), QDir::cleanPath(dir.path()));
    EXPECT_EQ(list.Directory(), QDir::cleanPath(dir.path()));
}
