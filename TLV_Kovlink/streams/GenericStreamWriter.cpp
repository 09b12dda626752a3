/*
 * Turns queued sample blocks into CSV or binary files on a background thread. pushRecord copies a
 * block into the queue under the mutex; run takes the whole queue at once, converts it without the
 * lock and flushes when a waiter has asked for it. convert walks a block's samples, and each
 * sample passes through prepareFile, the header when the file is new, and writeBytes. The file
 * members have no lock and belong to the writer thread until the destructor has joined it. The
 * first file error sets a flag that ends the thread and makes later pushes do nothing.
 */
#include "TLV_Kovlink/streams/GenericStreamWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace TLV_Kovlink {

namespace {

// Large enough that a full file costs a few dozen system calls.
constexpr size_t FILE_BUFFER_SIZE = 64 * 1024;

// Sample sizes in the payload; text samples add their length to this.
size_t fixedSampleSize(ETssSampleKind kind)
{
    switch (kind) {
    case ETssSampleKind::MmCartesian:
        return 12;
    case ETssSampleKind::Digital16:
        return 10;
    // A time stamp and a 32-bit value; a 10-byte step would read the value's
    // low word from the next sample, and beyond the payload for the last one.
    case ETssSampleKind::Digital32:
        return 12;
    case ETssSampleKind::SmPayload:
        // An 8-byte time stamp and four 32-bit values: 8 + 4 * 4 = 24.
        return 24;
    case ETssSampleKind::Text:
        return 12;
    case ETssSampleKind::QmdPayload:
        // 8 bytes of time stamp, three 32-bit reals, a 16-bit and a 32-bit word: 8 + 12 + 2 + 4 =
        // 26.
        return 26;
    case ETssSampleKind::Unknown:
        break;
    }
    return 0;
}

// Binary files hold every value little-endian, whatever the machine.
void appendLittleEndian(std::string& item, uint64_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        item += char(uint8_t(value >> (8 * i)));
}

void appendUnsigned(std::string& item, uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    item.append(digits, end);
}

// Six significant digits, fixed or exponent form, whichever is shorter, always
// with a decimal point whatever the process's locale.
void appendReal(std::string& item, float value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, double(value), std::chars_format::general, 6).ptr;
    item.append(digits, end);
}

void appendSeparator(std::string& item)
{
    item += "; ";
}

} // namespace

CTssRecordCopy CTssRecordCopy::of(const TLV_TSS_DATA& record)
{
    CTssRecordCopy copy;
    copy.connectionId = record.connectionId;
    copy.blockNumber = record.blockNumber;
    copy.totalBlockCount = record.totalBlockCount;
    copy.aborted = record.aborted;
    copy.hasIntegerTimeStamps = record.hasIntegerTimeStamps;
    copy.startTimeStampInt = record.startTimeStampInt;
    copy.endTimeStampInt = record.endTimeStampInt;
    copy.startTimeStamp = record.startTimeStamp;
    copy.endTimeStamp = record.endTimeStamp;
    copy.samplesPerSec = record.samplesPerSec;
    copy.channelName = record.channelName ? record.channelName : "";
    copy.channelSpecifier = record.channelSpecifier ? record.channelSpecifier : "";
    if (record.data && record.dataSize > 0) {
        const auto* bytes = static_cast<const uint8_t*>(record.data);
        copy.payload.assign(bytes, bytes + record.dataSize);
    }
    return copy;
}

CGenericStreamWriter::CGenericStreamWriter(std::string directory, std::string channelName, std::string channelType,
                                           bool binary, FileErrorReporter reporter)
    : m_directory(std::move(directory)),
      m_channelName(std::move(channelName)),
      m_fileChannelName(fileNameOfChannel(m_channelName)),
      m_channelType(std::move(channelType)),
      m_kind(sampleKindOf(m_channelType)),
      m_binary(binary),
      m_reporter(std::move(reporter))
{
    // Started in the body, when every member that run() reads has been initialised.
    m_thread = std::thread(&CGenericStreamWriter::run, this);
}

CGenericStreamWriter::~CGenericStreamWriter()
{
    {
        // The flag is set under the mutex so that it cannot slip in between the thread's test of
        // its wait condition and its going to sleep; the notification would then be lost and
        // join() would hang.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopRequested.store(true);
    }
    m_wakeUp.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    closeFile();
}

