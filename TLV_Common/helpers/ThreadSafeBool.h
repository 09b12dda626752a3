#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QReadWriteLock>

namespace TLV_Common {

// A flag that any thread may read and write. No operation holds two locks at
// once, so comparing or assigning two flags cannot deadlock.
class TLV_COMMON_EXPORT CThreadSafeBool
{
public:
    CThreadSafeBool();
    explicit CThreadSafeBool(bool value);
    ~CThreadSafeBool();

    CThreadSafeBool(const CThreadSafeBool&) = delete;

    bool getValue() const;
    void setValue(bool value);

    bool operator!() const;
    bool operator==(const CThreadSafeBool& other) const;
    void operator=(const CThreadSafeBool& other);

private:
    mutable QReadWriteLock m_lock;
    bool m_value = false;
};

} // namespace TLV_Common
