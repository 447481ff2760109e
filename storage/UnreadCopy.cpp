/*
 * Puts a copy of a file aside before its unreadable content is dropped, and words the messages
 * about it. KeepDamagedFile gets the copy from KeepUnreadCopy, names the damaged lines and passes
 * a notice to the sink, once for each copy path. The sink and the set of told paths sit in one
 * static object and are used under its mutex.
 */
#include "storage/UnreadCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include "core/Files.h"
#include "i18n/TextTable.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"

namespace {
constexpr int kRowDamagedFileKept = 4104, kRowDamagedFileNotKept = 4105;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DamageNotices {
    QMutex mutex;
    std::function<void(const QString&)> sink;
    QSet<QString> told; // the copies told of in this run
};
DamageNotices& notices() {
    static DamageNotices n;
    return n;
}
} // namespace

QString KeepUnreadCopy(const QString& path) {
    constexpr int kMaxCopies = 100;
    QByteArray original;
    bool originalRead = false;
    // For a.txt the names run a.txt.unread, a.txt.unread2 up to a.txt.unread100. When all are
    // taken by other content, the result is empty.
    for (int n = 1; n <= kMaxCopies; ++n) {
        const QString kept = path + QStringLiteral(".unread") + (n > 1 ? QString::number(n) : QString());
        if (QFileInfo::exists(kept)) {
            if (!originalRead) {
                original = bytesOf(path);
                originalRead = true;
            }
            if (QFileInfo(kept).size() == original.size() && bytesOf(kept) == original) return kept;
            continue;
        }
        // A failed copy ends the search; no later name is tried.
        return CopyFileEx(path, kept, false) ? kept : QString();
    }
    return {};
}

QString DamagedLineNumbers(const QList<qsizetype>& damagedLines) {
    constexpr int kNamed = 10;
    QStringList numbers;
    for (qsizetype i = 0; i < damagedLines.size() && i < kNamed; ++i) numbers << QString::number(damagedLines[i] + 1);
    QString text = numbers.join(QStringLiteral(", "));
    // Ten damaged lines are named in full; from eleven on the list ends in the ellipsis.
    if (damagedLines.size() > kNamed) text += QStringLiteral(", \u2026");
    return text;
}

bool KeepDamagedFile(const QString& path, const QList<qsizetype>& damagedLines, QString* error) {
    const QString kept = KeepUnreadCopy(path);
    const QString lines = DamagedLineNumbers(damagedLines);
    if (kept.isEmpty()) {
        if (error) *error = UiText(kRowDamagedFileNotKept).arg(lines);
        return false;
    }
    DamageNotices& n = notices();
    std::function<void(const QString&)> sink;
    {
        QMutexLocker lock(&n.mutex);
        const QString key = QFileInfo(kept).absoluteFilePath(); // a later, other damage makes a copy of its own
        // The copy is there, so the caller may go on; only the repeated notice is left out.
        if (n.told.contains(key)) return true;
        n.told.insert(key);
        // Copied under the lock and called after it: a sink that calls SetDamagedFileNotices would
        // otherwise wait forever on this mutex.
        sink = n.sink;
    }
    if (sink) sink(UiText(kRowDamagedFileKept).arg(QDir::toNativeSeparators(path), lines, QDir::toNativeSeparators(kept)));
    return true;
}

bool MayWriteOver(const QString& path, QString* error) {
    QStringList lines;
    QString why;
    if (!QFileInfo::exists(path) || ReadTextFileLines(path, lines, &why)) return true;
    if (error) *error = FileNotSavedMessage(path, why);
    return false;
}

void SetDamagedFileNotices(std::function<void(const QString&)> sink) {
    DamageNotices& n = notices();
    QMutexLocker lock(&n.mutex);
    n.sink = std::move(sink);
    // A new sink hears again of copies that were already told of.
    n.told.clear();
}
