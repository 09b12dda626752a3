#include "TLV_Kovlink/transport/ConnectionTable.h"

#include "TLV_Kovlink/transport/Discovery.h"

#include <algorithm>

namespace TLV_Kovlink {

namespace {

// The thread that is inside the process-wide error callback, so that the
// callback may replace itself without waiting for its own return.
thread_local bool t_inErrorCallback = false;

} // namespace

CConnectionTable& CConnectionTable::instance()
{
    static CConnectionTable table;
    return table;
}

CConnectionTable::~CConnectionTable()
{
    // Receive threads must not outlive the table they report to.
    std::vector<std::shared_ptr<CConnectionRecord>> records;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        records.swap(m_records);
    }
    for (const auto& record : records)
        record->close();
}

int32_t CConnectionTable::discover(const std::string& host, int32_t port, int32_t quick)
{
    CPortInfo portInfo;
    CDiscovery discovery(timings());
    const int32_t result = discovery.discover(host, port, quick, portInfo);
    if (result != 0)
        return result;

    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t id = m_nextId++;
    m_records.push_back(std::make_shared<CConnectionRecord>(id, portInfo));
    return id;
}

std::shared_ptr<CConnectionRecord> CConnectionTable::find(int32_t connectionId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& record : m_records) {
        if (record->id() == connectionId)
            return record;
    }
    return nullptr;
}

std::shared_ptr<CConnectionRecord> CConnectionTable::take(int32_t connectionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find_if(m_records.begin(), m_records.end(),
        [connectionId](const auto& record) { return record->id() == connectionId; });
    if (found == m_records.end())
        return nullptr;
    std::shared_ptr<CConnectionRecord> record = *found;
    m_records.erase(found);
    return record;
}

size_t CConnectionTable::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.size();
}

void CConnectionTable::setConnectionIdCounter(int32_t nextId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An id still in use is never handed out twice: a collection created after
    // a discovery must not make a second connection share the first one's id.
    for (const auto& record : m_records)
        nextId = std::max(nextId, record->id() + 1);
    m_nextId = nextId;
}

void CConnectionTable::setErrorCallback(TransportErrorCallback callback, void* context)
{
    std::unique_lock<std::shared_mutex> gate(m_errorCallbackGate, std::defer_lock);
    if (!t_inErrorCallback)
        gate.lock();
    m_errorCallback = callback;
    m_errorContext = context;
}

void CConnectionTable::reportError(int32_t code, const std::string& text)
{
    std::shared_lock<std::shared_mutex> gate(m_errorCallbackGate, std::defer_lock);
    if (!t_inErrorCallback)
        gate.lock();
    if (!m_errorCallback)
        return;
    const bool outer = !t_inErrorCallback;
    t_inErrorCallback = true;
    m_errorCallback(-1, m_errorContext, code, text.c_str());
    if (outer)
        t_inErrorCallback = false;
}

void CConnectionTable::setTimings(const CTransportTimings& timings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timings = timings;
}

CTransportTimings CConnectionTable::timings() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timings;
}

} // namespace TLV_Kovlink
