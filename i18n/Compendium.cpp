/*
 * Builds the web addresses of the compendium PDF files and looks them up by compendium and
 * language number. BuildCompendiumUrls fills one flat list from the two name tables, and
 * CompendiumUrl reads it with the same slot formula, so both must change together. Numbers outside
 * their range give a null text instead of an access outside an array.
 */
#include "i18n/Compendium.h"

#include "i18n/TextTable.h"

namespace {
const char* const kDocumentNames[kCompendiumCount] = {
    "Dosing_Compendium", "Reeftank-Compendium", "Anemones", "Plagues01", "Plagues02",
};
const char* const kLanguageCodes[kLanguageCount] = {"de", "en", "sv", "fr", "nl", "es", "it"};
} // namespace

QString CompendiumDocumentName(int nr) {
    return nr >= 1 && nr <= kCompendiumCount ? QString::fromLatin1(kDocumentNames[nr - 1]) : QString();
}

QString CompendiumLanguageCode(int language) {
    return language >= 1 && language <= kLanguageCount ? QString::fromLatin1(kLanguageCodes[language - 1]) : QString();
}

CompendiumUrlList BuildCompendiumUrls(const QString& siteRoot) {
    // Slashes at the end are cut first, since the path added below begins with its own.
    QString root = siteRoot;
    while (root.endsWith(QLatin1Char('/'))) root.chop(1);
    CompendiumUrlList urls;
    for (int nr = 1; nr <= kCompendiumCount; ++nr)
        for (int l = 1; l <= kLanguageCount; ++l)
            urls[(nr - 1) * kLanguageCount + (l - 1)] = root + QStringLiteral("/docu/") + CompendiumDocumentName(nr) +
                                                       QLatin1Char('_') + CompendiumLanguageCode(l) + QStringLiteral(".pdf");
    return urls;
}

QString CompendiumUrl(const CompendiumUrlList& urls, int nr, int language) {
    if (nr < 1 || nr > kCompendiumCount || language < 1 || language > kLanguageCount) return {};
    return urls[(nr - 1) * kLanguageCount + (language - 1)];
}

QString FileNameFromURL(const QString& address) {
    const int slash = address.lastIndexOf(QLatin1Char('/'));
    // An address that ends in "/" gives an empty name.
    return slash < 0 ? address : address.mid(slash + 1);
}
