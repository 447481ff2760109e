/*
 * Reads a tab-separated file into a header, a numeric flag per column and unescaped rows,
 * splitting first and unescaping afterwards so that an escaped tab stays inside its cell.
 */
#include "support/TsvSource.h"

#include <QFile>

namespace {

QString unescaped(const QString& cell) {
    QString out;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] != QLatin1Char('\\') || i + 1 == cell.size()) {
            out += cell[i];
            continue;
        }
        const QChar e = cell[++i];
        out += e == QLatin1Char('r') ? QChar(u'\r') : e == QLatin1Char('n') ? QChar(u'\n') : e == QLatin1Char('t') ? QChar(u'\t') : e;
    }
    return out;
}

} // namespace

TsvSource ReadTsvSource(const QString& pathInRepository) {
    TsvSource t;
    QFile file(QStringLiteral(ORLO_SOURCE_DIR "/") + pathInRepository);
    if (!file.open(QIODevice::ReadOnly)) return t;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The file's final line break would otherwise add an empty row.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (i > 0) {
            QStringList row;
            for (const QString& c : cells) row << unescaped(c);
            t.rows.push_back(row);
            continue;
        }
        for (const QString& name : cells) {
            // "Ca:real" becomes the name Ca with numeric true.
            t.header << name.section(QLatin1Char(':'), 0, 0);
            t.numeric.push_back(name.contains(QLatin1Char(':')));
        }
    }
    return t;
}
