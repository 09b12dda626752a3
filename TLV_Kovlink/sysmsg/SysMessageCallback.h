#pragma once

#include "TLV_Kovlink/model/CallbackBase.h"

#include <cstdint>

namespace TLV_Kovlink {

using SysMsgFunction = void (*)(int32_t controller, int32_t messageId);
using SysMsgExtFunction = void (*)(int32_t controller, int32_t messageId, void* userData);
using SystemMessageFunction = void (*)(int32_t messageId, void* userData);

// One registration of a system-message callback in one of its three forms.
class CSysMessageCallback : public CCallbackBase {
public:
    enum class Form { Simple, Extended, ControllerIndependent };

    explicit CSysMessageCallback(SysMsgFunction function);
    CSysMessageCallback(SysMsgExtFunction function, void* userData);
    CSysMessageCallback(SystemMessageFunction function, void* userData);

    Form form() const { return m_form; }
    // The registered function as a plain address, to find an entry again.
    const void* functionAddress() const;
    // Calls the function in its form; a null function is never called.
    void call(uint32_t messageId) const;

private:
    Form m_form;
    SysMsgFunction m_simple = nullptr;
    SysMsgExtFunction m_extended = nullptr;
    SystemMessageFunction m_independent = nullptr;
};

} // namespace TLV_Kovlink
