/*
 * Checks color conversions (packed integers, hexadecimal text, float vectors) and the lookups of
 * the built-in palettes against hand-computed values. The conversion tests mostly go out and back,
 * so a channel swapped in one direction shows up. The palette tests fetch their palette by name
 * from the shared manager and stop if it is null, because every later line dereferences it. Float
 * channels are compared with a tolerance, as QColor keeps 16 bits per channel.
 */
#include "TLV_Common/util/ColorUtil.h"
#include "TLV_Common/util/PaletteManager.h"

#include <gtest/gtest.h>

#include <cmath>

using TLV_Common::CColorUtil;
using TLV_Common::CPaletteData;
using TLV_Common::CPaletteManager;

namespace {

// The default tolerance is one step of a 16-bit channel. A failed ASSERT leaves only this helper,
// so the calling test goes on with its next lookup.
void expectRgbF(const QColor& color, double red, double green, double blue, double tolerance = 1.0 / 65535)
{
    ASSERT_TRUE(color.isValid());
    EXPECT_NEAR(color.redF(), red, tolerance);
    EXPECT_NEAR(color.greenF(), green, tolerance);
    EXPECT_NEAR(color.blueF(), blue, tolerance);
    EXPECT_EQ(color.alpha(), 255);
}

} // namespace

TEST(ColorUtil, PacksChannelsRedFirstAndRoundTrips)
{
    const QColor colors[] = {QColor(18, 52, 86, 255), QColor(255, 0, 0, 0), QColor(0, 0, 0, 255),
                             QColor(255, 255, 255, 255), QColor(200, 1, 2, 3)};
    for (const QColor& color : colors) {
        const qint32 packed = CColorUtil::colorToInt32(color);
        // The channels are widened to quint32 before the shift, since a red of 128 or more would
        // reach the sign bit of an int. For (200, 1, 2, 3) the result is 0xC8010203, which is
        // negative as a qint32.
        EXPECT_EQ(quint32(packed),
                  (quint32(color.red()) << 24) | (quint32(color.green()) << 16)
                      | (quint32(color.blue()) << 8) | quint32(color.alpha()));
        EXPECT_EQ(CColorUtil::colorFromInt32(packed), color);
    }
    // An invalid color packs to 0, the same number as fully transparent black, so the packed form
    // cannot tell the two apart.
    EXPECT_EQ(CColorUtil::colorToInt32(QColor()), 0);
}

TEST(ColorUtil, WritesLowerCaseRgbaTextAndReadsItBack)
{
    EXPECT_EQ(CColorUtil::colorToRGBAString(QColor(255, 0, 0)), QStringLiteral("#ff0000ff"));
    EXPECT_EQ(CColorUtil::colorToRGBAString(QColor(18, 52, 86, 255)), QStringLiteral("#123456ff"));
    // Values below 16 keep their leading zero: 10 gives 0a and 7 gives 07. Without the padding the
    // digit pairs would shift when read back.
    EXPECT_EQ(CColorUtil::colorToRGBAString(QColor(10, 171, 205, 7)), QStringLiteral("#0aabcd07"));
    EXPECT_EQ(CColorUtil::colorToRGBString(QColor(10, 171, 205, 7)), QStringLiteral("#0aabcd"));
    EXPECT_EQ(CColorUtil::colorFromRGBAString(QStringLiteral("#123456ff"), Qt::black),
              QColor(18, 52, 86, 255));
}

