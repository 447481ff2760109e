#pragma once
// A text of the built-in tables in the seven interface languages: element k for language k
// (1 German, 2 English, 3 Swedish, 4 French, 5 Dutch, 6 Spanish, 7 Italian). A reader shows the
// element of the current language unchanged; an empty element shows empty, with no fallback.
#include <QString>
#include <array>

struct TLanguageTexts {
    std::array<QString, 7> texts;

    // The element of a language 1..7; empty for any other number.
    QString text(int language) const {
        return language >= 1 && language <= 7 ? texts[language - 1] : QString();
    }
};
