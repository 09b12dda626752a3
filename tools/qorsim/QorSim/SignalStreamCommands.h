#pragma once

#include "QorSim/DataCommands.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QorSim {

class CSimulator;
class CNodeTree;

// The controller's signal-stream sample rate, "sys.TssSampleRate": a SELECT of
// "1000", "5000", "5001" and "50000" Hz showing `current`.
void addTssSampleRateNode(CNodeTree& tree, const std::string& current = "1000");

// Rates of one channel type, where it streams apart from the others.
struct CTypeStreamRates
{
    int32_t samplesPerSecond = 10000;
    int32_t samplesPerBlock = 100;
    int32_t blocksPerStream = 0;
};

// How the simulated controller streams its signal-stream data.
struct CSignalStreamSettings
{
    int32_t samplesPerSecond = 10000;
    int32_t samplesPerBlock = 100;
    // Two UINT64 ticks of 1/32 ns per block, else two REAL64 seconds. A client
    // expects the former when the controller lists "TimedSignalStreamIntegerTimestamp".
    bool integerTimeStamps = true;
    // Ticks of the first block's start; the samples' own time stamps count
    // from it too.
    uint64_t startTick = 0;
    // Blocks per stream; the last one carries the count as its total block
    // count and the stream ends. 0: the stream runs until cancelled.
    int32_t blocksPerStream = 0;
    // Payloads of the blocks, as the controller puts them on the wire
    // (big-endian records, any length); the stream ends after the last one.
    // Empty: generated samples.
    std::vector<std::vector<uint8_t>> scriptedPayloads;
    // Streams of these channel types follow their own rates instead.
    std::map<std::string, CTypeStreamRates> ratesOfType;
    // Aborted flag: the block of this number (from 1) carries the aborted
    // flag and ends its stream. 0: never.
    int32_t abortedBlock = 0;
    // Foreign connection: the block of this number goes out under a
    // connection id that the client never opened (its own + 1000). 0: never.
    int32_t foreignConnectionBlock = 0;
};

// Line-data channels: the controller's job-preview channels "LineDataCartesianXY",
// "LineDataCartesianXYZ", "LineDataCartesianMainOnlyXY" and
// "LineDataCartesianMainOnlyXYZ" (type "lineData"). Their records are 7 (XY)
// or 9 (XYZ) big-endian words: the line kind, then value, x, y and, for XYZ,
// z as REAL32 (high word first); streams of them are scripted payloads.
std::vector<CSimChannel> lineDataChannels();
// One line-data record as the controller sends it.
std::vector<uint8_t> lineDataRecord(uint16_t kind, float value, float x, float y);
std::vector<uint8_t> lineDataRecord(uint16_t kind, float value, float x, float y, float z);

// The signal streams of the simulated controller: every data connection opened
// with "RequestTimedSignalStreamData" gets "TimedSignalStreamData" blocks at the
// configured rate, one block period after it was opened, until
// "CancelTimedSignalStreamData" or the end of its stream. Blocks are numbered
// from 1. The samples follow from the sample number, so that tests can predict
// every value.
class CSignalStreamState
{
public:
    explicit CSignalStreamState(CSimulator& simulator);
    // Stops streaming.
    ~CSignalStreamState();
    CSignalStreamState(const CSignalStreamState&) = delete;
    CSignalStreamState& operator=(const CSignalStreamState&) = delete;

    // Applies to streams opened afterwards.
    void setSettings(const CSignalStreamSettings& settings);
    CSignalStreamSettings settings() const;

    // Sends "UpdateTimedSignalStreamChannels" to the current client; its id, or 0.
    uint32_t announceChannelUpdate();

    // Connections that are streaming now.
    std::vector<int32_t> activeConnections() const;
    // Blocks sent on a connection so far.
    int32_t blocksSent(int32_t connectionId) const;
    // Waits until the connection has sent `count` blocks.
    bool waitForBlocks(int32_t connectionId, int32_t count, std::chrono::milliseconds timeout) const;
    // Ends every stream without telling the client.
    void stop();

    // The payload bytes, in the client's memory layout (host-order words,
    // text bytes as they are), of `sampleCount` samples from `firstSample` of a
    // channel type; `ticksPerSample` spaces the samples' own time stamps,
    // which count from `startTick`.
    static std::vector<uint8_t> makePayload(const std::string& channelType, int64_t firstSample,
                                            int32_t sampleCount, uint64_t ticksPerSample,
                                            uint64_t startTick = 0);
    // The text of a "text" sample.
    static std::string sampleText(int64_t sample);

    void opened(int32_t connectionId, const CSimChannel& channel);
    void cancelled(int32_t connectionId);

private:
    struct Stream
    {
        std::string channelType;
        CSignalStreamSettings settings;
        int32_t blocksSent = 0;
        std::chrono::steady_clock::time_point due;
        bool active = true;
    };

    void run();
    bool sendBlock(int32_t connectionId, const Stream& stream);

    CSimulator& m_simulator;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    CSignalStreamSettings m_settings;
    std::map<int32_t, Stream> m_streams;
    bool m_stopping = false;
    std::thread m_thread;
};

// Registers the signal-stream side of the simulated controller on top of the
// data commands' channel list and data connections; the state is also
// reachable as data.signalStreams().
std::shared_ptr<CSignalStreamState> installSignalStreamCommands(CSimulator& simulator, CDataState& data);

} // namespace QorSim
