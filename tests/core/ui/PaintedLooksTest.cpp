// The controls that paint their own look: each must look exactly as the style sheet it stands
// for, which is drawn beside it as the reference.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>

#include "core/ui/widgets/Controls.h"

namespace {

// The main menu's button as a style sheet, normal or hovered.
QString glassSheet(bool hovered) {
    // %1 takes the colour and %2 the weight, so a hovered button gets bold #a6caf0 and a normal
    // one #c0c0c0. There is no :hover rule: the caller picks the state, and the reference shows it
    // without any mouse event.
    return QStringLiteral("QPushButton { color: %1; font-weight: %2; text-align: left; padding: 2px 10px;"
                          " border: 1px solid rgba(255,255,255,70); border-radius: 6px;"
                          " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(255,255,255,60),"
                          " stop:0.5 rgba(255,255,255,18), stop:0.51 rgba(0,0,0,40), stop:1 rgba(0,0,0,10)); }")
        .arg(hovered ? QStringLiteral("#a6caf0") : QStringLiteral("#c0c0c0"), hovered ? QStringLiteral("bold") : QStringLiteral("normal"));
}

// A control as the user sees it, with a margin around it: on a window of the main menu's dark
// blue, or of the pages' plain colour.
QImage onScreen(QWidget& control, bool menu = true) {
    // This window lives only for one picture, so the control has to be detached from it again
    // before the function returns.
    QWidget window;
    if (menu) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(20, 50, 90));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }
    // The margin is 10 pixels on each side: a 250x30 control gives a 270x50 image. Paint that is
    // wrong at the very edge or at rounded corners then shows against the window's colour.
    window.resize(control.size() + QSize(20, 20));
    // Reparenting hides a widget, so it comes before show(), which then shows the window together
    // with its child.
    control.setParent(&window);
    control.move(10, 10);
    window.show();
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A window deletes its children, but the control belongs to the caller, often on its stack.
    // Detaching it prevents a second destruction and lets the same control be drawn again later.
    control.setParent(nullptr);
    return image;
}

// The number of pixels that differ, and the largest difference of a colour channel.
std::pair<int, int> difference(const QImage& a, const QImage& b) {
    // Pixels of unequal images can't be paired without reading outside one of them. The count of
    // -1 still fails a check for 0 differing pixels.
    if (a.size() != b.size()) return {-1, 255};
    int count = 0, largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest of the three channel distances counts, not their sum: (192,192,192)
            // against (190,192,195) gives 3. Alpha is ignored.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            count += d > 0;
            largest = std::max(largest, d);
        }
    return {count, largest};
}

// sendEvent delivers at once, so the control has handled the event when this returns. It doesn't
// take ownership, which is why the events can live on the stack.
void hover(QWidget& w, bool in) {
    if (in) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&w, &leave);
    }
}

// The pixels of the caption's colour: silver, or sky blue while hovered.
int pixelsOf(const QImage& image, const QColor& caption) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be up to 11 away, which admits slight smoothing. Silver and sky
            // blue are 26 apart in red (192 and 166), so no pixel can count for both.
            n += std::abs(c.red() - caption.red()) < 12 && std::abs(c.green() - caption.green()) < 12 &&
                 std::abs(c.blue() - caption.blue()) < 12;
        }
    return n;
}

} // namespace

// Draws both buttons in the same state and allows no differing pixel. The reference gets its hover
// look from the chosen sheet, the painted button from an enter event.
TEST(PaintedLooks, AGlassButtonLooksAsItsStyleSheetDidHoveredOrNot) {
    const struct { const char* caption; int width; bool hovered, pressed, disabled; } cases[] = {
        {"Aquarium documentation", 250, false, false, false},
        {"Aquarium documentation", 250, true, false, false},
        {"Mengen-/Spurenelemente (Ca, Alk, Mg und mehr)", 250, false, false, false}, // cut at the padding
        {"dauerhaft zuführen", 150, true, false, false},
        {"korrigieren", 150, false, true, false},
        {"Salzrechner", 150, true, false, true},
    };
    for (const auto& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        QPushButton reference(caption);
        reference.setFlat(true);
        reference.setStyleSheet(glassSheet(c.hovered));
        TGlassButton button(caption);
        // The cast gives both list entries one type. Size, pressed and disabled state must be
        // equal on both, or the images would differ for reasons other than the painting.
        for (QPushButton* b : {&reference, static_cast<QPushButton*>(&button)}) {
            b->resize(c.width, 30);
            b->setDown(c.pressed);
            b->setDisabled(c.disabled);
        }
        // Sent after setDisabled, so the last case checks that a disabled button under the mouse
        // still takes the hovered look. The sheet has no rule for disabled buttons either.
        if (c.hovered) hover(button, true);
        // An empty sheet proves that the button paints its look itself; otherwise the comparison
        // could pass with a copy of the reference's sheet.
        EXPECT_EQ(button.styleSheet(), QString());
        const auto [count, largest] = difference(onScreen(button), onScreen(reference));
        EXPECT_EQ(count, 0) << c.caption << " hovered " << c.hovered << ": largest difference " << largest;
    }
}

