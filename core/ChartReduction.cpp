/*
 * Thins a sorted series to what a plot of a given width can show. Two binary searches find the
 * points in the x range, then a single pass groups neighbours of the same pixel column and keeps
 * up to four of each group. Input that the searches cannot work on is passed through whole.
 */
#include "core/ChartReduction.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Numbers.h"

namespace {
bool byX(const QPointF& a, const QPointF& b) { return a.x() < b.x(); }
} // namespace

TColumnReduction ReduceToColumns(const QList<QPointF>& points, double from, double to, int columns) {
    TColumnReduction out;
    const auto all = [&] {
        out.points = points;
        out.visible = static_cast<int>(points.size());
        out.sliceEnd = points.size();
        return out;
    };
    if (columns <= 0 || !std::isfinite(from) || !std::isfinite(to) || !(to > from)) return all();
    if (!std::is_sorted(points.cbegin(), points.cend(), byX)) return all();

    const auto begin = std::lower_bound(points.cbegin(), points.cend(), QPointF(from, 0), byX);
    const auto end = std::upper_bound(begin, points.cend(), QPointF(to, 0), byX);
    out.visible = static_cast<int>(end - begin);
    out.sliceBegin = (begin - points.cbegin()) - (begin != points.cbegin() ? 1 : 0);
    out.sliceEnd = (end - points.cbegin()) + (end != points.cend() ? 1 : 0);
    out.points.reserve(std::min<qsizetype>(4 * static_cast<qsizetype>(columns), end - begin) + 2);
    if (begin != points.cbegin()) out.points.append(*(begin - 1));

    const double perColumn = (to - from) / columns;
    // A point exactly at the end of the range computes one index too many and is clamped into the
    // last column: over [0, 10] in 5 columns x = 10 gives 5, so column 4.
    const auto columnOf = [&](double x) { return std::clamp(ClampedInt((x - from) / perColumn), 0, columns - 1); };
    for (auto first = begin; first != end;) {
        const int column = columnOf(first->x());
        auto last = first, low = first, high = first;
        for (auto p = first + 1; p != end && columnOf(p->x()) == column; ++p) {
            last = p;
            if (p->y() < low->y()) low = p;
            if (p->y() > high->y()) high = p;
        }
        std::array<decltype(first), 4> kept = {first, low, high, last};
        // Sorting the iterators restores series order and puts equal ones side by side, so a
        // column with a single point adds it once.
        std::sort(kept.begin(), kept.end());
        for (size_t k = 0; k < kept.size(); ++k)
            if (k == 0 || kept[k] != kept[k - 1]) out.points.append(*kept[k]);
        first = last + 1;
    }
    if (end != points.cend()) out.points.append(*end);
    return out;
}

bool MarkersApart(int visiblePoints, double width, double markerSize) {
    // Ten markers of 9 pixels need 10 x (9 + 1) = 100 pixels.
    return visiblePoints <= 1 || visiblePoints * (markerSize + 1) <= width;
}
