#include "i18n/TextTable.h"

#include <array>

#include "core/Texts.h"
#include "core/TsvTable.h"

extern const TsvTable kTsv_ui_texts;

int Language = 1; // German until the main window takes the system language

namespace {

using Row = std::array<QString, kLanguageCount>;

// Rows whose cells in the data file are patterns, completed here: "%1" and "%2" stand for the
// parts that are filled in.
constexpr int kQuestionMailRow = 837;     // %1 contact address, %2 version text
constexpr int kCorrectionFactorRow = 1291; // %1 row 4, %2 row 696 of the same column
constexpr int kSettingsRow = 4;
constexpr int kReferenceSolutionsRow = 696;

std::array<Row, kTextRowCount + 1>& table() {
    static std::array<Row, kTextRowCount + 1> t;
    return t;
}

// The pattern of row 837 per column, kept until the start-up completes the row.
Row& questionMailPattern() {
    static Row p;
    return p;
}

} // namespace

void FillUiTextTable() {
    // The core's model code reads its rows through here.
    SetCoreTextReader(static_cast<QString (*)(int)>(&UiText));
    auto& t = table();
    for (Row& row : t) row.fill(QString());
    questionMailPattern().fill(QString());

    const TsvTable& data = kTsv_ui_texts;
    Row correctionPattern;
    for (int r = 0; r < data.rows; ++r) {
        const int rowNr = static_cast<int>(data.at(r, 0).number);
        if (rowNr < 1 || rowNr > kTextRowCount) continue; // the data tests rule this out
        Row& target = rowNr == kQuestionMailRow ? questionMailPattern()
                      : rowNr == kCorrectionFactorRow ? correctionPattern
                                                      : t[rowNr];
        for (int c = 0; c < kLanguageCount && c + 1 < data.cols; ++c) {
            const char* text = data.at(r, c + 1).text;
            if (*text != '\0') target[c] = QString::fromUtf8(text);
        }
    }

    for (int c = 0; c < kLanguageCount; ++c) {
        if (correctionPattern[c].isEmpty()) continue;
        t[kCorrectionFactorRow][c] = correctionPattern[c].arg(t[kSettingsRow][c], t[kReferenceSolutionsRow][c]);
    }
}

void CompleteQuestionMailRow(const QString& ownVersionText, const QString& contactMailAddress) {
    const Row& pattern = questionMailPattern();
    Row& row = table()[kQuestionMailRow];
    for (int c = 0; c < kLanguageCount; ++c)
        row[c] = pattern[c].isEmpty() ? QString() : pattern[c].arg(contactMailAddress, ownVersionText);
}

QString UiText(int row, int column) {
    if (row < 1 || row > kTextRowCount || column < 1 || column > kLanguageCount) return {};
    return table()[row][column - 1];
}

QString UiText(int row) { return UiText(row, Language); }
QString UnitText(int row, int unitSystem) { return UiText(row, unitSystem); }
QString DosingUnitText(int row, int dosingVolumeUnit) { return UiText(row, dosingVolumeUnit); }
