#pragma once

#include "TLV_Kovlink/model/StateMachine.h"

#include <cstdint>

namespace TLV_Kovlink {

// Numbers of the node states, as GetNodeState returns them.
enum ENodeState : int32_t {
    NODE_STATE_NONE = 0,
    NODE_STATE_CREATING = 1,
    NODE_STATE_UNINITIALIZED = 2,
    NODE_STATE_VALUE_VALID = 3,
    NODE_STATE_VALUE_INVALID = 4,
    NODE_STATE_CLIENT_CHANGING = 5,
    NODE_STATE_CLIENT_VALIDATING = 6,
    NODE_STATE_CONTROLLER_VALIDATING = 7,
    NODE_STATE_CONTROLLER_CHANGING = 8,
    NODE_STATE_VALUE_ACCEPTED = 9,
    NODE_STATE_DELETING = 10
};

// The state machine of a cached node. Its ten states are shared by every node
// of the process; the machine registers them but never deletes them.
class CNodeObjectStateMachine : public CStateMachine {
public:
    // Registers the ten states and sets Creating as the initial state; the
    // owner sets itself as listener and starts the machine.
    CNodeObjectStateMachine();
    ~CNodeObjectStateMachine() override;

    static CState* getStateCreating();
    static CState* getStateUnInitialized();
    static CState* getStateValueValid();
    static CState* getStateClientChanging();
    static CState* getStateClientValidating();
    static CState* getStateControllerValidating();
    static CState* getStateValueAccepted();
    static CState* getStateControllerChanging();
    static CState* getStateDeleting();
    static CState* getStateValueInvalid();
};

// Fills the successor lists of the shared states; runs once per process.
void buildNodeStateSuccessors();

} // namespace TLV_Kovlink
