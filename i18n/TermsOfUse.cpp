/*
 * Turns one column of the terms table into paragraphs, top row first, and joins them; language 1
 * reads column 0, language 7 column 6.
 */
#include "i18n/TermsOfUse.h"

#include "core/TsvTable.h"
#include "i18n/TextTable.h"

extern const TsvTable kTsv_terms_of_use;

QStringList TermsOfUseParagraphs(int language) {
    QStringList out;
    const TsvTable& t = kTsv_terms_of_use;
    if (language < 1 || language > kLanguageCount || language > t.cols) return out;
    for (int r = 0; r < t.rows; ++r) out << QString::fromUtf8(t.at(r, language - 1).text);
    return out;
}

QString TermsOfUseText(int language) { return TermsOfUseParagraphs(language).join(QStringLiteral("\n\n")); }
