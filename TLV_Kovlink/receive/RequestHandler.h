#pragma once

#include <cstdint>

namespace TLV_Kovlink {

class CController;
class TAGOBJECT;

// Serves one kind of request that the controller sends on its own initiative.
class IRequestHandler {
public:
    virtual ~IRequestHandler() = default;
    // Performs the request that is currently set.
    virtual void handle() = 0;
    virtual CController* getController() const = 0;
    virtual void setRequest(TAGOBJECT* request) = 0;
    virtual TAGOBJECT* getRequest() const = 0;
};

// Holds the controller and, while handle() runs, the request tree (not owned).
class CRequestHandlerBase : public IRequestHandler {
public:
    explicit CRequestHandlerBase(CController* controller) : m_controller(controller) {}

    CController* getController() const override { return m_controller; }
    void setRequest(TAGOBJECT* request) override { m_request = request; }
    TAGOBJECT* getRequest() const override { return m_request; }

protected:
    // The id of the current request, 0 when there is none.
    int32_t requestId() const;
    // The first argument: the child behind the request's NAME, or none.
    TAGOBJECT* firstArgument() const;

private:
    CController* m_controller;
    TAGOBJECT* m_request = nullptr;
};

// "SetModified": accepted, nothing done, no answer.
class CRequestNoResponseHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override {}
};

// Requests the library does not serve but knows: answered with a NAK.
class CRequestNAKHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

} // namespace TLV_Kovlink
