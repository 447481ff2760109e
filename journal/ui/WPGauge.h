#pragma once
// A small gauge of the entry form: the x axis carries a parameter's value, two vertical lines
// mark the minimum and the maximum of the user's limits and a point shows the entered value.
// The lines run through (v, 0) and (v, top), the point sits at (value, top / 2).
#include <QLineF>
#include <QPointF>
#include <QWidget>
#include <optional>

class TWPGauge : public QWidget {
    Q_OBJECT
public:
    // top: the height of the lines (10, the salinity gauge 100); a fixed axis when lo < hi, else
    // the axis follows the lines and the point.
    explicit TWPGauge(QWidget* parent = nullptr, double top = 10, double axisLo = 0, double axisHi = 0);
    void setLowerLimit(double v);
    void setUpperLimit(double v);
    void setPoint(std::optional<double> value);
    QLineF lowerLine() const { return lower_; }
    QLineF upperLine() const { return upper_; }
    std::optional<QPointF> point() const { return point_; }
    // The axis shown: from, to.
    std::pair<double, double> axis() const;
    QSize sizeHint() const override { return {96, 18}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double top_;
    double fixedLo_, fixedHi_;
    QLineF lower_, upper_;
    std::optional<QPointF> point_;
};
