#pragma once
// The program's terms of use in the seven interface languages (i18n/texts/terms_of_use.tsv, one
// paragraph a line, a column per language).
#include <QString>
#include <QStringList>

// The paragraphs in language 1 (German) .. 7 (Italian); empty outside 1..7.
QStringList TermsOfUseParagraphs(int language);
// The whole text: the paragraphs separated by an empty line.
QString TermsOfUseText(int language);
