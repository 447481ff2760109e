/*
 * Draws the nitrogen cycle, the phosphorus cycle and the cycling graph as pixmaps with QPainter.
 * Each cycle is painted from back to front: the tank, then the stations, then the arrows between
 * them. The station rectangles come from NitrogenParts and PhosphorusParts, in pixmap coordinates,
 * and the arrow ends are derived from them, so moving a station moves its arrows. The only texts
 * painted are the PO4 mark and the week numbers. The small helpers set pen and brush for
 * themselves and leave them changed, so code after them has to set its own.
 */
#include "dosing/ui/NutrientArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace NutrientArtwork {

namespace {
const QColor kInk(20, 40, 60);
const QColor kAmmonium(214, 72, 60), kNitrite(236, 150, 40), kNitrate(196, 170, 40), kAlgae(70, 150, 70),
    kAnaerobic(140, 100, 70), kNitrogen(120, 180, 230), kPhosphate(150, 90, 170);

QPixmap canvas(int w, int h) {
    QPixmap pm(w, h);
    // A new QPixmap holds undefined content, so it must be filled before painting; transparent
    // keeps the area outside the rounded corners clear.
    pm.fill(Qt::transparent);
    return pm;
}

// The tank's water from the surface down to the sand.
void water(QPainter& p, int w, int h) {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(225, 240, 252));
    // The colour switches between 0.85 and 0.86, which gives an almost sharp edge: the lowest 14
    // percent or so is sand.
    g.setColorAt(0.85, QColor(170, 210, 240));
    g.setColorAt(0.86, QColor(232, 214, 170));
    g.setColorAt(1, QColor(214, 190, 140));
    p.setPen(QPen(QColor(140, 170, 200), 1));
    p.setBrush(g);
    // The half-pixel offset centres the 1-pixel outline on whole pixels, so it stays crisp with
    // antialiasing.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 8, 8);
}

// A station of a cycle: a rounded box in its colour.
void station(QPainter& p, const QRect& r, const QColor& c) {
    p.setPen(QPen(c.darker(140), 2));
    QColor fill = c.lighter(170);
    // Slightly translucent, so the water shows through a little.
    fill.setAlpha(235);
    p.setBrush(fill);
    // Drawn 1 pixel inside r, so that the 2-pixel outline does not reach beyond it.
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 10, 10);
}

// An arrow from a to b, bent through c when c is not null.
void arrow(QPainter& p, QPointF a, QPointF b, const QColor& color, QPointF bend = {}) {
    QPainterPath path(a);
    QPointF from = a;
    // A point counts as null when both coordinates are 0, so (0, 0) cannot serve as a bend.
    if (!bend.isNull()) {
        path.quadTo(bend, b);
        // A quadratic curve arrives at its end along the line from its control point, so the head
        // is aimed from the bend and not from a.
        from = bend;
    } else {
        path.lineTo(b);
    }
    p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    const double angle = std::atan2(b.y() - from.y(), b.x() - from.x());
    const double len = 12, spread = 0.45;
    QPolygonF head;
    // The tip is b; the two back corners lie 12 pixels behind it, 0.45 radians to either side. An
    // arrow pointing right at (100, 50) gets them at about (89.2, 44.8) and (89.2, 55.2).
    head << b << QPointF(b.x() - len * std::cos(angle - spread), b.y() - len * std::sin(angle - spread))
         << QPointF(b.x() - len * std::cos(angle + spread), b.y() - len * std::sin(angle + spread));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(head);
}

// These four give the middle of an edge, 2 pixels outside the box, so arrows do not touch the
// outline. QRect::right() is left + width - 1: for {240, 40, 136, 64} it is 375, and the point is
// (377, 71). Adding 0.0 makes the integer a double, which the braces require.
QPointF right(const QRect& r) { return {r.right() + 2.0, r.center().y() + 0.0}; }
QPointF left(const QRect& r) { return {r.left() - 2.0, r.center().y() + 0.0}; }
QPointF top(const QRect& r) { return {r.center().x() + 0.0, r.top() - 2.0}; }
QPointF bottom(const QRect& r) { return {r.center().x() + 0.0, r.bottom() + 2.0}; }

