#pragma once
// Printing a window or a part of it as it shows: the user picks the printer in the system's print
// dialog, and the widget is printed scaled to the printable page, keeping its proportions.
// Qt PrintSupport is the program's module orlo_print (core/ui/late/PrintQt.cpp), loaded at the
// first print; without it printing tells the user why and prints nothing.
#include <functional>

class QDialog;
class QPainter;
class QRect;
class QString;
class QWidget;

// What draws the one page: the painter on the printer, the printer's dots per inch and the
// printable page from the painter's origin. False when nothing was drawn.
using TPagePainter = std::function<bool(QPainter& painter, int dpi, const QRect& page)>;

// Shows the print dialog for the document docName (through ShowModal, so that tests answer it)
// and, when the user accepts, has paint draw the one page. False when the dialog is cancelled,
// the printer cannot be drawn on, paint drew nothing, or printing is not available.
bool PrintOnePage(QWidget* dialogParent, const QString& docName, const TPagePainter& paint);

// Prints `content` on one page through PrintOnePage.
bool PrintWidgetToFit(QWidget& content, QWidget* dialogParent);

// Draws `content` into `page` of the painter's device, as large as fits with its proportions,
// from the top left corner.
void RenderWidgetToFit(QPainter& painter, const QRect& page, QWidget& content);

// The module's entry: extern "C" const TPrintModule* orlo_print_module(). Its dialog is shown
// through showModal.
struct TPrintModule {
    bool (*printOnePage)(QWidget* dialogParent, int (*showModal)(QDialog&), const QString& docName, const TPagePainter& paint);
};
extern "C" const TPrintModule* orlo_print_module();
