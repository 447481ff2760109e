#pragma once
#include <QLocale>

// The interface language for a system locale: 1 German, 2 English, 3 Swedish, 4 French, 5 Dutch,
// 6 Spanish, 7 Italian; English for every other language.
int LanguageFromLocale(const QLocale& locale);
