// The module orlo_print: the print dialog and the printer of Qt PrintSupport, for the program's
// printing (core/ui/Printing.cpp). Loaded at the first print; it holds only this file.
#include <QDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRect>

#include "core/LateLibrary.h"
#include "core/ui/Printing.h"

namespace {
bool printOnePage(QWidget* dialogParent, int (*showModal)(QDialog&), const QString& docName, const TPagePainter& paint) {
    QPrinter printer(QPrinter::HighResolution);
    if (!docName.isEmpty()) printer.setDocName(docName);
    QPrintDialog dialog(&printer, dialogParent);
    if (showModal(dialog) != QDialog::Accepted) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the printable area's corner.
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const bool drawn = paint(painter, printer.resolution(), page);
    return painter.end() && drawn;
}
} // namespace

extern "C" const TPrintModule* orlo_print_module() {
    static const TPrintModule module{&printOnePage};
    return &module;
}

#ifdef ORLO_MODULE_LINKED_IN
// Linked into a program of its own (a test): the entry is answered there, no file is loaded.
static const bool kLinkedIn =
    (TLateLibrary::Module("orlo_print").LinkIn("orlo_print_module", reinterpret_cast<void*>(&orlo_print_module)), true);
#endif
