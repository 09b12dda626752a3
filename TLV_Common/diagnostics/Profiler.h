#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/helpers/ThreadSafeCounter.h"

#include <QObject>

namespace TLV_Common {

enum ProfilingLevelType {
    ProfilingLevelNone = 0,
    ProfilingLevelSections = 1
};

// Counts the profiled sections that are open at a time.
class TLV_COMMON_EXPORT CProfiler : public QObject
{
    Q_OBJECT

public:
    static CProfiler* instance();

    void start();
    void stop();
    void initialize(ProfilingLevelType level);
    // Number of sections open now.
    quint32 openSections() const;

private:
    explicit CProfiler(QObject* parent = nullptr);
    ~CProfiler() override;

    static void release();

    CThreadSafeCounter m_openSections;

    static CProfiler* g_Instance;
};

} // namespace TLV_Common
