/*
 * Measures the time from construction to destruction and sends it through
 * CTraceFunctionHelper::trace(), at the indentation in force when the scope ends.
 */
#include "TLV_Common/diagnostics/TraceTiming.h"

#include "TLV_Common/diagnostics/TraceFunctionHelper.h"

namespace TLV_Common {

CTraceTiming::CTraceTiming()
{
    m_timer.start();
}

CTraceTiming::CTraceTiming(const QString& name)
    : m_name(name)
{
    m_timer.start();
}

CTraceTiming::~CTraceTiming()
{
    CTraceFunctionHelper::trace(QStringLiteral("%1 %2 ms").arg(m_name).arg(m_timer.elapsed()));
}

} // namespace TLV_Common
