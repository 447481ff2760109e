#include "core/MeasurementRec.h"

#include <QTextBoundaryFinder>

bool IsCommentOnly(const TMeasurementRec& rec) {
    for (int s = 1; s <= 41; ++s)
        if (rec.Measured[static_cast<size_t>(s)]) return false;
    return true;
}

namespace {
// The UTF-8 bytes of the UTF-16 units from..to of a text without lone surrogates.
qsizetype Utf8Bytes(const QString& t, qsizetype from, qsizetype to) {
    qsizetype n = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t u = t.at(i).unicode();
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return n;
}
} // namespace

QString KeptComment(const QString& text) {
    QString t = text;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) ++i;
        else if (c.isSurrogate()) t[i] = QChar::ReplacementCharacter;
    }
    // No more units than characters, and no unit of more than three bytes.
    static_assert(MaxCommentChars * 3 <= MaxCommentUtf8Bytes);
    if (t.size() <= MaxCommentChars) return t;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, t);
    qsizetype end = 0, bytes = 0;
    for (int kept = 0; kept < MaxCommentChars; ++kept) {
        const qsizetype next = characters.toNextBoundary();
        if (next <= end) break;
        bytes += Utf8Bytes(t, end, next);
        if (bytes > MaxCommentUtf8Bytes) break;
        end = next;
    }
    t.truncate(end);
    return t;
}
