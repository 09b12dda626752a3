#include "TLV_CAL/operations/ControllerLifeline.h"

#include <chrono>

namespace TLV_CAL {

CControllerLifeline::CUse::CUse(const std::shared_ptr<CControllerLifeline>& lifeline)
{
    if (!lifeline)
        return;
    std::lock_guard<std::mutex> guard(lifeline->m_mutex);
    if (!lifeline->m_controller)
        return;
    m_lifeline = lifeline.get();
    m_controller = lifeline->m_controller;
    ++m_lifeline->m_users;
}

CControllerLifeline::CUse::~CUse()
{
    if (!m_lifeline)
        return;
    std::lock_guard<std::mutex> guard(m_lifeline->m_mutex);
    if (--m_lifeline->m_users == 0 && m_lifeline->m_workers == 0)
        m_lifeline->m_released.notify_all();
}

void CControllerLifeline::enterWorker()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_workers;
}

void CControllerLifeline::leaveWorker()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (--m_workers == 0)
        m_released.notify_all();
}

void CControllerLifeline::retire(int limitMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_controller = nullptr;
    m_released.wait_for(lock, std::chrono::milliseconds(limitMs),
                        [this] { return m_users == 0 && m_workers == 0; });
}

} // namespace TLV_CAL
