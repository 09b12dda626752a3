#include "TLV_Kovlink/sysmsg/SysMessageCallback.h"

namespace TLV_Kovlink {

CSysMessageCallback::CSysMessageCallback(SysMsgFunction function)
    : m_form(Form::Simple), m_simple(function)
{
}

CSysMessageCallback::CSysMessageCallback(SysMsgExtFunction function, void* userData)
    : m_form(Form::Extended), m_extended(function)
{
    setUserData(userData);
}

CSysMessageCallback::CSysMessageCallback(SystemMessageFunction function, void* userData)
    : m_form(Form::ControllerIndependent), m_independent(function)
{
    setUserData(userData);
}

const void* CSysMessageCallback::functionAddress() const
{
    switch (m_form) {
    case Form::Simple: return reinterpret_cast<const void*>(m_simple);
    case Form::Extended: return reinterpret_cast<const void*>(m_extended);
    case Form::ControllerIndependent: return reinterpret_cast<const void*>(m_independent);
    }
    return nullptr;
}

void CSysMessageCallback::call(uint32_t messageId) const
{
    const auto id = int32_t(messageId);
    switch (m_form) {
    case Form::Simple:
        if (m_simple)
            m_simple(-1, id);
        break;
    case Form::Extended:
        if (m_extended)
            m_extended(-1, id, getUserData());
        break;
    case Form::ControllerIndependent:
        if (m_independent)
            m_independent(id, getUserData());
        break;
    }
}

} // namespace TLV_Kovlink
