// The hex editor of BIN values: overwrite editing in the hex and ASCII
// columns, read-only mode and the marking of changed bytes.
#include "Veltrano3/views/HexEdit.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Takes ints and narrows each to char, so a byte above 0x7f such as 0xab needs no cast at the
// call.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int value : values)
        data.append(char(value));
    return data;
}

TEST(HexEditTest, TypingOverwritesNibblesAndCharactersWithoutChangingTheSize)
{
    struct Case
    {
        const char* what;
        int cursor;
        bool ascii;
        const char* typed;
        QByteArray expected;
    };
    const QByteArray start = bytes({0x00, 0x11, 0x22});
    // The cursor counts nibbles, two per byte. Position 3 is the low nibble of byte 1, so "f"
    // turns 0x11 into 0x1f. Position 5 is the last nibble of three bytes, so only the first "f" of
    // "ffff" lands and 0x22 becomes 0x2f.
    const Case cases[] = {
        {"hex digits, both nibbles", 0, false, "aB", bytes({0xab, 0x11, 0x22})},
        {"low nibble only", 3, false, "f", bytes({0x00, 0x1f, 0x22})},
        {"non-hex letters are ignored", 0, false, "xz", start},
        {"ASCII column", 2, true, "Hi", bytes({0x00, 'H', 'i'})},
        {"the end stops, nothing is appended", 5, false, "ffff", bytes({0x00, 0x11, 0x2f})},
    };
    for (const Case& c : cases) {
        CHexEdit edit;
        edit.setData(start);
        edit.setCursorPosition(c.cursor);
        // The position was set in nibbles before Tab switches columns: 2 means byte 1, where "H"
        // then lands.
        if (c.ascii)
            QTest::keyClick(&edit, Qt::Key_Tab);
        ASSERT_EQ(edit.isAsciiArea(), c.ascii) << c.what;
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.data(), c.expected) << c.what;
        EXPECT_EQ(edit.isModified(), c.expected != start) << c.what;
    }
}

TEST(HexEditTest, ChangedBytesAreMarkedUntilNewDataIsSet)
{
    CHexEdit edit;
    QSignalSpy changed(&edit, &CHexEdit::dataChanged);
    // The spy already listens here, so the zero count below also covers this call.
    edit.setData(bytes({0x10, 0x20}));
    QTest::keyClicks(&edit, QStringLiteral("10"));
    EXPECT_FALSE(edit.isModified()) << "the same value typed again changes nothing";
    EXPECT_EQ(changed.count(), 0);
    // Typing goes on at byte 1. The "2" repeats the high nibble of 0x20, and only the "1" changes
    // the value, hence a single signal.
    QTest::keyClicks(&edit, QStringLiteral("21"));
    EXPECT_TRUE(edit.isModified());
    EXPECT_FALSE(edit.isByteChanged(0));
    EXPECT_TRUE(edit.isByteChanged(1));
    EXPECT_EQ(changed.count(), 1);
    // Setting the same bytes makes them the new reference for the marks.
    edit.setData(edit.data());
    EXPECT_FALSE(edit.isModified());
    EXPECT_FALSE(edit.isByteChanged(1));
}

TEST(HexEditTest, ReadOnlyIgnoresTypingButMovesTheCursor)
{
    CHexEdit edit;
    edit.setReadOnly(true);
    edit.setData(QByteArray(40, '\0'));
    QTest::keyClicks(&edit, QStringLiteral("ff"));
    EXPECT_EQ(edit.data(), QByteArray(40, '\0'));
    EXPECT_FALSE(edit.isModified());
    QTest::keyClick(&edit, Qt::Key_Down);
    // Two nibbles per byte, counted from position 0: the ignored digits must not have moved the
    // cursor.
    EXPECT_EQ(edit.cursorPosition(), 2 * CHexEdit::kBytesPerLine);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    // 40 bytes have 80 nibbles, so the last position is 79.
    EXPECT_EQ(edit.cursorPosition(), 79);
}

} // namespace
