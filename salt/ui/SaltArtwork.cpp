/*
 * Draws small pictures with QPainter at the pixel size the caller asks for, so no image files are
 * loaded. Each function starts from a transparent pixmap, places its shapes mostly as fractions of
 * the width and height so that they scale, and returns the pixmap. The larger topic pictures reuse
 * the others: tanks, a jug and the instruments are painted into pixmaps of their own and then
 * scaled or tiled into place. Nothing is cached, so each call paints anew, and because QPixmap is
 * used the Qt application object must exist before the first call.
 */
#include "salt/ui/SaltArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace SaltArtwork {

namespace {
// Colours may be built here, before the application object exists; a pixmap at this place could
// not be.
const QColor kInk(20, 40, 60);
const QColor kSea(30, 110, 180);
const QColor kWater(150, 200, 240);

// A new QPixmap holds undefined pixels. The fill makes the background see-through; without it, the
// parts no shape covers could show garbage.
QPixmap blank(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}
} // namespace

QPixmap Warning(int size) {
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    // The corners keep inside the pixmap because the outline is centred on the path and would be
    // cut off at the edge. At size 20 they are (10, 1), (19, 18) and (1, 18).
    triangle.moveTo(size / 2.0, 1);
    triangle.lineTo(size - 1, size - 2);
    triangle.lineTo(1, size - 2);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(150, 60, 20), 1));
    p.setBrush(QColor(245, 180, 40));
    p.drawPath(triangle);
    // The stroke grows with the picture but is at least 2 pixels wide: size 40 gives 4, while size
    // 12 would give 1 by whole-number division.
    p.setPen(QPen(kInk, std::max(2, size / 10), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size / 2.0, size * 0.35), QPointF(size / 2.0, size * 0.62));
    // With a round cap, a single point is painted as a disc of the pen's width, which makes the
    // dot of the exclamation mark.
    p.drawPoint(QPointF(size / 2.0, size * 0.78));
    return pm;
}

