/*
 * Reads a short list of style declarations into a TTextLook and applies it to a widget as font and
 * palette. The reading is all or nothing: one name or value that parse does not know sends the
 * whole string to setStyleSheet instead. Otherwise SetTextStyle clears the old sheet, font and
 * palette before it sets what was named, so that order matters. SetTextColor changes the palette
 * alone and also serves callers directly.
 */
#include "core/ui/widgets/TextStyle.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <optional>

namespace {

// An empty optional means the declaration did not occur, so the parent's value stays. A name given
// twice keeps its last value.
struct TTextLook {
    std::optional<QColor> color;
    std::optional<int> pixelSize, weight, letterSpacing;
    std::optional<bool> italic;
    bool transparent = false; // background: transparent
};

// "11px" gives 11; "11", "1.5px" and "-1px" give nothing. Zero passes here, as letter-spacing may
// be 0.
std::optional<int> pixels(QStringView v) {
    if (!v.endsWith(u"px")) return std::nullopt;
    bool ok = false;
    const int n = v.chopped(2).trimmed().toInt(&ok);
    return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
}

std::optional<QColor> color(QStringView v) {
    if (v.startsWith(u"rgb(") && v.endsWith(u')')) {
        // Drops the four characters of "rgb(" and the closing bracket: "rgb(28, 78, 128)" has 16,
        // so 11 stay, "28, 78, 128".
        const QList<QStringView> parts = v.sliced(4, v.size() - 5).split(u',');
        if (parts.size() != 3) return std::nullopt;
        int c[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            c[i] = parts[i].trimmed().toInt(&ok);
            if (!ok || c[i] < 0 || c[i] > 255) return std::nullopt;
        }
        return QColor(c[0], c[1], c[2]);
    }
    const QColor named = QColor::fromString(v);
    return named.isValid() ? std::optional<QColor>(named) : std::nullopt;
}

// The declarations as a look, or nothing when one of them is not a text's.
std::optional<TTextLook> parse(QStringView css) {
    TTextLook look;
    for (QStringView declaration : css.split(u';')) {
        declaration = declaration.trimmed();
        if (declaration.isEmpty()) continue;
        const qsizetype colon = declaration.indexOf(u':');
        // Refuses a missing colon (-1) as well as an empty name (0).
        if (colon <= 0) return std::nullopt;
        const QStringView name = declaration.first(colon).trimmed();
        const QStringView value = declaration.sliced(colon + 1).trimmed();
        if (name == u"color") {
            if (!(look.color = color(value))) return std::nullopt;
        } else if (name == u"font-size") {
            // The value is stored and tested in one step; zero is refused because QFont takes only
            // pixel sizes above it.
            if (!(look.pixelSize = pixels(value)) || *look.pixelSize == 0) return std::nullopt;
        } else if (name == u"font-weight") {
            bool ok = false;
            const int number = value.toInt(&ok);
            // The words come before the number, since toInt leaves ok false for them.
            if (value == u"bold") look.weight = QFont::Bold;
            else if (value == u"normal") look.weight = QFont::Normal;
            else if (ok && number >= 1 && number <= 1000) look.weight = number;
            else return std::nullopt;
        } else if (name == u"font-style") {
            if (value == u"italic") look.italic = true;
            else if (value == u"normal") look.italic = false;
            else return std::nullopt;
        } else if (name == u"letter-spacing") {
            if (!(look.letterSpacing = pixels(value))) return std::nullopt;
        } else if (name == u"background" && value == u"transparent") {
            look.transparent = true;
        } else {
            // A selector ends here too: "QLabel { color: red }" gives the name "QLabel { color".
            return std::nullopt;
        }
    }
    return look;
}

} // namespace

void SetTextColor(QWidget* widget, const QColor& color) {
    // Starts from the widget's present palette, so its other roles keep their colours.
    QPalette p = widget->palette();
    // Which role paints the text depends on the widget: labels use WindowText, line edits Text,
    // buttons ButtonText.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, color);
    widget->setPalette(p);
}

void SetTextStyle(QWidget* widget, QStringView declarations) {
    // An empty string gives a look with nothing set, not a failure, so it resets the widget to its
    // parent's style.
    const std::optional<TTextLook> look = parse(declarations);
    // A label paints no background of its own; other widgets do, and only a style sheet takes it away.
    if (!look || (look->transparent && !qobject_cast<QLabel*>(widget))) {
        widget->setStyleSheet(declarations.toString());
        return;
    }
    // A sheet left in place would go on overriding the font and palette set below.
    if (!widget->styleSheet().isEmpty()) widget->setStyleSheet(QString());
    // What an earlier call gave goes first: the parent's font and colours again.
    widget->setFont(QFont());
    widget->setPalette(QPalette());
    if (look->pixelSize || look->weight || look->italic || look->letterSpacing) {
        // Only what is named: the rest stays the parent's, also when the parent's font changes.
        QFont f;
        if (look->pixelSize) f.setPixelSize(*look->pixelSize);
        if (look->weight) f.setWeight(static_cast<QFont::Weight>(*look->weight));
        if (look->italic) f.setItalic(*look->italic);
        if (look->letterSpacing) f.setLetterSpacing(QFont::AbsoluteSpacing, *look->letterSpacing);
        widget->setFont(f);
    }
    if (look->color) SetTextColor(widget, *look->color);
}
