#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace QorSim {

class CSimulator;
class CNodeTreeCommands;
class CJobState;

// "JobSelect" (BOOLEAN select, NAME job path) as the controller answers it:
// selecting makes "stat.job.SelectedNode" hold the job's path, deselecting the
// selected job empties it, and a change is announced with "NodeModified"
// before the ACK. Refusing answers NAK and changes nothing. Replaces the plain
// JobSelect of installJobCommands; the command is recorded in `state` when given.
// The handler keeps what it needs, so it may outlive this object.
class CJobSelection
{
public:
    CJobSelection(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                  std::shared_ptr<CJobState> state = nullptr);

    void setRefused(bool refused) { *m_refused = refused; }
    bool refused() const { return *m_refused; }
    // Called with the selected job's path (empty: none) after each change was
    // announced, before the ACK. Set it before clients connect.
    void setObserver(std::function<void(const std::string&)> observer) { *m_observer = std::move(observer); }

private:
    std::shared_ptr<std::atomic<bool>> m_refused = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::function<void(const std::string&)>> m_observer =
        std::make_shared<std::function<void(const std::string&)>>();
};

} // namespace QorSim
