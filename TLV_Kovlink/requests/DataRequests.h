#pragma once

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

// Result of the data requests when the controller lacks the feature they need.
constexpr int32_t REQUEST_FEATURE_MISSING = -10;

// "ND_QorBuild": builds a subtree below the target from dump text; the
// controller reports the name of the subtree's root.
class CLibraryRequestNDQORBuild : public CLibraryRequestBase {
public:
    CLibraryRequestNDQORBuild(std::string targetPath, int32_t mode, std::string sourceName, std::string text)
        : targetPath(std::move(targetPath)), mode(mode), sourceName(std::move(sourceName)), text(std::move(text))
    {
    }
    int32_t execute() override;
    std::string targetPath;
    int32_t mode;
    std::string sourceName;
    std::string text;
    std::string reportedName;
};

// "ND_QorDump": the dump text of a subtree.
class CLibraryRequestNDQORDump : public CLibraryRequestBase {
public:
    CLibraryRequestNDQORDump(std::string path, std::string secondName)
        : path(std::move(path)), secondName(std::move(secondName))
    {
    }
    int32_t execute() override;
    std::string path;
    std::string secondName;
    std::string text;
};

// "XMLDump": needs the controller's "XMLJobFileFormat" feature.
class CLibraryRequestXMLDump : public CLibraryRequestBase {
public:
    CLibraryRequestXMLDump(std::string path, std::string fileName, bool include, bool form)
        : path(std::move(path)), fileName(std::move(fileName)), include(include), form(form)
    {
    }
    int32_t execute() override;
    std::string path;
    std::string fileName;
    bool include;
    bool form;
    std::string text;
};

// "LoadDataXml": needs the controller's "XMLDataLoad" feature.
class CLibraryRequestLoadDataXML : public CLibraryRequestBase {
public:
    CLibraryRequestLoadDataXML(std::string origin, std::string text) : origin(std::move(origin)), text(std::move(text))
    {
    }
    int32_t execute() override;
    std::string origin;
    std::string text;
};

// "FontUpload": a compiled font, its bytes arriving in the order given.
class CLibraryRequestFontUpload : public CLibraryRequestBase {
public:
    CLibraryRequestFontUpload(const uint8_t* bytes, size_t byteCount) : bytes(bytes, bytes + (bytes ? byteCount : 0)) {}
    int32_t execute() override;
    std::vector<uint8_t> bytes;
};

// The correction grid the controller reports.
struct TLV_CORRECTION_GRID {
    int32_t integers[4]; // the first two: sampling points in x and in y
    double values[6];    // 1st and 4th: least and greatest x, 2nd and 5th: y (millimetres)
    int32_t byteCount;
    uint8_t* data; // new[]-allocated by the library; the caller releases it
};

// "GetCorrectionGrid": fills the caller's record (none: the answer is read
// and discarded).
class CLibraryRequestGetCorrectionGrid : public CLibraryRequestBase {
public:
    explicit CLibraryRequestGetCorrectionGrid(TLV_CORRECTION_GRID* grid) : grid(grid) {}
    int32_t execute() override;
    TLV_CORRECTION_GRID* grid;
};

// "QueryTimedSignalStreamChannelTypes": replaces the signal-stream manager's
// channel list; a NAK keeps it.
class CLibraryRequestTSSChannelTypes : public CLibraryRequestBase {
public:
    int32_t execute() override;
};

// "RequestTimedSignalStreamData": opens a data connection of a channel.
class CLibraryRequestReqTssData : public CLibraryRequestBase {
public:
    CLibraryRequestReqTssData(std::string channelName, std::string secondChannel)
        : channelName(std::move(channelName)), secondChannel(std::move(secondChannel))
    {
    }
    int32_t execute() override;
    std::string channelName;
    std::string secondChannel;
    int32_t connectionId = -1;
};

// "CancelTimedSignalStreamData" of a data connection.
class CLibraryRequestCancelTssData : public CLibraryRequestBase {
public:
    explicit CLibraryRequestCancelTssData(int32_t connectionId) : connectionId(connectionId) {}
    int32_t execute() override;
    int32_t connectionId;
};

int32_t loadDataXml(CController* controller, const std::string& origin, const std::string& text);
int32_t buildTreeFromText(CController* controller, const std::string& targetPath, const std::string& sourceName,
                          const std::string& text, std::string& reportedName);
int32_t dumpTreeAsText(CController* controller, const std::string& path, const std::string& fileName,
                       std::string& text);
int32_t dumpTreeAsXml(CController* controller, const std::string& path, const std::string& fileName, bool include,
                      bool form, std::string& text);
int32_t queryTssChannelTypes(CController* controller);
int32_t uploadFont(CController* controller, const uint8_t* bytes, size_t byteCount);

} // namespace TLV_Kovlink
