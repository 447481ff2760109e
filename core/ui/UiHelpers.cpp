#include "core/ui/UiHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QWidget>
#include <QUrl>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTimer>

void Delay(int msecs) {
    if (msecs <= 0) return;
    // A nested loop: a quit request ends every running loop, this one at once and the main
    // loop as soon as control returns to it.
    QEventLoop loop;
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec();
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

BusyUntilPainted::BusyUntilPainted(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

void BusyUntilPainted::start() {
    if (!busy_) busy_ = std::make_unique<BusyCursor>();
}

bool BusyUntilPainted::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &window_ && busy_) {
        // The window paints first and its children after it in the same pass.
        if (e->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { busy_.reset(); });
        else if (e->type() == QEvent::Hide) busy_.reset();
    }
    return false;
}

bool IsCellInGridSelection(const QAbstractItemView* grid, int column, int row) {
    if (grid == nullptr || grid->selectionModel() == nullptr) return false;
    const QItemSelection sel = grid->selectionModel()->selection();
    if (sel.isEmpty()) return false;
    // A grid has one selection rectangle: the span of all selected ranges.
    int left = sel.first().left(), right = sel.first().right(), top = sel.first().top(), bottom = sel.first().bottom();
    for (const QItemSelectionRange& r : sel) {
        left = std::min(left, r.left());
        right = std::max(right, r.right());
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
    }
    return left <= column && column <= right && top <= row && row <= bottom;
}

bool OpenUrl(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

int GridFontPointSize(int logicalDpi) { return logicalDpi <= 96 ? 10 : logicalDpi <= 120 ? 12 : 14; }

QString MemoText(const QPlainTextEdit* memo) {
    QString text = memo->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void SetMemoText(QPlainTextEdit* memo, const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    memo->setPlainText(plain);
}
