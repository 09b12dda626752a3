#include "TLV_Kovlink/transport/DiscoveryReply.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace TLV_Kovlink {

namespace {

constexpr size_t MAXIMUM_HOST_NAME = 127;
constexpr size_t MAXIMUM_ADDRESS = 16;

// A port number in decimal; 0 for anything that is not one.
int32_t parsePort(const char* text)
{
    if (!text || !*text)
        return 0;
    int32_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        value = value * 10 + (*c - '0');
        if (value > 65535)
            return 0;
    }
    return value;
}

// Strict UTF-8: no overlong forms, surrogates or code points above U+10FFFF,
// and no sequence cut short.
bool isValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int following = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < following || *p < low || *p > high)
            return false;
        for (int i = 1; i < following; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += following;
    }
    return true;
}

} // namespace

bool CDiscoveryReply::parse(const char* bytes, size_t size)
{
    *this = CDiscoveryReply();
    if (size < DISCOVERY_REPLY_HEADER_SIZE
        || std::memcmp(bytes, DISCOVERY_REPLY_HEADER, DISCOVERY_REPLY_HEADER_SIZE) != 0)
        return false;
    if (size <= DISCOVERY_REPLY_XML_OFFSET)
        return false;

    // The XML ends at its NUL or at the end of what was received, whichever comes first.
    const char* xmlBegin = bytes + DISCOVERY_REPLY_XML_OFFSET;
    const char* xmlEnd = std::find(xmlBegin, bytes + size, '\0');
    const std::string xml(xmlBegin, xmlEnd);

    // TinyXML steps over a UTF-8 sequence by its lead byte alone, so a cut
    // sequence in front of the NUL makes it read past the text: a reply that
    // is no valid UTF-8 is read byte by byte instead.
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, isValidUtf8(xml) ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
    const TiXmlElement* ports = document.RootElement();
    if (document.Error() || !ports || ports->ValueStr() != "Ports")
        return false;
    const char* hostName = ports->Attribute("HostName");
    if (!hostName)
        return false;
    m_hostName = std::string(hostName).substr(0, MAXIMUM_HOST_NAME);

    for (const TiXmlElement* service = ports->FirstChildElement(); service;
         service = service->NextSiblingElement()) {
        const char* number = service->Attribute("No");
        if (!number)
            continue;
        const int32_t port = parsePort(number);
        const char* kind = service->Attribute("Service");
        if (kind && std::strcmp(kind, "Controller Info") == 0)
            m_controllerInfoPort = port;
        else if (kind && std::strcmp(kind, "Remote Control") == 0)
            m_remoteControlPort = port;

        for (const TiXmlElement* occupant = service->FirstChildElement("OccupiedBy"); occupant;
             occupant = occupant->NextSiblingElement("OccupiedBy")) {
            if (const char* address = occupant->Attribute("IP"))
                m_occupiedBy = std::string(address).substr(0, MAXIMUM_ADDRESS);
        }
    }
    return true;
}

} // namespace TLV_Kovlink
