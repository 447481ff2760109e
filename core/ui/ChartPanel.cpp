// The program's charts on Qt Charts.
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <vector>

#include "core/ChartReduction.h"
#include "core/Numbers.h"
#include "core/ui/ChartPanel.h"

namespace {

class TQtChartPanel final : public QChartView, public TChartPanel {
public:
    TQtChartPanel(QWidget* parent, const QString& name, const TChartOptions& options)
        : QChartView(new QChart, parent), zoomAndScroll_(options.zoomAndScroll), reduce_(options.reduceToColumns) {
        setObjectName(name);
        QChart* c = chart();
        c->legend()->hide();
        c->setMargins(options.margins);
        c->setLocalizeNumbers(options.localizeNumbers);
        if (options.squareCorners) c->setBackgroundRoundness(0);
        if (zoomAndScroll_) setRubberBand(QChartView::HorizontalRubberBand);
        setRenderHint(QPainter::Antialiasing);
        if (reduce_) connect(c, &QChart::plotAreaChanged, this, [this] { redrawAll(); });
    }

    QWidget* Widget() override { return this; }
    QWidget* Viewport() override { return viewport(); }

    void SetTitle(const QString& title) override { chart()->setTitle(title); }
    QString Title() const override { return chart()->title(); }

    Axis AddValueAxis(Qt::Alignment side, const TAxisStyle& style) override {
        auto* v = new QValueAxis;
        const Axis a = addAxis(v, side, style);
        if (reduce_) connect(v, &QValueAxis::rangeChanged, this, [this, a] { redrawOn(a); });
        return a;
    }
    Axis AddTimeAxis(Qt::Alignment side, const TAxisStyle& style) override {
        auto* t = new QDateTimeAxis;
        const Axis a = addAxis(t, side, style);
        if (reduce_) connect(t, &QDateTimeAxis::rangeChanged, this, [this, a] { redrawOn(a); });
        return a;
    }
    void SetAxisTitle(Axis axis, const QString& title) override {
        if (QAbstractAxis* a = axisAt(axis)) a->setTitleText(title);
    }
    QString AxisTitle(Axis axis) const override { return axisAt(axis) ? axisAt(axis)->titleText() : QString(); }
    void SetAxisRange(Axis axis, double min, double max) override {
        if (auto* v = qobject_cast<QValueAxis*>(axisAt(axis))) v->setRange(min, max);
    }
    double AxisMin(Axis axis) const override {
        if (auto* v = qobject_cast<QValueAxis*>(axisAt(axis))) return v->min();
        if (auto* t = qobject_cast<QDateTimeAxis*>(axisAt(axis))) return double(t->min().toMSecsSinceEpoch());
        return 0;
    }
    double AxisMax(Axis axis) const override {
        if (auto* v = qobject_cast<QValueAxis*>(axisAt(axis))) return v->max();
        if (auto* t = qobject_cast<QDateTimeAxis*>(axisAt(axis))) return double(t->max().toMSecsSinceEpoch());
        return 0;
    }
    void SetTimeRange(Axis axis, const QDateTime& from, const QDateTime& to, const QString& format) override {
        if (auto* t = qobject_cast<QDateTimeAxis*>(axisAt(axis))) {
            t->setRange(from, to);
            t->setFormat(format);
        }
    }
    void ApplyNiceNumbers(Axis axis) override {
        if (auto* v = qobject_cast<QValueAxis*>(axisAt(axis))) v->applyNiceNumbers();
    }
    void SetDynamicTicks(Axis axis, double anchor, double interval, int minorCount) override {
        if (auto* v = qobject_cast<QValueAxis*>(axisAt(axis))) {
            v->setTickType(QValueAxis::TicksDynamic);
            v->setTickAnchor(anchor);
            v->setTickInterval(interval);
            v->setMinorTickCount(minorCount);
        }
    }

    Series AddSeries(const QString& name, const TSeriesStyle& style, Axis x, Axis y) override {
        QXYSeries* s = nullptr;
        if (style.kind == TSeriesStyle::Points) {
            auto* points = new QScatterSeries;
            points->setColor(style.colour);
            points->setBorderColor(style.colour.darker(130));
            points->setMarkerSize(style.markerSize);
            s = points;
        } else {
            s = new QLineSeries;
            s->setPen(style.pen);
            if (style.markerSize > 0) {
                s->setPointsVisible(true);
                s->setMarkerSize(style.markerSize);
            }
        }
        const Series added = addSeries(s, s, name, x, y);
        SeriesEntry& e = series_.back();
        e.reduced = reduce_ && style.kind == TSeriesStyle::Line;
        e.markerSize = style.markerSize;
        e.x = x;
        return added;
    }
    Series AddBand(const QString& name, const QList<QPointF>& top, const QColor& fill, Axis x, Axis y) override {
        auto* upper = new QLineSeries(chart());
        upper->append(top);
        auto* band = new QAreaSeries(upper);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        return addSeries(band, upper, name, x, y);
    }
    void SetPoints(Series series, const QList<QPointF>& points) override {
        if (series < 0 || series >= int(series_.size())) return;
        SeriesEntry& e = series_[size_t(series)];
        if (!e.reduced) {
            e.points->replace(points);
            return;
        }
        e.all = points;
        redraw(e);
    }
    QList<QPointF> Points(Series series) const override {
        if (series < 0 || series >= int(series_.size())) return {};
        const SeriesEntry& e = series_[size_t(series)];
        return e.reduced ? e.all : e.points->points();
    }
    QList<QPointF> DrawnPoints(Series series) const override {
        const QXYSeries* s = pointsOf(series);
        return s ? s->points() : QList<QPointF>();
    }
    bool MarkersShown(Series series) const override {
        const QXYSeries* s = pointsOf(series);
        return s && (s->pointsVisible() || qobject_cast<const QScatterSeries*>(s));
    }
    QString SeriesName(Series series) const override {
        return series >= 0 && series < int(series_.size()) ? series_[size_t(series)].shown->objectName() : QString();
    }

