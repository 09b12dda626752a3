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

    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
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
