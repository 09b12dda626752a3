#include "TLV_Kovlink/sysmsg/SystemMessageParameter.h"

#include <locale>
#include <sstream>
#include <utility>

namespace TLV_Kovlink {

CSystemMessageParameter::CSystemMessageParameter(std::string name, std::string value)
    : m_name(std::move(name)), m_value(std::move(value))
{
}

CSystemMessageParameter::CSystemMessageParameter(std::string name, int64_t value)
    : m_name(std::move(name)), m_value(std::to_string(value))
{
}

CSystemMessageParameter::CSystemMessageParameter(std::string name, uint64_t value)
    : m_name(std::move(name)), m_value(std::to_string(value))
{
}

CSystemMessageParameter::CSystemMessageParameter(std::string name, double value)
    : m_name(std::move(name))
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    m_value = stream.str();
}

CSystemMessageParameter::CSystemMessageParameter(std::string name, bool value)
    : m_name(std::move(name)), m_value(value ? "1" : "0")
{
}

} // namespace TLV_Kovlink
