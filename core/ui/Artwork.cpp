/*
 * Paints the program's small pictures with QPainter: a function makes a pixmap of the wanted size,
 * picks the drawing by an enum value or number and returns the pixmap by value. Most coordinates
 * are fractions of the size, so one drawing serves several sizes. Tool, BackControl and Logo go
 * through drawnOnce and the process-wide QPixmapCache; the others paint anew on each call. Within
 * a drawing the painter keeps its pen and brush from step to step, so the order of the calls
 * matters. Pictures with text ask for Carlito, which InitApplication registers, so they are to be
 * drawn after it.
 */
#include "core/ui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>
#include <algorithm>
#include <tuple>

namespace Artwork {
namespace {

// A new QPixmap holds undefined pixels. The transparent fill clears them and gives the pixmap its
// alpha channel, so the ground shows through wherever nothing is painted. The sizes are plain
// pixels; no device pixel ratio is set.
QPixmap canvas(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// Leaves its translucent pen and the gradient brush set on the painter, so a caller that draws a
// closed shape afterwards has to choose its own brush first. The inset of 1 keeps the edge line
// inside the pixmap; at size 40 the tile is 38 wide with corners of 8.8.
void tile(QPainter& g, int size, const QColor& top, const QColor& bottom) {
    QLinearGradient grad(0, 0, 0, size);
    grad.setColorAt(0, top);
    grad.setColorAt(1, bottom);
    g.setPen(QPen(QColor(255, 255, 255, 120), 1));
    g.setBrush(grad);
    g.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size * 0.22, size * 0.22);
}

// The font height is in pixels, not points, so the text keeps its proportion to the picture on any
// screen. The cast cuts off the fraction: size 40 gives 16.8 and so 16. A pixel size must be above
// zero, which at the default scale needs a size of at least 3.
void glyph(QPainter& g, int size, const QString& text, qreal scale = 0.42) {
    QFont f(QStringLiteral("Carlito"));
    f.setBold(true);
    f.setPixelSize(static_cast<int>(size * scale));
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
}

// A picture that many controls show is drawn once and then taken from the pixmap cache.
template <typename Draw>
QPixmap drawnOnce(const QString& key, Draw draw) {
    // The key has to name the picture and each value its drawing depends on; a new parameter left
    // out of it would bring back the wrong picture. The cache has a size limit and may drop
    // entries, in which case the search fails and the picture is simply drawn again. The result is
    // returned whether or not the insert was accepted.
    QPixmap p;
    if (QPixmapCache::find(key, &p)) return p;
    p = draw();
    QPixmapCache::insert(key, p);
    return p;
}

} // namespace

// Each case paints its coloured tile first and the white symbol over it. The pen made here is a
// sixteenth of the size, 2.5 at size 40, and has to be set after tile(), which puts its own pen on
// the painter.
QPixmap Menu(MenuIcon icon, int size) {
    QPixmap p = canvas(size, size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPen white(Qt::white, s / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (icon) {
    case MenuIcon::Documentation: {
        tile(g, size, QColor(64, 160, 220), QColor(24, 90, 160));
        g.setPen(white);
        const QPointF line[] = {{s * .2, s * .72}, {s * .38, s * .5}, {s * .55, s * .6}, {s * .8, s * .28}};
        g.drawPolyline(line, 4);
        break;
    }
    // A fish facing left: an ellipse for the body and a triangle whose tip lies inside the
    // ellipse, so that no gap shows at the tail. The eye takes the tile's bottom colour and so
    // looks like a hole in the white.
    case MenuIcon::Animals: {
        tile(g, size, QColor(250, 160, 60), QColor(210, 90, 20));
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::white);
        g.drawEllipse(QRectF(s * .18, s * .32, s * .48, s * .36));
        const QPointF tail[] = {{s * .62, s * .5}, {s * .84, s * .32}, {s * .84, s * .68}};
        g.drawPolygon(tail, 3);
        g.setBrush(QColor(210, 90, 20));
        g.drawEllipse(QPointF(s * .3, s * .46), s * .035, s * .035);
        break;
    }
    case MenuIcon::Calendar: {
        tile(g, size, QColor(120, 200, 120), QColor(40, 130, 60));
        g.setPen(QPen(Qt::white, s / 20));
        // Without this the tile's gradient, still set as the brush, would fill the sheet.
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(s * .22, s * .26, s * .56, s * .5));
        g.drawLine(QPointF(s * .22, s * .4), QPointF(s * .78, s * .4));
        // The step .187 is about a third of the sheet's width of .56, so the two lines, at .407
        // and .594, part it into three columns. They start at .4, below the heading line.
        for (int i = 1; i < 3; ++i) g.drawLine(QPointF(s * (.22 + .187 * i), s * .4), QPointF(s * (.22 + .187 * i), s * .76));
        break;
    }
    case MenuIcon::Salting: {
        tile(g, size, QColor(90, 190, 230), QColor(30, 110, 190));
        QPainterPath drop;
        drop.moveTo(s * .5, s * .18);
        drop.cubicTo(s * .72, s * .46, s * .76, s * .58, s * .7, s * .68);
        // The angle 0 is the right end of the ellipse and a negative sweep runs clockwise, so this
        // half turn passes through the bottom and ends at the left, where the next curve climbs
        // back to the tip. A positive sweep would cut across the top of the drop.
        drop.arcTo(QRectF(s * .3, s * .48, s * .4, s * .34), 0, -180);
        drop.cubicTo(s * .24, s * .58, s * .28, s * .46, s * .5, s * .18);
        g.fillPath(drop, Qt::white);
        break;
    }
    case MenuIcon::Nutrients:
        tile(g, size, QColor(170, 130, 220), QColor(100, 60, 170));
        // Three characters need a smaller scale than the default to stay inside the tile: at size
        // 40 the font is 13 pixels high instead of 16.
        glyph(g, size, QStringLiteral("N·P"), 0.34);
        break;
    case MenuIcon::CaAlkMg:
        tile(g, size, QColor(240, 110, 120), QColor(180, 40, 60));
        glyph(g, size, QStringLiteral("Ca"));
        break;
    // Two arrows in opposite directions, each with half a head: the upper one points right with
    // its stroke above the line, the lower one left with its stroke below.
    case MenuIcon::Conversions: {
        tile(g, size, QColor(110, 130, 150), QColor(60, 75, 95));
        g.setPen(white);
        g.drawLine(QPointF(s * .22, s * .38), QPointF(s * .76, s * .38));
        g.drawLine(QPointF(s * .62, s * .26), QPointF(s * .76, s * .38));
        g.drawLine(QPointF(s * .78, s * .62), QPointF(s * .24, s * .62));
        g.drawLine(QPointF(s * .38, s * .74), QPointF(s * .24, s * .62));
        break;
    }
    case MenuIcon::Faq:
        tile(g, size, QColor(250, 200, 70), QColor(200, 140, 20));
        glyph(g, size, QStringLiteral("?"), 0.6);
        break;
    }
    return p;
}

// Paints the ground of the flag chosen by number and then a thin dark frame over it, which keeps
// flags with white areas visible on a light page.
QPixmap Flag(int language, int width, int height) {
    QPixmap p(width, height);
    QPainter g(&p);
    const qreal w = width, h = height;
    // Shares the height out by the ratio of the parts. With parts 1, 2, 1 and a height of 15 the
    // stripes start at 0, 3.75 and 11.25. The colours are stepped along with the parts without a
    // check, so there must be at least as many colours as parts.
    auto stripesH = [&](std::initializer_list<QColor> colors, std::initializer_list<qreal> parts) {
        qreal y = 0, total = 0;
        for (qreal part : parts) total += part;
        auto c = colors.begin();
        for (qreal part : parts) {
            // The extra half pixel lets a stripe reach under the next one, so that a fractional
            // edge leaves no seam. The next stripe is painted later and covers it.
            g.fillRect(QRectF(0, y, w, h * part / total + 0.5), *c++);
            y += h * part / total;
        }
    };
    // Each stripe takes a third of the width, so this is for exactly three colours; at width 26
    // they start at 0, 8.67 and 17.33.
    auto stripesV = [&](std::initializer_list<QColor> colors) {
        qreal x = 0;
        for (const QColor& c : colors) {
            g.fillRect(QRectF(x, 0, w / 3 + 0.5, h), c);
            x += w / 3;
        }
    };
    switch (language) {
    case 1: stripesH({QColor(0, 0, 0), QColor(221, 0, 0), QColor(255, 206, 0)}, {1, 1, 1}); break;
    // Built from back to front: white diagonals, narrower red ones on them, then the white upright
    // cross over their middle and the red cross inside it. At height 15 the white cross is 6 wide
    // and the red one 3.6, which leaves a white border of 1.2 on either side.
    case 2: {
        g.setRenderHint(QPainter::Antialiasing);
        g.fillRect(p.rect(), QColor(1, 33, 105));
        g.setPen(QPen(Qt::white, h * 0.3));
        g.drawLine(QPointF(0, 0), QPointF(w, h));
        g.drawLine(QPointF(0, h), QPointF(w, 0));
        g.setPen(QPen(QColor(200, 16, 46), h * 0.12));
        g.drawLine(QPointF(0, 0), QPointF(w, h));
        g.drawLine(QPointF(0, h), QPointF(w, 0));
        g.fillRect(QRectF(w / 2 - h * 0.2, 0, h * 0.4, h), Qt::white);
        g.fillRect(QRectF(0, h * 0.3, w, h * 0.4), Qt::white);
        g.fillRect(QRectF(w / 2 - h * 0.12, 0, h * 0.24, h), QColor(200, 16, 46));
        g.fillRect(QRectF(0, h * 0.38, w, h * 0.24), QColor(200, 16, 46));
        break;
    }
    case 3:
        g.fillRect(p.rect(), QColor(0, 106, 167));
        g.fillRect(QRectF(w * 0.3125, 0, w * 0.125, h), QColor(254, 204, 0));
        g.fillRect(QRectF(0, h * 0.4, w, h * 0.2), QColor(254, 204, 0));
        break;
    case 4: stripesV({QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}); break;
    case 5: stripesH({QColor(174, 28, 40), Qt::white, QColor(33, 70, 139)}, {1, 1, 1}); break;
    case 6: stripesH({QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27)}, {1, 2, 1}); break;
    case 7: stripesV({QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)}); break;
    default: p.fill(Qt::gray); break;
    }
    g.setPen(QColor(0, 0, 0, 90));
    g.setBrush(Qt::NoBrush);
    // A rectangle drawn with a one-pixel pen takes one pixel more than the width and height given,
    // so both are reduced by one to keep the right and bottom lines inside the pixmap.
    g.drawRect(0, 0, width - 1, height - 1);
    return p;
}

