#include "TLV_Common/activities/Activity.h"

#include "TLV_Common/activities/ActivityManager.h"

namespace TLV_Common {

CActivity::CActivity(QObject* parent)
    : QObject(parent)
{
    CActivityManager::instance()->add(this);
}

CActivity::CActivity(ActivityType type)
    : QObject(nullptr)
    , m_type(type)
{
    CActivityManager::instance()->add(this);
}

CActivity::~CActivity()
{
    // At process end the manager may already be gone; do not make a new one.
    if (CActivityManager* manager = CActivityManager::existingInstance())
        manager->remove(this);
}

void CActivity::inc()
{
    // The three steps are separate on purpose: two racing holders may both
    // report a start, which leads to the same cursor either way.
    const quint32 before = m_level.value();
    m_level.inc();
    const quint32 after = m_level.value();
    if (before == 0 && after >= 1)
        activityHasStarted();
}

void CActivity::dec()
{
    const quint32 before = m_level.value();
    if (before != 0)
        m_level.dec();
    const quint32 after = m_level.value();
    if (before > 0 && after == 0)
        activityHasStopped();
}

int CActivity::getLevel() const
{
    return static_cast<int>(m_level.value());
}

ActivityType CActivity::getType() const
{
    return m_type;
}

void CActivity::setType(ActivityType type)
{
    m_type = type;
}

void CActivity::activityHasStarted()
{
    emit activityStateChanged(this);
}

void CActivity::activityHasStopped()
{
    emit activityStateChanged(this);
}

} // namespace TLV_Common
