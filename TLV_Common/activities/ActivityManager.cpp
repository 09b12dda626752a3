/*
 * Keeps the list of living activities and derives the override cursor from their levels.
 * Activities add and remove themselves in their constructor and destructor; each reported start or
 * stop leads to a recount of the whole list. The lock guards the list alone, since activities may
 * come and go on other threads.
 */
#include "TLV_Common/activities/ActivityManager.h"

#include "TLV_Common/activities/Activity.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace TLV_Common {

CActivityManager* CActivityManager::g_Instance = nullptr;

CActivityManager::CActivityManager(QObject* parent)
    : QObject(parent)
    , m_lock(QReadWriteLock::Recursive)
{
}

CActivityManager::~CActivityManager() = default;

CActivityManager* CActivityManager::instance()
{
    if (!g_Instance) {
        g_Instance = new CActivityManager();
        qAddPostRoutine(&CActivityManager::release);
    }
    return g_Instance;
}

CActivityManager* CActivityManager::existingInstance()
{
    return g_Instance;
}

void CActivityManager::release()
{
    // Clearing the pointer lets activities destroyed later see through existingInstance() that
    // there is no manager left.
    if (g_Instance) {
        g_Instance->deleteLater();
        g_Instance = nullptr;
    }
}

void CActivityManager::add(CActivity* activity)
{
    if (!activity)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_activities.append(activity);
    }
    connect(activity, &CActivity::activityStateChanged, this,
            &CActivityManager::onActivityStateChanged, Qt::AutoConnection);
}

void CActivityManager::remove(CActivity* activity)
{
    if (!activity)
        return;
    {
        // The write lock makes a dying activity wait until a running recount has finished reading
        // its level.
        QWriteLocker locker(&m_lock);
        m_activities.removeOne(activity);
    }
    disconnect(activity, nullptr, this, nullptr);
}

void CActivityManager::updateCursor()
{
    // Without a GUI application there is no cursor to set.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;

    int running[3] = {0, 0, 0};
    {
        QReadLocker locker(&m_lock);
        for (CActivity* activity : qAsConst(m_activities)) {
            const int type = activity->getType();
            if (activity->getLevel() >= 1 && type >= 0 && type < 3)
                ++running[type];
        }
    }

    Qt::CursorShape shape = Qt::ArrowCursor;
    // Foreground wins: one foreground and three background activities give the wait cursor.
    if (running[ActivityTypeForeground] > 0)
        shape = Qt::WaitCursor;
    else if (running[ActivityTypeBackground] > 0)
        shape = Qt::BusyCursor;

    // Other code may have pushed override cursors of its own; the activity
    // cursor replaces all of them.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

void CActivityManager::onActivityStateChanged(QObject* sender)
{
    // A queued call may arrive after the sender has changed again or is gone, so the recount
    // relies on the list instead.
    Q_UNUSED(sender);
    updateCursor();
}

} // namespace TLV_Common
