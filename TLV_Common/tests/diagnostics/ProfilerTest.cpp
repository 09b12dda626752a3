#include "TLV_Common/diagnostics/Profiler.h"
#include "TLV_Common/diagnostics/ProfilerGuard.h"

#include <gtest/gtest.h>

using TLV_Common::CProfiler;
using TLV_Common::CProfilerGuard;

TEST(Profiler, GuardsCountOpenSectionsToNestingDepth)
{
    CProfiler* profiler = CProfiler::instance();
    EXPECT_EQ(profiler, CProfiler::instance());
    const quint32 before = profiler->openSections();
    {
        CProfilerGuard outer;
        CProfilerGuard inner(profiler);
        EXPECT_EQ(before + 2, profiler->openSections());
        CProfilerGuard none(nullptr);
        EXPECT_EQ(before + 2, profiler->openSections());
    }
    EXPECT_EQ(before, profiler->openSections());
}
