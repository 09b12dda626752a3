#pragma once

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

// "AppEnter": the application's name and the library's client identifier.
class CLibraryRequestAppEnter : public CLibraryRequestBase {
public:
    CLibraryRequestAppEnter(std::string applicationName, std::string clientId)
        : applicationName(std::move(applicationName)), clientId(std::move(clientId))
    {
    }
    int32_t execute() override;
    std::string applicationName;
    std::string clientId;
};

// "CheckVersionNumber": the application's four version numbers and its text.
class CLibraryRequestVersionNumber : public CLibraryRequestBase {
public:
    CLibraryRequestVersionNumber(const std::array<int32_t, 4>& numbers, std::string text)
        : numbers(numbers), text(std::move(text))
    {
    }
    int32_t execute() override;
    std::array<int32_t, 4> numbers;
    std::string text;
};

// "FeatureList": the library's own features, sent without waiting (the answer
// to the controller's own "FeatureList" request). The id, or -1.
class CLibraryRequestFeatureList : public CLibraryRequestBase {
public:
    int32_t execute() override;
};

// "CheckFpgaCompatibility", only towards a controller that lists
// "SupportsFpgaCompatibilityCheck" in version 1 with flags 0; otherwise 0 at once.
class CLibraryRequestFpgaFeatureCheck : public CLibraryRequestBase {
public:
    int32_t execute() override;
};

// "GetBootStatus": always 0; the fields keep false, 0, 0 without an answer.
class CLibraryRequestGetBootStatus : public CLibraryRequestBase {
public:
    int32_t execute() override;
    bool booted = false;
    int16_t firstStatus = 0;
    int16_t secondStatus = 0;
};

// "GetFilesystem": any answer gives 0. The connect sequence asks with an
// empty path, true and the query value 63.
class CLibraryRequestGetFilesystem : public CLibraryRequestBase {
public:
    static constexpr int32_t CONNECT_QUERY = 63;
    explicit CLibraryRequestGetFilesystem(std::string path = std::string(), bool flag = true,
                                          int32_t query = CONNECT_QUERY)
        : path(std::move(path)), flag(flag), query(query)
    {
    }
    int32_t execute() override;
    std::string path;
    bool flag;
    int32_t query;
};

// "GetAttributeList": stores (id, name, value) triples in the controller's
// attribute types up to the first malformed entry; -15 without answer.
class CLibraryRequestGetAttributeList : public CLibraryRequestBase {
public:
    explicit CLibraryRequestGetAttributeList(bool flag = false) : flag(flag) {}
    int32_t execute() override;
    bool flag;
};

// "PLC_GetState": two UINT32 state words.
class CLibraryRequestPLCGetState : public CLibraryRequestBase {
public:
    int32_t execute() override;
    uint32_t firstState = 0;
    uint32_t secondState = 0;
};

// "ProvideGuiResource": the resource's name and bytes, in the controller's order.
class CLibraryRequestProvideGuiResource : public CLibraryRequestBase {
public:
    explicit CLibraryRequestProvideGuiResource(std::string kind = std::string()) : kind(std::move(kind)) {}
    int32_t execute() override;
    std::string kind; // empty: the GUI resource file; "qch", "qhc": the help files
    std::string resourceName;
    std::vector<uint8_t> bytes;
};

// "PilotStart": sent without waiting but registered; the id, or -1.
class CLibraryRequestPilotStart : public CLibraryRequestBase {
public:
    explicit CLibraryRequestPilotStart(int32_t mode) : mode(mode) {}
    int32_t execute() override;
    int32_t mode;
};

// "ExecScript": 0 on ACK.
class CLibraryRequestExecScript : public CLibraryRequestBase {
public:
    explicit CLibraryRequestExecScript(std::string script) : script(std::move(script)) {}
    int32_t execute() override;
    std::string script;
};

// Runs PLC_GetState; on success the second state word goes to both outputs.
int32_t getPlcState(CController* controller, uint32_t& first, uint32_t& second);
// Runs ProvideGuiResource; on success the caller owns a new[] buffer of the
// bytes (none for an empty resource) and its length.
int32_t provideGuiResource(CController* controller, uint8_t*& buffer, int32_t& length, const std::string& kind);

} // namespace TLV_Kovlink
