#include "TLV_Kovlink/sysmsg/SystemMessage.h"

#include "TLV_Kovlink/base/ObjectCounter.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <cstdio>
#include <utility>

namespace TLV_Kovlink {

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 1 for a stray byte.
size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    return 1;
}

// Whether text[at] starts a character that XML 1.0 allows, and its length.
bool allowedCharacter(const std::string& text, size_t at, size_t& length)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    length = 1;
    if (byte < 0x20)
        return byte == '\t' || byte == '\n' || byte == '\r';
    if (byte < 0x80)
        return true;
    length = sequenceLength(byte);
    if (length == 1 || at + length > text.size())
        return false;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return false;
    if (length == 3) {
        const auto second = static_cast<unsigned char>(text[at + 1]);
        const auto third = static_cast<unsigned char>(text[at + 2]);
        if (byte == 0xE0 && second < 0xA0)
            return false; // overlong
        if (byte == 0xED && second >= 0xA0)
            return false; // surrogate halves
        if (byte == 0xEF && second == 0xBF && (third == 0xBE || third == 0xBF))
            return false; // U+FFFE, U+FFFF
    }
    if (length == 4) {
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if ((byte == 0xF0 && second < 0x90) || (byte == 0xF4 && second >= 0x90))
            return false;
    }
    return true;
}

std::string attribute(const char* name, const std::string& escapedValue)
{
    return std::string(" ") + name + "=\"" + escapedValue + "\"";
}

} // namespace

CSystemMessageBase::CSystemMessageBase(std::string name, int32_t controllerHandle)
    : m_name(std::move(name)), m_id(uint32_t(takeObjectId())), m_controllerHandle(controllerHandle)
{
    CMessageManager::instance();
}

CSystemMessageBase::CSystemMessageBase(const CSystemMessageBase& other)
    : CTELVORObject(other),
      m_name(other.m_name),
      m_level(other.m_level),
      m_pendingCount(other.m_pendingCount),
      m_id(other.m_id),
      m_controllerHandle(other.m_controllerHandle)
{
}

CSystemMessageBase::~CSystemMessageBase() = default;

void CSystemMessageBase::copyChildrenFrom(const CSystemMessageBase& other)
{
    for (const auto& child : other.m_children)
        m_children.push_back(child->clone());
}

std::string CSystemMessageBase::getXmlHeader() const
{
    std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SYSMESSAGE";
    header += attribute("ID", std::to_string(m_id));
    if (m_controllerHandle != -1)
        header += attribute("ControllerHandle", std::to_string(uint32_t(m_controllerHandle)));
    const std::string stamp = localTimeStamp();
    const size_t blank = stamp.find(' ');
    header += attribute("Date", stamp.substr(0, 10));
    header += attribute("Time", blank == std::string::npos ? std::string() : stamp.substr(blank + 1));
    const auto uptime = CControllerCollection::instance().elapsedSinceStart();
    char uptimeText[48];
    std::snprintf(uptimeText, sizeof uptimeText, "%lld.%06lld", static_cast<long long>(uptime.count() / 1000000),
                  static_cast<long long>(uptime.count() % 1000000));
    header += attribute("Uptime", uptimeText);
    header += ">\n";
    return header;
}

std::string CSystemMessageBase::getXmlFooter() const
{
    return "</SYSMESSAGE>\n";
}

std::string CSystemMessageBase::escapeXml(const std::string& text) const
{
    std::string escaped;
    escaped.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t length = 1;
        if (!allowedCharacter(text, at, length)) {
            at += length;
            continue;
        }
        switch (text[at]) {
        case '"': escaped += "&quot;"; break;
        case '&': escaped += "&amp;"; break;
        case '\'': escaped += "&apos;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped.append(text, at, length); break;
        }
        at += length;
    }
    return escaped;
}

void CSystemMessageBase::addChild(std::unique_ptr<CSystemMessageBase> message)
{
    if (!message)
        return;
    // Below the nearest object above it: the last child when that one is
    // higher, else this object. A level the tree has no parent for (a gap,
    // or not below this object at all) still keeps the message in the tree.
    if (!m_children.empty() && m_children.back()->getLevel() < message->getLevel())
        m_children.back()->addChild(std::move(message));
    else
        m_children.push_back(std::move(message));
}