// Follows one button through normal, hovered and left again. The counts are taken from the
// caption's own colours, so this works without a reference button.
TEST(PaintedLooks, TheMouseOverAGlassButtonPaintsItsCaptionSkyBlueAndLeavingSilver) {
    TGlassButton button(QStringLiteral("Water parameters"));
    button.resize(250, 30);
    const QColor silver(192, 192, 192), skyBlue(166, 202, 240);
    const QImage normal = onScreen(button);
    // Kept as the baseline for the bold check below, where the hovered caption must have more
    // full-colour pixels than this.
    const int silverNormal = pixelsOf(normal, silver);
    EXPECT_GT(silverNormal, 10);
    EXPECT_EQ(pixelsOf(normal, skyBlue), 0);
    hover(button, true);
    const QImage hovered = onScreen(button);
    EXPECT_GT(pixelsOf(hovered, skyBlue), 10);
    EXPECT_EQ(pixelsOf(hovered, silver), 0);
    // Bold: the caption's strokes are wider, more of its pixels have the full colour.
    EXPECT_GT(pixelsOf(hovered, skyBlue), silverNormal);
    hover(button, false);
    // Leaving must restore the first picture pixel for pixel, with neither bold strokes nor colour
    // left over.
    EXPECT_EQ(difference(onScreen(button), normal).first, 0);
}

TEST(PaintedLooks, ABorderFrameLooksAsItsStyleSheetDidAndLeavesItsControlsAsTheyWere) {
    // Each look repeats its sheet's values in the order colour, border width, corner radius,
    // background. A sheet without border-radius gives 0, and {} stands for no background or a
    // transparent one.
    const struct { const char* sheet; BorderLook look; bool controls; } cases[] = {
        {"#Frame { border: 1px solid #9bb7d4; border-radius: 3px; }", {QColor(0x9b, 0xb7, 0xd4), 1, 3, {}}, true},
        {"#Frame { border: 1px solid #c8d4e0; border-radius: 4px; }", {QColor(0xc8, 0xd4, 0xe0), 1, 4, {}}, true},
        {"#Frame { background: white; border: 1px solid #c8d4e0; border-radius: 4px; }", {QColor(0xc8, 0xd4, 0xe0), 1, 4, Qt::white}, true},
        {"#Frame { border: 3px solid #ff8c00; border-radius: 4px; background: transparent; }", {QColor(0xff, 0x8c, 0x00), 3, 4, {}}, false},
        {"#Frame { border: 2px solid rgb(90,138,197); }", {QColor(90, 138, 197), 2, 0, {}}, false},
        // Corners wider than half the frame are square, as in a style sheet.
        {"#Frame { border: 1px solid #9bb7d4; border-radius: 40px; }", {QColor(0x9b, 0xb7, 0xd4), 1, 40, {}}, false},
    };
    for (const auto& c : cases) {
        QFrame reference;
        reference.setStyleSheet(QString::fromLatin1(c.sheet));
        TBorderFrame frame(c.look);
        for (QFrame* f : {&reference, static_cast<QFrame*>(&frame)}) {
            // The sheets select by the name #Frame. Without this name the reference would get no
            // border, and because of it the sheet doesn't apply to the label and check box inside.
            f->setObjectName(QStringLiteral("Frame"));
            f->resize(210, 60);
            if (!c.controls) continue;
            (new QLabel(QStringLiteral("Salinity 35,0 psu"), f))->setGeometry(8, 6, 150, 16);
            // The frame owns these children and deletes them. Equal children in both frames reveal
            // whether the painted frame changes how its contents look, for example by passing on a
            // background.
            auto* box = new QCheckBox(QStringLiteral("Ca/Alk/Mg"), f);
            box->setGeometry(8, 26, 150, 20);
            box->setChecked(true);
        }
        // False keeps the window's plain colour, which shows through wherever a frame has no
        // background of its own.
        const auto [count, largest] = difference(onScreen(frame, false), onScreen(reference, false));
        EXPECT_EQ(count, 0) << c.sheet << ": largest difference " << largest;
    }
}
