// Combination channels computed from the packets of their two sources.

#include "support/TssFixture.h"

#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDigitalAxisOverCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDigitial16bitData.h"
#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "TLV_CAL/signalstreams/TssTemperatureData.h"
#include "TLV_CAL/signalstreams/TssTemperatureOverCartesianSampleData.h"

#include <cmath>
#include <vector>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Only the block number, start time and sample rate matter to these tests; the remaining fields
// are fixed. Times are in ticks of 1/32,000,000,000 second, the scale used by digitalSamples, so
// 32,000,000 ticks are one millisecond.
CTssPacketInfo packet(int blockNumber, quint64 startTicks, int samplesPerSecond)
{
    return CTssPacketInfo(5, "source", QString(), blockNumber, 0, 0, 1, startTicks, startTicks, 0.0, 0.0,
                          samplesPerSecond);
}

// A straight path: sample i lies at x = 10 * i, with y and z constant. At 1000 samples per second
// this is 10 units per millisecond, so an expected x can be read directly from a time.
QByteArray baseLine(int count)
{
    CRecordBytes record;
    for (int i = 0; i < count; ++i)
        record.f32(10.0f * float(i)).f32(1.0f).f32(-2.0f);
    return record.toByteArray();
}

QByteArray digitalSamples(const std::vector<double>& seconds)
{
    CRecordBytes record;
    for (std::size_t i = 0; i < seconds.size(); ++i)
        record.u64(uint64_t(std::llround(seconds[i] * 32e9))).u16(uint16_t(0x100 + i));
    return record.toByteArray();
}

// The controller is added but not connected. The tests build the data objects themselves and
// append packets by hand, which fixes the order in which the sources deliver.
struct CCombinationTest : CTssTest
{
    void SetUp() override
    {
        CTssTest::SetUp();
        controller = addController();
        ASSERT_TRUE(controller);
    }
};

} // namespace

