#pragma once
// What a line chart draws of a long series: no more than a few points per pixel column of its
// plot, so that drawing costs what the plot's width costs, not what the series' length costs,
// and no peak is lost.
#include <QList>
#include <QPointF>

struct TColumnReduction {
    QList<QPointF> points; // what to draw, in x order
    int visible = 0;       // how many points of the series lie in the x range
    // The points in the range and its two neighbours are those from sliceBegin up to sliceEnd.
    qsizetype sliceBegin = 0, sliceEnd = 0;
};

// The points to draw of `points` (in x order) over the x range [from, to] shown in `columns`
// pixel columns: of the points in each column its first, its lowest, its highest and its last,
// in x order and each once, and besides them the last point before the range and the first
// after it, so that the line runs on to both edges. Points that are not in x order, a range that
// is empty or no number, or no columns: every point is drawn.
TColumnReduction ReduceToColumns(const QList<QPointF>& points, double from, double to, int columns);

// Markers of markerSize pixels can be told apart when the points in sight leave on average a
// pixel between two of them on a plot of width pixels.
bool MarkersApart(int visiblePoints, double width, double markerSize);
