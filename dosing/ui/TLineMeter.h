#pragma once
// A vertical line meter: a column from Minimum (bottom) to Maximum (top) coloured green over the
// good range and yellow elsewhere, a marker line at the value, and, when shown, a scale with
// labelled steps and small steps at its left.
#include <QColor>
#include <QWidget>

class TLineMeter : public QWidget {
    Q_OBJECT
public:
    explicit TLineMeter(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setSteps(int step, int smallStep);
    void setValue(int value);
    void setGoodRange(int from, int to);
    void setMarkerColour(const QColor& c);
    void setScaleShown(bool shown);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int step() const { return step_; }
    int smallStep() const { return smallStep_; }
    int value() const { return value_; }
    bool scaleShown() const { return scaleShown_; }
    QColor markerColour() const { return marker_; }
    // The colour of the column at a value of the meter.
    QColor colourAt(int v) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int minimum_ = 0, maximum_ = 0, step_ = 0, smallStep_ = 0, value_ = 0;
    int goodFrom_ = 85, goodTo_ = 120;
    QColor marker_ = Qt::black;
    bool scaleShown_ = true;
};
