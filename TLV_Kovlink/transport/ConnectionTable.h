#pragma once

#include "TLV_Kovlink/transport/ConnectionRecord.h"
#include "TLV_Kovlink/transport/TransportCallbacks.h"
#include "TLV_Kovlink/transport/TransportTimings.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// The process-wide list of connection records, the connection-id counter and the
// process-wide error callback. The controller collection sets the counter and
// installs the callback; everything else goes through the functions of
// Transport.h.
class CConnectionTable
{
public:
    static CConnectionTable& instance();
    ~CConnectionTable();

    // Discovery, and a new record with the next connection id when it succeeds.
    int32_t discover(const std::string& host, int32_t port, int32_t quick);
    std::shared_ptr<CConnectionRecord> find(int32_t connectionId) const;
    // Removes the record from the table and hands it over.
    std::shared_ptr<CConnectionRecord> take(int32_t connectionId);
    size_t size() const;

    // The id the next successful discovery gets.
    void setConnectionIdCounter(int32_t nextId);

    // The callback that receives -121 and -122, and the failures of records that
    // have no error callback; none removes it. Returns once no call of the old
    // callback is running any more (unless called from within it).
    void setErrorCallback(TransportErrorCallback callback, void* context);
    void reportError(int32_t code, const std::string& text);

    void setTimings(const CTransportTimings& timings);
    CTransportTimings timings() const;

private:
    CConnectionTable() = default;

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<CConnectionRecord>> m_records;
    int32_t m_nextId = 1;
    CTransportTimings m_timings;

    std::shared_mutex m_errorCallbackGate;
    TransportErrorCallback m_errorCallback = nullptr;
    void* m_errorContext = nullptr;
};

} // namespace TLV_Kovlink
