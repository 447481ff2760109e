#pragma once
// The small info window: a centred bold header over a memo. Whoever shows it sets the caption,
// the header, the text, whether the memo is read-only and its scroll bars, then shows it modally.
#include <QDialog>

#include "core/ui/InfoFormCalls.h"

class QLabel;
class QPlainTextEdit;

class TInfoForm : public QDialog, public IInfoForm {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);
    QLabel* LInfoHeader;
    QPlainTextEdit* MInfo;
    // Sets everything and shows the window modally.
    int ShowInfo(const QString& caption, const QString& header, const QString& text, bool readOnly = true,
                 bool verticalScrollBar = true) override;
    // Shows the program's version history in the current language: after an update
    // (IsUpdated) under the update line of the language, on request under "Version History".
    void PaintHistory(bool IsUpdated) override;
};