std::string CGenericStreamWriter::fileName(uint32_t counter) const
{
    char number[16];
    // Counter 7 gives "00007"; above 99999 the number just gets longer, and the 10 digits of the
    // largest counter still fit.
    std::snprintf(number, sizeof number, "%05u", unsigned(counter));
    return m_directory + "/" + m_fileChannelName + "_" + number + (m_binary ? ".bin" : ".csv");
}

void CGenericStreamWriter::pushRecord(const TLV_TSS_DATA* record)
{
    // A cheap test that spares copying the payload; the other overload repeats it under the mutex,
    // where it counts.
    if (!record || m_stopRequested.load() || m_failed.load())
        return;
    pushRecord(CTssRecordCopy::of(*record));
}

void CGenericStreamWriter::pushRecord(CTssRecordCopy record)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_stopRequested.load() || m_failed.load() || m_finished)
            return;
        m_queue.push_back(std::move(record));
        ++m_pushedCount;
    }
    m_wakeUp.notify_one();
}

bool CGenericStreamWriter::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_finished)
        return true;
    const uint64_t target = m_pushedCount;
    // Several threads may wait, so the target is only raised. With 5 records pushed this caller
    // waits for 5, and a sixth that arrives later does not matter to it.
    m_flushTarget = std::max(m_flushTarget, target);
    m_wakeUp.notify_one();
    return m_idle.wait_for(lock, timeout, [this, target]() { return m_finished || m_flushedCount >= target; });
}

void CGenericStreamWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopRequested.load()) {
        m_wakeUp.wait(lock, [this]() {
            return !m_queue.empty() || m_flushTarget > m_flushedCount || m_stopRequested.load();
        });
        if (m_stopRequested.load())
            break;
        // The records are written without the lock, so that the dispatcher
        // thread never waits for the disk.
        std::deque<CTssRecordCopy> batch;
        batch.swap(m_queue);
        lock.unlock();
        for (const CTssRecordCopy& record : batch) {
            if (m_stopRequested.load() || m_failed.load())
                break;
            convert(record);
        }
        lock.lock();
        m_handledCount += batch.size();
        if (m_failed.load()) {
            m_queue.clear();
            break;
        }
        if (m_flushTarget > m_flushedCount) {
            if (m_file && std::fflush(m_file) != 0) {
                // errno is saved before other calls can change it, and the lock is dropped because
                // the reporter may call back into this writer, which would lock the mutex a second
                // time.
                const int errorNumber = errno;
                lock.unlock();
                fail("write", errorNumber);
                lock.lock();
                m_queue.clear();
                break;
            }
            // May still be below the target: if a batch of 3 was under way when 2 more records and
            // a wait came in, the target is 5 and this sets 3, so the next round writes the rest
            // and flushes again.
            m_flushedCount = m_handledCount;
            m_idle.notify_all();
        }
    }
    // Reached on a stop as well as on a failure, so waiters are released in both cases; after a
    // true from waitUntilIdle, hasFailed() tells whether records were lost to a file error.
    m_finished = true;
    m_idle.notify_all();
}

void CGenericStreamWriter::convert(const CTssRecordCopy& record)
{
    // Channels of a kind the recorder does not know are not written at all.
    if (m_kind != ETssSampleKind::Unknown)
        writeSamples(record);
    if (record.totalBlockCount != 0 && !m_failed.load()) {
        // The next stream starts a file of its own, with its own header.
        closeFile();
        // Moves on even when the stream wrote no file, so the file numbers can have gaps.
        ++m_fileCounter;
        m_bytesInFile = 0;
    }
}

