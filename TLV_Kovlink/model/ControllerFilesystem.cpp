#include "TLV_Kovlink/model/ControllerFilesystem.h"

namespace TLV_Kovlink {

CControllerFilesystem::CControllerFilesystem(CController* controller)
    : m_controller(controller)
{
}

CControllerFilesystem::~CControllerFilesystem()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_entries.clear();
    }
    // Wake anyone still waiting before the lock object goes away.
    m_condition.notify_all();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_active = false;
}

} // namespace TLV_Kovlink
