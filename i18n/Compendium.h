#pragma once
// The compendia: five longer guides published as PDF files on the compendium web site, one file
// per compendium and language. The program knows only their addresses:
//   <site root>/docu/<document name>_<language code>.pdf
#include <QString>
#include <array>

constexpr int kCompendiumCount = 5;

// Compendium numbers 1..5.
namespace Compendium {
enum : int { Dosing = 1, WaterParameters = 2, Anemones = 3, PestsAlgae = 4, PestsCreatures = 5 };
}

// 5 compendia x 7 languages; slot (nr - 1) * 7 + (language - 1). An empty slot means that the
// compendium does not exist in that language.
using CompendiumUrlList = std::array<QString, kCompendiumCount * 7>;

// The document names, compendium 1..5, and the language codes of the file names, language 1..7.
QString CompendiumDocumentName(int nr);
QString CompendiumLanguageCode(int language);

// Every compendium in every language on the site root (an https address without "/" at the end,
// the endpoint setting CompendiumSiteRoot).
CompendiumUrlList BuildCompendiumUrls(const QString& siteRoot);
// The address of compendium nr 1..5 in language 1..7; the empty text outside or when none exists.
QString CompendiumUrl(const CompendiumUrlList& urls, int nr, int language);

// The part of the address after its last "/" (the whole text when it has none): the default
// file name of a download.
QString FileNameFromURL(const QString& address);