void CGenericStreamWriter::writeSamples(const CTssRecordCopy& record)
{
    const CPayloadReader payload(record.payload.data(), record.payload.size());
    const size_t fixedSize = fixedSampleSize(m_kind);
    // Whole ticks, rounded down; a rate of zero or less gives 0, and the computed times are then
    // all 0.
    const uint64_t ticksPerSample = record.samplesPerSec > 0 ? TSS_TICKS_PER_SECOND / uint64_t(record.samplesPerSec) : 0;
    uint64_t sampleNumber = 0;
    // Only complete samples are taken: 25 bytes of Digital16 give samples at 0 and 10, and the
    // last 5 bytes are left out.
    for (size_t offset = 0; offset + fixedSize <= payload.size();) {
        size_t sampleSize = fixedSize;
        uint32_t textLength = 0;
        if (m_kind == ETssSampleKind::Text) {
            textLength = payload.word32(offset + 8);
            // The room is computed by subtraction, which the loop condition keeps from wrapping,
            // rather than by adding an untested length. With 40 bytes at offset 0, 28 remain, so a
            // length of 29 ends the block.
            if (textLength > payload.size() - offset - fixedSize)
                break; // the text would run past the payload
            sampleSize += textLength;
        }
        // Raised before use, so the first MmCartesian line is stamped with one sample period, not
        // 0.
        ++sampleNumber;
        m_item.clear();
        switch (m_kind) {
        case ETssSampleKind::MmCartesian:
            if (m_binary) {
                for (size_t i = 0; i < 3; ++i)
                    appendLittleEndian(m_item, payload.word32(offset + 4 * i), 4);
            } else {
                // These samples carry no time stamp: the time counts from the
                // start of the record at the record's sample rate.
                appendTimeStampText(m_item, sampleNumber * ticksPerSample);
                for (size_t i = 0; i < 3; ++i) {
                    appendSeparator(m_item);
                    appendReal(m_item, payload.real32(offset + 4 * i));
                }
            }
            break;
        case ETssSampleKind::Digital16:
            if (m_binary) {
                appendLittleEndian(m_item, payload.word64(offset), 8);
                appendLittleEndian(m_item, payload.word(offset + 8), 2);
            } else {
                appendTimeStampText(m_item, payload.word64(offset));
                appendSeparator(m_item);
                appendUnsigned(m_item, payload.word(offset + 8));
            }
            break;
        case ETssSampleKind::Digital32:
            if (m_binary) {
                appendLittleEndian(m_item, payload.word64(offset), 8);
                appendLittleEndian(m_item, payload.word32(offset + 8), 4);
            } else {
                appendTimeStampText(m_item, payload.word64(offset));
                appendSeparator(m_item);
                appendUnsigned(m_item, payload.word32(offset + 8));
            }
            break;
        case ETssSampleKind::SmPayload:
            if (m_binary) {
                appendLittleEndian(m_item, payload.word64(offset), 8);
                for (size_t i = 0; i < 4; ++i)
                    appendLittleEndian(m_item, payload.word32(offset + 8 + 4 * i), 4);
            } else {
                appendTimeStampText(m_item, payload.word64(offset));
                for (size_t i = 0; i < 4; ++i) {
                    appendSeparator(m_item);
                    appendUnsigned(m_item, payload.word32(offset + 8 + 4 * i));
                }
            }
            break;
        case ETssSampleKind::Text: {
            const char* text = reinterpret_cast<const char*>(payload.bytes(offset + 12));
            if (m_binary) {
                appendLittleEndian(m_item, payload.word64(offset), 8);
                appendLittleEndian(m_item, textLength, 4);
                m_item.append(text, textLength);
            } else {
                appendTimeStampText(m_item, payload.word64(offset));
                appendSeparator(m_item);
                m_item.append(text, textLength);
            }
            break;
        }
        case ETssSampleKind::QmdPayload: {
            const uint32_t b = payload.word32(offset + 22);
            if (m_binary) {
                appendLittleEndian(m_item, payload.word64(offset), 8);
                for (size_t i = 0; i < 3; ++i)
                    appendLittleEndian(m_item, payload.word32(offset + 8 + 4 * i), 4);
                appendLittleEndian(m_item, payload.word(offset + 20), 2);
                appendLittleEndian(m_item, b, 4);
            } else {
                appendTimeStampText(m_item, payload.word64(offset));
                for (size_t i = 0; i < 3; ++i) {
                    appendSeparator(m_item);
                    appendReal(m_item, payload.real32(offset + 8 + 4 * i));
                }
                appendSeparator(m_item);
                appendUnsigned(m_item, payload.word(offset + 20));
                appendSeparator(m_item);
                // Bits 11 to 27 of b as a number: 6144 (0x1800) gives 3. The whole word follows in
                // the next column, so the line loses none of its bits.
                appendUnsigned(m_item, (b >> 11) & 0x1FFFF);
                appendSeparator(m_item);
                appendUnsigned(m_item, b);
            }
            break;
        }
        case ETssSampleKind::Unknown:
            return;
        }
        if (!m_binary)
            m_item += '\n';
        if (!writeItem(record))
            return;
        offset += sampleSize;
    }
}

