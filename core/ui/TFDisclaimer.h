#pragma once
// The terms-of-use form: a fixed dialog with one read-only text per language, all at the same
// place; each showing shows the one of the current language. It has no buttons: the user closes
// it with the window's close box.
#include <QDialog>
#include <array>

class QPlainTextEdit;

class TFDisclaimer : public QDialog {
    Q_OBJECT
public:
    explicit TFDisclaimer(QWidget* parent = nullptr);

    // MDisclaimer_De, _En, _Se, _fr, _Nl, _Es, _It: German .. Italian, as Language counts.
    std::array<QPlainTextEdit*, 7> MDisclaimer{};

    // Hides every text, then shows the one of Language (none for a value outside 1..7).
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
};
