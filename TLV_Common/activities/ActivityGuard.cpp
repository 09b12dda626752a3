/*
 * Ties the level of an activity to the life of a guard object, or to the span between two
 * setActivity calls.
 */
#include "TLV_Common/activities/ActivityGuard.h"

#include "TLV_Common/activities/Activity.h"

namespace TLV_Common {

CActivityGuard::CActivityGuard(CActivity* activity)
    : m_activity(activity)
{
    if (m_activity)
        m_activity->inc();
}

CActivityGuard::~CActivityGuard()
{
    if (m_activity)
        m_activity->dec();
    m_activity = nullptr;
}

void CActivityGuard::setActivity(CActivity* activity)
{
    // Setting the same activity again at level 1 passes through 0 and so reports a stop and a
    // start.
    if (m_activity)
        m_activity->dec();
    m_activity = activity;
    if (m_activity)
        m_activity->inc();
}

} // namespace TLV_Common
