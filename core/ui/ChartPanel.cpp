// The program's charts on Qt Charts.
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ChartReduction.h"
#include "core/ChartTicks.h"
#include "core/Numbers.h"
#include "core/ui/ChartPanel.h"

namespace {

// A chart view that hands out plain indices as handles for its axes and series. With reduction on,
// a line keeps all its points here while the chart gets only what the visible range and the plot
// width need; a change of either draws it again. Zooming and scrolling change the axis range and
// so reach the same path through the axis' signal.
class TQtChartPanel final : public QChartView, public TChartPanel {
public:
    // The zoom and reduction options are stored for the panel's whole life, as the signal
    // connections made here and in the Add methods depend on them.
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
        // The number of pixel columns follows from the plot's width, so a new layout makes the
        // reduced lines out of date.
        if (reduce_) connect(c, &QChart::plotAreaChanged, this, [this] { redrawAll(); });
    }

    QWidget* Widget() override { return this; }
    QWidget* Viewport() override { return viewport(); }

    void SetTitle(const QString& title) override { chart()->setTitle(title); }
    QString Title() const override { return chart()->title(); }

    Axis AddValueAxis(Qt::Alignment side, const TAxisStyle& style) override {
        QValueAxis* v = nullptr;
        // A category axis can place a label on any chosen value, which roundTicks uses for its
        // round steps. It is itself a QValueAxis, so it can be held in the same pointer and shares
        // the signal below.
        if (style.roundTicks) {
            auto* ticks = new QCategoryAxis;
            ticks->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            v = ticks;
        } else {
            v = new QValueAxis;
        }
        const Axis a = addAxis(v, side, style);
        // Connected after addAxis because the handler needs the index. The signal also comes from
        // vertical axes, but redrawOn compares only the series' x axis, so a series that uses this
        // one as y is left alone.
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
        // The category axis must be tried first: it also passes the cast to QValueAxis, and a
        // plain setRange would leave its old tick labels in place. A time axis or an unknown
        // handle is ignored here.
        if (auto* c = qobject_cast<QCategoryAxis*>(axisAt(axis))) roundTicks(c, min, max, false);
        else if (auto* v = qobject_cast<QValueAxis*>(axisAt(axis))) v->setRange(min, max);
    }
    // A time axis answers in milliseconds since the epoch, the unit redraw uses for the points' x
    // values. An unknown handle gives 0, which can also be a real limit.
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
    void SetTimeRange(Axis axis, const QDateTime& from, const QDateTime& to, const QString& format, int tickCount) override {
        if (auto* t = qobject_cast<QDateTimeAxis*>(axisAt(axis))) {
            t->setRange(from, to);
            t->setFormat(format);
            // An axis needs two ticks at least, one at each end; a smaller count means that the
            // present one stays.
            if (tickCount >= 2) t->setTickCount(tickCount);
        }
    }
    void ApplyNiceNumbers(Axis axis) override {
        // Category axis first, as in SetAxisRange. Here the range may grow to the next round steps
        // outside it, while SetAxisRange keeps its ticks inside the limits given.
        if (auto* c = qobject_cast<QCategoryAxis*>(axisAt(axis))) roundTicks(c, c->min(), c->max(), true);
        else if (auto* v = qobject_cast<QValueAxis*>(axisAt(axis))) v->applyNiceNumbers();
    }
    // Ticks fall on the anchor plus whole multiples of the interval, wherever the range starts:
    // with anchor 0 and interval 5, a range from 3 to 17 has ticks at 5, 10 and 15.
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
        // The entry addSeries has just appended. The reference holds only until the next series is
        // added, since the vector may then move its entries.
        SeriesEntry& e = series_.back();
        // Point series are drawn in full even when the panel reduces; only lines are thinned out.
        e.reduced = reduce_ && style.kind == TSeriesStyle::Line;
        e.markerSize = style.markerSize;
        e.x = x;
        return added;
    }
    Series AddBand(const QString& name, const QList<QPointF>& top, const QColor& fill, Axis x, Axis y) override {
        // The upper line is not added to the chart as a series of its own, so it is made the
        // chart's child to be deleted with it. It is stored as the entry's points, so SetPoints on
        // a band moves its upper edge.
        auto* upper = new QLineSeries(chart());
        upper->append(top);
        auto* band = new QAreaSeries(upper);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        return addSeries(band, upper, name, x, y);
    }
    // A reduced line keeps the full list and gets its drawn points from redraw; other series take
    // the list as it is. An unknown handle is ignored.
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
    // Gives back the points as they were set, also for a reduced line; DrawnPoints gives those the
    // chart holds now.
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
        // A scatter series consists of markers, so it counts as showing them whatever its flag
        // says. For a reduced line the flag is the one redraw set last.
        return s && (s->pointsVisible() || qobject_cast<const QScatterSeries*>(s));
    }
    QString SeriesName(Series series) const override {
        return series >= 0 && series < int(series_.size()) ? series_[size_t(series)].shown->objectName() : QString();
    }

    QRectF PlotArea() override {
        // A pending layout is carried out first, otherwise the rectangle could still be the one
        // from before the last change. This may emit plotAreaChanged and so draw the reduced lines
        // again.
        if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
        return chart()->plotArea();
    }
    QStringList AxisLabels(Axis axis) override {
        const QAbstractAxis* a = axisAt(axis);
        if (!a || !a->isVisible()) return {};
        const Qt::Alignment side = sides_[size_t(axis)];
        // The plot area is in the chart's coordinates and the text items are measured in those of
        // the scene, so it is mapped before the two are compared.
        const QRectF plot = chart()->mapRectToScene(PlotArea());
        // The labels are text items of the scene beside the plot on the axis' side; the axis'
        // and the chart's titles are not labels.
        std::vector<std::pair<double, QString>> labels;
        for (const QGraphicsItem* item : scene()->items()) {
            const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            if (!text || !text->isVisible()) continue;
            const QString s = text->toPlainText();
            if (s.isEmpty() || s == a->titleText() || s == chart()->title()) continue;
            const QPointF c = text->sceneBoundingRect().center();
            // A label is judged by its centre. The slack of 8 is for labels at the ends of the
            // axis, whose centre may lie a little past the plot: with a plot from 20 to 220, a
            // centre between 12 and 228 counts.
            const bool beside = side == Qt::AlignLeft     ? c.x() < plot.left() && c.y() >= plot.top() - 8 && c.y() <= plot.bottom() + 8
                                : side == Qt::AlignRight  ? c.x() > plot.right() && c.y() >= plot.top() - 8 && c.y() <= plot.bottom() + 8
                                : side == Qt::AlignBottom ? c.y() > plot.bottom() && c.x() >= plot.left() - 8 && c.x() <= plot.right() + 8
                                                          : c.y() < plot.top() && c.x() >= plot.left() - 8 && c.x() <= plot.right() + 8;
            // Left and right axes run upwards: the lowest value is drawn lowest.
            if (beside) labels.emplace_back(side == Qt::AlignLeft || side == Qt::AlignRight ? -c.y() : c.x(), s);
        }
        // The scene lists its items in no order of value, so they are sorted by position. On a
        // left axis, centres at 220 and 20 have the keys -220 and -20, and the lower label comes
        // first.
        std::sort(labels.begin(), labels.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        QStringList out;
        for (const auto& l : labels) out << l.second;
        return out;
    }
    // Each call adds a further handler and replaces none. With reduction on, the constructor's
    // connection is older and runs first, so a handler finds the lines already drawn for the new
    // plot area.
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
            // The distance is the old position less the new one, so the picture follows the
            // pointer: a drag from 100 to 130 scrolls by -30 and brings earlier values into view.
            // Moving last_ along makes each event count only its own step.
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
        // The full list of a reduced line; it stays empty for other series, whose points are held
        // by the chart's series alone.
        QList<QPointF> all;
        // Zero means a line without markers; redraw then leaves them off at any zoom.
        double markerSize = 0;
        // Set by AddSeries and used to find the range in sight; a band keeps kNone.
        Axis x = kNone;
    };

    // The x range in sight of a series and the pixel columns of the plot. A plot not laid out
    // yet counts as a wide one; its first layout draws the series anew.
    void redraw(SeriesEntry& e) {
        const QAbstractAxis* axis = axisAt(e.x);
        // The limits are taken in the unit of the points' x values, which for a time axis is
        // milliseconds since the epoch.
        double from = 0, to = 0;
        if (auto* t = qobject_cast<const QDateTimeAxis*>(axis)) {
            from = double(t->min().toMSecsSinceEpoch());
            to = double(t->max().toMSecsSinceEpoch());
        } else if (auto* v = qobject_cast<const QValueAxis*>(axis)) {
            from = v->min();
            to = v->max();
        }
        constexpr double kUnlaidWidth = 1920;
        // Columns are counted in device pixels: a plot 600 wide at a ratio of 1.5 has 900.
        // Counting logical pixels would draw the line too coarsely on such a screen.
        const double width = chart()->plotArea().width() >= 1 ? chart()->plotArea().width() * devicePixelRatioF() : kUnlaidWidth;
        const TColumnReduction r = ReduceToColumns(e.all, from, to, ClampedInt(std::ceil(width)));
        // Markers depend on the points in sight, so they can appear on zooming in and vanish on
        // zooming out. When they show, the slice from sliceBegin up to but not including sliceEnd
        // is drawn: 40 and 100 give 60 points.
        const bool markers = e.markerSize > 0 && MarkersApart(r.visible, width, e.markerSize);
        // Marked points are all drawn: a marker dropped in a column could have been told apart.
        e.points->replace(markers ? e.all.mid(r.sliceBegin, r.sliceEnd - r.sliceBegin) : r.points);
        e.points->setPointsVisible(markers);
    }
    // For a changed range: only the reduced lines on this x axis are affected. redrawAll serves a
    // changed plot width, which affects all reduced lines.
    void redrawOn(Axis x) {
        for (SeriesEntry& e : series_)
            if (e.reduced && e.x == x) redraw(e);
    }
    void redrawAll() {
        for (SeriesEntry& e : series_)
            if (e.reduced) redraw(e);
    }

    // Takes over the style and returns the axis' place in axes_ as its handle. A zero size, count
    // or angle, or an empty format, leaves Qt's default in force.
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
        // Pushed together with the axis, so that one handle finds both. Nothing is removed from
        // either list, so handles stay valid.
        sides_.push_back(side);
        return Axis(axes_.size() - 1);
    }
    Series addSeries(QAbstractSeries* shown, QXYSeries* points, const QString& name, Axis x, Axis y) {
        shown->setObjectName(name);
        // The series must be in the chart before an axis can be attached to it. An axis handle
        // that is out of range attaches nothing.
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

    // Ticks at each round step inside [min, max] (widen: the range grows to the next ones
    // outside), each closing a category that is labelled on its value.
    static void roundTicks(QCategoryAxis* c, double min, double max, bool widen) {
        const TAxisTicks t = RoundTicks(min, max, widen);
        // Category labels must be unique on an axis, so the old ones are removed before the new
        // are added. The loop runs over a returned list of labels, which the removals do not
        // change.
        for (const QString& label : c->categoriesLabels()) c->remove(label);
        // A category reaches from the end of the one before it to its own value. Starting one step
        // lower gives the first one a width too: from 0 with step 10, the start is -10 and the
        // first category ends at 0, where its label stands.
        c->setStartValue(t.from - t.step);
        for (double v : t.values) c->append(FormatRealFixed(v, t.decimals), v);
        c->setRange(t.from, t.to);
    }

    std::vector<QAbstractAxis*> axes_;
    std::vector<Qt::Alignment> sides_;
    std::vector<SeriesEntry> series_;
    bool zoomAndScroll_ = false;
    bool reduce_ = false;
    bool scrolling_ = false;
    // The pointer's position at the last scroll step; it has a meaning only while scrolling_ is
    // set.
    QPointF last_;
};

} // namespace

// The panel is a widget under the given parent, which deletes it with its other children. Without
// a parent the caller has to do so.
TChartPanel* MakeChart(QWidget* parent, const QString& name, const TChartOptions& options) {
    return new TQtChartPanel(parent, name, options);
}
