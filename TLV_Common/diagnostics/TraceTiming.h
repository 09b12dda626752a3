#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QElapsedTimer>
#include <QString>

namespace TLV_Common {

// Traces its own duration as "<name> <ms> ms" when it goes out of scope.
class TLV_COMMON_EXPORT CTraceTiming
{
public:
    CTraceTiming();
    explicit CTraceTiming(const QString& name);
    ~CTraceTiming();

    CTraceTiming(const CTraceTiming&) = default;
    CTraceTiming& operator=(const CTraceTiming&) = default;

private:
    QElapsedTimer m_timer;
    QString m_name;
};

} // namespace TLV_Common
