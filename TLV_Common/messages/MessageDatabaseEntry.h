#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QString>

namespace TLV_Common {

// The texts of one message identifier as read from a message file.
class TLV_COMMON_EXPORT CMessageDatabaseEntry
{
public:
    CMessageDatabaseEntry(QString symbolicName, QString severity, QString facility,
                          QString caption, QString cause, QString remedy);

    QString getSymbolicName() const { return m_SymbolicName; }
    QString getSeverity() const { return m_Severity; }
    QString getFacility() const { return m_Facility; }
    QString getCaption() const { return m_Caption; }
    QString getCause() const { return m_Cause; }
    QString getRemedy() const { return m_Remedy; }

private:
    QString m_SymbolicName;
    QString m_Severity;
    QString m_Facility;
    QString m_Caption;
    QString m_Cause;
    QString m_Remedy;
};

} // namespace TLV_Common
