#pragma once
// The program's heap in large pages. A start allocates some megabytes in small pieces (widgets,
// texts, the window's pictures and buffers) and touches each page of them once: on 4 KB pages
// that is thousands of page faults, a fifth of the start's time.

// Extends the heap at once by 24 MB, more than a start uses, and advises it for 2 MB pages (which
// the kernel gives where transparent huge pages are on, "madvise" or "always"); later growth comes
// in steps of 16 MB. Blocks below 16 MB come from the heap instead of a mapping of their own (the
// C library raises its threshold that far by itself once a program frees such blocks; the
// threshold for giving memory back follows it). Called first thing in main; harmless where large
// pages are off.
void GrowTheHeapInLargePages();
