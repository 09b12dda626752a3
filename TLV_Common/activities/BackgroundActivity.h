#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/activities/Activity.h"

namespace TLV_Common {

// The process-wide activity for work that goes on while the user may continue (busy cursor).
class TLV_COMMON_EXPORT CBackgroundActivity : public CActivity
{
    Q_OBJECT

public:
    static CBackgroundActivity* instance();

private:
    explicit CBackgroundActivity(QObject* parent);
    explicit CBackgroundActivity(ActivityType type);
    ~CBackgroundActivity() override;

    static void release();
    static CBackgroundActivity* g_Instance;
};

} // namespace TLV_Common
