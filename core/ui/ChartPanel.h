#pragma once
// A chart on a page or form: a chart view with its axes and series, each reached by its number.
// Nothing here names a type of the charts library.
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMargins>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct TChartOptions {
    QMargins margins{4, 4, 4, 4};
    bool localizeNumbers = false; // the axis labels in the user's number format
    bool squareCorners = false;   // a background without rounded corners
    bool zoomAndScroll = false;   // a left drag zooms the time axis, a right drag scrolls it
    // A line series draws at most a few points per pixel column of the range in sight (each
    // column's first, lowest, highest and last), drawn anew when the x axis is zoomed or scrolled
    // and when the plot is resized; its markers show only where they can be told apart.
    bool reduceToColumns = false;
};

struct TAxisStyle {
    QString labelFormat;    // printf-like ("%.0f"); empty: the library's own
    int fontPointSize = 0;  // the labels' size; 0: the library's own
    bool titleFontToo = false;
    int tickCount = 0;      // 0: the library's own
    int labelsAngle = 0;
    bool visible = true;
    // A value axis with its ticks at a round step, labelled by the number writer (the user's
    // decimal separator, never "-0"): SetAxisRange puts them inside the range, ApplyNiceNumbers
    // widens the range to the ticks next outside it.
    bool roundTicks = false;
};

struct TSeriesStyle {
    enum Kind { Line, Points } kind = Line;
    QPen pen;               // a line's pen
    QColor colour;          // the points' colour; their border is a little darker
    double markerSize = 0;  // a line: its points marked in this size (0: unmarked); points: their size
};

class TChartPanel {
public:
    using Axis = int;
    using Series = int;
    static constexpr int kNone = -1;

    virtual ~TChartPanel() = default;
    // The chart's view (deleting it deletes the panel), and the widget over its plot whose
    // coordinates are the chart's.
    virtual QWidget* Widget() = 0;
    virtual QWidget* Viewport() = 0;

    virtual void SetTitle(const QString& title) = 0;
    virtual QString Title() const = 0;

    virtual Axis AddValueAxis(Qt::Alignment side, const TAxisStyle& style = {}) = 0;
    virtual Axis AddTimeAxis(Qt::Alignment side, const TAxisStyle& style = {}) = 0;
    virtual void SetAxisTitle(Axis axis, const QString& title) = 0;
    virtual QString AxisTitle(Axis axis) const = 0;
    virtual void SetAxisRange(Axis axis, double min, double max) = 0; // a value axis
    virtual double AxisMin(Axis axis) const = 0;
    virtual double AxisMax(Axis axis) const = 0;
    // A time axis from `from` to `to`, its labels in the QDateTime format; tickCount ticks from
    // end to end (0: the library's own number).
    virtual void SetTimeRange(Axis axis, const QDateTime& from, const QDateTime& to, const QString& format, int tickCount = 0) = 0;
    virtual void ApplyNiceNumbers(Axis axis) = 0;
    // A tick at anchor and at every interval from it, minorCount minor ticks between two.
    virtual void SetDynamicTicks(Axis axis, double anchor, double interval, int minorCount) = 0;

    virtual Series AddSeries(const QString& name, const TSeriesStyle& style, Axis x, Axis y) = 0;
    // The area between the line through `top` and the x axis, without border.
    virtual Series AddBand(const QString& name, const QList<QPointF>& top, const QColor& fill, Axis x, Axis y) = 0;
    virtual void SetPoints(Series series, const QList<QPointF>& points) = 0;
    virtual QList<QPointF> Points(Series series) const = 0;
    // What the chart draws of them, and whether it marks them.
    virtual QList<QPointF> DrawnPoints(Series series) const = 0;
    virtual bool MarkersShown(Series series) const = 0;
    virtual QString SeriesName(Series series) const = 0;

    // The plot area in the viewport's coordinates, laid out for the chart's last change.
    virtual QRectF PlotArea() = 0;
    // The labels of an axis as they are drawn, in the order of their values.
    virtual QStringList AxisLabels(Axis axis) = 0;
    virtual void OnPlotAreaChanged(std::function<void()> handler) = 0;
    virtual void ZoomReset() = 0;
};

// Makes a chart in parent, its view named name.
TChartPanel* MakeChart(QWidget* parent, const QString& name, const TChartOptions& options = {});
