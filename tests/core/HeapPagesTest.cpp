#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/HeapPages.h"

namespace {
struct TMapping {
    std::uintptr_t from = 0, to = 0;
    bool heap = false, largePages = false;
};

// The process's mappings with what /proc says of each.
std::vector<TMapping> mappings() {
    std::vector<TMapping> all;
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return all;
    static const QRegularExpression range(QStringLiteral("^([0-9a-f]+)-([0-9a-f]+) "));
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        if (const auto m = range.match(line); m.hasMatch()) {
            all.push_back({m.captured(1).toULongLong(nullptr, 16), m.captured(2).toULongLong(nullptr, 16),
                           line.endsWith(QLatin1String("[heap]")), false});
        } else if (!all.empty() && line.startsWith(QLatin1String("THPeligible:"))) {
            all.back().largePages = line.trimmed().endsWith(QLatin1Char('1'));
        }
    }
    return all;
}

bool largePagesOn() {
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray mode = f.readAll();
    return mode.contains("[always]") || mode.contains("[madvise]");
}
} // namespace

// After the call a block of some megabytes lies in the heap, not in a mapping of its own, and the
// heap is in part eligible for large pages where the kernel has them.
TEST(HeapPages, TheHeapHoldsLargeBlocksAndMayUseLargePages) {
    GrowTheHeapInLargePages();
    const std::size_t size = std::size_t{12} << 20;
    std::unique_ptr<char, decltype(&std::free)> block(static_cast<char*>(std::malloc(size)), &std::free);
    ASSERT_TRUE(block);
    std::memset(block.get(), 1, size);
    const auto at = reinterpret_cast<std::uintptr_t>(block.get());
    bool inHeap = false, large = false;
    for (const TMapping& m : mappings()) {
        if (m.heap && at >= m.from && at < m.to) inHeap = true;
        if (m.heap && m.largePages) large = true;
    }
    EXPECT_TRUE(inHeap) << "a 12 MB block was mapped on its own";
    if (!largePagesOn()) GTEST_SKIP() << "transparent huge pages are off on this machine";
    EXPECT_TRUE(large) << "no part of the heap is advised for large pages";
}
