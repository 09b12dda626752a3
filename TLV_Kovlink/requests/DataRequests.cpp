#include "TLV_Kovlink/requests/DataRequests.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/requests/RequestSupport.h"
#include "TLV_Kovlink/services/TimedSignalStreamManager.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace TLV_Kovlink {

int32_t CLibraryRequestNDQORBuild::execute()
{
    auto tree = makeRequest("ND_QorBuild");
    tree->addChild<TOBJ_NAME>(targetPath);
    tree->addChild<TOBJ_INT32>(mode);
    tree->addChild<TOBJ_NAME>(sourceName);
    tree->addChild<TOBJ_STRING>(text);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const auto* name = tagCast<TOBJ_NAME>(answer->firstChild());
    if (!name)
        return REQUEST_REFUSED;
    reportedName = name->text();
    return REQUEST_OK;
}

int32_t CLibraryRequestNDQORDump::execute()
{
    auto tree = makeRequest("ND_QorDump");
    tree->addChild<TOBJ_NAME>(path);
    if (!secondName.empty())
        tree->addChild<TOBJ_NAME>(secondName);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const auto* dump = tagCast<TOBJ_STRING>(answer->firstChild());
    if (!dump)
        return REQUEST_REFUSED;
    text = dump->text();
    return REQUEST_OK;
}

int32_t CLibraryRequestXMLDump::execute()
{
    const auto feature = getController() ? getController()->findFeature("XMLJobFileFormat") : std::nullopt;
    if (!feature)
        return REQUEST_FEATURE_MISSING;
    auto tree = makeRequest("XMLDump");
    if (feature->version > 1)
        tree->addChild<TOBJ_UINT16>(uint16_t(form ? 0 : 1));
    tree->addChild<TOBJ_STRING>(fileName);
    tree->addChild<TOBJ_INT32>(1);
    tree->addChild<TOBJ_STRING>(path);
    tree->addChild<TOBJ_BOOLEAN>(include);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const auto* xml = tagCast<TOBJ_STRING>(answer->firstChild());
    if (!xml)
        return REQUEST_REFUSED;
    text = xml->text();
    return REQUEST_OK;
}

int32_t CLibraryRequestLoadDataXML::execute()
{
    if (!getController() || !getController()->findFeature("XMLDataLoad"))
        return REQUEST_FEATURE_MISSING;
    auto tree = makeRequest("LoadDataXml");
    tree->addChild<TOBJ_STRING>(origin);
    tree->addChild<TOBJ_STRING>(text);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const TAGOBJECT* first = answer->firstChild();
    return !first || tagCast<TOBJ_NAK>(first) ? REQUEST_REFUSED : REQUEST_OK;
}

int32_t CLibraryRequestFontUpload::execute()
{
    auto tree = makeRequest("FontUpload");
    // The controller reads the bytes in the order given; an odd count is marked
    // so that it does not take the pad byte for part of the font.
    if (!tree->addChild(TOBJ_BIN::fromBytes(bytes.data(), bytes.size())))
        return REQUEST_REFUSED;
    std::printf("Sending....\n");
    std::fflush(stdout);
    const auto answer = sendAndWait(std::move(tree));
    std::printf("done....\n");
    std::fflush(stdout);
    return answerResult(answer.get());
}

int32_t CLibraryRequestGetCorrectionGrid::execute()
{
    const auto answer = sendAndWait(makeRequest("GetCorrectionGrid"));
    if (!answer)
        return REQUEST_NO_ANSWER;
    if (!grid)
        return REQUEST_OK;
    // On every failure the record holds no data pointer.
    grid->byteCount = 0;
    grid->data = nullptr;
    const TAGOBJECT* child = answer->firstChild();
    for (int i = 0; i < 4; ++i, child = child->nextSibling()) {
        const auto* number = tagCast<TOBJ_INT32>(child);
        if (!number)
            return REQUEST_REFUSED;
        grid->integers[i] = number->value;
    }
    for (int i = 0; i < 6; ++i, child = child->nextSibling()) {
        const auto* number = tagCast<TOBJ_REAL32>(child);
        if (!number)
            return REQUEST_REFUSED;
        grid->values[i] = double(number->value);
    }
    const auto* bin = tagCast<TOBJ_BIN>(child);
    if (!bin)
        return REQUEST_REFUSED;
    std::vector<uint8_t> bytes;
    appendHostOrderBytes(*bin, bytes);
    grid->byteCount = int32_t(bytes.size());
    if (!bytes.empty()) {
        grid->data = new (std::nothrow) uint8_t[bytes.size()];
        if (!grid->data)
            return REQUEST_REFUSED;
        std::memcpy(grid->data, bytes.data(), bytes.size());
    }
    return REQUEST_OK;
}

