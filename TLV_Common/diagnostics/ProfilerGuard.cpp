/*
 * Opens a profiled section on construction and closes it on destruction, on the shared profiler or
 * a given one; a null profiler is ignored.
 */
#include "TLV_Common/diagnostics/ProfilerGuard.h"

#include "TLV_Common/diagnostics/Profiler.h"

namespace TLV_Common {

CProfilerGuard::CProfilerGuard()
    : m_profiler(CProfiler::instance())
{
    m_profiler->start();
}

CProfilerGuard::CProfilerGuard(CProfiler* profiler)
    : m_profiler(profiler)
{
    if (m_profiler)
        m_profiler->start();
}

CProfilerGuard::~CProfilerGuard()
{
    if (m_profiler)
        m_profiler->stop();
    m_profiler = nullptr;
}

} // namespace TLV_Common
