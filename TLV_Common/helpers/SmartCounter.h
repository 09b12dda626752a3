#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

namespace TLV_Common {

class CThreadSafeCounter;

// Keeps a counter raised by one for the lifetime of the guard.
class TLV_COMMON_EXPORT CSmartCounter
{
public:
    explicit CSmartCounter(CThreadSafeCounter* counter);
    ~CSmartCounter();

    CSmartCounter(const CSmartCounter&) = delete;
    CSmartCounter& operator=(const CSmartCounter&) = delete;

private:
    CThreadSafeCounter* m_counter = nullptr;
};

} // namespace TLV_Common
