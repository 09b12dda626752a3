/*
 * Holds a process-wide count of open profiled sections, raised by start() and lowered by stop(),
 * which callers must pair.
 */
#include "TLV_Common/diagnostics/Profiler.h"

#include <QCoreApplication>
#include <QMutex>

namespace TLV_Common {

CProfiler* CProfiler::g_Instance = nullptr;

CProfiler::CProfiler(QObject* parent)
    : QObject(parent)
{
}

CProfiler::~CProfiler() = default;

CProfiler* CProfiler::instance()
{
    // The flag outlives the instance, so release() is registered once even if a new profiler is
    // made after a release.
    static QMutex registrationMutex;
    static bool registered = false;
    {
        QMutexLocker locker(&registrationMutex);
        if (!registered) {
            qAddPostRoutine(&CProfiler::release);
            registered = true;
        }
    }
    if (!g_Instance)
        g_Instance = new CProfiler();
    return g_Instance;
}

void CProfiler::release()
{
    if (g_Instance) {
        g_Instance->deleteLater();
        g_Instance = nullptr;
    }
}

void CProfiler::start()
{
    m_openSections.inc();
}

void CProfiler::stop()
{
    m_openSections.dec();
}

void CProfiler::initialize(ProfilingLevelType level)
{
    // The level has no effect: sections are counted at every level.
    Q_UNUSED(level);
}

quint32 CProfiler::openSections() const
{
    return m_openSections.value();
}

} // namespace TLV_Common
