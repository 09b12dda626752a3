#pragma once

#include "TLV_Kovlink/services/TimedSignalStreamManager.h"
#include "TLV_Kovlink/streams/SampleFormat.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TLV_Kovlink {

// A block of samples that outlives the data callback: the record's fields with
// its own texts and payload.
struct CTssRecordCopy {
    int32_t connectionId = 0;
    int32_t blockNumber = 0;
    int32_t totalBlockCount = 0;
    int32_t aborted = 0;
    int32_t hasIntegerTimeStamps = 0;
    uint64_t startTimeStampInt = 0;
    uint64_t endTimeStampInt = 0;
    double startTimeStamp = 0.0;
    double endTimeStamp = 0.0;
    int32_t samplesPerSec = 0;
    std::string channelName;
    std::string channelSpecifier;
    std::vector<uint8_t> payload;

    static CTssRecordCopy of(const TLV_TSS_DATA& record);
};

// Writes the blocks of one data connection to files on a thread of its own:
// CSV lines or binary records, one per sample, in files named
// <directory>/<channel>_<counter>.csv|.bin that roll over before their samples
// reach MAXIMUM_FILE_SIZE bytes and at the end of every stream. A file error
// (open, write, close, full disk) is reported once and stops the writer: the
// records after it are dropped instead of vanishing into a failed stream.
class CGenericStreamWriter {
public:
    static constexpr uint32_t MAXIMUM_FILE_SIZE = 0x100000;

    // (operation "open", "write" or "close", file name, errno); called on the
    // writer's thread, or on the destroying thread for the last close.
    using FileErrorReporter = std::function<void(const std::string&, const std::string&, int)>;

    CGenericStreamWriter(std::string directory, std::string channelName, std::string channelType, bool binary,
                         FileErrorReporter reporter = FileErrorReporter());
    // Stops the thread (records still queued are not written) and closes the file.
    virtual ~CGenericStreamWriter();
    CGenericStreamWriter(const CGenericStreamWriter&) = delete;
    CGenericStreamWriter& operator=(const CGenericStreamWriter&) = delete;

    // Queues a copy and wakes the thread; ignored once the writer stops or failed.
    void pushRecord(const TLV_TSS_DATA* record);
    void pushRecord(CTssRecordCopy record);

    // Waits until every record queued before the call has been written (or
    // dropped after a failure) and the file buffers are handed to the system;
    // false on time-out. Records that keep arriving meanwhile do not delay it.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    bool hasFailed() const { return m_failed.load(); }

    // The name of the file with that counter.
    std::string fileName(uint32_t counter) const;
    const std::string& channelName() const { return m_channelName; }

private:
    void run();
    void convert(const CTssRecordCopy& record);
    void writeSamples(const CTssRecordCopy& record);
    bool writeItem(const CTssRecordCopy& record);
    bool prepareFile(size_t itemSize);
    bool writeFileHeader(const CTssRecordCopy& record);
    bool writeBytes(const void* bytes, size_t size);
    void closeFile();
    void fail(const char* operation, int errorNumber);

    const std::string m_directory;
    const std::string m_channelName;
    const std::string m_fileChannelName;
    const std::string m_channelType;
    const ETssSampleKind m_kind;
    const bool m_binary;
    const FileErrorReporter m_reporter;

    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::condition_variable m_idle;
    std::deque<CTssRecordCopy> m_queue;
    // Records queued and records handled by the thread, and how many of those
    // had reached the system when a waiter last asked for it.
    uint64_t m_pushedCount = 0;
    uint64_t m_handledCount = 0;
    uint64_t m_flushedCount = 0;
    uint64_t m_flushTarget = 0;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_failed{false};
    bool m_finished = false;

    // Used by the writer thread only (and by the destructor after the join).
    std::FILE* m_file = nullptr;
    std::vector<char> m_fileBuffer;
    std::string m_openFileName;
    uint64_t m_bytesInFile = 0;
    uint32_t m_fileCounter = 0;
    std::string m_item;

    std::thread m_thread;
};

} // namespace TLV_Kovlink
