#pragma once
// Texts of a given number of characters as a reader sees them (a letter with its combining marks,
// an emoji with its modifiers and joiners: one character each), for the tests of text bounds.
#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

// n characters: the characters of piece one after another, again from its first as needed.
inline QString RepeatedCharacters(const QString& piece, int n) {
    QStringList characters;
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, piece);
    for (qsizetype at = 0, next; (next = f.toNextBoundary()) > 0; at = next) characters << piece.mid(at, next - at);
    QString text;
    for (int i = 0; i < n && !characters.isEmpty(); ++i) text += characters[i % characters.size()];
    return text;
}
