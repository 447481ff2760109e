#pragma once
// The order of the journal lists' sort: for each position i, the entry with the smallest key among
// positions i..count (the first of equal keys) is swapped into position i. This is a selection
// sort, not stable; a tournament tree gives the same order in n log n instead of n².
#include <algorithm>
#include <utility>
#include <vector>

#include "core/RecordList.h"

template <class T, int Capacity, class Key>
void SelectionSortOrder(RecordList<T, Capacity>& list, Key key) {
    const int n = list.count();
    if (n < 2) return;
    std::vector<double> keys(static_cast<size_t>(n) + 1);
    for (int p = 1; p <= n; ++p) keys[static_cast<size_t>(p)] = key(list[p]);
    std::vector<int> at(static_cast<size_t>(n) + 1); // at[p] = the entry now at position p
    for (int p = 1; p <= n; ++p) at[static_cast<size_t>(p)] = p;
    size_t size = 1;
    while (size < static_cast<size_t>(n)) size <<= 1;
    std::vector<int> tree(2 * size, 0); // positions; 0 = none
    const auto better = [&](int a, int b) {
        if (a == 0) return b;
        if (b == 0) return a;
        const double ka = keys[static_cast<size_t>(at[static_cast<size_t>(a)])];
        const double kb = keys[static_cast<size_t>(at[static_cast<size_t>(b)])];
        if (ka < kb) return a;
        if (kb < ka) return b;
        return std::min(a, b);
    };
    const auto set = [&](int p, bool active) {
        size_t k = size + static_cast<size_t>(p) - 1;
        tree[k] = active ? p : 0;
        for (k /= 2; k >= 1; k /= 2) tree[k] = better(tree[2 * k], tree[2 * k + 1]);
    };
    for (int p = 1; p <= n; ++p) tree[size + static_cast<size_t>(p) - 1] = p;
    for (size_t k = size - 1; k >= 1; --k) tree[k] = better(tree[2 * k], tree[2 * k + 1]);
    for (int i = 1; i <= n; ++i) {
        const int m = tree[1];
        std::swap(at[static_cast<size_t>(i)], at[static_cast<size_t>(m)]);
        set(i, false);
        if (m != i) set(m, true);
    }
    RecordList<T, Capacity> sorted;
    for (int p = 1; p <= n; ++p) sorted.append(std::move(list[at[static_cast<size_t>(p)]]));
    list = std::move(sorted);
}
