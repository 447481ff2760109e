/*
 * Control runs from PrintWidgetToFit through PrintOnePage to PrintPages, which alone shows the
 * dialog and opens the painter on the printer. The callbacks run before PrintPages returns, so the
 * lambdas may capture their arguments by reference.
 */
#include "core/ui/Printing.h"

#include <QDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "core/ui/Dialogs.h"

void RenderWidgetToFit(QPainter& painter, const QRect& page, QWidget& content) {
    // A zero width or height would divide by zero below.
    if (content.width() <= 0 || content.height() <= 0 || page.isEmpty()) return;
    // The smaller ratio fits both ways: 800 x 600 on a page of 4000 x 6000 gives min(5, 10) = 5,
    // so 4000 x 3000 is drawn.
    const double scale = std::min(double(page.width()) / content.width(), double(page.height()) / content.height());
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    content.render(&painter);
    painter.restore();
}

bool PrintPages(QWidget* dialogParent, const QString& docName, const TPagesPainter& paint) {
    QPrinter printer(QPrinter::HighResolution);
    if (!docName.isEmpty()) printer.setDocName(docName);
    QPrintDialog dialog(&printer, dialogParent);
    if (ShowModal(dialog) != QDialog::Accepted) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the printable area's corner.
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    bool drawn = true, more = false;
    for (int index = 0;; ++index) {
        // Cleared before each page, so a callback that leaves it alone, as PrintOnePage's does,
        // ends the document.
        more = false;
        drawn = paint(painter, printer.resolution(), page, index, more) && drawn;
        if (!more || !drawn || !printer.newPage()) break;
    }
    // The painter is ended first, so the job is closed even when drawing failed.
    return painter.end() && drawn;
}

bool PrintOnePage(QWidget* dialogParent, const QString& docName, const TPagePainter& paint) {
    return PrintPages(dialogParent, docName, [&paint](QPainter& painter, int dpi, const QRect& page, int, bool&) {
        return paint(painter, dpi, page);
    });
}

bool PrintWidgetToFit(QWidget& content, QWidget* dialogParent) {
    return PrintOnePage(dialogParent, QString(), [&content](QPainter& painter, int, const QRect& page) {
        RenderWidgetToFit(painter, page, content);
        return true;
    });
}
