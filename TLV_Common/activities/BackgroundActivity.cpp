/*
 * Provides the single activity of background type, made on first use and released when the
 * application object is destroyed.
 */
#include "TLV_Common/activities/BackgroundActivity.h"

#include <QCoreApplication>

namespace TLV_Common {

CBackgroundActivity* CBackgroundActivity::g_Instance = nullptr;

CBackgroundActivity::CBackgroundActivity(QObject* parent)
    : CActivity(parent)
{
    // The base constructor taking a parent leaves the type generic, which would not affect the
    // cursor.
    setType(ActivityTypeBackground);
}

CBackgroundActivity::CBackgroundActivity(ActivityType type)
    : CActivity(type)
{
}

CBackgroundActivity::~CBackgroundActivity() = default;

CBackgroundActivity* CBackgroundActivity::instance()
{
    if (!g_Instance) {
        // The base constructor also creates the activity manager if there is none yet.
        g_Instance = new CBackgroundActivity(ActivityTypeBackground);
        qAddPostRoutine(&CBackgroundActivity::release);
    }
    return g_Instance;
}

void CBackgroundActivity::release()
{
    if (g_Instance) {
        g_Instance->deleteLater();
        g_Instance = nullptr;
    }
}

} // namespace TLV_Common
