// Payload records streamed by the simulator through Kovlink, the callback
// bridge, the data handler's thread and the manager into the data objects.

#include "support/BridgeFixture.h"
#include "support/TssFixture.h"

#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Each point takes three floats, 12 bytes. A trailing count below 12 adds an incomplete record at
// the end of the block.
std::vector<uint8_t> cartesian(std::initializer_list<QVector3D> points, size_t trailing = 0)
{
    CRecordBytes record;
    for (const QVector3D& p : points)
        record.f32(p.x()).f32(p.y()).f32(p.z());
    return record.raw(trailing, 0x7F).bytes;
}

// Each record has 8 + 12 + 6 = 26 bytes. x counts up from 1 within a block and starts again in the
// next, so a sample's place in its block can be seen in its x.
std::vector<uint8_t> qmd(std::initializer_list<float> zValues)
{
    CRecordBytes record;
    float x = 1.0f;
    for (const float z : zValues)
        record.u64(0).f32(x++).f32(2.0f).f32(z).raw(6);
    return record.bytes;
}

// What a data object announced, in order.
struct CSignalLog : QObject
{
    explicit CSignalLog(CTssAbstractData* data)
    {
        // With the log as context object, the connections end when the log is destroyed. That
        // matters because each case has its own log, while several cases use the same channel.
        connect(data, &CTssAbstractData::dataHasBeenReset, this, [this] { events << "reset"; });
        connect(data, &CTssAbstractData::dataHasChanged, this, [this] { events << "changed"; });
        if (auto* topology = qobject_cast<CTssQmdTopologyData*>(data))
            connect(topology, &CTssQmdTopologyData::boundsChanged, this, [this] { events << "bounds"; });
    }
    QStringList events;
};

} // namespace

