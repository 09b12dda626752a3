/*
 * Checks the conversions between byte strings and 16-bit words and the test for valid raw-lines
 * data, all on plain buffers without a controller. The first test swaps in place and back for
 * several byte-order numbers; the second fixes the low-byte-first layout of the words and what a
 * buffer must hold to count as valid.
 */
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include <gtest/gtest.h>

TEST(RawLinesByteOrderTest, SwapsOnlyForTheControllersOrder)
{
    // The table rests on this value: its 4321 rows expect swapped pairs, the rows with another
    // order expect untouched bytes.
    ASSERT_EQ(CRawLinesHelper::controllerByteOrder(), 4321);
    const struct
    {
        int order;
        QByteArray input;
        QByteArray swapped;
    } cases[] = {
        {4321, QByteArray::fromHex("240a5416"), QByteArray::fromHex("0a241654")},
        {4321, QByteArray::fromHex("0102030405"), QByteArray::fromHex("0201040305")}, // fifth byte stays
        {4321, QByteArray(), QByteArray()},
        {1234, QByteArray::fromHex("240a5416"), QByteArray::fromHex("240a5416")},
        {0, QByteArray::fromHex("240a5416"), QByteArray::fromHex("240a5416")},
        {9999, QByteArray::fromHex("240a54"), QByteArray::fromHex("240a54")},
    };
    for (const auto& c : cases) {
        QByteArray data = c.input;
        CRawLinesHelper::convertToControllerEndianess(c.order, data);
        EXPECT_EQ(data.toHex(), c.swapped.toHex()) << c.order << " " << c.input.toHex().constData();
        EXPECT_EQ(data.size(), c.input.size());
        // Works on the buffer just swapped: 01 02 03 04 05 became 02 01 04 03 05 and must come
        // back as it was.
        CRawLinesHelper::convertFromControllerEndianess(c.order, data);
        EXPECT_EQ(data.toHex(), c.input.toHex()) << "a second swap restores";
    }
}

TEST(RawLinesByteOrderTest, WordConversionsAndValidity)
{
    const struct
    {
        QByteArray bytes;
        std::vector<unsigned short> words;
    } toWords[] = {
        {QByteArray::fromHex("0a2416540102"), {0x240A, 0x5416, 0x0201}},
        {QByteArray::fromHex("0a24165401"), {0x240A, 0x5416, 0x0001}}, // fifth byte low, zero high
        {QByteArray(), {}},
    };
    for (const auto& c : toWords) {
        std::vector<unsigned short> words{7, 7, 7, 7, 7}; // a filled vector is replaced
        QByteArray bytes = c.bytes;
        CRawLinesHelper::convertFromByteArrayToUint16Vector(bytes, words);
        EXPECT_EQ(words, c.words) << c.bytes.toHex().constData();
    }

    std::vector<unsigned short> three{0x240A, 0x0001, 0x5416};
    // At 14 bytes this is longer than the six expected, so appending or a leftover tail would
    // show.
    QByteArray bytes("leftover bytes");
    CRawLinesHelper::convertFromUint16VectorToByteArray(three, bytes);
    EXPECT_EQ(bytes.toHex(), QByteArray("0a2401001654"));
    std::vector<unsigned short> none;
    // bytes still holds six bytes here, so an empty vector must clear it.
    CRawLinesHelper::convertFromUint16VectorToByteArray(none, bytes);
    EXPECT_TRUE(bytes.isEmpty());

    // Read low byte first, 26 74 is the word 0x7426 and passes, 27 74 is 0x7427 and does not. A
    // single word is enough, a single byte or nothing is not.
    const struct
    {
        QByteArray bytes;
        bool valid;
    } validity[] = {
        {QByteArray::fromHex("0a24"), true},     {QByteArray::fromHex("240a"), false},
        {QByteArray::fromHex("1754aabb"), false}, {QByteArray::fromHex("1654"), true},
        {QByteArray::fromHex("2774"), false},     {QByteArray::fromHex("26d4"), true},
        {QByteArray::fromHex("810f"), true},      {QByteArray::fromHex("1a54"), true},
        {QByteArray::fromHex("2a74"), true},      {QByteArray::fromHex("2674"), true},
        {QByteArray::fromHex("0a"), false},       {QByteArray(), false},
    };
    for (const auto& c : validity)
        EXPECT_EQ(CRawLinesHelper::isValidPylData(c.bytes), c.valid) << c.bytes.toHex().constData();
}
