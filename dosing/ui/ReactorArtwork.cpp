/*
 * Paints two fixed-size pictures, a calcium reactor and a lime water set-up, and tells where each
 * of their parts lies. Each picture starts from a white canvas and is built from shared helpers
 * for tank, pump, pipe and drops, with later shapes covering earlier ones. The part rectangles are
 * written by hand in the same pixel coordinates, so moving a shape means adjusting its rectangle
 * too.
 */
#include "dosing/ui/ReactorArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ReactorArtwork {
namespace {
// Shared palette: ink for outlines, and two blues that tell water going into the reactor from
// water coming back.
const QColor kInk(40, 60, 80);
const QColor kWater(150, 200, 235);
const QColor kSea(90, 160, 215);
const QColor kMedia(235, 225, 200);
const QColor kGas(200, 210, 220);

QPixmap canvas() {
    QPixmap pm(kWidth, kHeight);
    // A new QPixmap has undefined contents until it is filled.
    pm.fill(QColor(255, 255, 255));
    return pm;
}

// Draws outline, water and corals into r. The corals have fixed sizes: the third ends 142 to the
// right of the left edge, so r must be wider than that.
void tank(QPainter& p, QRectF r) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kWater);
    g.setColorAt(1, kSea);
    p.setBrush(g);
    // The water starts 18 % below the rim, which is 27 for a tank 150 high. The inset of 2 at the
    // sides keeps the outline visible.
    p.drawRect(r.adjusted(2, r.height() * 0.18, -2, -2));
    // Corals on the ground.
    p.setBrush(QColor(230, 120, 90));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(r.left() + 20 + i * 48, r.bottom() - 28, 26, 24));
}

void pump(QPainter& p, QPointF c, double radius) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(120, 130, 140));
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(c + QPointF(-radius * 0.5, 0), c + QPointF(radius * 0.5, 0));
    p.drawLine(c + QPointF(0, -radius * 0.5), c + QPointF(0, radius * 0.5));
}

// Draws the same path twice, 6 wide in ink and then 3 wide in colour, which leaves a rim of 1.5 on
// either side. An empty list draws nothing.
void pipe(QPainter& p, std::initializer_list<QPointF> points, const QColor& colour) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first) path.moveTo(pt);
        else path.lineTo(pt);
        first = false;
    }
    // Without this the brush of the previous shape would fill the area enclosed by the bends.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// The first drop hangs 10 below the start and the others follow every 14: three drops from y = 112
// begin at 122, 136 and 150.
void drops(QPainter& p, QPointF from, int count) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSea);
    for (int i = 0; i < count; ++i) p.drawEllipse(QRectF(from.x() - 3, from.y() + 10 + i * 14, 6, 9));
}
} // namespace

// Pipes come before the pump and chamber, which then cover their ends.
QPixmap Reactor() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    tank(p, QRectF(20, 190, 190, 150));
    // The feed: tank water to the pump and up into the reactor; the outlet back into the tank.
    pipe(p, {{60, 220}, {60, 150}, {150, 150}}, kWater);
    // The first piece ends at x = 150 and this one starts at 182, exactly the edges of the feed
    // pump drawn at 166 with radius 16.
    pipe(p, {{182, 150}, {262, 150}, {262, 268}, {250, 268}}, kWater);
    pipe(p, {{250, 90}, {120, 90}, {120, 180}}, kSea);
    drops(p, {120, 178}, 1);
    pump(p, {166, 150}, 16);
    // The chamber with its media.
    const QRectF chamber(250, 70, 80, 220);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(235, 245, 252));
    p.drawRoundedRect(chamber, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kMedia);
    // Every second row is shifted by 5 so the grains interlock. The rightmost grain ends at x =
    // 326 and the lowest at y = 272, both inside the chamber, which reaches 330 and 290.
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawEllipse(QRectF(chamber.left() + 8 + col * 13 + (row % 2) * 5, chamber.top() + 60 + row * 12, 11, 10));
    // The circulation pump on the lid.
    pump(p, {290, 52}, 18);
    // Carbon dioxide: bottle, valve with bubble counter, pH controller with its probe.
    const QRectF bottle(396, 130, 56, 200);
    p.setPen(QPen(kInk, 2));
    p.setBrush(kGas);
    p.drawRoundedRect(bottle, 20, 20);
    p.setBrush(QColor(160, 40, 40));
    p.drawRect(QRectF(414, 112, 20, 20));
    // Runs from the middle of the bottle's cap to the chamber's right wall. The bubble counter is
    // painted afterwards so that it sits on the pipe.
    pipe(p, {{424, 112}, {424, 86}, {330, 86}}, kGas);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(352, 70, 28, 32), 4, 4);
    p.setBrush(kGas);
    for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(361, 92 - i * 8, 6, 6));
    const QRectF controller(346, 200, 44, 34);
    p.setBrush(QColor(50, 70, 90));
    p.drawRoundedRect(controller, 4, 4);
    p.setPen(QColor(120, 240, 140));
    p.drawLine(QPointF(354, 210), QPointF(382, 210));
    p.drawLine(QPointF(354, 218), QPointF(374, 218));
    p.setPen(QPen(kInk, 2));
    // The probe ends at x = 322, 8 inside the chamber wall at 330.
    p.drawLine(QPointF(346, 217), QPointF(322, 217));
    return pm;
}

