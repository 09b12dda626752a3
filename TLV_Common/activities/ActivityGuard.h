#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

namespace TLV_Common {

class CActivity;

// Holds an activity for one scope: raises its level on construction and
// lowers it on destruction. A null activity is ignored.
class TLV_COMMON_EXPORT CActivityGuard
{
public:
    explicit CActivityGuard(CActivity* activity);
    ~CActivityGuard();

    CActivityGuard(const CActivityGuard&) = delete;
    CActivityGuard& operator=(const CActivityGuard&) = delete;

    void setActivity(CActivity* activity);

private:
    CActivity* m_activity = nullptr;
};

} // namespace TLV_Common
