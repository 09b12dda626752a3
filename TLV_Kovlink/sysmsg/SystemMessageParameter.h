#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <string>

namespace TLV_Kovlink {

// One named parameter of a system message; every kind of value is kept as text.
class CSystemMessageParameter : public CTELVORObject {
public:
    CSystemMessageParameter(std::string name, std::string value);
    CSystemMessageParameter(std::string name, int64_t value);
    CSystemMessageParameter(std::string name, uint64_t value);
    // Written as a stream writes a double by default (six significant digits).
    CSystemMessageParameter(std::string name, double value);
    // "1" or "0".
    CSystemMessageParameter(std::string name, bool value);

    const std::string& name() const { return m_name; }
    const std::string& value() const { return m_value; }

private:
    std::string m_name;
    std::string m_value;
};

} // namespace TLV_Kovlink