TEST_F(CCombinationTest, DigitalSamplesArePlacedOnTheBasePathAtTheirTime)
{
    struct Case
    {
        const char* name;
        quint64 baseStart;
        int baseRate;
        std::vector<double> digitalSeconds;
        std::vector<QVector3D> positions;
        std::vector<unsigned int> values;
    };
    // A digital time is turned into a fractional base index, (time - base start) * rate, and x is
    // interpolated there. With a start at 1 ms, a sample at 1.5 ms has index 0.5 and x = 5, while
    // the one at 0.5 ms is dropped, leaving only value 0x101. Time 3 ms hits the last of four base
    // samples and still counts. A sample at 500 ms lies beyond them and is not placed, and a rate
    // of 0 gives no positions at all.
    const Case cases[] = {
        {"between base samples 1 and 2", 0, 1000, {0.0015}, {{15, 1, -2}}, {0x100}},
        {"before the base start", 32000000, 1000, {0.0005, 0.0015}, {{5, 1, -2}}, {0x101}},
        {"on a base sample", 0, 1000, {0.003}, {{30, 1, -2}}, {0x100}},
        {"after the newest base sample", 0, 1000, {0.0015, 0.5}, {{15, 1, -2}}, {0x100}},
        {"a base without a rate", 0, 0, {0.0015}, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CTssCartesianSampleData base(nullptr, controller, "Pos", 1);
        CTssDigitial16bitData digital(nullptr, controller, "Trig", 2);
        CTssDigitalAxisOverCartesianSampleData combination(nullptr, controller, " Trig.Gate@Pos", 3);
        // Small rings keep the table fast; the arithmetic does not depend on their size.
        for (CTssAbstractData* data : {static_cast<CTssAbstractData*>(&base), static_cast<CTssAbstractData*>(&digital),
                                       static_cast<CTssAbstractData*>(&combination)})
            data->setStartSampleCount(64);
        // The base comes first, and the space at the start of the combination's name is not part
        // of the digital channel's name.
        EXPECT_EQ(combination.requiredChannelNames(), (QStringList{"Pos", "Trig"}));
        combination.addRequiredChannel(&digital);
        combination.addRequiredChannel(&base);
        // The sources are added in the opposite order and one of them twice. Neither may change
        // the result; a sample placed twice would show in the vertex count.
        combination.addRequiredChannel(&digital);

        base.appendTssDataPacket(packet(1, test.baseStart, test.baseRate), baseLine(4));
        digital.appendTssDataPacket(packet(1, 0, 1000), digitalSamples(test.digitalSeconds));

        ASSERT_EQ(combination.vertexCount(), test.positions.size());
        for (unsigned int i = 0; i < combination.vertexCount(); ++i) {
            // Only x varies along the path and needs a tolerance; y and z are equal at both
            // neighbours, so interpolation must return them exactly.
            EXPECT_NEAR(combination.vertexAt(i).x(), test.positions[i].x(), 1e-4);
            EXPECT_EQ(combination.vertexAt(i).y(), test.positions[i].y());
            EXPECT_EQ(combination.vertexAt(i).z(), test.positions[i].z());
            EXPECT_EQ(combination.customUInt32ValueAt(i), test.values[i]);
        }
    }
}

TEST_F(CCombinationTest, AWaitingDigitalSampleIsPlacedOnceTheBaseCatchesUp)
{
    CTssCartesianSampleData base(nullptr, controller, "Pos", 1);
    CTssDigitial16bitData digital(nullptr, controller, "Trig", 2);
    CTssDigitalAxisOverCartesianSampleData combination(nullptr, controller, "Trig.Gate@Pos", 3);
    combination.addRequiredChannel(&base);
    combination.addRequiredChannel(&digital);
    base.appendTssDataPacket(packet(1, 0, 1000), baseLine(2));
    // The two base samples reach to 1 ms. The sample at 0.5 ms is placed at once, and the one at
    // 2.5 ms has to wait.
    digital.appendTssDataPacket(packet(1, 0, 1000), digitalSamples({0.0005, 0.0025}));
    EXPECT_EQ(combination.vertexCount(), 1u);
    base.appendTssDataPacket(packet(2, 0, 1000), baseLine(2));
    ASSERT_EQ(combination.vertexCount(), 2u);
    // The second block adds base indexes 2 and 3, but baseLine starts again at x = 0, so they lie
    // at 0 and 10. Time 2.5 ms is halfway between them, which gives 5 and not 25.
    EXPECT_NEAR(combination.vertexAt(1).x(), 5.0f, 1e-4);
    EXPECT_EQ(combination.customUInt32ValueAt(1), 0x101u);

    // A new stream of both sources empties the combination once.
    base.appendTssDataPacket(packet(1, 0, 1000), QByteArray());
    digital.appendTssDataPacket(packet(1, 0, 1000), QByteArray());
    EXPECT_EQ(combination.vertexCount(), 0u);
}

TEST_F(CCombinationTest, TemperaturesArePairedWithTheBaseSampleOfTheSameIndex)
{
    CTssCartesianSampleData base(nullptr, controller, "Pos", 1);
    CTssTemperatureData temperature(nullptr, controller, "Temp", 2);
    CTssTemperatureOverCartesianSampleData combination(nullptr, controller, "Temp.Heat@Pos", 3);
    combination.addRequiredChannel(&temperature);
    combination.addRequiredChannel(&base);
    base.appendTssDataPacket(packet(1, 0, 1000), baseLine(3));
    temperature.appendTssDataPacket(packet(1, 0, 1000), CRecordBytes().f32(20.5f).f32(21.5f).toByteArray());
    // Pairing goes by index, without regard to time, so the shorter source sets the count: three
    // positions and two temperatures give two vertices. The temperature is stored in w.
    ASSERT_EQ(combination.customVertexCount(), 2u);
    EXPECT_EQ(combination.customVertexAt(1), QVector4D(10, 1, -2, 21.5f));
    temperature.appendTssDataPacket(packet(2, 0, 1000), CRecordBytes().f32(22.5f).f32(23.5f).toByteArray());
    // Now four temperatures face three positions. Index 2 joins x = 20 with 22.5, and 23.5 stays
    // without a partner.
    ASSERT_EQ(combination.customVertexCount(), 3u);
    EXPECT_EQ(combination.customVertexAt(2), QVector4D(20, 1, -2, 22.5f));
}
