#pragma once
#include <QLocale>
#include <QString>
#include <cstdint>

// The interface language for a system locale: 1 German, 2 English, 3 Swedish, 4 French, 5 Dutch,
// 6 Spanish, 7 Italian. The locale is first turned into the 16-bit language identifier that the
// program has always keyed on (primary language in the low ten bits, sublanguage above), and
// that identifier chooses the language: only the listed sublanguages count, so French of Monaco
// or Spanish of the United States start in English.
int LanguageFromLocale(const QLocale& locale);

// The language identifier of a locale (language and territory). Locales without an identifier
// of their own give 0x1000, the identifier of an unnamed locale.
uint16_t LangIdFromLocale(const QLocale& locale);

// The language for a language identifier: German, Swedish, French, Dutch, Spanish or Italian
// for their listed sublanguages, English (2) for every other identifier.
int LanguageFromLangId(uint16_t langId);

constexpr int kLangIdUnnamedLocale = 0x1000;

// A language number is one of 1..7; every text read relies on that.
constexpr bool IsValidLanguage(int language) { return language >= 1 && language <= 7; }
// A language number read from outside (a file, a flag): kept when valid, else the fallback.
constexpr int BoundLanguage(int language, int fallback) { return IsValidLanguage(language) ? language : fallback; }

// The fixed hint of the language flag for a language 1..7, in that language itself.
QString LanguageFlagHint(int language);
