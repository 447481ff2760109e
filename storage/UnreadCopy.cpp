#include "storage/UnreadCopy.h"

#include <QFile>
#include <QFileInfo>

QString KeepUnreadCopy(const QString& path) {
    constexpr int kMaxCopies = 100;
    for (int n = 1; n <= kMaxCopies; ++n) {
        const QString kept = path + QStringLiteral(".unread") + (n > 1 ? QString::number(n) : QString());
        if (QFileInfo::exists(kept)) continue;
        return QFile::copy(path, kept) ? kept : QString();
    }
    return {};
}
