#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

namespace TLV_Common {

class CProfiler;

// Marks one profiled section for the lifetime of the guard.
class TLV_COMMON_EXPORT CProfilerGuard
{
public:
    CProfilerGuard();
    explicit CProfilerGuard(CProfiler* profiler);
    ~CProfilerGuard();

    CProfilerGuard(const CProfilerGuard&) = delete;
    CProfilerGuard& operator=(const CProfilerGuard& other) = default;

private:
    CProfiler* m_profiler = nullptr;
};

} // namespace TLV_Common