std::string CSystemMessageBase::toRawText() const
{
    return rawTextAtLevel(m_level);
}

std::string CSystemMessageBase::toXml() const
{
    // A document of its own whatever the level it came with: the header, the
    // tree from the top, the footer.
    return getXmlHeader() + xmlAtLevel(0) + getXmlFooter();
}

CSystemMessage::CSystemMessage(std::string name, int32_t controllerHandle)
    : CSystemMessageBase(std::move(name), controllerHandle)
{
}

void CSystemMessage::addParameter(const CSystemMessageParameter& parameter)
{
    m_parameters.push_back(parameter);
}

void CSystemMessage::addParameter(std::string name, std::string value)
{
    m_parameters.emplace_back(std::move(name), std::move(value));
}

void CSystemMessage::addParameter(std::string name, const char* value)
{
    m_parameters.emplace_back(std::move(name), std::string(value ? value : ""));
}

void CSystemMessage::addParameter(std::string name, int64_t value)
{
    m_parameters.emplace_back(std::move(name), value);
}

void CSystemMessage::addParameter(std::string name, uint64_t value)
{
    m_parameters.emplace_back(std::move(name), value);
}

void CSystemMessage::addParameter(std::string name, double value)
{
    m_parameters.emplace_back(std::move(name), value);
}

void CSystemMessage::addParameter(std::string name, bool value)
{
    m_parameters.emplace_back(std::move(name), value);
}

std::unique_ptr<CSystemMessageBase> CSystemMessage::clone() const
{
    auto copy = std::unique_ptr<CSystemMessage>(new CSystemMessage(*this));
    copy->copyChildrenFrom(*this);
    return copy;
}

std::string CSystemMessage::rawTextAtLevel(int32_t level) const
{
    std::string text = "MESSAGEBEGIN\nNAME=" + getName() + "\nLEVEL=" + std::to_string(level) +
                       "\nARGC=" + std::to_string(m_parameters.size()) + "\n";
    for (const auto& parameter : m_parameters)
        text += parameter.name() + "=" + parameter.value() + "\n";
    for (const auto& child : children())
        text += child->rawTextAtLevel(child->getLevel());
    text += "MESSAGEEND\n";
    return text;
}

std::string CSystemMessage::xmlAtLevel(int32_t level) const
{
    std::string xml;
    const std::string pad = indent(level);
    xml += pad + "<MESSAGE" + attribute("Name", escapeXml(getName())) + attribute("Caller", escapeXml(m_caller)) +
           attribute("Facility", escapeXml(m_facility)) + ">\n";
    for (const auto& parameter : m_parameters)
        xml += pad + "  <PARAM" + attribute("Name", escapeXml(parameter.name())) +
               attribute("Value", escapeXml(parameter.value())) + "/>\n";
    for (const auto& child : children())
        xml += child->xmlAtLevel(level + 1);
    xml += pad + "</MESSAGE>\n";
    return xml;
}

CSystemMessageContext::CSystemMessageContext(std::string name, int32_t controllerHandle)
    : CSystemMessageBase(std::move(name), controllerHandle)
{
}

std::unique_ptr<CSystemMessageBase> CSystemMessageContext::clone() const
{
    auto copy = std::unique_ptr<CSystemMessageContext>(new CSystemMessageContext(*this));
    copy->copyChildrenFrom(*this);
    return copy;
}

std::string CSystemMessageContext::rawTextAtLevel(int32_t level) const
{
    std::string text = "CONTEXTBEGIN\nNAME=" + getName() + "\nLEVEL=" + std::to_string(level) + "\nCONTEXTEND\n";
    for (const auto& child : children())
        text += child->rawTextAtLevel(level + 1);
    return text;
}

std::string CSystemMessageContext::xmlAtLevel(int32_t level) const
{
    std::string xml;
    const std::string pad = indent(level);
    xml += pad + "<CONTEXT" + attribute("Name", escapeXml(getName())) + ">\n";
    for (const auto& child : children())
        xml += child->xmlAtLevel(level + 1);
    xml += pad + "</CONTEXT>\n";
    return xml;
}

} // namespace TLV_Kovlink
