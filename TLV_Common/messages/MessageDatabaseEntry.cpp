#include "TLV_Common/messages/MessageDatabaseEntry.h"

namespace TLV_Common {

CMessageDatabaseEntry::CMessageDatabaseEntry(QString symbolicName, QString severity, QString facility,
                                             QString caption, QString cause, QString remedy)
    : m_SymbolicName(std::move(symbolicName))
    , m_Severity(std::move(severity))
    , m_Facility(std::move(facility))
    , m_Caption(std::move(caption))
    , m_Cause(std::move(cause))
    , m_Remedy(std::move(remedy))
{
}

} // namespace TLV_Common
