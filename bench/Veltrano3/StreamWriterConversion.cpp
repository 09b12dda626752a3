// One stream writer per type converting and writing packets of 1,000
// generated samples: bytes per second for binary files, rows per second for
// CSV files (records per second for the encrypted back channel). Wall time,
// since most types convert on the global thread pool.
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "Veltrano3/signalstreams/TssActuatorPemgStreamWriter.h"
#include "Veltrano3/signalstreams/TssActuatorPositionStreamWriter.h"
#include "Veltrano3/signalstreams/TssDigital16BitStreamWriter.h"
#include "Veltrano3/signalstreams/TssDigital32BitStreamWriter.h"
#include "Veltrano3/signalstreams/TssMmCartesianLineStreamWriter.h"
#include "Veltrano3/signalstreams/TssMmCartesianSampleStreamWriter.h"
#include "Veltrano3/signalstreams/TssPyrometerTempStreamWriter.h"
#include "Veltrano3/signalstreams/TssQmdPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssSmPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssSubframeBackchannelStreamWriter.h"
#include "Veltrano3/signalstreams/TssTextStreamWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int SamplesPerPacket = 1000;
constexpr int SamplesPerSecond = 10000;
// 3200000 ticks per sample, so a packet of 1000 samples spans 3200000000 ticks, or 0.1 s. That is
// more than a signed 32-bit integer holds, hence quint64.
constexpr quint64 TicksPerSample = 32000000000ULL / SamplesPerSecond;

// The program's locale set-up (numbers in files must not follow it).
void application()
{
    // Static because QCoreApplication keeps a reference to argc. The first benchmark creates the
    // instance and the others reuse it.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    (void)instance;
}

// Maps the type name used in the benchmark list to its writer class and passes the same name on as
// both text arguments.
std::unique_ptr<CTssGenericStreamWriter> makeWriter(const QString& type)
{
    // Packets reach a writer only while it has a controller handle; the
    // conversion itself makes no controller call, so none is connected.
    const HController handle = 1;
    // 256 MiB, that is 256 * 2^20 bytes.
    const qint64 maxFileSize = 268435456;
    if (type == "mmCartesianSample")
        return std::make_unique<CTssMmCartesianSampleStreamWriter>(handle, type, type, maxFileSize);
    if (type == "mmCartesianLine")
        return std::make_unique<CTssMmCartesianLineStreamWriter>(handle, type, type, maxFileSize);
    if (type == "pyrometerVoltage")
        return std::make_unique<CTssPyrometerTempStreamWriter>(handle, type, type, maxFileSize);
    if (type == "degMmActuatorSample")
        return std::make_unique<CTssActuatorPemgStreamWriter>(handle, type, type, maxFileSize);
    if (type == "degActuatorSample")
        return std::make_unique<CTssActuatorPositionStreamWriter>(handle, type, type, maxFileSize);
    if (type == "digital16bit")
        return std::make_unique<CTssDigital16BitStreamWriter>(handle, type, type, maxFileSize);
    if (type == "digital32bit")
        return std::make_unique<CTssDigital32BitStreamWriter>(handle, type, type, maxFileSize);
    if (type == "smPayload")
        return std::make_unique<CTssSmPayloadStreamWriter>(handle, type, type, maxFileSize);
    if (type == "qmdPayload")
        return std::make_unique<CTssQmdPayloadStreamWriter>(handle, type, type, maxFileSize);
    if (type == "subframeBackchannelSample")
        return std::make_unique<CTssSubframeBackchannelStreamWriter>(handle, type, type, maxFileSize);
    // Every name not matched above ends here, "text" as well as a misspelt one, so a new type
    // needs its own branch before this line.
    return std::make_unique<CTssTextStreamWriter>(handle, type, type, maxFileSize);
}

