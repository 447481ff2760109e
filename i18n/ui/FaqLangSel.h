#pragma once
// The language chooser of the mini FAQ and the compendium documents: two lines that say the text
// is missing in the current language and ask for another, and one flag button per language,
// enabled where a text exists. A flag click sets FaqShownLanguage to its language and the form's
// Tag to 0, and closes the form; closing it otherwise leaves FaqShownLanguage at -1.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

class TFAQ_LangSel : public QDialog {
    Q_OBJECT
public:
    explicit TFAQ_LangSel(QWidget* parent = nullptr);

    QLabel* LFAQNotavail01;
    QLabel* LFAQNotavail02;
    // FAQSelDe, FAQSelGB, FAQSelSw, FAQSelFr, FAQSelNl, FAQSelEs, FAQSelIt: languages 1..7.
    std::array<QPushButton*, 7> FlagButtons{};

    // Makes the form ready to be shown: a flag is enabled exactly where available says so; the
    // caption, the two lines (rows 604 and 605 in the current language) and the pending marker
    // tag are set, FaqShownLanguage becomes -1.
    void Prepare(const std::array<bool, 7>& available, const QString& caption, int tag);
    // The click of the flag of language 1..7.
    void FAQSelClick(int language);
};