// Rising bubbles of a gas.
void bubbles(QPainter& p, QPointF at, const QColor& c) {
    p.setPen(QPen(c.darker(130), 1.5));
    p.setBrush(Qt::NoBrush);
    const double r[] = {4, 6, 5, 3, 7};
    // The bubbles climb from left to right in steps of 14 across and 9 up, the odd ones 6 higher:
    // the first is at (-28, 0) from the given point, the second at (-14, -15).
    for (int i = 0; i < 5; ++i) p.drawEllipse(at + QPointF(i * 14 - 28, -i * 9.0 - (i % 2) * 6), r[i], r[i]);
}
} // namespace

const TNitrogenParts& NitrogenParts() {
    // The rectangles are assigned by position, so their order must match the order of the struct's
    // members. Being static, they outlive each returned reference.
    static const TNitrogenParts parts{
        {16, 24, 176, 112},  {240, 40, 136, 64}, {430, 40, 136, 64}, {556, 168, 136, 64},
        {400, 250, 180, 62}, {150, 250, 210, 62}, {16, 176, 150, 52},
    };
    return parts;
}

QPixmap NitrogenCycle() {
    const TNitrogenParts& s = NitrogenParts();
    QPixmap pm = canvas(kWidth, kHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    water(p, kWidth, kHeight);
    station(p, s.input, QColor(120, 140, 160));
    station(p, s.ammonium, kAmmonium);
    station(p, s.nitrite, kNitrite);
    station(p, s.nitrate, kNitrate);
    station(p, s.algae, kAlgae);
    station(p, s.anaerobic, kAnaerobic);
    station(p, s.escaping, kNitrogen);
    arrow(p, right(s.input), left(s.ammonium), kAmmonium);
    arrow(p, right(s.ammonium), left(s.nitrite), kNitrite);
    // The bend takes its x from the target and its y from the source, so the curve leaves the box
    // horizontally and enters the next vertically: from (567, 71) through (623, 71) down to (623,
    // 166).
    arrow(p, right(s.nitrite), top(s.nitrate), kNitrate, {s.nitrate.center().x() + 0.0, s.nitrite.center().y() + 0.0});
    arrow(p, bottom(s.nitrate), right(s.algae), kAlgae, {s.nitrate.center().x() + 0.0, s.algae.center().y() + 0.0});
    // Starts near the left end of the lower edge, because the arrow to the algae already leaves
    // from its middle.
    arrow(p, QPointF(s.nitrate.left() + 10.0, s.nitrate.bottom() + 2.0), top(s.anaerobic), kAnaerobic,
          {s.anaerobic.center().x() + 60.0, s.nitrate.bottom() + 10.0});
    arrow(p, left(s.anaerobic), bottom(s.escaping), kNitrogen, {s.escaping.center().x() + 0.0, s.anaerobic.center().y() + 0.0});
    bubbles(p, {s.escaping.right() + 44.0, s.escaping.bottom() - 4.0}, kNitrogen);
    return pm;
}

const TPhosphorusParts& PhosphorusParts() {
    static const TPhosphorusParts parts{{16, 30, 220, 110}, {470, 30, 220, 110}, {470, 200, 220, 100}};
    return parts;
}

QPixmap PhosphorusCycle() {
    const TPhosphorusParts& s = PhosphorusParts();
    QPixmap pm = canvas(kWidth, kHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    water(p, kWidth, kHeight);
    // From here on this rectangle hides the function of the same name, so the background has to be
    // painted before it.
    const QRect water(286, 110, 134, 80);
    station(p, s.input, QColor(120, 140, 160));
    station(p, s.removal, kAlgae);
    station(p, s.adsorber, QColor(110, 120, 140));
    // The phosphate in the water, and what settles in rock and sand.
    p.setPen(QPen(kPhosphate.darker(130), 2));
    p.setBrush(kPhosphate.lighter(160));
    p.drawEllipse(water);
    p.setPen(kInk);
    QFont f = p.font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(water, Qt::AlignCenter, QStringLiteral("PO4"));
    const QRect rock(40, 232, 200, 70);
    p.setPen(QPen(QColor(120, 100, 80), 1.5));
    p.setBrush(QColor(190, 170, 140));
    QPainterPath stone;
    stone.moveTo(rock.left(), rock.bottom());
    // Both control points lie above the base, which arches the outline; closeSubpath then adds the
    // flat bottom.
    stone.cubicTo(rock.left() + 20, rock.top(), rock.center().x(), rock.top() - 20, rock.right(), rock.bottom());
    stone.closeSubpath();
    p.drawPath(stone);
    arrow(p, right(s.input), left(water), kPhosphate, {water.left() - 20.0, s.input.center().y() + 0.0});
    // This arrow and the next leave 20 pixels from the top and bottom of the ellipse's rectangle,
    // so they start apart before they part up and down.
    arrow(p, QPointF(water.right() + 2.0, water.top() + 20.0), left(s.removal), kAlgae, {water.right() + 30.0, s.removal.center().y() + 0.0});
    arrow(p, QPointF(water.right() + 2.0, water.bottom() - 20.0), left(s.adsorber), QColor(110, 120, 140),
          {water.right() + 30.0, s.adsorber.center().y() + 0.0});
    arrow(p, bottom(water), QPointF(rock.center().x() + 40.0, rock.top() + 8.0), QColor(150, 120, 90), {water.center().x() - 40.0, rock.top() + 10.0});
    return pm;
}

const TCyclingParts& CyclingParts() {
    // The last value, endX, is a pixel position and is not derived from the week scale, so it has
    // to be adjusted by hand if the plot's width or margins change.
    static const TCyclingParts parts{{169, 44}, {306, 63}, {600, 70}, 565};
    return parts;
}

QPixmap CyclingGraph() {
    const int w = kWidth, h = kGraphHeight;
    // Leaves 40 pixels on the left, 20 on the right, and 30 below for the ticks and week numbers.
    const QRect plot(40, 16, w - 60, h - 46);
    QPixmap pm = canvas(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 210, 220), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);
    // Weeks 0..8 along the bottom.
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    const double week = plot.width() / 8.0;
    for (int k = 0; k <= 8; ++k) {
        const double x = plot.left() + k * week;
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4.0));
        p.drawText(QRectF(x - 12, plot.bottom() + 6.0, 24, 16), Qt::AlignCenter, QString::number(k));
    }
    // A bell around a week for ammonium and nitrite, a rise to a plateau for nitrate.
    const auto bell = [&](double peakWeek, double width, double height) {
        QPainterPath path;
        // 160 steps of a twentieth of a week cover weeks 0 to 8.
        for (int i = 0; i <= 160; ++i) {
            const double t = i / 20.0;
            // The value is a fraction of the plot height. With peak 1.6, width 0.9 and height 0.85
            // it is 0.85 at week 1.6 and about 0.31 one width later, at week 2.5.
            const double v = height * std::exp(-std::pow((t - peakWeek) / width, 2));
            // Subtracted because y grows downwards in a pixmap.
            const QPointF pt(plot.left() + t * week, plot.bottom() - v * plot.height());
            if (i == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        return path;
    };
    QPainterPath nitrate;
    for (int i = 0; i <= 160; ++i) {
        const double t = i / 20.0;
        // An S-curve towards 0.75 that passes half of it, 0.375, at week 4.2. After week 6 it
        // loses 0.04 per week, which leaves about 0.67 at week 8.
        const double v = 0.75 / (1 + std::exp(-(t - 4.2) * 1.8)) - (t > 6 ? 0.04 * (t - 6) : 0);
        const QPointF pt(plot.left() + t * week, plot.bottom() - v * plot.height());
        if (i == 0) nitrate.moveTo(pt);
        else nitrate.lineTo(pt);
    }
    // The white brush of the background is still set; without this the open curves would be
    // filled.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAmmonium, 3));
    p.drawPath(bell(1.6, 0.9, 0.85));
    p.setPen(QPen(kNitrite, 3));
    p.drawPath(bell(3.3, 1.0, 0.75));
    p.setPen(QPen(kNitrate.darker(110), 3));
    p.drawPath(nitrate);
    // The end of the cycling phase.
    p.setPen(QPen(kAlgae, 2, Qt::DashLine));
    const int endX = CyclingParts().endX;
    p.drawLine(endX, plot.top(), endX, plot.bottom());
    return pm;
}

} // namespace NutrientArtwork
