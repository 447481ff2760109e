/*
 * Checks the interface text table from its raw data to the cells that callers read. Lookups come
 * in three forms: by row and column, by row in the current language, and by row and unit system,
 * where column 1 stands for metric and column 2 for US. Two rows are put together by the program:
 * 1291 from other rows, and 837 from a version and an address supplied after filling. The last
 * test follows the language setter and its signal. The fixture refills the table before each of
 * its tests, since completing row 837 changes shared state.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

#include "core/TsvTable.h"
#include "core/Units.h"
#include "i18n/Language.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

extern const TsvTable kTsv_ui_texts;

namespace {

// Every test starts from a freshly filled table and leaves the language as it found it.
class TextTable : public ProcessStateTest {
protected:
    void SetUp() override {
        // The test of row 837 starts by expecting an empty cell, so a completion made by another
        // test must not last into it.
        FillUiTextTable();
    }
};

// Reads a fixed column whatever the current language is, and gives UTF-8 that compares directly
// with the literals.
std::string text(int row, int column) { return UiText(row, column).toStdString(); }

TEST(TextTableData, OneLinePerRowWithinTheTable) {
    const TsvTable& t = kTsv_ui_texts;
    // Stops the test on a mismatch, because the header loop indexes eight names by t.cols.
    ASSERT_EQ(t.cols, 1 + kLanguageCount);
    const char* names[] = {"row", "de", "en", "sv", "fr", "nl", "es", "it"};
    for (int c = 0; c < t.cols; ++c) EXPECT_STREQ(t.header[c], names[c]);
    int previous = 0;
    for (int r = 0; r < t.rows; ++r) {
        const int row = static_cast<int>(t.at(r, 0).number);
        // One comparison covers order and duplicates; as previous starts at 0, it also rejects row
        // numbers below 1.
        EXPECT_GT(row, previous) << "rows out of order or repeated at line " << r + 2;
        EXPECT_LE(row, kTextRowCount);
        bool any = false;
        for (int c = 1; c < t.cols; ++c) any = any || *t.at(r, c).text != '\0';
        EXPECT_TRUE(any) << "row " << row << " has no text";
        previous = row;
    }
}

TEST_F(TextTable, RowsAndColumnsCountFromOne) {
    EXPECT_EQ(text(3, 2), "Ca/Alk/Mg Adjustment");
    EXPECT_EQ(text(4, 2), "Settings");
    EXPECT_EQ(text(1981, 2), "Data saved earlier with OrloCalculator can be taken over here.");
    // One step outside on either side of rows and columns: such a read gives an empty text.
    for (auto [row, column] : {std::pair{0, 2}, {kTextRowCount + 1, 2}, {4, 0}, {4, 8}, {-1, -1}})
        EXPECT_EQ(text(row, column), "") << row << "," << column;
    EXPECT_EQ(text(604, 1), "Diese FAQ ist noch nicht in Deutsch verfügbar");
    EXPECT_EQ(text(604, 7), "Questa FAQ non è ancora disponibile in italiano");
}

TEST_F(TextTable, RowsWithoutTextAreEmptyInEveryLanguage) {
    for (int row : {664, 752, 1, 2000})
        for (int c = 1; c <= kLanguageCount; ++c) EXPECT_EQ(text(row, c), "") << row << "," << c;
}

TEST_F(TextTable, Row604NamesEachColumnsOwnLanguage) {
    const char* expected[kLanguageCount] = {
        "Diese FAQ ist noch nicht in Deutsch verfügbar",
        "This FAQ is not yet available in English",
        "Denna FAQ är ännu inte tillgänglig på svenska",
        "Cette FAQ n'est pas encore disponible en francais",
        "Deze FAQ is nog niet beschikbaar in het Nederlands",
        "Estas preguntas frecuentes aún no están disponibles en español",
        "Questa FAQ non è ancora disponibile in italiano",
    };
    for (int c = 1; c <= kLanguageCount; ++c) {
        SetCurrentLanguage(c);
        // Without a column, the lookup uses the language set just before.
        EXPECT_EQ(UiText(604).toStdString(), expected[c - 1]);
    }
}

struct UnitRow {
    int row;
    const char* metric;
    const char* us;
};
// Rows 435 and 436 share their metric text but differ in US units, so one cannot replace the
// other.
const UnitRow kUnitRows[] = {
    {137, "[°C]", "[°F]"}, {138, "[l]", "[gal]"},     {139, "[g]", "[oz]"},     {140, "g", "oz"},
    {142, "[mg/l]", "[ppm]"}, {149, " 25°C  ", " 77°F  "}, {151, "mg/l", "ppm"}, {152, "°C", "°F"},
    {349, "[g/", "[oz/"},  {350, "[l/", "[gal/"},     {435, "[ml]", "[fl oz]"}, {436, "[ml]", "[gal]"},
    {753, "[mm]", "[inch]"}, {772, "[cm]", "[inch]"},
};

TEST_F(TextTable, UnitRowsFollowTheUnitSystemWhateverTheLanguage) {
    // Dutch (5) matters most here: its cells in these rows are empty, so a lookup by language
    // would give nothing. With German set, UnitText(137, 2) must still give "[°F]", although
    // German itself reads column 1.
    for (int language : {1, 2, 5}) {
        SetCurrentLanguage(language);
        for (const UnitRow& u : kUnitRows) {
            EXPECT_EQ(UnitText(u.row, 1).toStdString(), u.metric) << "row " << u.row;
            EXPECT_EQ(UnitText(u.row, 2).toStdString(), u.us) << "row " << u.row;
            EXPECT_EQ(DosingUnitText(u.row, 2).toStdString(), u.us) << "row " << u.row;
            EXPECT_EQ(DosingUnitText(u.row, 1).toStdString(), u.metric) << "row " << u.row;
        }
    }
    for (const UnitRow& u : kUnitRows)
        for (int c = 3; c <= kLanguageCount; ++c) EXPECT_EQ(text(u.row, c), "") << u.row << "," << c;
}

// These units are filled in all seven columns, so unlike the unit rows above they can be read by
// language.
TEST_F(TextTable, AlkalinityUnitsAndTheDashReadTheSameInEveryColumn) {
    const std::pair<int, const char*> rows[] = {{143, "[°dH]"}, {148, "[mEq/l]"}, {848, "[ppm]"}, {230, "[-]"}};
    for (auto [row, unit] : rows)
        for (int c = 1; c <= kLanguageCount; ++c) EXPECT_EQ(text(row, c), unit) << row << "," << c;
}

// A cell without a text reads as empty: no other language stands in for it. The unit rows hold
// only their metric and US columns, so read by language they show the gap.
TEST_F(TextTable, NoFallbackToAnotherLanguage) {
    // Both conditions have to hold first: German filled and Swedish empty. Otherwise the empty
    // result below would say nothing about a fallback.
    ASSERT_EQ(text(137, 1), "[°C]");
    ASSERT_EQ(text(137, 3), "");
    SetCurrentLanguage(3);
    EXPECT_EQ(UiText(137).toStdString(), "");
    SetCurrentLanguage(1);
    EXPECT_EQ(UiText(137).toStdString(), "[°C]");
    EXPECT_EQ(UiText(664).toStdString(), "");
    SetCurrentLanguage(2);
    EXPECT_EQ(UiText(4).toStdString(), "Settings");
    EXPECT_EQ(UiText(604).toStdString(), "This FAQ is not yet available in English");
}

TEST_F(TextTable, Row1291JoinsItsOpeningWithRows4And696OfTheSameColumn) {
    EXPECT_EQ(text(1291, 2),
              "The value read and entered here,\r\n will be converted by the corresponding correction factor\r\n"
              "(Settings : \"Measure more precisely with reference solutions\")");
    for (int c = 1; c <= kLanguageCount; ++c) {
        const QString composed = UiText(1291, c);
        // A column without the composed row is skipped; the exact English comparison above ensures
        // that at least that one is present.
        if (composed.isEmpty()) continue;
        EXPECT_TRUE(composed.endsWith(UiText(4, c) + " : \"" + UiText(696, c) + "\")")) << "column " << c;
        // A percent sign left over would point to a placeholder that was not filled in.
        EXPECT_FALSE(composed.contains('%')) << "column " << c;
    }
}

TEST_F(TextTable, Row837CarriesTheRunningVersionOnceCompleted) {
    EXPECT_EQ(text(837, 2), "") << "shown before the version is known";
    CompleteQuestionMailRow(QStringLiteral(ORLO_VERSION_TEXT), QStringLiteral("support@example.invalid"));
    // The version macro is joined to its neighbours at compile time, so it must be a string
    // literal; the expected text then follows a change of version by itself.
    EXPECT_EQ(text(837, 2), "In case you are using a WebMailer, generate following e-mail\r\n\r\n"
                            "1) To       : support@example.invalid\r\n\r\n"
                            "2) Subject  : Orlo Calculator (V" ORLO_VERSION_TEXT ")\r\n\r\n"
                            "3) Body    : Your question");
    // Completing again replaces the earlier values; an address is taken as it stands.
    CompleteQuestionMailRow(QStringLiteral("2.5.1.0"), QStringLiteral("a%2b@example.invalid"));
    const QString row = UiText(837, 2);
    EXPECT_TRUE(row.contains("1) To       : a%2b@example.invalid\r\n")) << row.toStdString();
    EXPECT_TRUE(row.contains("(V2.5.1.0)")) << row.toStdString();
    for (int c = 1; c <= kLanguageCount; ++c) {
        if (UiText(837, c).isEmpty()) continue;
        EXPECT_TRUE(UiText(837, c).contains("(V2.5.1.0)")) << "column " << c;
    }
}

// A language column is taken from the data when it is first read: one read before the
// completion and one read after it carry the same row.
TEST_F(TextTable, Row837IsTheSameWhetherAColumnIsReadBeforeOrAfterTheCompletion) {
    const auto completedRows = [](bool readFirst) {
        // Refilling inside the lambda lets both runs start from columns that have not been read
        // yet.
        FillUiTextTable();
        if (readFirst)
            for (int c = 1; c <= kLanguageCount; ++c) UiText(1, c);
        CompleteQuestionMailRow(QStringLiteral("3.0.0.0"), QStringLiteral("x@example.invalid"));
        QStringList rows;
        for (int c = 1; c <= kLanguageCount; ++c) rows << UiText(837, c);
        return rows;
    };
    const QStringList readBefore = completedRows(true);
    EXPECT_EQ(completedRows(false), readBefore);
    // Index 1 is column 2, English. Without this check, two lists of empty rows would also compare
    // equal.
    EXPECT_TRUE(readBefore[1].contains("(V3.0.0.0)")) << readBefore[1].toStdString();
}

TEST_F(TextTable, FillingAgainGivesTheSameTexts) {
    std::set<std::string> before;
    // Row and column are part of each entry, as in "4:2:Settings", so a text that moved to another
    // cell counts as a difference.
    for (int row = 1; row <= kTextRowCount; ++row)
        for (int c = 1; c <= kLanguageCount; ++c) before.insert(std::to_string(row) + ":" + std::to_string(c) + ":" + text(row, c));
    FillUiTextTable();
    std::set<std::string> after;
    for (int row = 1; row <= kTextRowCount; ++row)
        for (int c = 1; c <= kLanguageCount; ++c) after.insert(std::to_string(row) + ":" + std::to_string(c) + ":" + text(row, c));
    EXPECT_EQ(before, after);
}

} // namespace

// The language changes in one place: a number outside 1..7 gives the system's language (C:
// English, de_DE: German), and the change is told once, with the new language, only when it
// really changed.
TEST_F(TextTable, TheOneSetterOfTheLanguageTellsEachRealChange) {
    const int system = LanguageFromLocale(QLocale::system());
    // Dutch is the language the steps switch to and away from. On a Dutch system, going from 5 to
    // an invalid number would change nothing and the expected list would be wrong.
    ASSERT_NE(system, 5);
    // Set before connecting, so this change is not recorded and the first step, 2 again, must stay
    // silent.
    SetCurrentLanguage(2);
    std::vector<int> told;
    const QMetaObject::Connection c =
        QObject::connect(&LanguageNotifier(), &TLanguageNotifier::languageSet, [&told](int language) { told.push_back(language); });
    const struct { int set; int language; } steps[] = {{2, 2}, {5, 5}, {5, 5}, {0, system}, {5, 5}, {8, system},
                                                       {-1, system}, {1, 1}, {7, 7}};
    for (const auto& s : steps) {
        SetCurrentLanguage(s.set);
        EXPECT_EQ(Language, s.language) << "after " << s.set;
    }
    QObject::disconnect(c);
    std::vector<int> changes = {5, system, 5, system};
    // The step before leaves the system language set, so going to German is a change only if the
    // system is not German. An English system gives 5, 2, 5, 2, 1, 7; a German one 5, 1, 5, 1, 7.
    if (system != 1) changes.push_back(1);
    changes.push_back(7);
    EXPECT_EQ(told, changes);
    // Row 4 reads in the language set last: Italian.
    EXPECT_EQ(UiText(4), UiText(4, 7));
}
