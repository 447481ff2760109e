/*
 * Draws a value against its lower and upper limit on a horizontal scale. The setters keep the
 * limits and the value as geometry and ask for a repaint; paintEvent then takes the range from
 * axis() and turns values into pixels with it.
 */
#include "journal/ui/WPGauge.h"

#include <QPainter>
#include <algorithm>

TWPGauge::TWPGauge(QWidget* parent, double top, double axisLo, double axisHi)
    : QWidget(parent), top_(top), fixedLo_(axisLo), fixedHi_(axisHi) {
    setMinimumSize(72, 16);
}

void TWPGauge::setLowerLimit(double v) {
    lower_ = QLineF(v, 0, v, top_);
    update();
}

void TWPGauge::setUpperLimit(double v) {
    upper_ = QLineF(v, 0, v, top_);
    update();
}

void TWPGauge::setPoint(std::optional<double> value) {
    point_ = value ? std::optional<QPointF>(QPointF(*value, top_ / 2)) : std::nullopt;
    update();
}

std::pair<double, double> TWPGauge::axis() const {
    if (fixedLo_ < fixedHi_) return {fixedLo_, fixedHi_};
    double lo = std::min(lower_.x1(), upper_.x1());
    double hi = std::max(lower_.x1(), upper_.x1());
    if (point_) {
        lo = std::min(lo, point_->x());
        hi = std::max(hi, point_->x());
    }
    // The axis leaves a quarter of the span free on both sides: limits 6 and 8 with a point at 9
    // give 5.25 to 9.75.
    double span = hi - lo;
    // With the limits and the point all equal the span is 0 and xOf would divide by it; all at 0
    // gives -0.25 to 0.25.
    if (span <= 0) span = std::max(std::abs(hi), 1.0);
    return {lo - span * 0.25, hi + span * 0.25};
}

void TWPGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(3, 2, -3, -2);
    p.fillRect(rect(), QColor(246, 249, 252));
    p.setPen(QColor(190, 200, 210));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    const auto [lo, hi] = axis();
    const auto xOf = [&, lo = lo, hi = hi](double v) { return r.left() + (v - lo) / (hi - lo) * r.width(); };
    // The band between the limits, the limit lines, the point.
    const double x1 = xOf(lower_.x1()), x2 = xOf(upper_.x1());
    p.fillRect(QRectF(QPointF(std::min(x1, x2), r.top()), QPointF(std::max(x1, x2), r.bottom())), QColor(215, 240, 215));
    p.setPen(QPen(QColor(200, 60, 50), 1.5));
    for (const double x : {x1, x2}) p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    if (point_) {
        // A fixed axis can leave the value outside, so the point stops at the edge.
        const double x = std::clamp(xOf(point_->x()), r.left(), r.right());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 160));
        p.drawEllipse(QPointF(x, r.center().y()), 4, 4);
    }
}
