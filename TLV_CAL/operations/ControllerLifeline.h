#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class QObject;

namespace TLV_CAL {

// Lets function workers report with their controller as sender while it
// lives, and never after: the controller retires the lifeline first thing in
// its destruction and waits (bounded) until no worker is using it or still
// running, so that none outlives the controller (or the program's exit).
class TLV_CAL_EXPORT CControllerLifeline
{
public:
    explicit CControllerLifeline(QObject* controller) : m_controller(controller) {}

    // Holds the controller for the scope of one report; null once retired.
    class CUse
    {
    public:
        explicit CUse(const std::shared_ptr<CControllerLifeline>& lifeline);
        ~CUse();
        CUse(const CUse&) = delete;
        CUse& operator=(const CUse&) = delete;
        QObject* controller() const { return m_controller; }

    private:
        CControllerLifeline* m_lifeline = nullptr;
        QObject* m_controller = nullptr;
    };

    // A worker counts from its creation to its destruction.
    void enterWorker();
    void leaveWorker();

    // No new use starts; waits at most `limitMs` for the running uses and
    // workers (a report that waits for the retiring thread itself must not
    // hold it up forever).
    void retire(int limitMs = 5000);

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    QObject* m_controller = nullptr;
    int m_users = 0;
    int m_workers = 0;
};

} // namespace TLV_CAL
