#pragma once

#include <QtGlobal>

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace TLV_Common {

// Values of a million points (14 MB a copy) live only while they are read,
// converted and shown. glibc keeps such blocks once freed whenever they lay
// inside its heap rather than at its end (and it serves big blocks from the
// heap once one was freed), so a process that handled a few of them kept
// hundreds of megabytes it no longer used. Called where a large value and its
// copies were dropped, this hands the heap's free pages back to the system
// once such values of `TrimEveryDroppedBytes` together were dropped since the
// last time: a trim after every value walked the whole heap and cost the page
// faults of refilling what it returned at every edit (an undo took several
// times as long), while the bound keeps what the process holds within a few
// values of what it uses.
constexpr qint64 LargeValueBytes = 4 * 1024 * 1024;
constexpr qint64 TrimEveryDroppedBytes = 128 * 1024 * 1024;

inline void releaseFreedHeapMemory(qint64 droppedBytes)
{
    if (droppedBytes < LargeValueBytes)
        return;
#ifdef __GLIBC__
    static std::atomic<qint64> dropped {0};
    if (dropped.fetch_add(droppedBytes) + droppedBytes < TrimEveryDroppedBytes)
        return;
    dropped = 0;
    // Returns whole free pages inside every arena too, not only at its end.
    malloc_trim(0);
#endif
}

} // namespace TLV_Common
