/*
 * Joins names onto a folder and returns the path only if it still lies inside that folder once
 * symbolic links are followed. Each part must pass IsPlainName; resolved() then gives the real
 * locations of folder and target for a prefix comparison. Every refusal is an empty text.
 */
#include "core/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <climits>
#include <cstdlib>

bool IsPlainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

namespace {

// The canonical form of a path whose last parts may not exist yet: the deepest existing
// ancestor resolved, the rest appended.
QString resolved(const QString& path) {
    QString head = QDir::cleanPath(path);
    // A path that exists whole (the usual case) is resolved by one call.
    char real[PATH_MAX];
    if (::realpath(QFile::encodeName(head).constData(), real)) return QDir::cleanPath(QFile::decodeName(real));
    QStringList tail;
    for (;;) {
        const QFileInfo fi(head);
        if (fi.exists()) {
            tail.prepend(fi.canonicalFilePath());
            return QDir::cleanPath(tail.join(QLatin1Char('/')));
        }
        // exists() follows links, so a link with a missing target lands here; going on to its
        // parent would treat it as an ordinary missing name and hide where it points.
        if (fi.isSymLink()) return {}; // a dangling link
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) return QDir::cleanPath(path);
        tail.prepend(head.mid(slash + 1));
        head = slash == 0 ? QStringLiteral("/") : head.left(slash);
    }
}

} // namespace

QString SafeRelativePath(const QString& folder, const QString& relativePath) {
    if (folder.isEmpty() || relativePath.isEmpty()) return {};
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    // split keeps empty parts, so a leading, trailing or doubled slash is refused.
    for (const QString& p : parts)
        if (!IsPlainName(p)) return {};
    const QString base = resolved(QDir(folder).absolutePath());
    if (base.isEmpty()) return {};
    const QString target = base + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    const QString real = resolved(target);
    // The closing slash keeps siblings out: /data/tank2/x does not start with /data/tank/.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (real.isEmpty() || !real.startsWith(prefix)) return {};
    return target;
}

QString SafeChildPath(const QString& folder, const QString& name) {
    if (!IsPlainName(name)) return {};
    return SafeRelativePath(folder, name);
}
