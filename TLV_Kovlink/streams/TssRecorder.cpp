/*
 * Records signal-stream channels by opening a data connection for each and routing incoming blocks
 * by connection id to that channel's writer. Blocks come in through the registered data callback
 * and go to a writer, or wait in m_earlyRecords while start is still pairing ids with writers.
 * stop takes things down in a fixed order: connections, callback, writers. m_mutex guards the
 * shared lists and is released around calls to the stream manager and the joining of writer
 * threads. A global slot holds the one current recorder.
 */
#include "TLV_Kovlink/streams/TssRecorder.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SystemMessage.h"

#include <algorithm>
#include <cstring>

namespace TLV_Kovlink {

namespace {

const char* const RECORDER_SPECIFIER = "TssRecorder";

std::string errorText(int errorNumber)
{
    // This is the strerror_r form that returns the text pointer, which need not point into buffer.
    // The returned string copies the text before buffer goes away.
    char buffer[256];
    return strerror_r(errorNumber, buffer, sizeof buffer);
}

} // namespace

CTssRecorder::CTssRecorder(std::shared_ptr<CController> controller, std::vector<std::string> channelNames,
                           std::string directory, bool binary)
    : m_controller(std::move(controller)),
      m_channelNames(std::move(channelNames)),
      m_directory(std::move(directory)),
      m_binary(binary),
      m_controllerHandle(m_controller ? m_controller->handle() : -1)
{
}

CTssRecorder::~CTssRecorder()
{
    stop();
}

bool CTssRecorder::start()
{
    if (!m_controller)
        return false;
    CTimedSignalStreamManager& manager = m_controller->signalStreams();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Set before the callback is registered; otherwise a block arriving in between would be
        // taken for another client's and dropped.
        m_starting = true;
    }
    manager.registerDataCallback(&CTssRecorder::recorderDataCallback, this);
    m_callbackRegistered = true;

    std::vector<std::string> started;
    bool refused = false;
    for (const std::string& channelName : m_channelNames) {
        if (std::find(started.begin(), started.end(), channelName) != started.end())
            continue;
        // Called without m_mutex, because receive needs it on the dispatcher thread while this
        // thread waits for the answer.
        const int32_t id = manager.requestDataConnection(channelName, RECORDER_SPECIFIER);
        if (id == -1) {
            refused = true;
            break;
        }
        started.push_back(channelName);
        auto writer = std::make_unique<CGenericStreamWriter>(
            m_directory, channelName, manager.channelTypeOf(channelName), m_binary,
            [this](const std::string& operation, const std::string& fileName, int errorNumber) {
                reportFileError(operation, fileName, errorNumber);
            });
        // Locals are destroyed in reverse order, so standing before the guard makes this pointer
        // release its writer after the unlock.
        std::unique_ptr<CGenericStreamWriter> replaced; // ends outside the lock
        std::lock_guard<std::mutex> guard(m_mutex);
        m_connectionIds.push_back(id);
        // Blocks the controller sent right after its answer, in their order.
        auto early = std::stable_partition(m_earlyRecords.begin(), m_earlyRecords.end(),
                                           [id](const CTssRecordCopy& record) { return record.connectionId != id; });
        // With id 7, waiting records of ids 7, 9, 7 are now ordered 9, 7, 7, and the last two go
        // to the writer. This happens before the writer enters the map and under the same lock, so
        // a newer block cannot overtake them.
        for (auto record = early; record != m_earlyRecords.end(); ++record)
            writer->pushRecord(std::move(*record));
        m_earlyRecords.erase(early, m_earlyRecords.end());
        std::unique_ptr<CGenericStreamWriter>& entry = m_writers[id];
        replaced = std::move(entry);
        entry = std::move(writer);
    }
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Flag and list change under one lock, so nothing can be added after the clear. What is
        // left belongs to connections this recorder did not open.
        m_starting = false;
        m_earlyRecords.clear();
    }
    if (refused) {
        stop();
        return false;
    }
    return true;
}

