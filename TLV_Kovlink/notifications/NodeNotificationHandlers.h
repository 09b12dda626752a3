#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

namespace TLV_Kovlink {

class CRequestHandlerManager;

// The controller's notifications about its node tree and PLC state. They run
// on the controller's dispatcher thread and answer nothing, except
// "NodeWillBeDeleted" (ACK or NAK).

// "NodeCreated": node descriptions, applied as new nodes between the
// start-of and end-of callbacks.
class CNodeCreatedHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// "NodeDeleted": one or more NAMEs; cached nodes are deleted, others skipped.
class CNodeDeletedHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// "NodeModified": descriptions of changed nodes, found by their node id.
class CNodeModifiedHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// "NodeWillBeDeleted": ACK and deletion for a cached "usr.job", else NAK.
class CNodeWillBeDeletedHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// "NodeMoved": old path, new path, new index.
class CNodeMovedHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// "NodeRenamed": node id and new last name.
class CNodeRenamedHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// "NotificationCycle": the controller's notification cycle.
class CNotificationCycleHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// "PLC_State": two UINT32 words, passed to the PLC callbacks swapped.
class CPlcStateHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

// Registers the handlers above for a controller.
void registerNodeNotificationHandlers(CRequestHandlerManager& manager, CController* controller);

} // namespace TLV_Kovlink
