#include "TLV_CAL/signalstreams/TssDistributor.h"

#include "TLV_CAL/callbacks/BlockingHandOver.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace TLV_CAL {

namespace {

char* duplicateText(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy)
        throw std::bad_alloc();
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

} // namespace

CTssDistributor::CTssDistributor(QObject* receiver, CBlockingHandOver& handOver)
    : m_receiver(receiver)
    , m_handOver(handOver)
{
}

CTssDistributor::~CTssDistributor()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (Entry& entry : m_queue)
        releaseEntry(entry);
    m_queue.clear();
}

void CTssDistributor::enqueueTssData(HController controller, const TLV_TSS_DATA* data)
{
    if (!data)
        return;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto* copy = static_cast<TLV_TSS_DATA*>(std::calloc(1, sizeof(TLV_TSS_DATA)));
        if (!copy)
            throw std::bad_alloc();
        Entry entry{controller, copy};
        try {
            *copy = *data;
            copy->channelName = nullptr;
            copy->channelSpecifier = nullptr;
            copy->data = nullptr;
            copy->channelName = duplicateText(data->channelName);
            copy->channelSpecifier = duplicateText(data->channelSpecifier);
            // A negative size or a missing payload is passed on as an empty payload.
            const size_t size = (data->data && data->dataSize > 0) ? size_t(data->dataSize) : 0;
            copy->dataSize = int32_t(size);
            void* payload = std::malloc(size ? size : 1);
            if (!payload)
                throw std::bad_alloc();
            if (size)
                std::memcpy(payload, data->data, size);
            copy->data = payload;
            m_queue.push_back(entry);
        } catch (...) {
            releaseEntry(entry);
            throw;
        }
    }
    m_queueChanged.notify_all();
}

void CTssDistributor::requestStop()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stop.exchange(1);
    }
    m_queueChanged.notify_all();
}

void CTssDistributor::freeTssData(TLV_TSS_DATA* data)
{
    if (!data)
        return;
    std::free(const_cast<char*>(data->channelName));
    std::free(const_cast<char*>(data->channelSpecifier));
    std::free(const_cast<void*>(data->data));
    std::memset(data, 0, sizeof(TLV_TSS_DATA));
}

void CTssDistributor::releaseEntry(Entry& entry)
{
    freeTssData(entry.data);
    std::free(entry.data);
    entry.data = nullptr;
}

int CTssDistributor::queuedCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return int(m_queue.size());
}

void CTssDistributor::run()
{
    // One hand-over carries every record of a controller queued by then (up to
    // a bound), so the receiver's thread is woken once per burst, not once per
    // record; the records are still emitted one at a time, in arrival order.
    constexpr size_t kMostPerHandOver = 256;
    std::vector<Entry> batch;
    while (!m_stop.load()) {
        batch.clear();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queueChanged.wait(lock, [this] { return !m_queue.empty() || m_stop.load(); });
            if (m_stop.load())
                return;
            const HController controller = m_queue.front().controller;
            while (!m_queue.empty() && m_queue.front().controller == controller && batch.size() < kMostPerHandOver) {
                batch.push_back(m_queue.front());
                m_queue.pop_front();
            }
        }
        // Runs the receivers on the receiver's thread; they free the records'
        // texts and payloads. A dropped hand-over, or one that a stop ends
        // half-way, leaves the rest to us.
        m_handOver.deliver(batch.front().controller, m_receiver, [this, &batch]() {
            for (Entry& entry : batch) {
                if (m_stop.load())
                    break;
                emit newTssData(entry.controller, entry.data, nullptr);
            }
        });
        for (Entry& entry : batch)
            releaseEntry(entry);
    }
}

} // namespace TLV_CAL