void CTssRecorder::stop()
{
    std::vector<int32_t> ids;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The ids are copied so that the cancel requests below run without m_mutex, which receive
        // may need meanwhile.
        ids = m_connectionIds;
    }
    // A controller disconnected meanwhile has no connections left to cancel,
    // and would leave each request waiting for its full limit.
    const bool connected = m_controller && m_controller->isConnected() && !m_controller->isConnectionLost();
    for (const int32_t id : connected ? ids : std::vector<int32_t>())
        m_controller->signalStreams().cancelDataConnection(id);
    // The flag lets stop run again, as the destructor does after an explicit stop. m_mutex must
    // not be held here: the call waits for running callbacks, and those may be waiting for that
    // mutex.
    if (m_callbackRegistered && m_controller) {
        // Returns only when no data callback runs any more.
        m_controller->signalStreams().unregisterDataCallback(&CTssRecorder::recorderDataCallback);
        m_callbackRegistered = false;
    }
    std::map<int32_t, std::unique_ptr<CGenericStreamWriter>> writers;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The callback is gone by now, so no block can look up a writer. The writers are moved out
        // and ended after the unlock, because reportFileError takes m_mutex and joining a writer
        // while holding it could block forever.
        writers.swap(m_writers);
        m_connectionIds.clear();
    }
    writers.clear(); // joins the writer threads
}

bool CTssRecorder::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::vector<CGenericStreamWriter*> writers;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (auto& entry : m_writers)
            writers.push_back(entry.second.get());
    }
    // Without the lock: the dispatcher thread keeps delivering meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (CGenericStreamWriter* writer : writers) {
        // All writers share one deadline: with a timeout of 1000 ms, if the first takes 300 ms,
        // the second gets at most 700 ms. Once the time is used up, the remaining ones are asked
        // with a limit of 0.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!writer->waitUntilIdle(std::max(left, std::chrono::milliseconds(0))))
            return false;
    }
    return true;
}

std::vector<int32_t> CTssRecorder::connectionIds() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_connectionIds;
}

size_t CTssRecorder::fileErrorCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_fileErrors;
}

void CTssRecorder::recorderDataCallback(int32_t, const TLV_TSS_DATA* data, void* userData)
{
    if (userData && data)
        static_cast<CTssRecorder*>(userData)->receive(*data);
}

void CTssRecorder::receive(const TLV_TSS_DATA& data)
{
    // The lookup and the storing of an early record share one lock with the handover in start, so
    // a block either finds its writer or is there for the handover to collect.
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_writers.find(data.connectionId);
    if (found != m_writers.end())
        found->second->pushRecord(&data);
    else if (m_starting)
        m_earlyRecords.push_back(CTssRecordCopy::of(data));
    // Otherwise another client's connection: not ours to record.
}

void CTssRecorder::reportFileError(const std::string& operation, const std::string& fileName, int errorNumber)
{
    {
        // The lock covers the counter only. addMessage runs message callbacks, and one that asks
        // for fileErrorCount would otherwise block on the non-recursive m_mutex.
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_fileErrors;
    }
    CSystemMessage message("CL_TSS_RECORDER_FILE_ERROR", m_controllerHandle);
    message.addParameter("OPERATION", operation);
    message.addParameter("FILENAME", fileName);
    message.addParameter("ERROR", errorText(errorNumber));
    message.setCaller("CGenericStreamWriter");
    CMessageManager::instance().addMessage(message);
}

namespace {

std::mutex g_currentRecorderMutex;
std::unique_ptr<CTssRecorder> g_currentRecorder;

} // namespace

bool startCurrentTssRecorder(std::shared_ptr<CController> controller, std::vector<std::string> channelNames,
                             std::string directory, bool binary)
{
    std::lock_guard<std::mutex> guard(g_currentRecorderMutex);
    // The old recorder has stopped completely before the new one starts, so the two never write at
    // the same time. Holding the mutex throughout also makes concurrent starts take turns.
    g_currentRecorder.reset();
    auto recorder =
        std::make_unique<CTssRecorder>(std::move(controller), std::move(channelNames), std::move(directory), binary);
    if (!recorder->start())
        return false;
    g_currentRecorder = std::move(recorder);
    return true;
}

void stopCurrentTssRecorder()
{
    std::unique_ptr<CTssRecorder> recorder;
    {
        std::lock_guard<std::mutex> guard(g_currentRecorderMutex);
        // Moved out under the lock but destroyed after it, so that waiting for the writer threads
        // does not keep the global mutex.
        recorder = std::move(g_currentRecorder);
    }
    recorder.reset();
}

} // namespace TLV_Kovlink
