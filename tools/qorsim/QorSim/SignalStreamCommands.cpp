/*
 * Streams numbered blocks of predictable or scripted samples to a client from one background
 * thread. Opening a data connection reaches opened() through a hook, which stores a stream with
 * its own copy of the settings; run() sleeps until the earliest stream is due, has sendBlock()
 * send the block, and then updates the count and the next due time. The mutex guards settings,
 * streams and the stop flag, and the condition variable serves both to wake the thread and to tell
 * waitForBlocks of progress. The simulator is held by reference and must outlive the state,
 * because the thread sends through it.
 */
#include "QorSim/SignalStreamCommands.h"

#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

#include <cstring>

namespace QorSim {

using namespace TLV_Kovlink;
using Guard = std::lock_guard<std::mutex>;

namespace {

// Equals 32 ticks per nanosecond, so at 10000 samples per second one sample spans 3200000 ticks.
constexpr uint64_t TICKS_PER_SECOND = 32000000000ULL;

// Values wider than a word travel as consecutive words, most significant first;
// each word lies in the client's memory in host order.
void appendWord(std::vector<uint8_t>& bytes, uint16_t word)
{
    uint8_t pair[2];
    std::memcpy(pair, &word, sizeof pair);
    bytes.insert(bytes.end(), pair, pair + 2);
}

// 0x12345678 is appended as the words 0x1234 and 0x5678; on a little-endian host the bytes are 34
// 12 78 56.
void append32(std::vector<uint8_t>& bytes, uint32_t value)
{
    appendWord(bytes, uint16_t(value >> 16));
    appendWord(bytes, uint16_t(value));
}

void append64(std::vector<uint8_t>& bytes, uint64_t value)
{
    append32(bytes, uint32_t(value >> 32));
    append32(bytes, uint32_t(value));
}

void appendReal(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    append32(bytes, bits);
}

void appendDouble(std::vector<uint8_t>& bytes, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    append64(bytes, bits);
}

// Packs bytes into words and passes on whether the byte count is odd: 5 bytes give 3 words and
// true. The array is zeroed, so the unused half of the last word is 0, and has one spare word, so
// it is not zero-length for empty input.
std::unique_ptr<TOBJ_BIN> binOf(const std::vector<uint8_t>& bytes)
{
    const size_t wordCount = (bytes.size() + 1) / 2;
    std::unique_ptr<uint16_t[]> words(new uint16_t[wordCount + 1]());
    if (!bytes.empty())
        std::memcpy(words.get(), bytes.data(), bytes.size());
    return std::make_unique<TOBJ_BIN>(std::move(words), uint32_t(wordCount), bytes.size() % 2 != 0);
}

// 100 samples per block at 10000 per second give 10 ms. A rate of zero or less falls back to 1 ms,
// which avoids the division.
std::chrono::nanoseconds blockPeriod(const CSignalStreamSettings& settings)
{
    if (settings.samplesPerSecond <= 0)
        return std::chrono::milliseconds(1);
    return std::chrono::nanoseconds(int64_t(1e9 * settings.samplesPerBlock / settings.samplesPerSecond));
}

// Integer division drops the fraction: 5001 samples per second give 6398720 ticks. Block times and
// the samples' own stamps both use this rounded spacing, so they stay in step with each other.
uint64_t ticksPerSample(const CSignalStreamSettings& settings)
{
    return settings.samplesPerSecond > 0 ? TICKS_PER_SECOND / uint64_t(settings.samplesPerSecond) : 0;
}

} // namespace

CSignalStreamState::CSignalStreamState(CSimulator& simulator) : m_simulator(simulator)
{
    // Started in the body, when the members run() uses are already initialised.
    m_thread = std::thread(&CSignalStreamState::run, this);
}

CSignalStreamState::~CSignalStreamState()
{
    {
        // The flag is set under the mutex so that it cannot change between the thread's check of
        // m_stopping and its wait, where the wake-up would be lost. The lock is released before
        // the join because run() needs it to finish.
        Guard guard(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CSignalStreamState::setSettings(const CSignalStreamSettings& settings)
{
    Guard guard(m_mutex);
    m_settings = settings;
}

CSignalStreamSettings CSignalStreamState::settings() const
{
    Guard guard(m_mutex);
    return m_settings;
}

uint32_t CSignalStreamState::announceChannelUpdate()
{
    auto request = CSimulator::makeRequest("UpdateTimedSignalStreamChannels");
    return m_simulator.sendRequest(*request);
}

std::vector<int32_t> CSignalStreamState::activeConnections() const
{
    Guard guard(m_mutex);
    std::vector<int32_t> ids;
    for (const auto& entry : m_streams)
        if (entry.second.active)
            ids.push_back(entry.first);
    return ids;
}

int32_t CSignalStreamState::blocksSent(int32_t connectionId) const
{
    Guard guard(m_mutex);
    const auto found = m_streams.find(connectionId);
    return found == m_streams.end() ? 0 : found->second.blocksSent;
}

bool CSignalStreamState::waitForBlocks(int32_t connectionId, int32_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An unknown connection does not fail at once: the wait goes on until it is opened and has
    // sent enough, or the timeout returns false. Progress is signalled after a round of due
    // blocks, not after each block.
    return m_changed.wait_for(lock, timeout, [&]() {
        const auto found = m_streams.find(connectionId);
        return found != m_streams.end() && found->second.blocksSent >= count;
    });
}

void CSignalStreamState::stop()
{
    Guard guard(m_mutex);
    // Streams are marked inactive but not erased, so blocksSent still answers for them afterwards.
    for (auto& entry : m_streams)
        entry.second.active = false;
    m_changed.notify_all();
}

void CSignalStreamState::opened(int32_t connectionId, const CSimChannel& channel)
{
    {
        Guard guard(m_mutex);
        Stream stream;
        stream.channelType = channel.type;
        // The stream gets its own copy, so a later setSettings leaves it alone. A per-type entry
        // replaces just the three rate fields; time stamp format, start tick, scripted payloads
        // and the aborted and foreign block numbers still come from the common settings.
        stream.settings = m_settings;
        const auto own = m_settings.ratesOfType.find(channel.type);
        if (own != m_settings.ratesOfType.end()) {
            stream.settings.samplesPerSecond = own->second.samplesPerSecond;
            stream.settings.samplesPerBlock = own->second.samplesPerBlock;
            stream.settings.blocksPerStream = own->second.blocksPerStream;
        }
        stream.due = std::chrono::steady_clock::now() + blockPeriod(stream.settings);
        // Opening an id again replaces its entry, so its block count restarts at 0.
        m_streams[connectionId] = stream;
    }
    // Wakes the thread, which may be waiting without a deadline or for a later one than this
    // stream's.
    m_changed.notify_all();
}

void CSignalStreamState::cancelled(int32_t connectionId)
{
    Guard guard(m_mutex);
    const auto found = m_streams.find(connectionId);
    if (found != m_streams.end())
        found->second.active = false;
    m_changed.notify_all();
}

// Holds the mutex except while waiting or sending. After each wait it starts over and looks for
// the earliest due time afresh, since a wake-up may mean a new stream, a cancelled one or the end
// of the thread.
void CSignalStreamState::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        bool any = false;
        auto earliest = std::chrono::steady_clock::time_point::max();
        for (const auto& entry : m_streams) {
            if (entry.second.active && entry.second.due < earliest) {
                earliest = entry.second.due;
                any = true;
            }
        }
        if (!any) {
            m_changed.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < earliest) {
            m_changed.wait_until(lock, earliest);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        // Ids are collected first because streams can be opened or cancelled while the lock is
        // released for sending; each id is therefore looked up and checked again before its block
        // goes out.
        std::vector<int32_t> due;
        for (const auto& entry : m_streams)
            if (entry.second.active && entry.second.due <= now)
                due.push_back(entry.first);
        for (const int32_t id : due) {
            const auto found = m_streams.find(id);
            if (found == m_streams.end() || !found->second.active)
                continue;
            // sendBlock works on a copy because it runs without the lock. Getters, hooks and
            // waiting tests are thus not held up by a slow send.
            const Stream stream = found->second;
            lock.unlock();
            const bool sent = sendBlock(id, stream);
            lock.lock();
            Stream& current = m_streams[id];
            if (!sent) {
                current.active = false; // the client is gone
                continue;
            }
            ++current.blocksSent;
            const CSignalStreamSettings& settings = current.settings;
            // Advances from the previous due time, not from now, so delays do not add up: with a
            // 10 ms period, a block due at 10 ms but sent at 13 ms is still followed by one due at
            // 20 ms.
            current.due += blockPeriod(settings);
            if (settings.blocksPerStream > 0 && current.blocksSent >= settings.blocksPerStream)
                current.active = false;
            if (!settings.scriptedPayloads.empty() && current.blocksSent >= int32_t(settings.scriptedPayloads.size()))
                current.active = false;
            if (settings.abortedBlock > 0 && current.blocksSent >= settings.abortedBlock)
                current.active = false;
        }
        m_changed.notify_all();
    }
}

bool CSignalStreamState::sendBlock(int32_t connectionId, const Stream& stream)
{
    const CSignalStreamSettings& settings = stream.settings;
    // Positions follow from the number of blocks already sent. With 2 sent, 100 samples per block,
    // 10000 per second and start tick 0, the first sample is 200, start is 640000000 ticks (20 ms)
    // and end is 960000000 (30 ms), which is also the next block's start.
    const int64_t firstSample = int64_t(stream.blocksSent) * settings.samplesPerBlock;
    const uint64_t ticks = ticksPerSample(settings);
    const uint64_t start = settings.startTick + uint64_t(firstSample) * ticks;
    const uint64_t end = start + uint64_t(settings.samplesPerBlock) * ticks;
    const auto& scripted = settings.scriptedPayloads;
    const int32_t blockCount = scripted.empty() ? settings.blocksPerStream : int32_t(scripted.size());
    // Only a stream of known length has a last block. With a count of 3, blocks 1 and 2 carry 0 as
    // total and block 3 carries 3; an endless stream keeps sending 0.
    const bool last = blockCount > 0 && stream.blocksSent + 1 >= blockCount;

    const int32_t blockNumber = stream.blocksSent + 1;
    auto request = CSimulator::makeRequest("TimedSignalStreamData");
    request->addChild<TOBJ_INT32>(blockNumber == settings.foreignConnectionBlock ? connectionId + 1000 : connectionId);
    request->addChild<TOBJ_INT32>(blockNumber);
    request->addChild<TOBJ_INT32>(last ? blockCount : 0);
    request->addChild<TOBJ_INT16>(int16_t(blockNumber == settings.abortedBlock ? 1 : 0));
    if (settings.integerTimeStamps) {
        request->addChild<TOBJ_UINT64>(start);
        request->addChild<TOBJ_UINT64>(end);
    } else {
        request->addChild<TOBJ_REAL64>(double(start) / double(TICKS_PER_SECOND));
        request->addChild<TOBJ_REAL64>(double(end) / double(TICKS_PER_SECOND));
    }
    request->addChild<TOBJ_INT32>(settings.samplesPerSecond);
    if (!scripted.empty()) {
        const std::vector<uint8_t>& bytes = scripted[size_t(stream.blocksSent) % scripted.size()];
        std::unique_ptr<TOBJ_BIN> payload = TOBJ_BIN::fromBytes(bytes.data(), bytes.size());
        if (!payload)
            return false;
        request->addChild(std::move(payload));
    } else {
        // makePayload yields host-order words, so they are wrapped by binOf and not by the
        // fromBytes call that takes the big-endian scripted bytes.
        request->addChild(binOf(makePayload(stream.channelType, firstSample, settings.samplesPerBlock, ticks,
                                           settings.startTick)));
    }
    return m_simulator.sendRequest(*request) != 0;
}

std::vector<CSimChannel> lineDataChannels()
{
    std::vector<CSimChannel> channels;
    // makePayload has no branch for "lineData", so without scripted payloads these channels would
    // stream empty blocks.
    for (const char* name : {"LineDataCartesianXY", "LineDataCartesianXYZ", "LineDataCartesianMainOnlyXY",
                             "LineDataCartesianMainOnlyXYZ"})
        channels.push_back(CSimChannel{name, "lineData", {"X", "Y"}});
    return channels;
}

// Scripted payloads are wire bytes: big-endian, unlike makePayload's.
static void appendBigEndianReal(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting from the top byte down gives the same result on any host: 1.0f, bits 0x3F800000,
    // becomes 3F 80 00 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(bits >> shift));
}

std::vector<uint8_t> lineDataRecord(uint16_t kind, float value, float x, float y)
{
    std::vector<uint8_t> bytes{uint8_t(kind >> 8), uint8_t(kind & 0xFF)};
    for (const float real : {value, x, y})
        appendBigEndianReal(bytes, real);
    return bytes;
}

// Appends z to the shorter record, growing it from 14 bytes to 18.
std::vector<uint8_t> lineDataRecord(uint16_t kind, float value, float x, float y, float z)
{
    std::vector<uint8_t> bytes = lineDataRecord(kind, value, x, y);
    appendBigEndianReal(bytes, z);
    return bytes;
}

std::string CSignalStreamState::sampleText(int64_t sample)
{
    return "sample " + std::to_string(sample);
}

std::vector<uint8_t> CSignalStreamState::makePayload(const std::string& channelType, int64_t firstSample,
                                                     int32_t sampleCount, uint64_t ticksPerSample,
                                                     uint64_t startTick)
{
    std::vector<uint8_t> bytes;
    // Values depend on the absolute sample number, so block limits do not matter: samples 0 to 199
    // in one call equal two calls of 100 joined together. A channel type without a branch gives an
    // empty payload.
    for (int64_t s = firstSample; s < firstSample + sampleCount; ++s) {
        const uint64_t stamp = startTick + uint64_t(s) * ticksPerSample;
        if (channelType == "mmCartesianSample") {
            appendReal(bytes, float(s));
            appendReal(bytes, float(s) * 0.5f);
            appendReal(bytes, -float(s));
        } else if (channelType == "mmCartesianLine") {
            appendReal(bytes, float(s) * 0.25f);
            appendReal(bytes, -float(s) * 0.01f);
        } else if (channelType == "pyrometerVoltage") {
            appendReal(bytes, 1.5f + float(s) * 0.001f);
        } else if (channelType == "degMmActuatorSample") {
            appendReal(bytes, float(s) * 0.01f);
            appendReal(bytes, -float(s) * 0.02f);
            appendReal(bytes, float(s) + 0.5f);
            appendReal(bytes, -float(s) * 0.125f);
            appendReal(bytes, float(s) * 0.003f);
        } else if (channelType == "degActuatorSample") {
            appendReal(bytes, float(s) * 0.1f);
            appendReal(bytes, -float(s) * 0.05f);
            appendReal(bytes, float(s) * 0.007f);
        } else if (channelType == "subframeBackchannelSample") {
            const double x = double(s);
            for (const double value : {x, -1.234567890123457e-05 * (x + 1.0), x / 3.0, 1e21 + x, -0.1 * x,
                                       6.02214076e23, 1.0 / (x + 7.0), x * 1e-300})
                appendDouble(bytes, value);
        } else if (channelType == "digital16bit") {
            append64(bytes, stamp);
            // The value wraps with 16 bits, so sample 65536 reads 0 again while its stamp keeps
            // rising.
            appendWord(bytes, uint16_t(s));
        } else if (channelType == "degreeCelsius") {
            appendReal(bytes, 20.0f + float(s) * 0.25f);
        } else if (channelType == "digital32bit") {
            append64(bytes, stamp);
            append32(bytes, 0x10000u + uint32_t(s));
        } else if (channelType == "smPayload") {
            append64(bytes, stamp);
            for (uint32_t i = 0; i < 4; ++i)
                append32(bytes, uint32_t(s) + i);
        } else if (channelType == "text") {
            const std::string text = sampleText(s);
            append64(bytes, stamp);
            // The length counts bytes and no padding follows the text. "sample 10" has 9 bytes, so
            // the next record starts at an odd offset and a whole payload can have an odd size,
            // which binOf allows for.
            append32(bytes, uint32_t(text.size()));
            bytes.insert(bytes.end(), text.begin(), text.end());
        } else if (channelType == "qmdPayload") {
            append64(bytes, stamp);
            appendReal(bytes, float(s));
            appendReal(bytes, float(s) * 0.5f);
            appendReal(bytes, -float(s));
            appendWord(bytes, uint16_t(s));
            // The shift binds before the or, so sample 3 gives 3 * 2048 + 5 = 6149.
            append32(bytes, uint32_t(s) << 11 | 5u);
        }
    }
    return bytes;
}

std::shared_ptr<CSignalStreamState> installSignalStreamCommands(CSimulator& simulator, CDataState& data)
{
    auto state = std::make_shared<CSignalStreamState>(simulator);
    // The hooks hold the shared pointer, so the state and its thread live at least as long as the
    // hooks do.
    data.setConnectionHooks(
        [state](int32_t id, const CSimChannel& channel, const std::string&) { state->opened(id, channel); },
        [state](int32_t id) { state->cancelled(id); });
    data.setSignalStreams(state);
    return state;
}

// Can be called repeatedly: existing nodes are kept and just the shown value changes. The parent
// "sys" is created first because the new node is added beneath it.
void addTssSampleRateNode(CNodeTree& tree, const std::string& current)
{
    if (!tree.exists("sys"))
        tree.add("", "sys", "VAR:SET");
    if (!tree.exists("sys.TssSampleRate"))
        tree.add("sys", "TssSampleRate", "VAR:SELECT", CSimValue::string(current));
    else
        tree.setValue("sys.TssSampleRate", CSimValue::string(current));
    tree.setSelectEntries("sys.TssSampleRate", "1000\r5000\r5001\r50000");
}

} // namespace QorSim
