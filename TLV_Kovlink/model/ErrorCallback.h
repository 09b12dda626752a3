/*
 * Holds an error function together with the code, text and controller handle of one report, which
 * setReport fills in and the getters hand back for the call.
 */
#pragma once

#include "TLV_Kovlink/model/CallbackBase.h"

#include <cstdint>
#include <string>

namespace TLV_Kovlink {

using ErrorFunction = void (*)(int32_t code, const char* text, int32_t controller);

// A library-wide error callback, and (copied) one queued call of it.
class CErrorCallback : public CCallbackBase {
public:
    explicit CErrorCallback(ErrorFunction function) : m_function(function) {}

    ErrorFunction function() const { return m_function; }
    int32_t controllerHandle() const { return m_controllerHandle; }
    int32_t code() const { return m_code; }
    const std::string& text() const { return m_text; }
    void setReport(int32_t code, const char* text, int32_t controllerHandle)
    {
        m_code = code;
        // A null text becomes an empty one. The string is a copy, so the caller's buffer need not
        // outlive this call.
        m_text = text ? text : "";
        m_controllerHandle = controllerHandle;
    }

private:
    ErrorFunction m_function;
    int32_t m_controllerHandle = -1;
    int32_t m_code = 0;
    std::string m_text;
};

} // namespace TLV_Kovlink
