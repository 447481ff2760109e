// The compendium addresses on the configured site root, and the file name of a download.
#include <gtest/gtest.h>

#include <QSet>
#include <QUrl>

#include "i18n/Compendium.h"
#include "online/Endpoints.h"

namespace {

TEST(CompendiumUrls, EveryCompendiumInEveryLanguageOnTheSiteRoot) {
    const CompendiumUrlList urls = BuildCompendiumUrls(QStringLiteral("https://docs.example.invalid"));
    struct Case {
        int nr, language;
        const char* url;
    };
    // Each of the five compendiums and each of the seven language suffixes occurs at least once,
    // so a wrong file name or suffix shows without spelling out all 35 pairs.
    const Case cases[] = {
        {1, 1, "https://docs.example.invalid/docu/Dosing_Compendium_de.pdf"},
        {1, 2, "https://docs.example.invalid/docu/Dosing_Compendium_en.pdf"},
        {2, 3, "https://docs.example.invalid/docu/Reeftank-Compendium_sv.pdf"},
        {3, 4, "https://docs.example.invalid/docu/Anemones_fr.pdf"},
        {4, 5, "https://docs.example.invalid/docu/Plagues01_nl.pdf"},
        {5, 6, "https://docs.example.invalid/docu/Plagues02_es.pdf"},
        {5, 7, "https://docs.example.invalid/docu/Plagues02_it.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompendiumUrl(urls, c.nr, c.language).toStdString(), c.url) << c.nr << " " << c.language;
        // The list runs by compendium, then by language, both counted from 1: compendium 5 in
        // language 7 is 4 * 7 + 6 = 34, the last entry.
        EXPECT_EQ(urls[(c.nr - 1) * 7 + (c.language - 1)].toStdString(), c.url);
    }
    QSet<QString> distinct;
    for (const QString& u : urls) {
        EXPECT_EQ(QUrl(u).scheme(), QStringLiteral("https")) << u.toStdString();
        EXPECT_TRUE(u.endsWith(QStringLiteral(".pdf"))) << u.toStdString();
        distinct.insert(u);
    }
    // The set drops duplicates, so 35 (5 * 7) also proves that no two pairs share an address.
    EXPECT_EQ(distinct.size(), 35);
    EXPECT_TRUE(CompendiumUrl(urls, 0, 1).isEmpty());
    EXPECT_TRUE(CompendiumUrl(urls, 6, 1).isEmpty());
    // Language 8 needs its own range check: the index formula alone would give 7, which is
    // compendium 2 in language 1.
    EXPECT_TRUE(CompendiumUrl(urls, 1, 8).isEmpty());
}

TEST(CompendiumUrls, ARootWithATrailingSlashGivesTheSameAddresses) {
    EXPECT_EQ(BuildCompendiumUrls(QStringLiteral("https://h.invalid/site/")),
              BuildCompendiumUrls(QStringLiteral("https://h.invalid/site")));
    // Equality alone would also hold if both roots lost their "site" folder, so one address is
    // compared in full.
    EXPECT_EQ(BuildCompendiumUrls(QStringLiteral("https://h.invalid/site"))[0],
              QStringLiteral("https://h.invalid/site/docu/Dosing_Compendium_de.pdf"));
}

TEST(CompendiumUrls, TheBuiltInSiteRootIsAPlaceholderThatNoServerAnswers) {
    for (const QString& u : BuildCompendiumUrls(DefaultEndpoints().CompendiumSiteRoot))
        EXPECT_TRUE(IsPlaceholderUrl(QUrl(u))) << u.toStdString();
}

// The name is what follows the last slash: empty when the address ends in one, the whole text when
// there is none.
TEST(FileNameFromURL, TheLastPathSegment) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.example.invalid/docu/Dosing_Compendium_en.pdf", "Dosing_Compendium_en.pdf"},
        {"https://www.example.invalid/docu/", ""},
        {"Plagues02_it.pdf", "Plagues02_it.pdf"},
        {"", ""},
        {"a/b/c", "c"},
    };
    for (const auto& [address, name] : cases) EXPECT_EQ(FileNameFromURL(QString::fromLatin1(address)).toStdString(), name) << address;
}

} // namespace
