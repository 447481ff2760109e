#pragma once
// The mini FAQ: short questions with longer answers about measuring, improving the water and
// setting up a new tank, in the seven interface languages. Two tables of 30 entries x 7
// languages (titles and answers); entries 1..22 are used, 23..30 stay empty. An empty cell means
// that the entry has no text in that language.
//
// The built-in texts live in i18n/texts/mini_faq.tsv (one line per entry and field, a column per
// language), which the build turns into C++.
#include <QString>
#include <array>

constexpr int kMiniFaqEntries = 30;
constexpr int kMiniFaqUsedEntries = 22;

// The language the FAQ page asks for (copied from Language whenever the language is applied),
// and the language the current answer or compendium is shown in: the requested one when it has
// text, else the one picked in the language chooser; -1 while nothing has been picked.
extern int FaqLanguage;
extern int FaqShownLanguage;

// Sets FaqLanguage to language when it is 1..7; any other value leaves it as it was.
void SetFaqLanguage(int language);

// Slot of entry id 1..30 and language 1..7 in the tables: (id - 1) * 7 + (language - 1).
int MiniFaqSlot(int id, int language);

struct MiniFaqTable {
    std::array<QString, kMiniFaqEntries * 7> Titles;
    std::array<QString, kMiniFaqEntries * 7> Answers;

    // The texts of entry id 1..30 in language 1..7; the empty text outside.
    QString Title(int id, int language) const;
    QString Answer(int id, int language) const;
    // The mini FAQ counts as available in a language when entry 1 has a title in it, whatever
    // entry is asked for.
    bool Available(int language) const;
};

// The built-in texts (every language with all 22 entries), filled at first use from the data
// file; reads no file and cannot fail.
const MiniFaqTable& BuiltInMiniFaq();

// The texts of the data file: one line per entry and field ("title" or "answer"), seven language
// columns; lines end their answer lines in CR LF.
MiniFaqTable MiniFaqFromData();
