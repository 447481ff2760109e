#include "i18n/TextTable.h"

#include <array>
#include <atomic>
#include <mutex>

#include "core/Texts.h"
#include "core/TsvTable.h"
#include "i18n/Language.h"

extern const TsvTable kTsv_ui_texts;

namespace {
int currentLanguage = 1; // German until the main window takes the system language
} // namespace
const int& Language = currentLanguage;

TLanguageNotifier& LanguageNotifier() {
    static TLanguageNotifier notifier;
    return notifier;
}

void SetCurrentLanguage(int language) {
    // Every text read needs a language 1..7: a number from outside that is none gives the system's.
    language = BoundLanguage(language, LanguageFromLocale(QLocale::system()));
    if (language == currentLanguage) return;
    currentLanguage = language;
    Q_EMIT LanguageNotifier().languageSet(language);
}

namespace {

using Column = std::array<QString, kTextRowCount + 1>;

// Rows whose cells in the data file are patterns, completed here: "%1" and "%2" stand for the
// parts that are filled in.
constexpr int kQuestionMailRow = 837;     // %1 contact address, %2 version text
constexpr int kCorrectionFactorRow = 1291; // %1 row 4, %2 row 696 of the same column
constexpr int kSettingsRow = 4;
constexpr int kReferenceSolutionsRow = 696;

// A language column is taken from the built-in data the first time one of its texts is read:
// the start reads one language, and converting the other six would only cost time.
struct TextTable {
    std::mutex lock;
    std::array<std::atomic<bool>, kLanguageCount> taken{};
    std::array<Column, kLanguageCount> columns;
    std::array<QString, kLanguageCount> questionMailPatterns; // row 837 until it is completed
    bool questionMailCompleted = false;
    QString contactMailAddress, ownVersionText;

    // The completed row 837 of column c.
    QString questionMail(int c) const {
        const QString& pattern = questionMailPatterns[c];
        return !questionMailCompleted || pattern.isEmpty() ? QString() : pattern.arg(contactMailAddress, ownVersionText);
    }
    // Converts column c, once (the lock is held).
    void take(int c) {
        Column& column = columns[c];
        column.fill(QString());
        QString correctionPattern;
        const TsvTable& data = kTsv_ui_texts;
        for (int r = 0; r < data.rows && c + 1 < data.cols; ++r) {
            const int rowNr = static_cast<int>(data.at(r, 0).number);
            if (rowNr < 1 || rowNr > kTextRowCount) continue; // the data tests rule this out
            const char* text = data.at(r, c + 1).text;
            if (*text == '\0') continue;
            QString& target = rowNr == kQuestionMailRow ? questionMailPatterns[c]
                              : rowNr == kCorrectionFactorRow ? correctionPattern
                                                              : column[rowNr];
            target = QString::fromUtf8(text);
        }
        if (!correctionPattern.isEmpty())
            column[kCorrectionFactorRow] = correctionPattern.arg(column[kSettingsRow], column[kReferenceSolutionsRow]);
        column[kQuestionMailRow] = questionMail(c);
        taken[c].store(true, std::memory_order_release);
    }
    const Column& column(int c) {
        if (!taken[c].load(std::memory_order_acquire)) {
            const std::lock_guard<std::mutex> guard(lock);
            if (!taken[c].load(std::memory_order_relaxed)) take(c);
        }
        return columns[c];
    }
};

TextTable& table() {
    static TextTable t;
    return t;
}

} // namespace

void FillUiTextTable() {
    // The core's model code reads its rows through here.
    SetCoreTextReader(static_cast<QString (*)(int)>(&UiText));
    TextTable& t = table();
    const std::lock_guard<std::mutex> guard(t.lock);
    for (auto& taken : t.taken) taken.store(false, std::memory_order_release);
    t.questionMailCompleted = false;
}

void CompleteQuestionMailRow(const QString& ownVersionText, const QString& contactMailAddress) {
    TextTable& t = table();
    const std::lock_guard<std::mutex> guard(t.lock);
    t.questionMailCompleted = true;
    t.contactMailAddress = contactMailAddress;
    t.ownVersionText = ownVersionText;
    for (int c = 0; c < kLanguageCount; ++c)
        if (t.taken[c].load(std::memory_order_relaxed)) t.columns[c][kQuestionMailRow] = t.questionMail(c);
}

QString UiText(int row, int column) {
    if (row < 1 || row > kTextRowCount || column < 1 || column > kLanguageCount) return {};
    return table().column(column - 1)[row];
}

QString UiText(int row) { return UiText(row, Language); }
QString UnitText(int row, int unitSystem) { return UiText(row, unitSystem); }
QString DosingUnitText(int row, int dosingVolumeUnit) { return UiText(row, dosingVolumeUnit); }