QPixmap GoodBand(int size) {
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 170, 80));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setPen(QPen(Qt::white, std::max(2, size / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The green brush is still set, but drawPolyline draws just the line and does not fill it, so
    // the tick stays open.
    p.drawPolyline(QPolygonF({QPointF(size * 0.27, size * 0.52), QPointF(size * 0.43, size * 0.68), QPointF(size * 0.75, size * 0.32)}));
    return pm;
}

QPixmap WaterJug(bool tapWater, int w, int h) {
    QPixmap pm = blank(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(w * 0.1, h * 0.25, w * 0.8, h * 0.72);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(body, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(tapWater ? QColor(200, 190, 150) : kWater);
    // The water fills the lower 70 percent of the body and keeps a pixel away from the sides and
    // the bottom, so that the outline drawn before it stays visible. At h = 72 the body runs from
    // 18 to 69.84 and the water starts at 18 + 15.55 = 33.55.
    p.drawRect(QRectF(body.left() + 1, body.top() + body.height() * 0.3, body.width() - 2, body.height() * 0.7 - 1));
    p.setPen(QPen(kInk, 1.5));
    if (tapWater) {
        // A tap above the jug.
        p.drawLine(QPointF(w * 0.2, h * 0.06), QPointF(w * 0.7, h * 0.06));
        p.drawLine(QPointF(w * 0.7, h * 0.06), QPointF(w * 0.7, h * 0.18));
    } else {
        p.drawLine(QPointF(w * 0.3, h * 0.2), QPointF(w * 0.7, h * 0.2));
    }
    return pm;
}

QPixmap Tank(int size) {
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF glass(2, size * 0.2, size - 4, size * 0.7);
    // The gradient is given in picture coordinates, so its ends are taken from the glass itself;
    // the colours then reach from its upper to its lower edge at each size.
    QLinearGradient g(glass.topLeft(), glass.bottomLeft());
    g.setColorAt(0, kWater);
    g.setColorAt(1, kSea);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(g);
    p.drawRect(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 200, 140));
    // Painted after the water because it covers the lowest part of it. At size 128 the glass ends
    // at 115.2 and this band starts at 102.4.
    p.drawRect(QRectF(glass.left() + 1, glass.bottom() - size * 0.1, glass.width() - 2, size * 0.1));
    p.setBrush(QColor(240, 120, 60));
    p.drawEllipse(QRectF(size * 0.3, size * 0.45, size * 0.2, size * 0.1));
    return pm;
}

QPixmap AddPicture(int size) {
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 160, 90));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setPen(QPen(Qt::white, std::max(2, size / 7), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size * 0.28, size / 2.0), QPointF(size * 0.72, size / 2.0));
    p.drawLine(QPointF(size / 2.0, size * 0.28), QPointF(size / 2.0, size * 0.72));
    return pm;
}

// The main shapes scale with the width and height, while corner radii, pen widths and some insets
// are fixed in pixels, so the proportions shift at small sizes. A value outside the enumeration
// leaves the picture transparent.
QPixmap InstrumentPicture(Instrument instrument, int w, int h) {
    QPixmap pm = blank(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2));
    switch (instrument) {
    case Instrument::Refractometer: {
        // A handheld refractometer: a tube with an eyepiece and a prism flap.
        p.save();
        // With the origin in the middle, the tilt turns the instrument about the centre of the
        // picture. The rectangles below are measured from there, and since Qt counts degrees
        // clockwise, -20 lifts the right end.
        p.translate(w / 2.0, h / 2.0);
        p.rotate(-20);
        p.setBrush(QColor(190, 195, 205));
        p.drawRoundedRect(QRectF(-w * 0.38, -h * 0.08, w * 0.62, h * 0.16), 4, 4);
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(QRectF(w * 0.24, -h * 0.06, w * 0.14, h * 0.12), 3, 3);
        p.setBrush(QColor(120, 170, 220));
        p.drawRect(QRectF(-w * 0.38, -h * 0.16, w * 0.16, h * 0.08));
        p.restore();
        break;
    }
    case Instrument::Spindle: {
        // A floating hydrometer in a cylinder of water.
        const QRectF cyl(w * 0.3, h * 0.08, w * 0.4, h * 0.86);
        p.setBrush(Qt::white);
        p.drawRect(cyl);
        p.setPen(Qt::NoPen);
        p.setBrush(kWater);
        p.drawRect(QRectF(cyl.left() + 1, cyl.top() + cyl.height() * 0.25, cyl.width() - 2, cyl.height() * 0.75 - 1));
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(245, 245, 245));
        p.drawEllipse(QRectF(w * 0.42, h * 0.55, w * 0.16, h * 0.3));
        p.drawLine(QPointF(w * 0.5, h * 0.12), QPointF(w * 0.5, h * 0.55));
        // Five marks from 0.16 to 0.40 of the height, which keeps them on the stem above the float
        // that begins at 0.55.
        for (int i = 0; i < 5; ++i) p.drawLine(QPointF(w * 0.48, h * (0.16 + i * 0.06)), QPointF(w * 0.52, h * (0.16 + i * 0.06)));
        break;
    }
    case Instrument::Hydrometer: {
        // A box hydrometer with a swinging pointer and a scale.
        const QRectF box(w * 0.1, h * 0.2, w * 0.8, h * 0.6);
        p.setBrush(QColor(235, 240, 248));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(kWater);
        p.drawRect(QRectF(box.left() + 2, box.top() + box.height() * 0.55, box.width() - 4, box.height() * 0.45 - 2));
        p.setPen(QPen(kInk, 1.2));
        for (int i = 0; i <= 6; ++i) {
            // Seven marks between 0.2 and 0.8 of the box's width: at w = 200 the box runs from 20
            // to 180 and the marks from 52 to 148.
            const double x = box.left() + box.width() * (0.2 + i * 0.1);
            p.drawLine(QPointF(x, box.top() + 6), QPointF(x, box.top() + 14));
        }
        p.setPen(QPen(QColor(200, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(box.center().x() - w * 0.1, box.bottom() - 6), QPointF(box.center().x() + w * 0.05, box.top() + 14));
        break;
    }
    case Instrument::ConductivityMeter: {
        // A probe on a cable and a display.
        const QRectF display(w * 0.08, h * 0.2, w * 0.46, h * 0.56);
        p.setBrush(QColor(70, 80, 95));
        p.drawRoundedRect(display, 6, 6);
        p.setBrush(QColor(180, 220, 160));
        p.drawRect(QRectF(display.left() + 6, display.top() + 8, display.width() - 12, display.height() * 0.35));
        p.setPen(QPen(kInk, 1));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), std::max(6, h / 12), QFont::Bold));
        p.drawText(QRectF(display.left() + 6, display.top() + 8, display.width() - 12, display.height() * 0.35), Qt::AlignCenter,
                   QStringLiteral("52.8"));
        p.setPen(QPen(kInk, 2));
        // drawPath fills an open path too, so without this the bend of the cable would be filled
        // with the display's colour.
        p.setBrush(Qt::NoBrush);
        QPainterPath cable;
        cable.moveTo(display.right(), display.center().y());
        cable.cubicTo(QPointF(w * 0.7, h * 0.3), QPointF(w * 0.75, h * 0.7), QPointF(w * 0.82, h * 0.5));
        p.drawPath(cable);
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(QRectF(w * 0.79, h * 0.3, w * 0.07, h * 0.5), 3, 3);
        break;
    }
    }
    return pm;
}

