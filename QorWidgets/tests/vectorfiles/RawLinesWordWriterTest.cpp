#include "QorWidgets/vectorfiles/RawLinesWordWriter.h"

#include "Vectane/document/RawLines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using Vectane::TPoint;

// The writer must give exactly the words of a Vectane model fed the same calls.
TEST(RawLinesWordWriterTest, WritesWhatTheModelSerialises)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        CRawLinesWordWriter writer;
        Vectane::CRawLines model;
        const int steps = run % 40;
        for (int step = 0; step < steps; ++step) {
            // Mostly flat points; now and then one off the plane or at -0.
            const int kind = pick(random);
            const float z = kind == 9 ? coordinate(random) : (kind == 8 ? -0.0f : 0.0f);
            const TPoint point(coordinate(random), coordinate(random), z);
            switch (pick(random) % 4) {
            case 0:
                writer.newDot(point);
                model.newDot(point);
                break;
            case 1: {
                const TPoint end(coordinate(random), coordinate(random), 0.0f);
                writer.newLine(point, end);
                model.newLine(point, end);
                break;
            }
            default:
                EXPECT_EQ(writer.appendLine(point), model.appendLine(point));
                break;
            }
        }
        Vectane::TWords expected;
        model.serialize(expected);
        const QByteArray bytes = writer.bytes();
        Vectane::TWords written(size_t(bytes.size() / 2));
        if (!written.empty())
            std::memcpy(written.data(), bytes.constData(), written.size() * 2);
        EXPECT_EQ(written, expected);
    }
}

// Past its word limit the writer throws and keeps what it holds, so that the
// importer can fail with the reason instead of handing out part of a drawing.
TEST(RawLinesWordWriterTest, WriteBeyondTheWordLimitThrowsAndWritesNothing)
{
    CRawLinesWordWriter writer;
    writer.setWordLimit(15);
    writer.newDot(TPoint(1, 2, 0));
    writer.newLine(TPoint(3, 4, 0), TPoint(5, 6, 0));
    const QByteArray full = QByteArray(writer.bytes()); // a copy: the next calls must not change it
    EXPECT_EQ(full.size(), 30);
    EXPECT_THROW(writer.appendLine(TPoint(7, 8, 0)), CRawLinesWordWriter::Full);
    EXPECT_THROW(writer.newDot(TPoint(7, 8, 0)), CRawLinesWordWriter::Full);
    EXPECT_EQ(writer.bytes(), full);
    EXPECT_EQ(writer.wordLimit(), 15);

    // No limit beyond one byte array's worth.
    writer.setWordLimit(INT_MAX);
    EXPECT_EQ(writer.wordLimit(), CRawLinesWordWriter::largestWordLimit);
}
