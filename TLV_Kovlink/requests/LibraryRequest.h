#pragma once

#include "TLV_Kovlink/codec/TagTypes.h"

#include <cstdint>
#include <memory>

namespace TLV_Kovlink {

class CController;

// Results shared by the requests.
enum ERequestResult : int32_t {
    REQUEST_OK = 0,
    REQUEST_CONNECTION_LOST = -1, // a send without waiting on a lost connection
    REQUEST_NO_ANSWER = -7,
    REQUEST_REFUSED = -15
};

// One protocol command the library sends: filled by its creator, executed once.
class ILibraryRequest {
public:
    virtual ~ILibraryRequest() = default;
    virtual void setController(CController* controller) = 0;
    virtual CController* getController() const = 0;
    virtual int32_t execute() = 0;
};

class CLibraryRequestBase : public ILibraryRequest {
public:
    void setController(CController* controller) override { m_controller = controller; }
    CController* getController() const override { return m_controller; }

    // A REQUEST with id 0, both part words 1, flags 0 and the command NAME.
    static std::unique_ptr<TOBJ_REQUEST> makeRequest(const char* command);
    // 0 for an answer whose first child is an ACK, -7 without answer, else -15.
    static int32_t answerResult(const TAGOBJECT* answer);

    // Sends the tree without waiting: the request id (a tree's own id is kept),
    // or -1 when the connection is lost and nothing was sent.
    int32_t sendNoWait(std::unique_ptr<TOBJ_REQUEST> tree, bool registerPending);
    // Sends the tree under a fresh id and waits for the first response of that
    // id; none when the connection is lost, the wait limit passes or the
    // connection ends while waiting.
    std::unique_ptr<TAGOBJECT> sendAndWait(std::unique_ptr<TOBJ_REQUEST> tree);

private:
    // Logs and sends the tree on the controller's connection.
    void send(std::unique_ptr<TOBJ_REQUEST> tree);

    CController* m_controller = nullptr;
};

// Commands without arguments.
class CLibraryRequestSimpleCommand : public CLibraryRequestBase {
public:
    // Sends only the NAME without waiting; always 0.
    int32_t sendCommand(const char* command);
    // 0 on ACK, -7 without answer, -15 otherwise.
    int32_t sendCommandAndWait(const char* command);
};

// "AppLeave": the application leaves the controller; the answer is awaited.
class CLibraryRequestAppLeave : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override { return sendCommandAndWait("AppLeave"); }
};

} // namespace TLV_Kovlink
