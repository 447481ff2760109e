/*
 * Keeps the list of pending tank deletions in a text file that is read, extended and rewritten as
 * a whole.
 */
#include "online/TanksToDeleteNimbo.h"

#include <QDir>
#include <QFileInfo>

#include "storage/TextFile.h"

int Add2Tanks2DeleteInNimbo(const QString& defaultDataFolder, const QString& tankID) {
    const QString path = QDir(defaultDataFolder).filePath(TanksToDeleteFileName);
    QStringList lines;
    // An unreadable existing file ends here, before a rewrite could replace its identifiers.
    if (QFileInfo::exists(path) && !ReadTextFileLines(path, lines)) return -1;
    lines.removeAll(QString());
    if (!tankID.isEmpty() && !lines.contains(tankID)) {
        lines.append(tankID);
        if (!QDir().mkpath(defaultDataFolder) || !WriteTextFileLines(path, lines)) return -1;
    }
    return static_cast<int>(lines.size());
}
