#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/activities/Activity.h"

namespace TLV_Common {

// The process-wide activity for work the user has to wait for (wait cursor).
class TLV_COMMON_EXPORT CForegroundActivity : public CActivity
{
    Q_OBJECT

public:
    static CForegroundActivity* instance();

private:
    explicit CForegroundActivity(QObject* parent);
    explicit CForegroundActivity(ActivityType type);
    ~CForegroundActivity() override;

    static void release();
    static CForegroundActivity* g_Instance;
};

} // namespace TLV_Common
