// A chart that draws a long line from a few points per pixel column must look as the same
// chart drawing every point: both are rendered side by side and compared pixel column by column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <memory>
#include <vector>

#include "core/ui/ChartPanel.h"

// A point as "(x, y)" in a failure's message.
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }

namespace {

constexpr double kDayMs = 86400000.0;
const double kStart = double(QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch());

// A year of 10,000 measurements around 8 with spikes up and down that stand alone in their
// pixel column, every 613th up to 13 and every 1,009th down to 3.
QList<QPointF> yearWithSpikes() {
    QList<QPointF> points;
    for (int i = 0; i < 10000; ++i) {
        double y = 8 + 0.4 * std::sin(i * 0.05) + 0.15 * std::sin(i * 1.7);
        if (i % 613 == 300) y = 13;
        if (i % 1009 == 500) y = 3;
        points.append(QPointF(kStart + i * (365 * kDayMs / 10000), y));
    }
    return points;
}

struct Chart {
    std::unique_ptr<QWidget> view;
    TChartPanel* panel = nullptr;
    TChartPanel::Axis time = TChartPanel::kNone, left = TChartPanel::kNone;
    TChartPanel::Series line = TChartPanel::kNone;

    explicit Chart(bool reduce, double markerSize = 0) {
        TChartOptions options;
        options.reduceToColumns = reduce;
        options.zoomAndScroll = true;
        panel = MakeChart(nullptr, QStringLiteral("Chart"), options);
        view.reset(panel->Widget());
        time = panel->AddTimeAxis(Qt::AlignBottom);
        left = panel->AddValueAxis(Qt::AlignLeft);
        panel->SetAxisRange(left, 0, 15);
        TSeriesStyle style;
        style.pen = QPen(QColor(0, 0, 255), 2);
        style.markerSize = markerSize;
        line = panel->AddSeries(QStringLiteral("Line"), style, time, left);
        view->resize(700, 360);
        view->show();
        showRange(kStart - kDayMs, kStart + 366 * kDayMs);
        panel->SetPoints(line, yearWithSpikes());
    }
    void showRange(double from, double to) {
        panel->SetTimeRange(time, QDateTime::fromMSecsSinceEpoch(qint64(from), Qt::UTC),
                            QDateTime::fromMSecsSinceEpoch(qint64(to), Qt::UTC), QStringLiteral("dd.MM"));
    }
    QImage image() {
        QApplication::processEvents();
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// A pixel of the blue line (antialiased edges included); grid lines and labels are grey or black.
bool ink(QRgb p) { return qBlue(p) - std::max(qRed(p), qGreen(p)) > 60; }

// The line's extent in each pixel column of an image: its topmost and lowest pixel, -1 for none.
struct Extent {
    std::vector<int> top, bottom;
};
Extent extentOf(const QImage& image) {
    Extent e{std::vector<int>(size_t(image.width()), -1), std::vector<int>(size_t(image.width()), -1)};
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (ink(image.pixel(x, y))) {
                if (e.top[size_t(x)] < 0) e.top[size_t(x)] = y;
                e.bottom[size_t(x)] = y;
            }
    return e;
}

// The two images look the same when every pixel column of the line in one is matched in the
// other within a column to either side (antialiasing spreads a near-vertical line over two or
// three columns) and within a pixel up and down: no peak lost, none added.
void expectSameLook(const QImage& full, const QImage& reduced, const char* what) {
    ASSERT_EQ(full.size(), reduced.size());
    const Extent e[2] = {extentOf(full), extentOf(reduced)};
    const char* names[2] = {"every point", "a few points per column"};
    int columnsWithLine = 0;
    for (int k = 0; k < 2; ++k) {
        const Extent &one = e[k], &other = e[1 - k];
        for (int x = 0; x < full.width(); ++x) {
            if (one.top[size_t(x)] < 0) continue;
            if (k == 0) ++columnsWithLine;
            int top = -1, bottom = -1;
            for (int n = std::max(0, x - 1); n <= std::min(full.width() - 1, x + 1); ++n) {
                if (other.top[size_t(n)] < 0) continue;
                top = top < 0 ? other.top[size_t(n)] : std::min(top, other.top[size_t(n)]);
                bottom = std::max(bottom, other.bottom[size_t(n)]);
            }
            ASSERT_GE(top, 0) << what << ": the line drawn from " << names[k] << " in pixel column " << x << " is missing beside it";
            // Higher or lower here than anywhere beside it in the other: a peak the other lost.
            EXPECT_GE(one.top[size_t(x)], top - 1) << what << ": a peak drawn from " << names[k] << " only, in pixel column " << x;
            EXPECT_LE(one.bottom[size_t(x)], bottom + 1) << what << ": a trough drawn from " << names[k] << " only, in pixel column " << x;
        }
    }
    EXPECT_GT(columnsWithLine, full.width() / 2) << what << ": the line is drawn across the plot";
}

TEST(ChartPanelReduced, AYearWithSpikesLooksAsEveryPointDrawn) {
    Chart full(false), reduced(true);
    const QImage a = full.image(), b = reduced.image();
    expectSameLook(a, b, "a year");
    // The spikes reach 13 and 3 on a scale of 0..15: the line spans 2/3 of the plot's height.
    const QRectF plot = reduced.panel->PlotArea();
    int top = b.height(), bottom = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (ink(b.pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(top, plot.top() + plot.height() * (15 - 13) / 15.0, 2.0);
    EXPECT_NEAR(bottom, plot.top() + plot.height() * (15 - 3) / 15.0, 2.0);
    // At most four points per pixel column and the two neighbours; no markers in the crowd.
    EXPECT_LE(reduced.panel->DrawnPoints(reduced.line).size(), 4 * std::ceil(plot.width() * reduced.view->devicePixelRatioF()) + 2);
    EXPECT_EQ(reduced.panel->Points(reduced.line).size(), 10000);
    EXPECT_EQ(full.panel->DrawnPoints(full.line).size(), 10000);
}

TEST(ChartPanelReduced, AZoomedWeekLooksAsEveryPointDrawnAndDrawsEachOfIt) {
    Chart full(false), reduced(true);
    // Days 100 to 107 from the first point: measurements 2740 to 2931.
    for (Chart* c : {&full, &reduced}) c->showRange(kStart + 100 * kDayMs, kStart + 107 * kDayMs);
    expectSameLook(full.image(), reduced.image(), "a week");
    const QList<QPointF> all = yearWithSpikes(), drawn = reduced.panel->DrawnPoints(reduced.line);
    EXPECT_EQ(drawn, all.mid(2739, 2933 - 2739)) << "every measurement of the week and its two neighbours";
}

TEST(ChartPanelReduced, AScrollDrawsTheRangeScrolledTo) {
    Chart reduced(true);
    reduced.showRange(kStart + 100 * kDayMs, kStart + 107 * kDayMs);
    reduced.image();
    QWidget* viewport = reduced.panel->Viewport();
    const QPointF from(400, 150), to(100, 150);
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::RightButton, Qt::RightButton, {});
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::RightButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::RightButton, Qt::NoButton, {});
    for (QMouseEvent* e : {&press, &move, &release}) QApplication::sendEvent(viewport, e);
    const double min = reduced.panel->AxisMin(reduced.time), max = reduced.panel->AxisMax(reduced.time);
    ASSERT_GT(min, kStart + 101 * kDayMs) << "the drag scrolled the week later";
    const QList<QPointF> drawn = reduced.panel->DrawnPoints(reduced.line);
    for (const QPointF& p : yearWithSpikes())
        if (p.x() >= min && p.x() <= max) {
            ASSERT_TRUE(drawn.contains(p)) << "a measurement in sight is drawn";
        }
}

TEST(ChartPanelReduced, MarkersWhereTheyCanBeToldApart) {
    Chart reduced(true, 4);
    reduced.image();
    EXPECT_FALSE(reduced.panel->MarkersShown(reduced.line)) << "10,000 markers in 700 pixels";
    // One day: measurements 2740 to 2767, some 20 pixels apart, and the two neighbours.
    reduced.showRange(kStart + 100 * kDayMs, kStart + 101 * kDayMs);
    reduced.image();
    EXPECT_TRUE(reduced.panel->MarkersShown(reduced.line));
    EXPECT_EQ(reduced.panel->DrawnPoints(reduced.line), yearWithSpikes().mid(2739, 2769 - 2739));
    // A chart that draws every point keeps its markers.
    Chart full(false, 4);
    EXPECT_TRUE(full.panel->MarkersShown(full.line));
}

} // namespace
