#include "storage/TankFolder.h"

#include <QDir>

#include "core/SafePath.h"

QString TankFolderPath(const QString& dataFolder, const QString& tankID) { return SafeChildPath(dataFolder, tankID); }

QString TankFilePath(const QString& dataFolder, const QString& tankID, const QString& fileName) {
    const QString folder = TankFolderPath(dataFolder, tankID);
    return folder.isEmpty() ? QString() : SafeChildPath(folder, fileName);
}

QString PicID2Filename(const QString& dataFolder, const QString& tankID, const QString& picID, bool thumbnail) {
    if (!IsPlainName(picID)) return {};
    return TankFilePath(dataFolder, tankID, picID + (thumbnail ? QStringLiteral("_thumb.jpg") : QStringLiteral(".jpg")));
}

bool EnsureFolder(const QString& folder) { return !folder.isEmpty() && QDir().mkpath(folder); }

QString UnsafeNameMessage(const QString& what, const QString& name) {
    return QStringLiteral("The %1 \"%2\" cannot name a file in the data folder; it is skipped.").arg(what, name);
}
