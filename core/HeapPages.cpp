#include "core/HeapPages.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void GrowTheHeapInLargePages() {
    constexpr std::size_t kLarge = std::size_t{2} << 20;
    constexpr std::size_t kStep = 8 * kLarge;
    constexpr std::uintptr_t kSmall = 4096;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kStep));
    mallopt(M_TOP_PAD, static_cast<int>(kStep));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kStep));
    // A block that the free space at the heap's top cannot hold extends the heap by a step now;
    // the whole large pages of it beyond what the allocator touched are advised.
    void* block = std::malloc(kStep / 2);
    if (!block) return;
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + 2 * kSmall + kLarge - 1) & ~(kLarge - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kLarge - 1);
    std::free(block);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
