#pragma once
#include <QCursor>
#include <QObject>
#include <memory>

class QAbstractItemView;
class QPlainTextEdit;
class QString;
class QUrl;
class QWidget;

// Waits msecs milliseconds while window events keep being handled. A request to quit the
// program ends the wait at once; the program then ends when its main loop regains control.
void Delay(int msecs);

// Shows the busy cursor for its lifetime and restores the previous one.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The busy cursor from start() until the watched window's next paint pass is over (a window that
// takes long to paint on its first showing), or until it hides.
class BusyUntilPainted : public QObject {
public:
    explicit BusyUntilPainted(QWidget& window);
    void start();
    bool busy() const { return busy_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget& window_;
    std::unique_ptr<BusyCursor> busy_;
};

// True when Left <= column <= Right and Top <= row <= Bottom of the grid's current selection
// rectangle; false when the grid has no selection to read.
bool IsCellInGridSelection(const QAbstractItemView* grid, int column, int row);

// The font size of the cells of a grid whose text follows the screen's density: 10 points up to
// 96 dots per inch, 12 up to 120, 14 above. Qt scales the fonts of a high-density screen itself,
// so the rule reads the logical density.
int GridFontPointSize(int logicalDpi);

// Opens an address or a document with the desktop's handler; false when none took it.
bool OpenUrl(const QUrl& url);

// The text of a multi-line editor with its line breaks as CR LF, as the record lines keep them,
// and such a text into the editor.
QString MemoText(const QPlainTextEdit* memo);
void SetMemoText(QPlainTextEdit* memo, const QString& text);
