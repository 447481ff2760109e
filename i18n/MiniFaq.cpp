/*
 * Fills the mini FAQ tables from the built-in data and reads them by entry and language. Titles
 * and Answers share the slot formula of MiniFaqSlot, which does not check its arguments; Title and
 * Answer therefore test the range first, and MiniFaqFromData skips entry numbers outside it.
 */
#include "i18n/MiniFaq.h"

#include "core/TsvTable.h"
#include "i18n/TextTable.h"

extern const TsvTable kTsv_mini_faq;

int FaqLanguage = 1;
int FaqShownLanguage = 1;

void SetFaqLanguage(int language) {
    if (language >= 1 && language <= kLanguageCount) FaqLanguage = language;
}

// Entry 2 in language 3, with seven languages, gives 7 + 2 = 9.
int MiniFaqSlot(int id, int language) { return (id - 1) * kLanguageCount + (language - 1); }

namespace {
bool InRange(int id, int language) {
    return id >= 1 && id <= kMiniFaqEntries && language >= 1 && language <= kLanguageCount;
}
} // namespace

QString MiniFaqTable::Title(int id, int language) const {
    return InRange(id, language) ? Titles[MiniFaqSlot(id, language)] : QString();
}

QString MiniFaqTable::Answer(int id, int language) const {
    return InRange(id, language) ? Answers[MiniFaqSlot(id, language)] : QString();
}

bool MiniFaqTable::Available(int language) const { return !Title(1, language).isEmpty(); }

MiniFaqTable MiniFaqFromData() {
    MiniFaqTable t;
    const TsvTable& data = kTsv_mini_faq;
    const int idCol = data.column("id");
    const int fieldCol = data.column("field");
    // The language columns must stand side by side from "de" on, in the order of the language
    // numbers, because the others are reached by offset.
    const int firstLanguage = data.column("de");
    for (int r = 0; r < data.rows; ++r) {
        const int id = static_cast<int>(data.at(r, idCol).number);
        if (id < 1 || id > kMiniFaqEntries) continue; // the data tests reject such a line
        // Any field other than "title" is stored as an answer.
        const bool title = std::strcmp(data.at(r, fieldCol).text, "title") == 0;
        auto& target = title ? t.Titles : t.Answers;
        for (int l = 1; l <= kLanguageCount; ++l)
            target[MiniFaqSlot(id, l)] = QString::fromUtf8(data.at(r, firstLanguage + l - 1).text);
    }
    return t;
}

const MiniFaqTable& BuiltInMiniFaq() {
    static const MiniFaqTable table = MiniFaqFromData();
    return table;
}
