#pragma once
// The one line a page or settings tab shows while nothing of its own is built yet, in the current
// language, instead of an empty sheet. It looks each time the page is shown or receives a control:
// once a page holds a control that is not the window's own (the back controls the window puts on
// every page), the note stays hidden, so a page that lands takes it away by itself. The line is
// made the first time its page shows empty (most pages never do).
#include <QObject>

class QLabel;
class QWidget;
class TLanguageApplication;

// Marks a control that the window puts on a page of its own (a back or ring control): it does not
// count as the page's content.
void MarkShellControl(QWidget* control);

class TNotBuiltNote : public QObject {
    Q_OBJECT
public:
    TNotBuiltNote(QWidget* page, const TLanguageApplication& language);
    // True while the page holds nothing but the window's own controls and this note.
    bool PageIsEmpty() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showWhileEmpty();
    QWidget* page_;
    QLabel* label_ = nullptr;
    bool pending_ = false;
};
