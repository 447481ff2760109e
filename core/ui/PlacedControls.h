#pragma once
// The controls of the pages and forms that are placed by hand, each made with its name, place and look.
#include <QPixmap>
#include <functional>

#include "core/ui/LazyPicture.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;

namespace PlacedControls {
// A word-wrapped label, top left aligned, with an optional style sheet.
QLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h, const char* style = nullptr);
// A word-wrapped link label in the link colours.
TLinkLabel* Link(QWidget* parent, const char* name, int x, int y, int w, int h);
// A picture scaled to its place.
TImage* Picture(QWidget* parent, const char* name, int x, int y, int w, int h, const QPixmap& picture = {});
// A picture of the control's size drawn when the control is first painted.
TImage* Picture(QWidget* parent, const char* name, int x, int y, int w, int h, const TLazyPicture& picture);
TImage* Picture(QWidget* parent, const char* name, int x, int y, int w, int h, std::function<QPixmap()> draw);
TFloatSpinEdit* Editor(QWidget* parent, const char* name, int x, int y, int w, int decimals, double step);
QGroupBox* Group(QWidget* parent, const char* name, int x, int y, int w, int h);
QPushButton* Button(QWidget* parent, const char* name, int x, int y, int w, int h);

constexpr const char* kSmall = "font-size: 11px; color: #33475b;";
constexpr const char* kWarn = "color: #c0392b; font-weight: bold;";
constexpr const char* kBold = "font-weight: bold; color: #1c4e80;";
} // namespace PlacedControls