namespace {
// Paints a blue ball and the white symbol of the kind on it. The gradient's centre lies up and
// left of the ball's centre, which gives the look of light from that side. BackControl calls this
// when the cache has no picture for the kind and size.
QPixmap drawBackControl(Arrow kind, int size) {
    QPixmap p = canvas(size, size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QRadialGradient ball(s * .4, s * .35, s * .6);
    ball.setColorAt(0, QColor(90, 160, 230));
    ball.setColorAt(1, QColor(20, 70, 140));
    g.setPen(QPen(QColor(255, 255, 255, 150), 1));
    g.setBrush(ball);
    g.drawEllipse(QRectF(1, 1, s - 2, s - 2));
    QPen white(Qt::white, s / 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(white);
    g.setBrush(Qt::NoBrush);
    switch (kind) {
    case Arrow::ToMenu:
        for (int i = 0; i < 3; ++i) g.drawLine(QPointF(s * .3, s * (.34 + .16 * i)), QPointF(s * .7, s * (.34 + .16 * i)));
        break;
    // Both kinds share the arrow head; only BackToOrigin adds the shaft, which tells the two
    // apart.
    case Arrow::Previous:
    case Arrow::BackToOrigin: {
        const QPointF head[] = {{s * .55, s * .28}, {s * .33, s * .5}, {s * .55, s * .72}};
        g.drawPolyline(head, 3);
        if (kind == Arrow::BackToOrigin) g.drawLine(QPointF(s * .35, s * .5), QPointF(s * .72, s * .5));
        break;
    }
    case Arrow::RingLeft:
    case Arrow::RingRight: {
        const bool left = kind == Arrow::RingLeft;
        // QPainter counts arc angles in sixteenths of a degree, anticlockwise from the right. The
        // right-hand arc mirrors the left one: 150 is 180 less 30, and the sweep of 250 degrees
        // changes its sign.
        g.drawArc(QRectF(s * .26, s * .26, s * .48, s * .48), left ? 30 * 16 : 150 * 16, left ? 250 * 16 : -250 * 16);
        // The head sits at the start of the arc, not at its end. At 30 degrees the arc begins near
        // .71, .38, and the head's tip is at .7, .4; the mirrored arc has it at .3.
        const qreal x = left ? s * .7 : s * .3;
        const QPointF head[] = {{x - s * .1, s * .3}, {x, s * .4}, {x + s * .1, s * .3}};
        g.drawPolyline(head, 3);
        break;
    }
    }
    return p;
}
} // namespace

// White lines with no disc behind them, so the button shows only on a darker ground. The lines lie
// at .3, .5 and .7 of the height.
QPixmap MenuMoreButton(int size) {
    QPixmap p = canvas(size, size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    g.setPen(QPen(Qt::white, s / 10, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) g.drawLine(QPointF(s * .22, s * (.3 + .2 * i)), QPointF(s * .78, s * (.3 + .2 * i)));
    return p;
}

QPixmap LanguageMarker() {
    QPixmap p = canvas(12, 15);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Points right, with its tip at half the height of 15; the other corners, at 2 and 13, lie
    // equally far from the edges. These are fixed pixels and do not scale.
    const QPointF tri[] = {{1, 2}, {11, 7.5}, {1, 13}};
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 200, 40));
    g.drawPolygon(tri, 3);
    return p;
}

// The tank starts at .28 of the height, which leaves the strip above it free for the changer's
// arrow, so both variants show the tank in the same place. The sand is painted after the water
// because it lies over its lower part.
QPixmap Tank(bool withChanger, int size) {
    QPixmap p = canvas(size, size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient water(0, s * .3, 0, s * .85);
    water.setColorAt(0, QColor(90, 200, 240));
    water.setColorAt(1, QColor(20, 100, 170));
    g.setPen(QPen(Qt::white, 1.5));
    g.setBrush(water);
    g.drawRect(QRectF(s * .08, s * .28, s * .84, s * .56));
    g.fillRect(QRectF(s * .12, s * .74, s * .76, s * .08), QColor(230, 210, 150));
    if (withChanger) {
        g.setPen(QPen(QColor(255, 200, 40), s / 14, Qt::SolidLine, Qt::RoundCap));
        const QPointF a[] = {{s * .62, s * .06}, {s * .78, s * .14}, {s * .62, s * .22}};
        g.drawPolyline(a, 3);
        g.drawLine(QPointF(s * .3, s * .14), QPointF(s * .76, s * .14));
    }
    return p;
}

// The shape tells the two groups apart, a cloud or a disc, and the colour tells the state within
// the group. The missing connection also gets a cross, so it can be read without the colour.
QPixmap StatusPicture(Status status, int size) {
    QPixmap p = canvas(size, size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QColor c;
    switch (status) {
    case Status::Connected: c = QColor(60, 190, 90); break;
    case Status::NoConnection: c = QColor(220, 60, 50); break;
    case Status::NimboOnline: c = QColor(80, 170, 240); break;
    case Status::NimboOffline: c = QColor(150, 150, 150); break;
    }
    g.setPen(QPen(Qt::white, 1));
    g.setBrush(c);
    if (status == Status::NimboOnline || status == Status::NimboOffline) {
        QPainterPath cloud;
        cloud.addEllipse(QRectF(s * .1, s * .42, s * .4, s * .36));
        cloud.addEllipse(QRectF(s * .3, s * .22, s * .44, s * .5));
        cloud.addEllipse(QRectF(s * .52, s * .4, s * .38, s * .38));
        // simplified() joins the three overlapping ellipses into one outline. Drawn as they are,
        // their inner edges would show, and the path's odd-even fill would leave holes where two
        // of them overlap.
        g.drawPath(cloud.simplified());
    } else {
        g.drawEllipse(QRectF(2, 2, s - 4, s - 4));
        if (status == Status::NoConnection) {
            g.setPen(QPen(Qt::white, s / 9, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(s * .32, s * .32), QPointF(s * .68, s * .68));
            g.drawLine(QPointF(s * .68, s * .32), QPointF(s * .32, s * .68));
        }
    }
    return p;
}

QPixmap SignPicture(Sign sign, int size) {
    QPixmap p = canvas(size, size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A sixteenth of the size, but at least one pixel: 1.375 at size 22, while size 12 would give
    // .75 and is raised to 1.
    const QPen outline(QColor(60, 60, 60), std::max(1.0, s / 16));
    switch (sign) {
    case Sign::Locked: {
        g.setPen(QPen(QColor(90, 90, 90), s / 9, Qt::SolidLine, Qt::RoundCap));
        g.setBrush(Qt::NoBrush);
        // The upper half of an ellipse whose middle is at .37 of the height. The two short lines
        // carry its ends down to .45, where the body begins; the body is painted last and covers
        // their round ends.
        g.drawArc(QRectF(s * .3, s * .12, s * .4, s * .5), 0, 180 * 16);
        g.drawLine(QPointF(s * .3, s * .37), QPointF(s * .3, s * .45));
        g.drawLine(QPointF(s * .7, s * .37), QPointF(s * .7, s * .45));
        g.setPen(outline);
        g.setBrush(QColor(230, 170, 40));
        g.drawRoundedRect(QRectF(s * .2, s * .45, s * .6, s * .45), s * .08, s * .08);
        break;
    }
    case Sign::Hidden: {
        g.setPen(QPen(QColor(70, 70, 70), s / 12));
        g.setBrush(Qt::white);
        QPainterPath eye;
        eye.moveTo(s * .08, s * .5);
        // A quadratic curve goes only half way towards its control point. With the ends at .5 and
        // the control points at .1 and .9, the lids reach .3 and .7, which leaves room around the
        // pupil of radius .13.
        eye.quadTo(s * .5, s * .1, s * .92, s * .5);
        eye.quadTo(s * .5, s * .9, s * .08, s * .5);
        g.drawPath(eye);
        g.setBrush(QColor(70, 70, 70));
        g.drawEllipse(QPointF(s * .5, s * .5), s * .13, s * .13);
        g.setPen(QPen(QColor(220, 60, 50), s / 9, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(s * .18, s * .85), QPointF(s * .82, s * .15));
        break;
    }
    case Sign::Warning: {
        QPainterPath t;
        t.moveTo(s * .5, s * .08);
        t.lineTo(s * .95, s * .9);
        t.lineTo(s * .05, s * .9);
        t.closeSubpath();
        g.setPen(outline);
        g.setBrush(QColor(250, 200, 30));
        g.drawPath(t);
        g.setPen(QPen(Qt::black, s / 10, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(s * .5, s * .35), QPointF(s * .5, s * .62));
        // A point drawn with a round-capped pen is a disc as wide as the pen, here 2.2 pixels at
        // size 22. It makes the dot of the exclamation mark; the Info sign does the same.
        g.drawPoint(QPointF(s * .5, s * .77));
        break;
    }
    case Sign::Info: {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(50, 120, 200));
        g.drawEllipse(QRectF(1, 1, s - 2, s - 2));
        g.setPen(QPen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap));
        g.drawPoint(QPointF(s * .5, s * .28));
        g.drawLine(QPointF(s * .5, s * .45), QPointF(s * .5, s * .75));
        break;
    }
    case Sign::Changed: {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(240, 140, 0));
        g.drawEllipse(QRectF(1, 1, s - 2, s - 2));
        g.setPen(QPen(Qt::white, s / 9, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(s * .25, s * .6), QPointF(s * .5, s * .3));
        g.drawLine(QPointF(s * .5, s * .3), QPointF(s * .75, s * .6));
        break;
    }
    case Sign::Arrow: {
        g.setPen(QPen(QColor(50, 120, 200), s / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawLine(QPointF(s * .15, s * .5), QPointF(s * .8, s * .5));
        g.drawLine(QPointF(s * .55, s * .25), QPointF(s * .82, s * .5));
        g.drawLine(QPointF(s * .55, s * .75), QPointF(s * .82, s * .5));
        break;
    }
    case Sign::Choose: {
        g.setPen(outline);
        g.setBrush(QColor(235, 240, 250));
        g.drawRoundedRect(QRectF(s * .08, s * .08, s * .84, s * .84), s * .15, s * .15);
        g.setPen(QPen(QColor(50, 120, 200), s / 9, Qt::SolidLine, Qt::RoundCap));
        for (qreal y : {s * .32, s * .5, s * .68}) g.drawLine(QPointF(s * .28, y), QPointF(s * .72, y));
        break;
    }
    }
    return p;
}

namespace {
// The font height is cut to whole pixels: size 96 gives 40.32 and so 40. Logo caches the result
// per size.
QPixmap drawLogo(int size) {
    QPixmap p = canvas(size, size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QRadialGradient ball(s * .4, s * .35, s * .65);
    ball.setColorAt(0, QColor(120, 210, 250));
    ball.setColorAt(1, QColor(10, 70, 130));
    g.setPen(Qt::NoPen);
    g.setBrush(ball);
    g.drawEllipse(QRectF(2, 2, s - 4, s - 4));
    QFont f(QStringLiteral("Carlito"));
    f.setBold(true);
    f.setPixelSize(static_cast<int>(s * .42));
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("Orlo"));
    return p;
}
} // namespace

// The blue pen set before the switch is the default for the cases that draw plain lines; the
// others replace it. Its width is a twelfth of the size but not below 1.5, a limit that takes
// effect under size 18.
static QPixmap drawTool(ToolIcon icon, int size) {
    QPixmap p = canvas(size, size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QColor ink(30, 90, 150);
    const QPen pen(ink, std::max<qreal>(1.5, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(pen);
    switch (icon) {
    case ToolIcon::Add:
        g.setBrush(QColor(60, 160, 90));
        g.setPen(QPen(Qt::white, 1));
        g.drawEllipse(QRectF(1, 1, s - 2, s - 2));
        g.setPen(QPen(Qt::white, s / 7, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(s * .5, s * .26), QPointF(s * .5, s * .74));
        g.drawLine(QPointF(s * .26, s * .5), QPointF(s * .74, s * .5));
        break;
    case ToolIcon::Chart: {
        g.drawLine(QPointF(s * .12, s * .1), QPointF(s * .12, s * .88));
        g.drawLine(QPointF(s * .12, s * .88), QPointF(s * .92, s * .88));
        g.setPen(QPen(QColor(220, 90, 40), s / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF line[] = {{s * .2, s * .7}, {s * .4, s * .45}, {s * .58, s * .58}, {s * .86, s * .2}};
        g.drawPolyline(line, 4);
        break;
    }
    case ToolIcon::FullScreen: {
        const qreal a = s * .14, b = s * .86, k = s * .34;
        // Each entry is a corner and the directions in which its two arms run inwards. At size 24
        // the upper right corner is at 20.64, 3.36; its arms of 4.8 end at x 15.84 and at y 8.16.
        // The first entry spells out std::tuple so that the list's element type can be deduced;
        // the braces after it take that type.
        for (const auto& [x, y, dx, dy] : {std::tuple{a, a, 1, 1}, {b, a, -1, 1}, {a, b, 1, -1}, {b, b, -1, -1}}) {
            g.drawLine(QPointF(x, y), QPointF(x + dx * (k - a), y));
            g.drawLine(QPointF(x, y), QPointF(x, y + dy * (k - a)));
        }
        g.drawRect(QRectF(s * .32, s * .32, s * .36, s * .36));
        break;
    }
    case ToolIcon::Filter:
        g.drawEllipse(QRectF(s * .12, s * .12, s * .5, s * .5));
        g.setPen(QPen(ink, s / 7, Qt::SolidLine, Qt::RoundCap));
        // The lens has its centre at .37 and a radius of .25, so its edge on the diagonal is at
        // about .547. The handle starts just outside it.
        g.drawLine(QPointF(s * .56, s * .56), QPointF(s * .88, s * .88));
        break;
    case ToolIcon::ClearFilter:
        g.setBrush(QColor(200, 70, 60));
        g.setPen(Qt::NoPen);
        g.drawEllipse(QRectF(2, 2, s - 4, s - 4));
        g.setPen(QPen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(s * .33, s * .33), QPointF(s * .67, s * .67));
        g.drawLine(QPointF(s * .67, s * .33), QPointF(s * .33, s * .67));
        break;
    // Painted from back to front: the sheet going in, the body over its lower end, then the
    // printed sheet over the body. In another order the sheets would not seem to pass through the
    // printer.
    case ToolIcon::Print:
        g.setBrush(Qt::white);
        g.drawRect(QRectF(s * .28, s * .1, s * .44, s * .3));
        g.setBrush(QColor(200, 215, 235));
        g.drawRoundedRect(QRectF(s * .1, s * .38, s * .8, s * .34), 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(s * .28, s * .62, s * .44, s * .28));
        break;
    }
    return p;
}

// Tool(ToolIcon::Add) at the default size has the key orlo:Tool:0:24. The function's name is part
// of the key because other pictures in the same cache have equal numbers.
QPixmap Tool(ToolIcon icon, int size) {
    return drawnOnce(QStringLiteral("orlo:Tool:%1:%2").arg(static_cast<int>(icon)).arg(size),
                     [icon, size] { return drawTool(icon, size); });
}


QPixmap BackControl(Arrow kind, int size) {
    return drawnOnce(QStringLiteral("orlo:BackControl:%1:%2").arg(static_cast<int>(kind)).arg(size),
                     [kind, size] { return drawBackControl(kind, size); });
}

QPixmap Logo(int size) {
    return drawnOnce(QStringLiteral("orlo:Logo:%1").arg(size), [size] { return drawLogo(size); });
}

} // namespace Artwork
