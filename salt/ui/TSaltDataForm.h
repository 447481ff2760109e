#pragma once
// Where the salt products' reference data come from, in the user's language.
#include <QDialog>
#include <array>

class QPlainTextEdit;

class TSaltDataForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaltDataForm(QWidget* parent);
    // MSaltDetailsD, MSaltDetailsEn, MSaltDetailsSe, MSaltDetailsF, MSaltDetailsNl, MSaltDetailsEs,
    // MSaltDetailsIt: one memo per language.
    std::array<QPlainTextEdit*, 7> Memos{};
    // Shows the memo of the current language alone, modally.
    int Execute();
};
