/*
 * Turns tank, picture and file names into paths below the data folder, and deletes a tank's
 * folder. The path builders rest on one another: a picture path is a file path, which is built on
 * the folder path, so a name refused at any level comes out as an empty string. Callers must test
 * for that before touching the disk. Deleting repeats the check and then also looks at what is
 * really on the disk.
 */
#include "storage/TankFolder.h"

#include <QDir>
#include <QFileInfo>

#include "core/AppState.h"
#include "core/SafePath.h"
#include "i18n/TextTable.h"
#include "storage/TankSyncServices.h"

namespace {
constexpr int kRowUnsafeTankID = 2010, kRowUnsafeAnimalFile = 2011, kRowUnsafePictureID = 2012;
constexpr int kRowNotAFolderOfTheData = 2013, kRowNotInsideTheData = 2014;
} // namespace

QString TankFolderPath(const QString& dataFolder, const QString& tankID) { return SafeChildPath(dataFolder, tankID); }

QString TankFilePath(const QString& dataFolder, const QString& tankID, const QString& fileName) {
    const QString folder = TankFolderPath(dataFolder, tankID);
    return folder.isEmpty() ? QString() : SafeChildPath(folder, fileName);
}

QString PicID2Filename(const QString& dataFolder, const QString& tankID, const QString& picID, bool thumbnail) {
    // Checked before the ending is added, because an empty identifier would otherwise turn into
    // the name ".jpg".
    if (!IsPlainName(picID)) return {};
    return TankFilePath(dataFolder, tankID, picID + (thumbnail ? QStringLiteral("_thumb.jpg") : QStringLiteral(".jpg")));
}

// The empty path is how a refused name arrives here, so it fails before mkpath sees it; a folder
// that already exists counts as success.
bool EnsureFolder(const QString& folder) { return !folder.isEmpty() && QDir().mkpath(folder); }

QString UnsafeNameMessage(UnsafeName kind, const QString& name) {
    const int row = kind == UnsafeName::TankID       ? kRowUnsafeTankID
                    : kind == UnsafeName::AnimalFile ? kRowUnsafeAnimalFile
                                                     : kRowUnsafePictureID;
    return UiText(row).arg(name);
}

QString FileNotSavedMessage(const QString& path, const QString& why) {
    constexpr int kRowFileNotSaved = 2104;
    // Both texts go in with one arg call, so a "%2" inside the path is not taken for the place of
    // the reason.
    return UiText(kRowFileNotSaved).arg(QDir::toNativeSeparators(path), why);
}

QString CurrentTankFolder(AppState& state, TankSyncServices& services) {
    const TTAnkRec* tank = state.currentTank();
    if (!tank) return {};
    const QString folder = TankFolderPath(state.DataFolder, tank->TankID);
    if (folder.isEmpty()) services.Notify(UnsafeNameMessage(UnsafeName::TankID, tank->TankID));
    return folder;
}

FileOpResult DeleteTankFolder(const QString& dataFolder, const QString& tankID) {
    FileOpResult result;
    const QString folder = TankFolderPath(dataFolder, tankID);
    if (folder.isEmpty()) {
        result.Fail(tankID, UnsafeNameMessage(UnsafeName::TankID, tankID));
        return result;
    }
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir()) {
        // exists() follows links and is false for a link whose target is gone, hence the separate
        // isSymLink test: such a link fails, while a missing folder returns the untouched result.
        if (info.exists() || info.isSymLink()) result.Fail(folder, UiText(kRowNotAFolderOfTheData));
        return result; // nothing there: nothing to delete
    }
    // The folder must lie directly in the data folder, once links are resolved.
    if (QFileInfo(info.canonicalPath()).canonicalFilePath() != QFileInfo(dataFolder).canonicalFilePath()) {
        result.Fail(folder, UiText(kRowNotInsideTheData));
        return result;
    }
    return ShellDeleteTree(folder);
}
