/*
 * Posts a call to the receiver's event loop and blocks the calling thread until the call has run
 * or was dropped. Each posted call has a Pending record, shared by the waiting thread, the posted
 * functor and m_pending, through which closeDeliveries and shutDown reach it. m_mutex guards the
 * closed handles, the list and the shut-down flag; each Pending guards its own state. Where both
 * locks are held, m_mutex is taken first, and neither is held while a call runs.
 */
#include "TLV_CAL/callbacks/BlockingHandOver.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <condition_variable>

namespace TLV_CAL {

// One posted call and the thread that waits for it.
struct CBlockingHandOver::Pending
{
    // Waiting goes to Running or Dropped, Running goes to Done, and Done and Dropped are final.
    // Whichever of begin and drop comes first wins, so a dropped call never starts and a started
    // one is waited for.
    enum class State { Waiting, Running, Done, Dropped };

    explicit Pending(HController handle) : handle(handle) {}

    // Drops the call unless it has started; true when it was dropped now.
    bool drop()
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (state != State::Waiting)
            return false;
        state = State::Dropped;
        changed.notify_all();
        return true;
    }

    bool begin()
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (state != State::Waiting)
            return false;
        state = State::Running;
        return true;
    }

    void finish()
    {
        std::lock_guard<std::mutex> guard(mutex);
        state = State::Done;
        changed.notify_all();
    }

    bool waitForEnd()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return state == State::Done || state == State::Dropped; });
        return state == State::Done;
    }

    const HController handle;
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Waiting;
};

CBlockingHandOver::CBlockingHandOver() = default;

CBlockingHandOver::~CBlockingHandOver()
{
    shutDown();
}

// Reads m_closed and m_shutDown without locking, so the caller must hold m_mutex.
bool CBlockingHandOver::accepts(HController handle) const
{
    return !m_shutDown && m_closed.find(handle) == m_closed.end();
}

bool CBlockingHandOver::deliver(HController handle, QObject* receiver, const std::function<void()>& call)
{
    if (!receiver || !call)
        return false;

    if (QThread::currentThread() == receiver->thread()) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (!accepts(handle))
                return false;
        }
        call();
        return true;
    }

    auto pending = std::make_shared<Pending>(handle);
    {
        // Check and entry share one lock: a concurrent closeDeliveries either makes this refuse or
        // finds the record in m_pending and drops it.
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!accepts(handle))
            return false;
        m_pending.push_back(pending);
    }

    // The posted functor holds the only reference to this token: when Qt
    // discards the functor unrun (receiver deleted, application gone), the
    // token's release drops the call and ends the wait.
    std::shared_ptr<void> token(nullptr, [pending](void*) { pending->drop(); });
    const bool posted = QMetaObject::invokeMethod(
        receiver,
        [pending, token, call]() {
            // After a drop the waiting thread may have returned, and anything the call refers to
            // on its stack may be gone.
            if (!pending->begin())
                return;
            try {
                call();
            } catch (...) {
                // The calls report their own failures; nothing may cross the event loop.
            }
            // Reached after an exception as well, so a call that threw counts as run and the
            // waiter wakes.
            pending->finish();
        },
        Qt::QueuedConnection);
    // Without this the token would outlive a discarded functor and the wait below would not end.
    token.reset();
    if (!posted)
        pending->drop();

    const bool ran = pending->waitForEnd();
    forget(pending);
    return ran;
}

void CBlockingHandOver::forget(const std::shared_ptr<Pending>& pending)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), pending), m_pending.end());
}

void CBlockingHandOver::closeDeliveries(HController handle)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_closed.insert(handle);
    for (const auto& pending : m_pending) {
        if (pending->handle == handle)
            pending->drop();
    }
}

void CBlockingHandOver::reopenDeliveries(HController handle)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Lets new calls in; those already dropped stay dropped.
    m_closed.erase(handle);
}

bool CBlockingHandOver::deliveriesClosed(HController handle) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_closed.find(handle) != m_closed.end();
}

void CBlockingHandOver::shutDown()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_shutDown = true;
    for (const auto& pending : m_pending)
        pending->drop();
}

bool CBlockingHandOver::isShutDown() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_shutDown;
}

} // namespace TLV_CAL
