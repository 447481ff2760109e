#pragma once
// The look of a text (a label's, a button's caption) as its own font and palette instead of a style
// sheet: a widget with a style sheet is polished, measured and painted by Qt's style-sheet style,
// which costs many times what the plain style does, and so does every widget inside it.
#include <QColor>
#include <QStringView>

class QWidget;

// Applies declarations of the form "color: #1c4e80; font-size: 11px; font-weight: bold;" as a
// style sheet of them would look: color (#rgb, #rrggbb, a colour name or rgb(r, g, b)),
// font-size in px, font-weight (bold, normal or a number), font-style (italic, normal),
// letter-spacing in px and, on a label, background: transparent. They replace what an earlier
// call gave, as a new style sheet replaces the old one: the widget's font and palette are reset to
// its parent's first, so what the declarations do not name is the parent's. Declarations beyond
// these (a selector, a border, a background colour) are set as the widget's style sheet unchanged.
void SetTextStyle(QWidget* widget, QStringView declarations);

// The colour of a widget's text in every state (enabled, inactive, disabled), as the "color" of a
// style sheet gives it.
void SetTextColor(QWidget* widget, const QColor& color);
