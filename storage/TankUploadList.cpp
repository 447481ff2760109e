/*
 * Carries the HasChanged marks from one run to the next as a list of identifiers, which loading
 * matches by TankID, so a tank may sit in another slot by then.
 */
#include "storage/TankUploadList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "storage/TextFile.h"
#include "storage/UnreadCopy.h"

bool SaveTankUploadList(const AppState& state, const QString& defaultDataFolder) {
    if (defaultDataFolder.isEmpty()) return false;
    const QString path = QDir(defaultDataFolder).filePath(TanksToUploadFileName);
    QStringList ids;
    for (int i = 0; i < state.TankCount && i < MaxTanks; ++i) {
        const TTAnkRec& t = state.TankList[static_cast<size_t>(i)];
        if (t.HasChanged && !t.name.isEmpty() && !t.TankID.isEmpty()) ids << t.TankID;
    }
    // A list that did not read whole is not written over.
    if (!MayWriteOver(path)) return false;
    // A leftover file would mark its tanks changed again at the next load; one already absent
    // counts as success.
    if (ids.isEmpty()) return !QFileInfo::exists(path) || QFile::remove(path);
    return QDir().mkpath(defaultDataFolder) && WriteTextFileLines(path, ids);
}

// TankList must already hold its identifiers here; a failed read leaves ids empty and so marks
// nothing.
void LoadTankUploadList(AppState& state, const QString& defaultDataFolder) {
    QStringList ids;
    const QString path = QDir(defaultDataFolder).filePath(TanksToUploadFileName);
    if (!defaultDataFolder.isEmpty() && QFileInfo::exists(path)) ReadTextFileLines(path, ids);
    for (TTAnkRec& t : state.TankList)
        if (!t.TankID.isEmpty() && ids.contains(t.TankID)) t.HasChanged = true;
}