TEST_F(CTssTest, StreamedRecordsAreDecodedIntoTheRing)
{
    ASSERT_TRUE(connectWith(tssTestChannels()));
    struct Case
    {
        const char* name;
        const char* channel;
        std::vector<std::vector<uint8_t>> blocks;
        QStringList events;
        std::function<void(CTssAbstractData&)> check;
    };
    // The first block of a connection announces a reset, and every block one change. A coordinate
    // that is not a number replaces the whole sample by (0, 0, -100), which still counts as
    // received. Bytes left after the last full record are dropped and not joined to the next
    // block: 12 + 5 and 12 + 11 bytes give one point each. The value 0x8001 is read unsigned, as
    // 32769. In the topology case the bounds stay 2 to 9, since 4 lies between them and the
    // replaced sample is ignored; that sample has w = -1 instead of 1.
    const Case cases[] = {
        {"an empty first block only resets", "Pos", {{}}, {"reset", "changed"},
         [](CTssAbstractData& data) { EXPECT_EQ(data.vertexCount(), 0u); }},
        {"a coordinate that is not a number", "Pos", {cartesian({{1, 2, 3}, {4, NaN, 6}})}, {"reset", "changed"},
         [](CTssAbstractData& data) {
             ASSERT_EQ(data.vertexCount(), 2u);
             EXPECT_EQ(data.vertexAt(0), QVector3D(1, 2, 3));
             EXPECT_EQ(data.vertexAt(1), QVector3D(0, 0, -100));
             EXPECT_EQ(data.receivedSampleCount(), 2u);
         }},
        {"a trailing partial record is left", "Pos", {cartesian({{7, 8, 9}}, 5), cartesian({{1, 1, 1}}, 11)},
         {"reset", "changed", "changed"},
         [](CTssAbstractData& data) {
             ASSERT_EQ(data.vertexCount(), 2u);
             EXPECT_EQ(data.vertexAt(0), QVector3D(7, 8, 9));
             EXPECT_EQ(data.vertexAt(1), QVector3D(1, 1, 1));
         }},
        {"a digital time stamp and value", "Trig", {CRecordBytes().u64(32000000000ull).u16(0x8001).bytes},
         {"reset", "changed"},
         [](CTssAbstractData& data) {
             ASSERT_EQ(data.customDoubleValueCount(), 1u);
             EXPECT_DOUBLE_EQ(data.customDoubleValueAt(0), 1.0);
             EXPECT_EQ(data.customUInt32ValueAt(0), 32769u);
             EXPECT_EQ(data.hasIntTimeStamp(), 1);
             EXPECT_EQ(data.samplesPerSec(), 1000);
         }},
        {"temperatures", "Temp", {CRecordBytes().f32(21.5f).f32(-3.25f).bytes}, {"reset", "changed"},
         [](CTssAbstractData& data) {
             ASSERT_EQ(data.customDoubleValueCount(), 2u);
             EXPECT_EQ(data.customDoubleValueAt(0), 21.5);
             EXPECT_EQ(data.customDoubleValueAt(1), -3.25);
         }},
        {"topology bounds, a z that is not a number leaves them", "QmdA", {qmd({5, 2, 9}), qmd({NaN, 4})},
         {"reset", "bounds", "changed", "changed"},
         [](CTssAbstractData& data) {
             auto& topology = static_cast<CTssQmdTopologyData&>(data);
             EXPECT_EQ(topology.zMin(), 2.0f);
             EXPECT_EQ(topology.zMax(), 9.0f);
             ASSERT_EQ(topology.customVertexCount(), 5u);
             EXPECT_EQ(topology.customVertexAt(0), QVector4D(1, 2, 5, 1));
             EXPECT_EQ(topology.customVertexAt(3), QVector4D(0, 0, -100, -1));
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The blocks must be scripted before the request that starts the stream.
        scriptBlocks(test.blocks);
        const unsigned int id = manager->registerChannel(test.channel);
        CTssAbstractData* data = manager->getGeometry(id);
        ASSERT_TRUE(data);
        // The log is attached before data is requested, so that the reset of the first block is
        // not missed.
        CSignalLog log(data);
        manager->requestDataForChannel(id);
        EXPECT_TRUE(waitUntil([&] { return log.events.count("changed") == int(test.blocks.size()); }));
        // No block beyond the script arrives.
        waitUntil([] { return false; }, 30);
        EXPECT_EQ(log.events, test.events);
        test.check(*data);
        manager->abortDataForChannel(id);
    }
}

// A new connection's first block empties the ring in place: its storage and
// the buffer's array stay (no whole array is made and handed over again), the
// old samples read and upload as zero, and the new ones follow from slot 0.
TEST_F(CTssTest, NewConnectionClearsTheRingInItsOwnStorage)
{
    ASSERT_TRUE(connectWith(tssTestChannels()));
    const unsigned int id = manager->registerChannel("Pos");
    CTssAbstractData* data = manager->getGeometry(id);
    ASSERT_TRUE(data);
    int wholeUploads = 0;
    qint64 uploadedBytes = 0;
    // Counts uploads of the whole array apart from those of a range, and sums the bytes of both.
    // It is set before the first request so that creating the storage is counted as well.
    data->setUploadObserver([&](qint64, qint64 length, bool whole) {
        wholeUploads += whole ? 1 : 0;
        uploadedBytes += length;
    });
    // Returns the start of the first attribute buffer that is large enough, or an empty array
    // while there is none, so it can be polled before the first upload.
    const auto bufferBytes = [data](int size) {
        for (auto* attribute : data->attributes())
            if (attribute->buffer() && attribute->buffer()->data().size() >= size)
                return attribute->buffer()->data().left(size);
        return QByteArray();
    };
    // Starts from zeros and copies the points to the front, so the slots behind them are expected
    // to be cleared.
    const auto expectedBytes = [](std::initializer_list<QVector3D> points, int size) {
        QByteArray bytes(size, '\0');
        int at = 0;
        for (const QVector3D& p : points) {
            const float f[3] = {p.x(), p.y(), p.z()};
            std::memcpy(bytes.data() + at, f, sizeof f);
            at += int(sizeof f);
        }
        return bytes;
    };
    // Four slots of 12 bytes: the three points of the first connection and one slot that was not
    // written.
    constexpr int Shown = 4 * 12;

    scriptBlocks({cartesian({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})});
    manager->requestDataForChannel(id);
    // The vertex count alone is not enough: it describes the ring, while the comparison of bytes
    // shows that the samples have reached the buffer too.
    ASSERT_TRUE(waitUntil([&] {
        return data->vertexCount() == 3u
               && bufferBytes(Shown) == expectedBytes({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, Shown);
    }));
    EXPECT_EQ(wholeUploads, 1) << "the storage is made once";
    const unsigned int reserved = data->elementReservedCount();
    EXPECT_EQ(reserved, 1u << 20);
    manager->abortDataForChannel(id);

    scriptBlocks({cartesian({{10, 11, 12}})});
    manager->requestDataForChannel(id);
    ASSERT_TRUE(waitUntil([&] {
        // Slots 1 and 2 held samples of the first connection, so the match also proves that their
        // old bytes were cleared in the buffer.
        return data->vertexCount() == 1u && bufferBytes(Shown) == expectedBytes({{10, 11, 12}}, Shown);
    }));
    EXPECT_EQ(wholeUploads, 1) << "a reset makes no new storage";
    EXPECT_EQ(data->elementReservedCount(), reserved);
    EXPECT_EQ(data->vertexAt(0), QVector3D(10, 11, 12));
    EXPECT_EQ(data->vertexAt(1), QVector3D());
    EXPECT_EQ(data->vertexAt(2), QVector3D());
    // With 1,048,576 slots of 12 bytes, a whole array is 12,582,912 bytes. Staying below twice
    // that rules out clearing the ring by sending all of it again.
    EXPECT_LT(uploadedBytes, 2 * qint64(reserved) * 12) << "one whole array and two small ranges";
    manager->abortDataForChannel(id);
}
