#pragma once
// Printing a window or a part of it as it shows: the user picks the printer in the system's print
// dialog, and the widget is printed scaled to the printable page, keeping its proportions.
class QPainter;
class QRect;
class QWidget;

// Shows the print dialog (through ShowModal, so that tests answer it) and prints `content` on one
// page. False when the dialog is cancelled or the printer cannot be drawn on.
bool PrintWidgetToFit(QWidget& content, QWidget* dialogParent);

// Draws `content` into `page` of the painter's device, as large as fits with its proportions,
// from the top left corner.
void RenderWidgetToFit(QPainter& painter, const QRect& page, QWidget& content);
