/*
 * Provides the single activity of foreground type, made on first use and released when the
 * application object is destroyed.
 */
#include "TLV_Common/activities/ForegroundActivity.h"

#include <QCoreApplication>

namespace TLV_Common {

CForegroundActivity* CForegroundActivity::g_Instance = nullptr;

CForegroundActivity::CForegroundActivity(QObject* parent)
    : CActivity(parent)
{
    // The base constructor taking a parent leaves the type generic, which would not affect the
    // cursor.
    setType(ActivityTypeForeground);
}

CForegroundActivity::CForegroundActivity(ActivityType type)
    : CActivity(type)
{
}

CForegroundActivity::~CForegroundActivity() = default;

CForegroundActivity* CForegroundActivity::instance()
{
    if (!g_Instance) {
        // The base constructor also creates the activity manager if there is none yet.
        g_Instance = new CForegroundActivity(ActivityTypeForeground);
        qAddPostRoutine(&CForegroundActivity::release);
    }
    return g_Instance;
}

void CForegroundActivity::release()
{
    if (g_Instance) {
        g_Instance->deleteLater();
        g_Instance = nullptr;
    }
}

} // namespace TLV_Common
