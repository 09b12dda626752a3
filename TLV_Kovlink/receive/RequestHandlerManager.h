#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace TLV_Kovlink {

// The handlers of one controller by request name (exact, case-sensitive); owns them.
class CRequestHandlerManager {
public:
    CRequestHandlerManager() = default;
    ~CRequestHandlerManager();
    CRequestHandlerManager(const CRequestHandlerManager&) = delete;
    CRequestHandlerManager& operator=(const CRequestHandlerManager&) = delete;

    // A name registered twice keeps its first handler (false then).
    bool registerHandler(const std::string& name, std::unique_ptr<IRequestHandler> handler);
    // Runs the handler of the request's NAME; false when the first child is no
    // NAME or no handler has the name. Handlers run one at a time.
    bool dispatch(TAGOBJECT* request);
    // Held, no handler runs (one that runs is waited for); for tearing down
    // what the handlers use.
    std::unique_lock<std::recursive_mutex> pauseHandlers() { return std::unique_lock<std::recursive_mutex>(m_mutex); }

private:
    std::recursive_mutex m_mutex;
    std::atomic<bool> m_active{true};
    std::map<std::string, std::unique_ptr<IRequestHandler>> m_handlers;
};

} // namespace TLV_Kovlink
