#pragma once
// Printing a window or a part of it as it shows: the user picks the printer in the system's print
// dialog, and the widget is printed scaled to the printable page, keeping its proportions.
#include <functional>

class QPainter;
class QRect;
class QString;
class QWidget;

// What draws the one page: the painter on the printer, the printer's dots per inch and the
// printable page from the painter's origin. False when nothing was drawn.
using TPagePainter = std::function<bool(QPainter& painter, int dpi, const QRect& page)>;

// Shows the print dialog for the document docName (through ShowModal, so that tests answer it)
// and, when the user accepts, has paint draw the one page. False when the dialog is cancelled,
// the printer cannot be drawn on, or paint drew nothing.
bool PrintOnePage(QWidget* dialogParent, const QString& docName, const TPagePainter& paint);

// What draws page `index` (0 the first) of a document of several: as TPagePainter; more is set
// when another page follows.
using TPagesPainter = std::function<bool(QPainter& painter, int dpi, const QRect& page, int index, bool& more)>;
// As PrintOnePage, with as many pages as paint asks for.
bool PrintPages(QWidget* dialogParent, const QString& docName, const TPagesPainter& paint);

// Prints `content` on one page through PrintOnePage.
bool PrintWidgetToFit(QWidget& content, QWidget* dialogParent);

// Draws `content` into `page` of the painter's device, as large as fits with its proportions,
// from the top left corner.
void RenderWidgetToFit(QPainter& painter, const QRect& page, QWidget& content);