int32_t CLibraryRequestTSSChannelTypes::execute()
{
    CController* controller = getController();
    const auto answer = sendAndWait(makeRequest("QueryTimedSignalStreamChannelTypes"));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const TAGOBJECT* child = answer->firstChild();
    if (!child || tagCast<TOBJ_NAK>(child))
        return REQUEST_REFUSED;
    std::vector<CTimedSignalStreamChannelType> channels;
    int32_t result = REQUEST_OK;
    while (child && result == REQUEST_OK) {
        const auto* name = tagCast<TOBJ_NAME>(child);
        if (!name) {
            std::printf("ERROR\n");
            std::fflush(stdout);
            result = REQUEST_REFUSED;
            break;
        }
        const auto* type = tagCast<TOBJ_STRING>(name->nextSibling());
        const auto* count = type ? tagCast<TOBJ_UINT16>(type->nextSibling()) : nullptr;
        if (!count) {
            result = REQUEST_REFUSED;
            break;
        }
        CTimedSignalStreamChannelType channel(name->text(), type->text(), {});
        child = count->nextSibling();
        for (uint16_t i = 0; i < count->value; ++i, child = child->nextSibling()) {
            const auto* axis = tagCast<TOBJ_STRING>(child);
            if (!axis) {
                result = REQUEST_REFUSED;
                break;
            }
            channel.axes.push_back(axis->text());
        }
        if (result == REQUEST_OK)
            channels.push_back(std::move(channel));
    }
    controller->signalStreams().replaceChannelTypes(std::move(channels), result == REQUEST_OK);
    return result;
}

int32_t CLibraryRequestReqTssData::execute()
{
    auto tree = makeRequest("RequestTimedSignalStreamData");
    tree->addChild<TOBJ_NAME>(channelName);
    tree->addChild<TOBJ_STRING>(secondChannel);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const auto* id = tagCast<TOBJ_INT32>(answer->firstChild());
    if (!id)
        return REQUEST_REFUSED;
    connectionId = id->value;
    return REQUEST_OK;
}

int32_t CLibraryRequestCancelTssData::execute()
{
    auto tree = makeRequest("CancelTimedSignalStreamData");
    tree->addChild<TOBJ_INT32>(connectionId);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const auto* id = tagCast<TOBJ_INT32>(answer->firstChild());
    if (!id)
        return REQUEST_REFUSED;
    connectionId = id->value;
    return REQUEST_OK;
}

int32_t loadDataXml(CController* controller, const std::string& origin, const std::string& text)
{
    CLibraryRequestLoadDataXML request(origin, text);
    request.setController(controller);
    return request.execute();
}

int32_t buildTreeFromText(CController* controller, const std::string& targetPath, const std::string& sourceName,
                          const std::string& text, std::string& reportedName)
{
    CLibraryRequestNDQORBuild request(targetPath, 0, sourceName, text);
    request.setController(controller);
    const int32_t result = request.execute();
    if (result == REQUEST_OK)
        reportedName = request.reportedName;
    return result;
}

int32_t dumpTreeAsText(CController* controller, const std::string& path, const std::string& fileName,
                       std::string& text)
{
    CLibraryRequestNDQORDump request(path, fileName);
    request.setController(controller);
    const int32_t result = request.execute();
    if (result == REQUEST_OK)
        text = request.text;
    return result;
}

int32_t dumpTreeAsXml(CController* controller, const std::string& path, const std::string& fileName, bool include,
                      bool form, std::string& text)
{
    CLibraryRequestXMLDump request(path, fileName, include, form);
    request.setController(controller);
    const int32_t result = request.execute();
    if (result == REQUEST_OK)
        text = request.text;
    return result;
}

int32_t queryTssChannelTypes(CController* controller)
{
    CLibraryRequestTSSChannelTypes request;
    request.setController(controller);
    return request.execute();
}

int32_t uploadFont(CController* controller, const uint8_t* bytes, size_t byteCount)
{
    CLibraryRequestFontUpload request(bytes, byteCount);
    request.setController(controller);
    return request.execute();
}

} // namespace TLV_Kovlink
