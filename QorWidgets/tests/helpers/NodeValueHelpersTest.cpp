/*
 * Checks the helpers that shorten node names, refuse writes without a valid target, and convert
 * raw bytes between host and controller order. The cases work on plain values and need no
 * connection, since the write calls shown here are all turned down. The conversions change their
 * argument in place or fill an output argument, so the tests keep the input to compare with.
 */
#include "QorWidgets/helpers/NodeValueHelpers.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include <gtest/gtest.h>

TEST(NodeValueHelpersTest, ShortenNodeNameKeepsWholeTailParts)
{
    const QString longLast = "usr.job." + QString(40, 'x');
    // Leading parts are dropped until the rest fits: "Job1..data" has exactly 10 characters and
    // stays at a maximum of 10. The last part is never cut, so a maximum of 3 still gives "data".
    const struct
    {
        QString name;
        int maximum;
        QString expected;
    } cases[] = {
        {"usr.job.Job1..data", 32, "usr.job.Job1..data"},
        {"usr.job.Job1..data", 10, "Job1..data"},
        {"usr.job.Job1..data", 3, "data"},
        {"usr.vars.Real32", 32, "usr.vars.Real32"},
        {"usr.pens.Pen1.Laser0.some.rather.long.variable", 32, "Laser0.some.rather.long.variable"},
        {longLast, 32, QString(40, 'x')},
        {"", 32, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortenNodeName(c.name, c.maximum), c.expected) << c.name.toStdString() << " " << c.maximum;
}

TEST(NodeValueHelpersTest, InvalidHandlesWriteNothing)
{
    EXPECT_FALSE(setBinaryNodeValue(-1, 3, QByteArray("ab")));
    EXPECT_FALSE(setBinaryNodeValue(3, -1, QByteArray("ab")));
    // Both handles pass here; the null value alone makes the call return false.
    EXPECT_FALSE(setBinaryNodeValue(3, 3, QByteArray()));
}

TEST(RawLinesHelperTest, ControllerOrderSwapsWholeWords)
{
    EXPECT_EQ(CRawLinesHelper::controllerByteOrder(), 4321);
    const struct
    {
        int order;
        QByteArray input;
        QByteArray expected;
    } cases[] = {
        {4321, QByteArray::fromHex("1234abcd"), QByteArray::fromHex("3412cdab")},
        {4321, QByteArray::fromHex("123456"), QByteArray::fromHex("341256")}, // odd byte stays
        {1234, QByteArray::fromHex("1234"), QByteArray::fromHex("1234")},
        {99, QByteArray::fromHex("1234"), QByteArray::fromHex("1234")},
        {4321, QByteArray(), QByteArray()},
    };
    for (const auto& c : cases) {
        QByteArray data = c.input;
        // Shares its buffer with data, so a conversion that wrote without detaching would change
        // this copy too.
        const QByteArray shared = data;
        CRawLinesHelper::convertToControllerEndianess(c.order, data);
        EXPECT_EQ(data, c.expected) << c.order;
        EXPECT_EQ(shared, c.input); // copies sharing the data keep theirs
        // Swapping twice restores the input, an odd last byte included.
        CRawLinesHelper::convertFromControllerEndianess(c.order, data);
        EXPECT_EQ(data, c.input);
    }
}

TEST(RawLinesHelperTest, WordsAndBytesConvertInHostOrder)
{
    QByteArray data = QByteArray::fromHex("1654ab");
    std::vector<unsigned short> words;
    CRawLinesHelper::convertFromByteArrayToUint16Vector(data, words);
    // The low byte comes first: 16 54 gives 0x5416. The single byte ab becomes 0x00ab, which is
    // why the way back yields four bytes, the last one 00.
    EXPECT_EQ(words, (std::vector<unsigned short>{0x5416, 0x00ab}));
    EXPECT_TRUE(CRawLinesHelper::isValidPylData(data));
    QByteArray back;
    CRawLinesHelper::convertFromUint16VectorToByteArray(words, back);
    EXPECT_EQ(back, QByteArray::fromHex("1654ab00"));
    EXPECT_FALSE(CRawLinesHelper::isValidPylData(QByteArray::fromHex("1754")));
    EXPECT_FALSE(CRawLinesHelper::isValidPylData(QByteArray::fromHex("16")));
}