// Topics 1 to 5 have a case of their own; 6 and any number out of range get the picture of the
// default case.
QPixmap KnowledgePicture(int topic, int w, int h) {
    QPixmap pm = blank(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    switch (topic) {
    case 1: { // density and buoyancy: the same spindle floats higher in denser water
        for (int i = 0; i < 2; ++i) {
            const QRectF cyl(w * (0.1 + i * 0.5), h * 0.1, w * 0.3, h * 0.8);
            p.setBrush(Qt::white);
            p.drawRect(cyl);
            p.setPen(Qt::NoPen);
            p.setBrush(i ? kSea : kWater);
            p.drawRect(QRectF(cyl.left() + 1, cyl.top() + cyl.height() * 0.3, cyl.width() - 2, cyl.height() * 0.7 - 1));
            p.setPen(QPen(kInk, 1.5));
            // The float starts higher in the second, darker cylinder. The stem hangs on the same
            // y, so its tip moves from 0.30 to 0.17 of the height and stays below the rim at 0.1.
            const double y = h * (i ? 0.42 : 0.55);
            p.setBrush(QColor(245, 245, 245));
            p.drawEllipse(QRectF(cyl.center().x() - w * 0.05, y, w * 0.1, h * 0.22));
            p.drawLine(QPointF(cyl.center().x(), y), QPointF(cyl.center().x(), y - h * 0.25));
        }
        break;
    }
    case 2: { // salinity against Ca, Alk and Mg: the three rise with the salinity
        const QColor bars[3] = {QColor(80, 140, 200), QColor(230, 160, 60), QColor(90, 170, 110)};
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 3; ++k) {
                // The three bars of a group are equally high, 0.25, 0.45 and 0.65 of the height
                // from group to group. As y grows downwards, each bar starts at 0.92 less its own
                // height so that all stand on one line.
                const double bh = h * (0.25 + s * 0.2);
                p.setBrush(bars[k]);
                p.drawRect(QRectF(w * (0.08 + s * 0.31 + k * 0.08), h * 0.92 - bh, w * 0.07, bh));
            }
        p.drawLine(QPointF(w * 0.04, h * 0.94), QPointF(w * 0.98, h * 0.94));
        break;
    }
    case 3: { // water change: an arrow out of and into the tank
        // The source rectangle must match the size the tank was painted at. The tank is square, so
        // a target of another shape stretches it.
        p.drawPixmap(QRectF(w * 0.3, h * 0.2, w * 0.4, h * 0.6), Tank(128), QRectF(0, 0, 128, 128));
        p.setPen(QPen(QColor(200, 60, 50), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.22, h * 0.5), QPointF(w * 0.05, h * 0.5));
        // The head of the arrow sits at the outer end here and at the tank's end in the green pair
        // below, so red points out and green points in.
        p.drawLine(QPointF(w * 0.05, h * 0.5), QPointF(w * 0.11, h * 0.44));
        p.setPen(QPen(QColor(40, 140, 70), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.78, h * 0.5), QPointF(w * 0.95, h * 0.5));
        p.drawLine(QPointF(w * 0.78, h * 0.5), QPointF(w * 0.84, h * 0.44));
        break;
    }
    case 4: { // measuring: the four instruments
        const Instrument all[4] = {Instrument::Refractometer, Instrument::Spindle, Instrument::Hydrometer, Instrument::ConductivityMeter};
        // i % 2 is the column and i / 2 the row. The brackets matter, as the row must be a whole
        // number: i = 3 gives column 1, row 1.
        for (int i = 0; i < 4; ++i)
            p.drawPixmap(QPointF(w * (i % 2) / 2.0, h * (i / 2) / 2.0), InstrumentPicture(all[i], w / 2, h / 2));
        break;
    }
    case 5: { // keeping salinity constant: top-off water keeps the level
        p.drawPixmap(QRectF(w * 0.05, h * 0.2, w * 0.6, h * 0.7), Tank(128), QRectF(0, 0, 128, 128));
        p.drawPixmap(QRectF(w * 0.7, h * 0.3, w * 0.25, h * 0.6), WaterJug(false, 40, 72), QRectF(0, 0, 40, 72));
        p.setPen(QPen(QColor(200, 60, 50), 2, Qt::DashLine));
        // The glass begins a fifth down the tank's own picture, at 0.2 + 0.2 x 0.7 = 0.34 of the
        // height, so the dashed level lies just above it.
        p.drawLine(QPointF(w * 0.05, h * 0.32), QPointF(w * 0.65, h * 0.32));
        break;
    }
    default: { // choosing a salt mix: a bucket of salt and a scale
        p.setBrush(QColor(235, 240, 248));
        p.drawRoundedRect(QRectF(w * 0.15, h * 0.2, w * 0.4, h * 0.65), 6, 6);
        p.setBrush(QColor(250, 250, 250));
        // Painted after the body, so that it covers the body's straight upper edge.
        p.drawEllipse(QRectF(w * 0.18, h * 0.14, w * 0.34, h * 0.14));
        QFont f(QStringLiteral("DejaVu Sans"));
        // A font's pixel size must be above zero, which h / 14 would not be for a height under 14.
        f.setPixelSize(std::max(6, h / 14));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(w * 0.15, h * 0.35, w * 0.4, h * 0.3), Qt::AlignCenter, QStringLiteral("NaCl"));
        p.setBrush(QColor(190, 195, 205));
        p.drawRect(QRectF(w * 0.62, h * 0.7, w * 0.3, h * 0.15));
        p.drawLine(QPointF(w * 0.77, h * 0.7), QPointF(w * 0.77, h * 0.55));
        p.drawLine(QPointF(w * 0.64, h * 0.55), QPointF(w * 0.9, h * 0.55));
        break;
    }
    }
    return pm;
}

} // namespace SaltArtwork
