#include "TLV_Kovlink/receive/RequestHandlerManager.h"

#include "TLV_Kovlink/codec/TagTypes.h"

namespace TLV_Kovlink {

using Guard = std::lock_guard<std::recursive_mutex>;

CRequestHandlerManager::~CRequestHandlerManager()
{
    Guard guard(m_mutex);
    m_active.store(false);
    m_handlers.clear();
}

bool CRequestHandlerManager::registerHandler(const std::string& name, std::unique_ptr<IRequestHandler> handler)
{
    if (!handler)
        return false;
    Guard guard(m_mutex);
    return m_handlers.emplace(name, std::move(handler)).second;
}

bool CRequestHandlerManager::dispatch(TAGOBJECT* request)
{
    if (!m_active.load() || !request)
        return false;
    Guard guard(m_mutex);
    const auto* name = tagCast<TOBJ_NAME>(request->firstChild());
    if (!name)
        return false;
    auto found = m_handlers.find(name->text());
    if (found == m_handlers.end())
        return false;
    IRequestHandler& handler = *found->second;
    handler.setRequest(request);
    try {
        handler.handle();
    } catch (...) {
        handler.setRequest(nullptr);
        throw;
    }
    handler.setRequest(nullptr);
    return true;
}

} // namespace TLV_Kovlink
