/*
 * Decodes stored records with CPolaarData and compares the samples, the name and two header values
 * with a table of cases. A record that can't be accepted must leave the initial values in all the
 * compared fields, so a partly read header would show up too. Each case loads its bytes when its
 * test runs, not when the table is built. A separate test checks that the samples can be taken out
 * of the object.
 */
#include "QorWidgets/oscillograph/PolaarData.h"

#include "oscillograph/Records.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using OscillographTesting::record;

namespace {

struct RecordCase
{
    const char* name;
    std::function<QByteArray()> bytes;
    std::vector<float> samples;
    QString text;
    int32_t headerInteger;
    float headerFloat;
};

void PrintTo(const RecordCase& row, std::ostream* out) { *out << row.name; }

class PolaarDataTest : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(PolaarDataTest, ReadsTheRecordOrKeepsTheInitialValues)
{
    const QByteArray bytes = GetParam().bytes();
    const CPolaarData data(bytes);
    EXPECT_EQ(data.samples(), GetParam().samples);
    EXPECT_EQ(data.sampleCount(), GetParam().samples.size());
    EXPECT_EQ(data.name(), GetParam().text);
    EXPECT_EQ(data.headerInteger(), GetParam().headerInteger);
    EXPECT_EQ(data.headerFloat(), GetParam().headerFloat);
}

// Must stay above g_Cases, whose initialisation copies it; within one source file such objects are
// initialised in order of definition.
const QString g_Initial = QStringLiteral("uninitialized");

// empty.bin is 272 bytes long, all of it header, so the 273 and 270 cases have one stray byte and
// two missing ones.
const RecordCase g_Cases[] = {
    {"CountZero", [] { return record("empty.bin"); }, {}, "no samples", 0, 0.0f},
    {"BigEndian", [] { return record("three.bin"); }, {0.0f, 0.5f, 1.0f}, "three samples", -7, 2.5f},
    {"WordSwapped", [] { return record("three-swapped.bin"); }, {0.0f, 0.5f, 1.0f}, "three samples", -7, 2.5f},
    {"Length273", [] { return record("empty.bin") + '\0'; }, {}, g_Initial, 0, 0.0f},
    {"Length270", [] { return record("empty.bin").left(270); }, {}, g_Initial, 0, 0.0f},
    {"Empty", [] { return QByteArray(); }, {}, g_Initial, 0, 0.0f},
    {"CountBeyondTheData", [] { return record("overcount.bin"); }, {}, g_Initial, 0, 0.0f},
    {"CountOfAllOnes", [] { return record("hugecount.bin"); }, {}, g_Initial, 0, 0.0f},
    {"NameWithoutNul", [] { return record("unterminated.bin"); }, {0.25f}, QString(256, QLatin1Char('N')), 0, 1.0f},
};

INSTANTIATE_TEST_SUITE_P(Records, PolaarDataTest, ::testing::ValuesIn(g_Cases),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(PolaarDataSamplesTest, HandsItsSamplesOver)
{
    CPolaarData data(record("cosine.bin"));
    ASSERT_EQ(data.samples().size(), 720u);
    EXPECT_FLOAT_EQ(data.samples()[0], 1.0f);
    EXPECT_NEAR(data.samples()[180], 0.0f, 1e-6f);
    // The samples leave the object, so a second call would have nothing to give.
    const std::vector<float> taken = data.takeSamples();
    EXPECT_EQ(taken.size(), 720u);
    EXPECT_TRUE(data.samples().empty());
}

} // namespace
