#include "dosing/ui/TLineMeter.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {
const QColor kGood(0, 160, 0);
const QColor kOutside(202, 210, 45);
constexpr int kScaleWidth = 34;
constexpr int kColumnWidth = 26;
constexpr int kMargin = 8; // room above and below for the labels of the end steps
} // namespace

TLineMeter::TLineMeter(QWidget* parent) : QWidget(parent) { setMinimumSize(sizeHint()); }

void TLineMeter::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    update();
}
void TLineMeter::setSteps(int step, int smallStep) {
    step_ = step;
    smallStep_ = smallStep;
    update();
}
void TLineMeter::setValue(int value) {
    value_ = value;
    update();
}
void TLineMeter::setGoodRange(int from, int to) {
    goodFrom_ = from;
    goodTo_ = to;
    update();
}
void TLineMeter::setMarkerColour(const QColor& c) {
    marker_ = c;
    update();
}
void TLineMeter::setScaleShown(bool shown) {
    scaleShown_ = shown;
    update();
}

QColor TLineMeter::colourAt(int v) const { return v >= goodFrom_ && v <= goodTo_ ? kGood : kOutside; }

QSize TLineMeter::sizeHint() const { return {kScaleWidth + kColumnWidth + 4, 200}; }

void TLineMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int left = kScaleWidth;
    const int top = kMargin, bottom = height() - kMargin;
    const QRect column(left, top, kColumnWidth, bottom - top);
    // In 64 bits: the ends of a range may lie as far apart as an int allows, and the last tick
    // of a scale plus its step may pass the largest int.
    const std::int64_t span = std::int64_t(maximum_) - minimum_;
    // The y of a value; an empty range puts everything at the bottom.
    auto yOf = [&](double v) {
        if (span <= 0) return bottom;
        const double f = std::clamp((v - minimum_) / static_cast<double>(span), 0.0, 1.0);
        return bottom - static_cast<int>(f * (bottom - top) + 0.5);
    };
    if (span <= 0) {
        p.fillRect(column, kOutside);
    } else {
        p.fillRect(column, kOutside);
        const int gTop = yOf(std::min(goodTo_, maximum_)), gBottom = yOf(std::max(goodFrom_, minimum_));
        if (goodTo_ >= minimum_ && goodFrom_ <= maximum_ && gBottom > gTop)
            p.fillRect(QRect(left, gTop, kColumnWidth, gBottom - gTop), kGood);
    }
    p.setPen(QColor(90, 90, 90));
    p.drawRect(column.adjusted(0, 0, -1, -1));
    if (scaleShown_ && span > 0) {
        p.setPen(palette().color(QPalette::WindowText));
        if (smallStep_ > 0)
            for (std::int64_t v = minimum_; v <= maximum_; v += smallStep_) p.drawLine(left - 4, yOf(v), left, yOf(v));
        if (step_ > 0) {
            const QFontMetrics fm(font());
            for (std::int64_t v = minimum_; v <= maximum_; v += step_) {
                const int y = yOf(v);
                p.drawLine(left - 8, y, left, y);
                const QString t = QString::number(v);
                p.drawText(QRect(0, y - fm.height() / 2, left - 10, fm.height()), Qt::AlignRight | Qt::AlignVCenter, t);
            }
        }
    }
    // The marker: a line across the column with a small wedge on each side.
    const int y = yOf(value_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(marker_, 3));
    p.drawLine(left - 2, y, left + kColumnWidth + 1, y);
}
