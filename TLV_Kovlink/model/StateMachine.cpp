#include "TLV_Kovlink/model/StateMachine.h"

#include <algorithm>
#include <mutex>

namespace TLV_Kovlink {

namespace {

// Process-wide locks shared by every machine; never destroyed, so that
// machines in static objects can still use them at process exit.
std::recursive_mutex& stateLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

std::recursive_mutex& listenerLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

using Guard = std::lock_guard<std::recursive_mutex>;

} // namespace

bool CState::hasSuccessorNamed(const std::string& name) const
{
    return std::any_of(m_successors.begin(), m_successors.end(),
                       [&](const CState* state) { return state->name() == name; });
}

bool CState::hasSuccessor(const CState* state) const
{
    return state && std::find(m_successors.begin(), m_successors.end(), state) != m_successors.end();
}

CStateMachine::~CStateMachine()
{
    clearListener();
    Guard guard(stateLock());
    for (CState* state : m_states)
        delete state;
    m_states.clear();
}

void CStateMachine::notifyLeaving(CState* oldState, CState* newState)
{
    Guard guard(listenerLock());
    if (m_listener)
        m_listener->stateLeft(oldState, newState);
}

void CStateMachine::notifyEntered(CState* newState, CState* oldState)
{
    Guard guard(listenerLock());
    if (m_listener)
        m_listener->stateEntered(newState, oldState);
}

std::string CStateMachine::getName() const
{
    Guard guard(stateLock());
    return m_name;
}

void CStateMachine::setName(const std::string& name)
{
    Guard guard(stateLock());
    m_name = name;
}

void CStateMachine::setListener(CStateMachineListener* listener)
{
    Guard guard(listenerLock());
    m_listener = listener;
}

void CStateMachine::clearListener()
{
    Guard guard(listenerLock());
    m_listener = nullptr;
}

void CStateMachine::addState(CState* state)
{
    if (!state)
        return;
    Guard guard(stateLock());
    m_states.push_back(state);
}

void CStateMachine::reserveStates(size_t count)
{
    Guard guard(stateLock());
    m_states.reserve(count);
}

bool CStateMachine::start()
{
    setState(m_initialState);
    return isRunning();
}

bool CStateMachine::stop()
{
    if (!m_finalState)
        return false;
    setState(m_finalState);
    return true;
}

bool CStateMachine::setState(CState* state)
{
    if (!state)
        return false;
    Guard guard(stateLock());
    if (std::find(m_states.begin(), m_states.end(), state) == m_states.end())
        return false;
    CState* current = m_currentState;
    if (current) {
        notifyLeaving(current, state);
        current->onLeave(state);
    }
    notifyEntered(state, current);
    state->onEnter(current);
    m_currentState = state;
    return true;
}

bool CStateMachine::setInitialState(CState* state)
{
    Guard guard(stateLock());
    m_initialState = state;
    return true;
}

bool CStateMachine::setFinalState(CState* state)
{
    Guard guard(stateLock());
    m_finalState = state;
    return true;
}

bool CStateMachine::isRunning() const
{
    Guard guard(stateLock());
    return m_currentState && m_currentState != m_finalState;
}

bool CStateMachine::isFinished() const
{
    Guard guard(stateLock());
    return m_currentState == m_finalState;
}

CState* CStateMachine::getCurrentState() const
{
    Guard guard(stateLock());
    return m_currentState;
}

int32_t CStateMachine::currentStateNumber() const
{
    Guard guard(stateLock());
    return m_currentState ? m_currentState->number() : 0;
}

void CStateMachine::reportError(CState* state, const std::string& text)
{
    Guard guard(listenerLock());
    if (m_listener)
        m_listener->stateMachineError(state, text);
}

void CStateMachine::releaseStates()
{
    Guard guard(stateLock());
    m_states.clear();
    m_initialState = nullptr;
    m_finalState = nullptr;
}

} // namespace TLV_Kovlink
