#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// One state of a state machine: a name, a number and the states that may follow it.
class CState {
public:
    CState(std::string name, int32_t number) : m_name(std::move(name)), m_number(number) {}
    virtual ~CState() = default;
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;

    virtual bool hasSuccessorNamed(const std::string& name) const;
    // False for none.
    virtual bool hasSuccessor(const CState* state) const;
    virtual void onEnter(CState* previous) { (void)previous; }
    virtual void onLeave(CState* next) { (void)next; }

    const std::string& name() const { return m_name; }
    int32_t number() const { return m_number; }
    void addSuccessor(CState* state) { m_successors.push_back(state); }

private:
    const std::string m_name;
    const int32_t m_number;
    std::vector<CState*> m_successors;
};

class CStateMachineListener {
public:
    virtual ~CStateMachineListener() = default;
    virtual void stateLeft(CState* oldState, CState* newState) = 0;
    virtual void stateEntered(CState* newState, CState* oldState) = 0;
    virtual void stateMachineError(CState* state, const std::string& text) = 0;
};

// A state machine that tells its one listener about every transition before it
// happens, so that the listener still sees the old state as current. All
// machines share two recursive locks: the state lock, held for a whole
// transition, and the listener lock, held around every call of a listener.
class CStateMachine {
public:
    CStateMachine() = default;
    // Deletes the registered states.
    virtual ~CStateMachine();
    CStateMachine(const CStateMachine&) = delete;
    CStateMachine& operator=(const CStateMachine&) = delete;

    virtual void notifyLeaving(CState* oldState, CState* newState);
    virtual void notifyEntered(CState* newState, CState* oldState);

    std::string getName() const;
    void setName(const std::string& name);
    void setListener(CStateMachineListener* listener);
    void clearListener();
    // Appends a state (duplicates are kept); none is ignored.
    void addState(CState* state);
    // Enters the initial state; true when the machine is then running.
    bool start();
    // Enters the final state; false when there is none.
    bool stop();
    // False for none or an unregistered state; otherwise performs and reports
    // the transition, also to the current state or one no successor list has.
    bool setState(CState* state);
    bool setInitialState(CState* state);
    bool setFinalState(CState* state);
    bool isRunning() const;
    bool isFinished() const;
    CState* getCurrentState() const;
    // The number of the current state, 0 when there is none.
    int32_t currentStateNumber() const;
    // Tells the listener without changing the state.
    void reportError(CState* state, const std::string& text);

protected:
    // Forgets the registered states without deleting them (shared states).
    void releaseStates();
    // Room for `count` states, so that registering them allocates once.
    void reserveStates(size_t count);

    CState* m_initialState = nullptr;
    CState* m_finalState = nullptr;

private:
    std::string m_name;
    std::vector<CState*> m_states;
    CState* m_currentState = nullptr;
    CStateMachineListener* m_listener = nullptr;
};

} // namespace TLV_Kovlink
