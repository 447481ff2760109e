#pragma once
// A stored picture for the screen: decoded only as large as it must be to fill the screen the
// widget is on, so that a photo of many megapixels is shown without being held at its full size.
#include <QImage>
#include <QString>

class QWidget;

QImage LoadShownPicture(const QString& file, const QWidget* on);