bool CGenericStreamWriter::writeItem(const CTssRecordCopy& record)
{
    if (!prepareFile(m_item.size()))
        return false;
    // Has to follow prepareFile, which sets the count to 0 when it rolls over. No item is empty,
    // so the count is above 0 after the first one and a file gets one header.
    if (m_bytesInFile == 0 && !writeFileHeader(record))
        return false;
    if (!writeBytes(m_item.data(), m_item.size()))
        return false;
    // The header is not counted, so the size limit applies to the samples alone.
    m_bytesInFile += m_item.size();
    return true;
}

bool CGenericStreamWriter::prepareFile(size_t itemSize)
{
    // The limit is 1048576: with 1048570 bytes in the file, a 5-byte item still fits and a 6-byte
    // one goes to the next file. An item above the limit is not split but written whole at the
    // start of a new file.
    if (m_file && itemSize + m_bytesInFile >= MAXIMUM_FILE_SIZE) {
        closeFile();
        if (m_failed.load())
            return false;
        ++m_fileCounter;
        m_bytesInFile = 0;
    }
    if (m_file)
        return true;
    m_openFileName = fileName(m_fileCounter);
    // Both modes empty an existing file of that name, and the counter of each writer starts at 0.
    m_file = std::fopen(m_openFileName.c_str(), m_binary ? "wb" : "w");
    if (!m_file) {
        fail("open", errno);
        return false;
    }
    // setvbuf must come before the first write, and the buffer must outlive the open file, hence a
    // member instead of a local.
    m_fileBuffer.resize(FILE_BUFFER_SIZE);
    std::setvbuf(m_file, m_fileBuffer.data(), _IOFBF, m_fileBuffer.size());
    return true;
}

bool CGenericStreamWriter::writeFileHeader(const CTssRecordCopy& record)
{
    std::string header;
    if (m_binary) {
        // The length goes first so a reader can find the end of the type text: 5 characters are
        // preceded by 05 00 00 00.
        appendLittleEndian(header, m_channelType.size(), 4);
        header += m_channelType;
        // Times and rate come from the block whose sample opens the file, so after a rollover in
        // mid-stream they describe the block then being written.
        appendLittleEndian(header, record.startTimeStampInt, 8);
        appendLittleEndian(header, record.endTimeStampInt, 8);
        appendLittleEndian(header, uint32_t(record.samplesPerSec), 4);
    } else {
        // The writer's own channel name: a block that came before the
        // connection was known carries "unknown".
        header = csvHeaderOf(m_channelName) + "\n";
    }
    return writeBytes(header.data(), header.size());
}

bool CGenericStreamWriter::writeBytes(const void* bytes, size_t size)
{
    if (std::fwrite(bytes, 1, size, m_file) == size)
        return true;
    // Saved first, since fclose can overwrite errno. The pointer is cleared below so that
    // closeFile does not close the stream a second time.
    const int errorNumber = errno;
    std::fclose(m_file); // the write error is the one to report
    m_file = nullptr;
    fail("write", errorNumber);
    return false;
}

void CGenericStreamWriter::closeFile()
{
    if (!m_file)
        return;
    // Closing writes out the buffer, so it can fail although every write before it succeeded.
    const int result = std::fclose(m_file);
    const int errorNumber = errno;
    m_file = nullptr;
    if (result != 0)
        fail("close", errorNumber);
}

void CGenericStreamWriter::fail(const char* operation, int errorNumber)
{
    // The exchange lets only the first failure through to the reporter, and the flag is already
    // set when the reporter runs.
    if (m_failed.exchange(true))
        return;
    if (m_reporter) {
        try {
            m_reporter(operation, m_openFileName, errorNumber);
        } catch (...) {
            // Reporting must not end the writer thread.
        }
    }
}

} // namespace TLV_Kovlink
