#include "TLV_Kovlink/model/PendingResponseMap.h"

#include "TLV_Kovlink/codec/TagTypes.h"

#include <algorithm>
#include <thread>

namespace TLV_Kovlink {

using Guard = std::lock_guard<std::recursive_mutex>;

int32_t frameRequestId(const TAGOBJECT* root)
{
    if (const auto* response = tagCast<TOBJ_RESPONSE>(root))
        return int32_t(response->requestId);
    if (const auto* request = tagCast<TOBJ_REQUEST>(root))
        return int32_t(request->requestId);
    return 0;
}

CPendingResponseMap::CPendingResponseMap(int32_t timeoutUnits)
    : m_timeoutUnits(timeoutUnits)
{
}

CPendingResponseMap::~CPendingResponseMap()
{
    abortAll();
    Guard guard(m_mutex);
    m_slots.clear();
}

void CPendingResponseMap::setTimeoutUnits(int32_t units)
{
    Guard guard(m_mutex);
    m_timeoutUnits = units;
}

int32_t CPendingResponseMap::timeoutUnits() const
{
    Guard guard(m_mutex);
    return m_timeoutUnits;
}

void CPendingResponseMap::setTimeUnit(std::chrono::milliseconds unit)
{
    Guard guard(m_mutex);
    m_timeUnit = unit;
}

std::chrono::milliseconds CPendingResponseMap::timeUnit() const
{
    Guard guard(m_mutex);
    return m_timeUnit;
}

void CPendingResponseMap::setSpinBeforeSleep(std::chrono::microseconds spin)
{
    m_spinMicroseconds.store(spin.count(), std::memory_order_relaxed);
}

void CPendingResponseMap::add(int32_t requestId)
{
    Guard guard(m_mutex);
    if (isAborted() || m_slots.count(requestId))
        return;
    auto slot = std::make_shared<Slot>();
    slot->requestId = requestId;
    slot->timeoutUnits = m_timeoutUnits;
    m_slots.emplace(requestId, std::move(slot));
}

bool CPendingResponseMap::deliver(std::unique_ptr<TAGOBJECT> response)
{
    const auto* head = tagCast<TOBJ_RESPONSE>(response.get());
    if (!head)
        return false;
    std::shared_ptr<Slot> slot;
    {
        Guard guard(m_mutex);
        auto found = m_slots.find(int32_t(head->requestId));
        if (found == m_slots.end())
            return false;
        slot = found->second;
        if (head->partWord1 != 1 || head->partWord2 != 1)
            slot->singlePart = false;
        slot->responses.push_back(std::move(response));
        slot->delivered.store(uint32_t(slot->responses.size()), std::memory_order_release);
    }
    // Outside the map lock: the woken waiter takes it first thing. The signal
    // is remembered, so a waiter between its check and its wait still wakes.
    slot->wakeUp.signal();
    return true;
}

std::unique_ptr<TAGOBJECT> CPendingResponseMap::takeNext(Slot& slot)
{
    if (slot.readPosition >= slot.responses.size())
        return nullptr;
    return std::move(slot.responses[slot.readPosition++]);
}

std::unique_ptr<TAGOBJECT> CPendingResponseMap::waitForResponse(int32_t requestId, std::chrono::milliseconds bound)
{
    std::shared_ptr<Slot> slot;
    std::chrono::milliseconds limit;
    {
        Guard guard(m_mutex);
        auto found = m_slots.find(requestId);
        if (found == m_slots.end())
            return nullptr;
        slot = found->second;
        if (auto response = takeNext(*slot))
            return response;
        limit = std::min(m_timeUnit * slot->timeoutUnits, bound);
    }
    // The deadline is kept exactly; the waits in between last at most a second
    // each and end at once when a response or the abort signals the slot.
    const auto deadline = CMutexCondition::Clock::now() + limit;
    // A short look first, giving the processor away between looks, so that
    // an answer that is already on its way finds its waiter awake.
    const auto spinEnd =
        std::min(deadline, CMutexCondition::Clock::now()
                               + std::chrono::microseconds(m_spinMicroseconds.load(std::memory_order_relaxed)));
    while (CMutexCondition::Clock::now() < spinEnd && !isAborted()
           && slot->delivered.load(std::memory_order_acquire) <= slot->readPosition) // only the waiter moves it
        std::this_thread::yield();
    for (;;) {
        {
            Guard guard(m_mutex);
            if (auto response = takeNext(*slot))
                return response;
            if (slot->aborted || isAborted())
                return nullptr;
        }
        if (CMutexCondition::Clock::now() >= deadline)
            return nullptr;
        slot->wakeUp.waitUntil(deadline);
    }
}

void CPendingResponseMap::cancel(int32_t requestId)
{
    std::shared_ptr<Slot> slot;
    {
        Guard guard(m_mutex);
        auto found = m_slots.find(requestId);
        if (found == m_slots.end())
            return;
        slot = std::move(found->second);
        m_slots.erase(found);
        slot->singlePart = false;
    }
    // Responses already handed out belong to the caller; the rest go with the slot.
}

void CPendingResponseMap::remove(int32_t requestId)
{
    std::shared_ptr<Slot> slot;
    Guard guard(m_mutex);
    auto found = m_slots.find(requestId);
    if (found == m_slots.end())
        return;
    slot = std::move(found->second);
    m_slots.erase(found);
}

void CPendingResponseMap::abortAll()
{
    Guard guard(m_mutex);
    m_aborted.store(true, std::memory_order_release);
    for (auto& entry : m_slots) {
        entry.second->aborted = true;
        // Waiters return at once instead of noticing the abort a second later.
        entry.second->wakeUp.signal();
    }
}

bool CPendingResponseMap::hasSlot(int32_t requestId) const
{
    Guard guard(m_mutex);
    return m_slots.count(requestId) != 0;
}

size_t CPendingResponseMap::slotCount() const
{
    Guard guard(m_mutex);
    return m_slots.size();
}

} // namespace TLV_Kovlink
