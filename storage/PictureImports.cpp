/*
 * Keeps the note of pictures being imported as a text file with one name per line, and works out
 * from it which pictures were left behind. Every change reads the whole note and writes it back,
 * so no state is held in memory between calls. At start, the removal takes the unfinished names,
 * deletes their files and then drops the note.
 */
#include "storage/PictureImports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/SafePath.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/TextFile.h"

namespace {

QStringList noted(const QString& tankFolder) {
    QStringList names;
    const QString note = QDir(tankFolder).filePath(PictureImportsFileName);
    if (QFileInfo::exists(note)) ReadTextFileLines(note, names);
    names.removeAll(QString());
    return names;
}

bool writeNote(const QString& tankFolder, const QStringList& names) {
    const QString note = QDir(tankFolder).filePath(PictureImportsFileName);
    // No names means no note file, so a note that is already absent counts as success.
    if (names.isEmpty()) return !QFileInfo::exists(note) || QFile::remove(note);
    return WriteTextFileLines(note, names);
}

// The raw bytes of the lists that may name a picture of the tank folder.
QByteArray listsOf(const QString& tankFolder) {
    QByteArray all;
    const QDir dir(tankFolder);
    QStringList lists{DocuPicFileName};
    lists << dir.entryList({QStringLiteral("Animal_*.Txt")}, QDir::Files | QDir::Hidden);
    for (const QString& name : lists) {
        QFile f(dir.filePath(name));
        // The line feed keeps the end of one list and the start of the next from forming a name
        // that neither holds.
        if (f.open(QIODevice::ReadOnly)) all += f.readAll() + '\n';
    }
    return all;
}

} // namespace

bool BeginPictureImport(const QString& tankFolder, const QString& pictureFile) {
    const QString name = QFileInfo(pictureFile).fileName();
    QStringList names = noted(tankFolder);
    // Beginning the same import twice leaves one entry.
    if (!names.contains(name)) names << name;
    return QDir().mkpath(tankFolder) && writeNote(tankFolder, names);
}

void EndPictureImport(const QString& tankFolder, const QString& pictureFile) {
    QStringList names = noted(tankFolder);
    if (names.removeAll(QFileInfo(pictureFile).fileName()) > 0) writeNote(tankFolder, names);
}

QStringList UnfinishedPictureImports(const QString& tankFolder) {
    const QStringList names = noted(tankFolder);
    if (names.isEmpty()) return {};
    const QByteArray lists = listsOf(tankFolder);
    QStringList unfinished;
    for (const QString& name : names) {
        // Only a plain picture name of the folder itself, and only one that no list mentions.
        const QString path = IsPlainName(name) ? SafeChildPath(tankFolder, name) : QString();
        if (path.isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).isSymLink()) continue;
        // The program's own picture names (identifiers of letters, digits and dashes) stand in
        // the lists as they are; any other name is kept.
        const QString id = QFileInfo(name).completeBaseName();
        const bool own = !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) {
            return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('-'));
        });
        // The search is for the bare name without extension, anywhere in the bytes: "AB-12.jpg" is
        // looked for as "AB-12" and is also kept when a list holds "AB-123". The ASCII check above
        // makes the Latin-1 conversion lossless.
        if (!own || lists.contains(id.toLatin1())) continue;
        unfinished << name;
    }
    return unfinished;
}

QStringList RemoveUnfinishedPictureImports(const QString& tankFolder) {
    QStringList removed;
    for (const QString& name : UnfinishedPictureImports(tankFolder))
        if (QFile::remove(QDir(tankFolder).filePath(name))) removed << QDir(tankFolder).filePath(name);
    // The whole note goes, including names that were passed over because a list mentions them.
    writeNote(tankFolder, {});
    return removed;
}
