#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QObject;

namespace TLV_CAL {

// Runs a call on a receiver's thread and waits until it has run, like a
// blocking queued connection, but a wait that can always be ended:
// - on the receiver's own thread the call runs at once (a Kovlink call made on
//   the GUI thread that fires a callback must not wait for itself);
// - from any other thread the call is posted and the caller waits until it has
//   run, so that the receiver sees the calls in the order they were made;
// - closing the deliveries of a controller handle, or shutting the hand-over
//   down, ends every wait that has not started running and drops the call,
//   as does the deletion of the receiver before the call ran.
// A controller that disconnects closes its handle before it unregisters its
// callbacks (an unregistration waits for the calls that are running), so the
// GUI thread never waits for a Kovlink thread that waits for the GUI thread.
class TLV_CAL_EXPORT CBlockingHandOver
{
public:
    CBlockingHandOver();
    ~CBlockingHandOver();
    CBlockingHandOver(const CBlockingHandOver&) = delete;
    CBlockingHandOver& operator=(const CBlockingHandOver&) = delete;

    // True when the call ran; false when it was dropped.
    bool deliver(HController handle, QObject* receiver, const std::function<void()>& call);

    void closeDeliveries(HController handle);
    void reopenDeliveries(HController handle);
    bool deliveriesClosed(HController handle) const;

    // Ends every wait and refuses every later call; cannot be undone.
    void shutDown();
    bool isShutDown() const;

private:
    struct Pending;

    bool accepts(HController handle) const;
    void forget(const std::shared_ptr<Pending>& pending);

    mutable std::mutex m_mutex;
    std::set<HController> m_closed;
    std::vector<std::shared_ptr<Pending>> m_pending;
    bool m_shutDown = false;
};

} // namespace TLV_CAL
