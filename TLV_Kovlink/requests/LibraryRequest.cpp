#include "TLV_Kovlink/requests/LibraryRequest.h"

#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"
#include "TLV_Kovlink/transport/Transport.h"

namespace TLV_Kovlink {

std::unique_ptr<TOBJ_REQUEST> CLibraryRequestBase::makeRequest(const char* command)
{
    auto tree = std::make_unique<TOBJ_REQUEST>();
    tree->addChild<TOBJ_NAME>(command ? command : "");
    return tree;
}

int32_t CLibraryRequestBase::answerResult(const TAGOBJECT* answer)
{
    if (!answer)
        return REQUEST_NO_ANSWER;
    return tagCast<TOBJ_ACK>(answer->firstChild()) ? REQUEST_OK : REQUEST_REFUSED;
}

void CLibraryRequestBase::send(std::unique_ptr<TOBJ_REQUEST> tree)
{
    TFrameWords words = serializeFrameWords(*tree);
    CControllerCollection::logIfAlive(m_controller, tree.get(), LOG_OUTGOING);
    tree.reset();
    // A failed send is reported by the transport through the error callback,
    // which marks the connection lost and ends every wait.
    sendWords(m_controller->connectionId(), words.data(), uint32_t(words.size()));
}

int32_t CLibraryRequestBase::sendNoWait(std::unique_ptr<TOBJ_REQUEST> tree, bool registerPending)
{
    if (!tree || !m_controller || m_controller->isConnectionLost())
        return REQUEST_CONNECTION_LOST;
    if (tree->requestId == 0)
        tree->requestId = uint32_t(m_controller->takeRequestId());
    const auto id = int32_t(tree->requestId);
    if (registerPending)
        m_controller->pendingResponses().add(id);
    send(std::move(tree));
    return id;
}

std::unique_ptr<TAGOBJECT> CLibraryRequestBase::sendAndWait(std::unique_ptr<TOBJ_REQUEST> tree)
{
    if (!tree || !m_controller || m_controller->isConnectionLost())
        return nullptr;
    // A thread that must not wait for a silent controller asks nothing of one.
    if (m_controller->answerWatch().refusesWaitOfThisThread())
        return nullptr;
    const int32_t id = m_controller->takeRequestId();
    tree->requestId = uint32_t(id);
    CPendingResponseMap& pending = m_controller->pendingResponses();
    // Registered before sending, so that no answer arrives unregistered.
    pending.add(id);
    const auto sentAt = std::chrono::steady_clock::now();
    send(std::move(tree));
    std::unique_ptr<TAGOBJECT> answer =
        m_controller->answerWatch().waitForAnswer(pending, id, sentAt, m_controller->requestWaitBound());
    if (answer)
        pending.cancel(id);
    else
        pending.remove(id);
    return answer;
}

int32_t CLibraryRequestSimpleCommand::sendCommand(const char* command)
{
    sendNoWait(makeRequest(command), false);
    return REQUEST_OK;
}

int32_t CLibraryRequestSimpleCommand::sendCommandAndWait(const char* command)
{
    return answerResult(sendAndWait(makeRequest(command)).get());
}

} // namespace TLV_Kovlink