// Media shares the chamber's area and the valve shares that of the supply. The feed pump's area
// lies wholly within the loop's, so a point on the pump matches both. A value outside the enum
// gives an empty rectangle.
QRect ReactorPartRect(ReactorPart part) {
    switch (part) {
    case ReactorPart::Loop: return {20, 80, 226, 260};
    case ReactorPart::Chamber:
    case ReactorPart::Media: return {250, 72, 80, 218};
    case ReactorPart::CO2Supply:
    case ReactorPart::CO2Valve: return {336, 64, 110, 70};
    case ReactorPart::CirculationPump: return {268, 30, 44, 42};
    case ReactorPart::CO2Bottle: return {396, 136, 56, 194};
    case ReactorPart::FeedPump: return {146, 130, 40, 40};
    case ReactorPart::PhController: return {340, 194, 54, 46};
    }
    return {};
}

QPixmap Kalkwasser() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The powder bag and the vinegar bottle.
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(245, 245, 240));
    p.drawRoundedRect(QRectF(20, 220, 60, 80), 6, 6);
    p.setBrush(kMedia);
    p.drawEllipse(QRectF(30, 280, 40, 14));
    p.setBrush(QColor(250, 250, 215));
    p.drawRoundedRect(QRectF(92, 210, 34, 90), 8, 8);
    // The neck reaches 2 into the body, which begins at y = 210, so no gap shows between them.
    p.drawRect(QRectF(102, 194, 14, 18));
    // The mixing container: clear above, the undissolved rest settled below.
    const QRectF mixer(160, 150, 110, 160);
    p.setBrush(Qt::white);
    p.drawRoundedRect(mixer, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 244, 250));
    // The clear part ends 30 above the container's bottom, at y = 280, exactly where the settled
    // layer begins.
    p.drawRect(mixer.adjusted(3, 24, -3, -30));
    p.setBrush(QColor(225, 222, 210));
    p.drawRect(QRectF(mixer.left() + 3, mixer.bottom() - 30, mixer.width() - 6, 27));
    // The slow drip from the container above the tank.
    pipe(p, {{215, 150}, {215, 60}, {360, 60}, {360, 110}}, QColor(235, 244, 250));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(346, 96, 28, 20), 4, 4);
    // The last drop ends at y = 159, well above the tank's rim at 190.
    drops(p, {360, 112}, 3);
    tank(p, QRectF(290, 190, 170, 140));
    return pm;
}

// The ingredients' area spans both bag and bottle. Mixing and dosing overlap where the pipe leaves
// the container, from x = 200 to 274 and y = 146 to 170.
QRect KalkPartRect(KalkPart part) {
    switch (part) {
    case KalkPart::Ingredients: return {16, 190, 116, 116};
    case KalkPart::Mixing: return {156, 146, 118, 168};
    case KalkPart::Dosing: return {200, 40, 180, 130};
    case KalkPart::Effect: return {290, 190, 170, 140};
    }
    return {};
}
} // namespace ReactorArtwork