    QRectF PlotArea() override {
        if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
        return chart()->plotArea();
    }
    void OnPlotAreaChanged(std::function<void()> handler) override {
        connect(chart(), &QChart::plotAreaChanged, this, [handler] { handler(); });
    }
    void ZoomReset() override { chart()->zoomReset(); }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (zoomAndScroll_ && e->button() == Qt::RightButton) {
            scrolling_ = true;
            last_ = e->position();
            e->accept();
            return;
        }
        QChartView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (scrolling_) {
            const QPointF p = e->position();
            chart()->scroll(last_.x() - p.x(), 0); // horizontally only
            last_ = p;
            e->accept();
            return;
        }
        QChartView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (zoomAndScroll_ && e->button() == Qt::RightButton) {
            scrolling_ = false;
            e->accept(); // no zoom-out on the right button
            return;
        }
        QChartView::mouseReleaseEvent(e);
    }

private:
    struct SeriesEntry {
        QAbstractSeries* shown = nullptr; // what the chart draws
        QXYSeries* points = nullptr;      // the points it draws (a band's upper line)
        bool reduced = false;   // a line drawn from a few points per pixel column of `all`
        QList<QPointF> all;
        double markerSize = 0;
        Axis x = kNone;
    };

    // The x range in sight of a series and the pixel columns of the plot. A plot not laid out
    // yet counts as a wide one; its first layout draws the series anew.
    void redraw(SeriesEntry& e) {
        const QAbstractAxis* axis = axisAt(e.x);
        double from = 0, to = 0;
        if (auto* t = qobject_cast<const QDateTimeAxis*>(axis)) {
            from = double(t->min().toMSecsSinceEpoch());
            to = double(t->max().toMSecsSinceEpoch());
        } else if (auto* v = qobject_cast<const QValueAxis*>(axis)) {
            from = v->min();
            to = v->max();
        }
        constexpr double kUnlaidWidth = 1920;
        const double width = chart()->plotArea().width() >= 1 ? chart()->plotArea().width() * devicePixelRatioF() : kUnlaidWidth;
        const TColumnReduction r = ReduceToColumns(e.all, from, to, ClampedInt(std::ceil(width)));
        const bool markers = e.markerSize > 0 && MarkersApart(r.visible, width, e.markerSize);
        // Marked points are all drawn: a marker dropped in a column could have been told apart.
        e.points->replace(markers ? e.all.mid(r.sliceBegin, r.sliceEnd - r.sliceBegin) : r.points);
        e.points->setPointsVisible(markers);
    }
    void redrawOn(Axis x) {
        for (SeriesEntry& e : series_)
            if (e.reduced && e.x == x) redraw(e);
    }
    void redrawAll() {
        for (SeriesEntry& e : series_)
            if (e.reduced) redraw(e);
    }

    Axis addAxis(QAbstractAxis* a, Qt::Alignment side, const TAxisStyle& style) {
        if (auto* v = qobject_cast<QValueAxis*>(a)) {
            if (!style.labelFormat.isEmpty()) v->setLabelFormat(style.labelFormat);
            if (style.tickCount > 0) v->setTickCount(style.tickCount);
        }
        if (style.fontPointSize > 0) {
            QFont f = a->labelsFont();
            f.setPointSize(style.fontPointSize);
            a->setLabelsFont(f);
            if (style.titleFontToo) a->setTitleFont(f);
        }
        if (style.labelsAngle != 0) a->setLabelsAngle(style.labelsAngle);
        if (!style.visible) a->setVisible(false);
        chart()->addAxis(a, side);
        axes_.push_back(a);
        return Axis(axes_.size() - 1);
    }
    Series addSeries(QAbstractSeries* shown, QXYSeries* points, const QString& name, Axis x, Axis y) {
        shown->setObjectName(name);
        chart()->addSeries(shown);
        for (Axis a : {x, y})
            if (QAbstractAxis* axis = axisAt(a)) shown->attachAxis(axis);
        SeriesEntry e;
        e.shown = shown;
        e.points = points;
        series_.push_back(std::move(e));
        return Series(series_.size() - 1);
    }
    QAbstractAxis* axisAt(Axis axis) const { return axis >= 0 && axis < int(axes_.size()) ? axes_[size_t(axis)] : nullptr; }
    QXYSeries* pointsOf(Series series) const {
        return series >= 0 && series < int(series_.size()) ? series_[size_t(series)].points : nullptr;
    }

    std::vector<QAbstractAxis*> axes_;
    std::vector<SeriesEntry> series_;
    bool zoomAndScroll_ = false;
    bool reduce_ = false;
    bool scrolling_ = false;
    QPointF last_;
};

} // namespace

TChartPanel* MakeChart(QWidget* parent, const QString& name, const TChartOptions& options) {
    return new TQtChartPanel(parent, name, options);
}
