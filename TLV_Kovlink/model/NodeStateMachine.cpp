#include "TLV_Kovlink/model/NodeStateMachine.h"

#include <initializer_list>
#include <mutex>

namespace TLV_Kovlink {

// The shared states are made on first use and never deleted: machines in
// static objects may still refer to them at process exit.
#define KOVLINK_NODE_STATE(getter, text, number)                  \
    CState* CNodeObjectStateMachine::getter()                      \
    {                                                              \
        static CState* const state = new CState(text, number);     \
        return state;                                              \
    }

KOVLINK_NODE_STATE(getStateCreating, "Creating", NODE_STATE_CREATING)
KOVLINK_NODE_STATE(getStateUnInitialized, "UnInitialized", NODE_STATE_UNINITIALIZED)
KOVLINK_NODE_STATE(getStateValueValid, "ValueValid", NODE_STATE_VALUE_VALID)
KOVLINK_NODE_STATE(getStateValueInvalid, "ValueInvalid", NODE_STATE_VALUE_INVALID)
KOVLINK_NODE_STATE(getStateClientChanging, "ClientChanging", NODE_STATE_CLIENT_CHANGING)
KOVLINK_NODE_STATE(getStateClientValidating, "ClientValidating", NODE_STATE_CLIENT_VALIDATING)
KOVLINK_NODE_STATE(getStateControllerValidating, "ControllerValidating", NODE_STATE_CONTROLLER_VALIDATING)
KOVLINK_NODE_STATE(getStateControllerChanging, "ControllerChanging", NODE_STATE_CONTROLLER_CHANGING)
KOVLINK_NODE_STATE(getStateValueAccepted, "ValueAccepted", NODE_STATE_VALUE_ACCEPTED)
KOVLINK_NODE_STATE(getStateDeleting, "Deleting", NODE_STATE_DELETING)

#undef KOVLINK_NODE_STATE

void buildNodeStateSuccessors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using M = CNodeObjectStateMachine;
        M::getStateCreating()->addSuccessor(M::getStateUnInitialized());
        M::getStateUnInitialized()->addSuccessor(M::getStateValueValid());
        for (CState* next : {M::getStateClientChanging(), M::getStateDeleting(), M::getStateClientValidating(),
                             M::getStateControllerChanging()})
            M::getStateValueValid()->addSuccessor(next);
        for (CState* next : {M::getStateDeleting(), M::getStateClientChanging(), M::getStateControllerChanging(),
                             M::getStateClientValidating()})
            M::getStateValueInvalid()->addSuccessor(next);
        M::getStateClientChanging()->addSuccessor(M::getStateClientValidating());
        for (CState* next : {M::getStateControllerValidating(), M::getStateValueInvalid(), M::getStateValueValid()})
            M::getStateClientValidating()->addSuccessor(next);
        for (CState* next : {M::getStateValueAccepted(), M::getStateValueInvalid(), M::getStateControllerChanging()})
            M::getStateControllerValidating()->addSuccessor(next);
        M::getStateValueAccepted()->addSuccessor(M::getStateControllerChanging());
        M::getStateDeleting()->addSuccessor(M::getStateUnInitialized());
    });
}

CNodeObjectStateMachine::CNodeObjectStateMachine()
{
    buildNodeStateSuccessors();
    // Every cached node makes one machine: one allocation for its states, not one per doubling.
    const std::initializer_list<CState*> states = {getStateCreating(), getStateUnInitialized(), getStateValueValid(),
                                                   getStateClientChanging(), getStateClientValidating(),
                                                   getStateControllerValidating(), getStateValueAccepted(),
                                                   getStateControllerChanging(), getStateDeleting(),
                                                   getStateValueInvalid()};
    reserveStates(states.size());
    for (CState* state : states)
        addState(state);
    setInitialState(getStateCreating());
}

CNodeObjectStateMachine::~CNodeObjectStateMachine()
{
    releaseStates();
}

} // namespace TLV_Kovlink
