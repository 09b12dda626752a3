#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace TLV_CAL {

// Keeps the writes of one node in the order their operations were started:
// each takes a ticket when it starts and waits for its turn on its worker
// thread. Shared by a controller and its workers, so it outlives either.
class TLV_CAL_EXPORT COperationOrder
{
public:
    unsigned long long take(HNodeObject node);
    // Waits until every earlier ticket of the node is done (at most `limitMs`).
    void waitTurn(HNodeObject node, unsigned long long ticket, int limitMs);
    void done(HNodeObject node, unsigned long long ticket);

private:
    struct CQueue
    {
        unsigned long long next = 0;
        unsigned long long served = 0; // every ticket below is done
        std::set<unsigned long long> finished;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<HNodeObject, CQueue> m_queues;
};

} // namespace TLV_CAL
