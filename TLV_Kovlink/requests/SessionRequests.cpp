#include "TLV_Kovlink/requests/SessionRequests.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/requests/RequestSupport.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace TLV_Kovlink {

int32_t CLibraryRequestAppEnter::execute()
{
    auto tree = makeRequest("AppEnter");
    tree->addChild<TOBJ_NAME>(applicationName);
    tree->addChild<TOBJ_STRING>(clientId);
    return answerResult(sendAndWait(std::move(tree)).get());
}

int32_t CLibraryRequestVersionNumber::execute()
{
    auto tree = makeRequest("CheckVersionNumber");
    for (int32_t number : numbers)
        tree->addChild<TOBJ_INT32>(number);
    tree->addChild<TOBJ_STRING>(text);
    return answerResult(sendAndWait(std::move(tree)).get());
}

int32_t CLibraryRequestFeatureList::execute()
{
    auto tree = makeRequest("FeatureList");
    tree->addChild<TOBJ_INT32>(0);
    tree->addChild<TOBJ_INT32>(0);
    // Flags before version, as the controller announces its own.
    for (const CFeatureRecord& feature : libraryFeatures()) {
        tree->addChild<TOBJ_NAME>(feature.name);
        tree->addChild<TOBJ_INT32>(feature.flags);
        tree->addChild<TOBJ_INT32>(feature.version);
    }
    return sendNoWait(std::move(tree), false);
}

int32_t CLibraryRequestFpgaFeatureCheck::execute()
{
    if (!hasFeatureExactly(getController(), "SupportsFpgaCompatibilityCheck", 1, 0))
        return REQUEST_OK;
    return answerResult(sendAndWait(makeRequest("CheckFpgaCompatibility")).get());
}

int32_t CLibraryRequestGetBootStatus::execute()
{
    const auto answer = sendAndWait(makeRequest("GetBootStatus"));
    const TAGOBJECT* child = firstAnswerChild(answer.get());
    if (const auto* state = tagCast<TOBJ_BOOLEAN>(child)) {
        booted = state->value;
        child = child->nextSibling();
        if (const auto* first = tagCast<TOBJ_INT16>(child)) {
            firstStatus = first->value;
            if (const auto* second = tagCast<TOBJ_INT16>(child->nextSibling()))
                secondStatus = second->value;
        }
    }
    // Not booted yet is the caller's reason to ask again, whatever came back.
    return REQUEST_OK;
}

int32_t CLibraryRequestGetFilesystem::execute()
{
    auto tree = makeRequest("GetFilesystem");
    tree->addChild<TOBJ_NAME>(path);
    tree->addChild<TOBJ_NAME>("");
    tree->addChild<TOBJ_BOOLEAN>(flag);
    tree->addChild<TOBJ_INT32>(query);
    return sendAndWait(std::move(tree)) ? REQUEST_OK : REQUEST_NO_ANSWER;
}

int32_t CLibraryRequestGetAttributeList::execute()
{
    auto tree = makeRequest("GetAttributeList");
    tree->addChild<TOBJ_BOOLEAN>(!flag);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_REFUSED;
    for (const TAGOBJECT* child = answer->firstChild(); child;) {
        const auto* id = tagCast<TOBJ_INT32>(child);
        const auto* name = id ? tagCast<TOBJ_NAME>(child->nextSibling()) : nullptr;
        const auto* value = name ? tagCast<TOBJ_INT32>(name->nextSibling()) : nullptr;
        if (!value)
            break;
        getController()->setAttributeType(CAttributeType(id->value, name->text(), value->value));
        child = value->nextSibling();
    }
    return REQUEST_OK;
}

int32_t CLibraryRequestPLCGetState::execute()
{
    const auto answer = sendAndWait(makeRequest("PLC_GetState"));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const auto* first = tagCast<TOBJ_UINT32>(answer->firstChild());
    const auto* second = first ? tagCast<TOBJ_UINT32>(first->nextSibling()) : nullptr;
    if (!second)
        return REQUEST_REFUSED;
    firstState = first->value;
    secondState = second->value;
    return REQUEST_OK;
}

int32_t CLibraryRequestProvideGuiResource::execute()
{
    auto tree = makeRequest("ProvideGuiResource");
    if (!kind.empty() && featureVersion(getController(), "ProvidesGuiResource") > 1)
        tree->addChild<TOBJ_STRING>(kind);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const auto* name = tagCast<TOBJ_STRING>(answer->firstChild());
    const auto* bin = name ? tagCast<TOBJ_BIN>(name->nextSibling()) : nullptr;
    if (!bin)
        return REQUEST_REFUSED;
    resourceName = name->text();
    // The controller's byte order: the high byte of each word first.
    bytes = bin->bytes();
    return REQUEST_OK;
}

int32_t CLibraryRequestPilotStart::execute()
{
    auto tree = makeRequest("PilotStart");
    tree->addChild<TOBJ_INT32>(mode);
    return sendNoWait(std::move(tree), true);
}

int32_t CLibraryRequestExecScript::execute()
{
    auto tree = makeRequest("ExecScript");
    tree->addChild<TOBJ_STRING>(script);
    return answerResult(sendAndWait(std::move(tree)).get());
}

int32_t getPlcState(CController* controller, uint32_t& first, uint32_t& second)
{
    CLibraryRequestPLCGetState request;
    request.setController(controller);
    const int32_t result = request.execute();
    if (result == REQUEST_OK) {
        first = request.secondState;
        second = request.secondState;
    }
    return result;
}

int32_t provideGuiResource(CController* controller, uint8_t*& buffer, int32_t& length, const std::string& kind)
{
    buffer = nullptr;
    length = 0;
    CLibraryRequestProvideGuiResource request(kind);
    request.setController(controller);
    const int32_t result = request.execute();
    if (result != REQUEST_OK)
        return result;
    if (request.bytes.size() > size_t(INT32_MAX))
        return REQUEST_REFUSED;
    length = int32_t(request.bytes.size());
    if (length > 0) {
        buffer = new (std::nothrow) uint8_t[size_t(length)];
        if (!buffer) {
            length = 0;
            return REQUEST_REFUSED;
        }
        std::memcpy(buffer, request.bytes.data(), size_t(length));
    }
    return REQUEST_OK;
}

} // namespace TLV_Kovlink
