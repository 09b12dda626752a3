/*
 * Guards a bool with a read-write lock, so readers can share access while a writer has it alone.
 * The operators go through getValue() and setValue(), which release the lock on return; a read
 * followed by a write is therefore not one atomic step.
 */
#include "TLV_Common/helpers/ThreadSafeBool.h"

namespace TLV_Common {

CThreadSafeBool::CThreadSafeBool()
    : m_lock(QReadWriteLock::Recursive)
{
}

CThreadSafeBool::CThreadSafeBool(bool value)
    : m_lock(QReadWriteLock::Recursive)
    , m_value(value)
{
}

CThreadSafeBool::~CThreadSafeBool() = default;

bool CThreadSafeBool::getValue() const
{
    QReadLocker locker(&m_lock);
    return m_value;
}

void CThreadSafeBool::setValue(bool value)
{
    QWriteLocker locker(&m_lock);
    m_value = value;
}

bool CThreadSafeBool::operator!() const
{
    return !getValue();
}

bool CThreadSafeBool::operator==(const CThreadSafeBool& other) const
{
    // The two reads happen one after the other, so either flag may change in between.
    const bool own = getValue();
    return own == other.getValue();
}

void CThreadSafeBool::operator=(const CThreadSafeBool& other)
{
    setValue(other.getValue());
}

} // namespace TLV_Common