// Text records as a controller sends them (big-endian fields, the text in
// reading order), in the layout the controller layer hands over.
std::vector<uint8_t> textPayload()
{
    // Each record is an 8-byte time stamp, a 4-byte text length and the text, with no padding
    // before the next record.
    std::vector<uint8_t> wire;
    for (int sample = 0; sample < SamplesPerPacket; ++sample) {
        // Even samples get an extra dot and odd ones do not, so the text and its length field
        // differ from what sampleText() alone gives.
        const std::string text = QorSim::CSignalStreamState::sampleText(sample) + (sample % 2 ? "" : ".");
        const uint64_t stamp = uint64_t(sample) * TicksPerSample;
        // Highest byte first: sample 1 has the stamp 3200000, or 0x30D400, written as 00 00 00 00
        // 00 30 D4 00.
        for (int shift = 56; shift >= 0; shift -= 8)
            wire.push_back(uint8_t(stamp >> shift));
        for (int shift = 24; shift >= 0; shift -= 8)
            wire.push_back(uint8_t(text.size() >> shift));
        wire.insert(wire.end(), text.begin(), text.end());
    }
    // Swaps the bytes of each 16-bit word over the whole buffer, across record borders. The stamp
    // of a record at an even offset turns from 00 30 D4 00 at its end into 30 00 00 D4. The bound
    // index + 1 leaves the last byte of an odd length where it is and handles an empty buffer.
    for (size_t index = 0; index + 1 < wire.size(); index += 2)
        std::swap(wire[index], wire[index + 1]);
    return wire;
}

// Feeds one writer the same payload again and again; format 0 writes binary files, 1 CSV. Only the
// block number and the time span change between packets, so generating samples is not part of the
// measured time.
void convertPackets(benchmark::State& state, const char* type, int format)
{
    application();
    QTemporaryDir folder;
    std::unique_ptr<CTssGenericStreamWriter> writer = makeWriter(type);
    // Format and folder are set before the first packet reaches the writer.
    writer->m_fileFormat = format;
    writer->setDataPath(folder.path());
    const std::vector<uint8_t> samples = QString(type) == "text"
                                             ? textPayload()
                                             : QorSim::CSignalStreamState::makePayload(type, 0, SamplesPerPacket,
                                                                                       TicksPerSample);
    const QByteArray payload(reinterpret_cast<const char*>(samples.data()), int(samples.size()));
    int block = 2;
    quint64 start = 0;
    for (auto _ : state) {
        // Each packet starts where the last one ended, 0 to 3200000000 and then on to 6400000000,
        // so the headers describe a stream without gaps.
        const quint64 end = start + SamplesPerPacket * TicksPerSample;
        writer->processPackage(TLV_CAL::CTssPacketInfo(1, type, "", block++, 0, 0, 1, start, end, 0.0, 0.0,
                                                       SamplesPerSecond),
                               payload);
        start = end;
    }
    // The back channel counts records in both formats. For the other types, binary runs count the
    // payload bytes fed in, not the size of the files written.
    if (QString(type) == "subframeBackchannelSample")
        state.SetItemsProcessed(state.iterations() * SamplesPerPacket);
    else if (format == 0)
        state.SetBytesProcessed(state.iterations() * payload.size());
    else
        state.SetItemsProcessed(state.iterations() * SamplesPerPacket);
    // Destroys the writer outside the measured loop and while its folder still exists.
    writer.reset();
}

} // namespace

// Registers two benchmarks per type: text becomes text_binary with format 0 and text_csv with
// format 1. The name is also passed as a string, so it must be spelt as in makeWriter(). The
// closing semicolon comes from the place of use.
#define STREAM_WRITER_BENCHMARKS(type)                                                                                 \
    BENCHMARK_CAPTURE(convertPackets, type##_binary, #type, 0)->UseRealTime()->Unit(benchmark::kMicrosecond);         \
    BENCHMARK_CAPTURE(convertPackets, type##_csv, #type, 1)->UseRealTime()->Unit(benchmark::kMicrosecond)

STREAM_WRITER_BENCHMARKS(mmCartesianSample);
STREAM_WRITER_BENCHMARKS(mmCartesianLine);
STREAM_WRITER_BENCHMARKS(pyrometerVoltage);
STREAM_WRITER_BENCHMARKS(degMmActuatorSample);
STREAM_WRITER_BENCHMARKS(degActuatorSample);
STREAM_WRITER_BENCHMARKS(digital16bit);
STREAM_WRITER_BENCHMARKS(digital32bit);
STREAM_WRITER_BENCHMARKS(smPayload);
STREAM_WRITER_BENCHMARKS(qmdPayload);
STREAM_WRITER_BENCHMARKS(text);
STREAM_WRITER_BENCHMARKS(subframeBackchannelSample);