TEST(ColorUtil, ReadsRgbaTextLeniently)
{
    // The fallback has four distinct channels, so it cannot be mistaken for black or for a text
    // whose pairs all read 0.
    const QColor fallback(1, 2, 3, 4);
    struct Case
    {
        const char* text;
        QColor expected;
    } cases[] = {
        {"", fallback},
        {"#123456", QColor(0x12, 0x34, 0x56, 0)},      // six digits: alpha 0
        {"x123456FF", QColor(0x12, 0x34, 0x56, 0xff)}, // first character skipped, upper case read
        {"#zz3456ff", QColor(0, 0x34, 0x56, 0xff)},    // a pair that is not hexadecimal reads 0
        {"#-1345678", QColor(0, 0x34, 0x56, 0x78)},    // no signs inside a pair
        {"#12", QColor(0x12, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CColorUtil::colorFromRGBAString(QString::fromLatin1(c.text), fallback), c.expected)
            << c.text;
    // A null string behaves like the empty one in the table.
    EXPECT_EQ(CColorUtil::colorFromRGBAString(QString(), fallback), fallback);
}

TEST(ColorUtil, ConvertsFloatVectorsAndRejectsComponentsOutOfRange)
{
    const QColor color = CColorUtil::colorFromVector4D(QVector4D(1.0f, 0.5f, 0.0f, 0.25f));
    EXPECT_EQ(color.red(), 255);
    EXPECT_EQ(color.blue(), 0);
    // One half has no exact 16-bit channel value, so it comes back slightly off.
    EXPECT_NEAR(color.greenF(), 0.5, 1e-4);
    EXPECT_NEAR(color.alphaF(), 0.25, 1e-4);
    EXPECT_EQ(CColorUtil::colorFromVector3D(QVector3D(0.0f, 1.0f, 0.0f)).alpha(), 255);
    EXPECT_NEAR(CColorUtil::colorToVector4D(color).w(), 0.25f, 1e-4f);
    EXPECT_NEAR(CColorUtil::colorToVector3D(color).y(), 0.5f, 1e-4f);

    // A component outside 0 to 1 makes the whole color invalid instead of being clamped.
    EXPECT_FALSE(CColorUtil::colorFromVector3D(QVector3D(1.5f, 0.0f, 0.0f)).isValid());
    EXPECT_FALSE(CColorUtil::colorFromVector4D(QVector4D(0.0f, 0.0f, 0.0f, -0.1f)).isValid());
}

TEST(Palettes, JetInterpolatesBetweenStepsAndHoldsTheLastStepBeyondTheEnd)
{
    const CPaletteData* jet = CPaletteManager::instance()->palette(QStringLiteral("Jet"));
    ASSERT_NE(jet, nullptr);
    expectRgbF(jet->lookupF(0.0f), 0.0, 0.0, 0.5);
    // Blue climbs by 0.25 over 0.0625, a slope of 4. The lookup at -0.2 below therefore reaches
    // 0.5 - 0.8 = -0.3, which QColor refuses.
    expectRgbF(jet->lookupF(0.0625f), 0.0, 0.0, 0.75);
    expectRgbF(jet->lookupF(0.4375f), 0.25, 1.0, 0.75);
    expectRgbF(jet->lookupF(1.0f), 0.5, 0.0, 0.0);
    expectRgbF(jet->lookupF(2.0f), 0.5, 0.0, 0.0);
    // Not-a-number compares false with every step position and is expected to end at the last
    // step, like a position beyond 1.
    expectRgbF(jet->lookupF(std::nanf("")), 0.5, 0.0, 0.0);
    // Before the first step the first segment is extrapolated: blue drops below 0.
    EXPECT_FALSE(jet->lookupF(-0.2f).isValid());
}

TEST(Palettes, IndexLookupDividesBy255)
{
    const CPaletteData* telvor = CPaletteManager::instance()->palette(QStringLiteral("Telvor"));
    ASSERT_NE(telvor, nullptr);
    // Index 51 is position 51 / 255 = 0.2. Division by 256 would give 0.199 and would keep index
    // 255 from reaching the last step.
    expectRgbF(telvor->lookup(51), 1.0, 0.0, 0.0, 1e-4);
    expectRgbF(telvor->lookup(0), 1.0, 0.0, 1.0);
    expectRgbF(telvor->lookup(255), 0.0, 0.0, 1.0);
}

TEST(Palettes, LookupTablesHold256EntriesAndTruncateBytes)
{
    const CPaletteData* rainbow = CPaletteManager::instance()->palette(QStringLiteral("Rainbow"));
    ASSERT_NE(rainbow, nullptr);
    const QVector<QColor> colors = rainbow->lookupTableAsColors();
    const QVector<QVector3D> vectors = rainbow->lookupTableAsVectors();
    const QVector<unsigned char> rgb = rainbow->lookupTableAsRGBValues();
    const QVector<unsigned char> bgr = rainbow->lookupTableAsBGRValues();
    ASSERT_EQ(colors.size(), 256);
    ASSERT_EQ(vectors.size(), 256);
    // Three bytes for each of the 256 entries. The sizes are asserted because the loop below
    // indexes without a check.
    ASSERT_EQ(rgb.size(), 768);
    ASSERT_EQ(bgr.size(), 768);
    // 0.98 × 255 = 249.9: truncated, not rounded.
    EXPECT_EQ(rgb[2], 249);
    EXPECT_EQ(rgb[0], 0);
    for (int i = 0; i < 256; ++i) {
        // The two byte tables differ only in the order inside a triplet: red and blue change
        // places, green stays in the middle.
        EXPECT_EQ(rgb[3 * i], bgr[3 * i + 2]);
        EXPECT_EQ(rgb[3 * i + 1], bgr[3 * i + 1]);
        EXPECT_EQ(rgb[3 * i + 2], bgr[3 * i]);
        EXPECT_EQ(rgb[3 * i], static_cast<unsigned char>(colors[i].redF() * 255.0));
        // The vectors carry the float channel itself, without the truncation to bytes.
        EXPECT_FLOAT_EQ(vectors[i].y(), float(colors[i].greenF()));
    }
    EXPECT_EQ(colors.first(), rainbow->lookupF(0.0f));
    EXPECT_EQ(colors.last(), rainbow->lookupF(1.0f));
}

TEST(Palettes, ManagerListsBuiltInPalettesByNameAndRejectsUnknownOnes)
{
    CPaletteManager* manager = CPaletteManager::instance();
    EXPECT_EQ(manager->paletteCount(), 5);
    EXPECT_EQ(manager->paletteNames(),
              QStringList({"HsvFullSaturation", "Jet", "Rainbow", "Telvor", "Tropical"}));
    // Index and name lead to the same object, as pointers are compared here. The index follows the
    // order of paletteNames, where Jet is second. Names are case sensitive.
    EXPECT_EQ(manager->palette(1), manager->palette(QStringLiteral("Jet")));
    EXPECT_EQ(manager->palette(QStringLiteral("jet")), nullptr);
    EXPECT_EQ(manager->palette(-1), nullptr);
    EXPECT_EQ(manager->palette(manager->paletteCount()), nullptr);
    for (const QString& name : manager->paletteNames()) {
        const QList<QVector4D> steps = manager->palette(name)->colorStepsF();
        // The w component of a step is its position. The steps span exactly 0 to 1.
        EXPECT_EQ(steps.first().w(), 0.0f) << name.toStdString();
        EXPECT_EQ(steps.last().w(), 1.0f) << name.toStdString();
    }
    // The stored position is the rounded 0.167, not 1/6, and the comparison is exact.
    EXPECT_EQ(manager->palette(QStringLiteral("HsvFullSaturation"))->colorStepsF().at(1).w(), 0.167f);
}
