#include "TLV_Kovlink/model/NodeObject.h"

#include <cstring>
#include <utility>

namespace TLV_Kovlink {

using ValueGuard = std::lock_guard<std::recursive_mutex>;

CNodeObject::CNodeObject(CController* controller, std::string fullName)
    : m_controller(controller), m_fullName(std::move(fullName))
{
}

CNodeObject::~CNodeObject()
{
    ValueGuard guard(nodeValueLock());
    m_pending.clear();
}

void CNodeObject::setVarType(int32_t type)
{
    ValueGuard guard(nodeValueLock());
    if (type != m_varType)
        m_pending.clear();
    m_varType = type;
}

void CNodeObject::setPendingInteger(int64_t value)
{
    ValueGuard guard(nodeValueLock());
    m_pending.clear();
    m_pending.integer = value;
}

void CNodeObject::setPendingReal(double value)
{
    ValueGuard guard(nodeValueLock());
    m_pending.clear();
    m_pending.real = value;
}

void CNodeObject::setPendingBool(bool value)
{
    setPendingInteger(value ? 1 : 0);
}

void CNodeObject::setPendingText(const char* text)
{
    ValueGuard guard(nodeValueLock());
    m_pending.clear();
    if (text)
        m_pending.text = std::make_unique<std::string>(text);
}

void CNodeObject::setPendingBinary(const void* bytes, size_t byteCount)
{
    ValueGuard guard(nodeValueLock());
    m_pending.clear();
    m_pending.binaryWords = int32_t((byteCount + 1) / 2);
    m_pending.binaryOdd = (byteCount % 2) != 0;
    m_pending.binary.assign(size_t(m_pending.binaryWords) * 2, 0);
    if (byteCount)
        std::memcpy(m_pending.binary.data(), bytes, byteCount);
}

int64_t CNodeObject::pendingInteger() const
{
    ValueGuard guard(nodeValueLock());
    return m_pending.integer;
}

double CNodeObject::pendingReal() const
{
    ValueGuard guard(nodeValueLock());
    return m_pending.real;
}

bool CNodeObject::hasPendingText() const
{
    ValueGuard guard(nodeValueLock());
    return m_pending.text != nullptr;
}

int32_t CNodeObject::getPendingValueAsString(char* buffer, uint32_t& length) const
{
    ValueGuard guard(nodeValueLock());
    if (!isTextType(m_varType))
        return -4;
    const std::string empty;
    const std::string& text = m_pending.text ? *m_pending.text : empty;
    if (!buffer || length <= text.size()) {
        length = uint32_t(text.size());
        return -3;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    length = uint32_t(text.size());
    return 0;
}

void CNodeObject::pendingBinary(std::vector<uint8_t>& bytes, int32_t& words, bool& odd) const
{
    ValueGuard guard(nodeValueLock());
    bytes = m_pending.binary;
    words = m_pending.binaryWords;
    odd = m_pending.binaryOdd;
}

} // namespace TLV_Kovlink
