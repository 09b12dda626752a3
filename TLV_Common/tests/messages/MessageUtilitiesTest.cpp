/*
 * Checks the time and severity helpers against fixed tables, and reads the live clock twice
 * because no table can predict it. The tests keep no state between them, and the time cases build
 * their inputs with one small helper.
 */
#include "TLV_Common/messages/MessageUtilities.h"

#include <gtest/gtest.h>

using namespace TLV_Common;

namespace {

TMessageTime time(qint32 seconds, qint32 microseconds)
{
    TMessageTime result;
    result.tv_sec = seconds;
    result.tv_usec = microseconds;
    return result;
}

} // namespace

TEST(MessageUtilities, TimeDifferenceBorrowsASecondForNegativeMicroseconds)
{
    struct Case
    {
        TMessageTime start;
        TMessageTime end;
        TMessageTime expected;
    };
    // The first row runs from 5.9 s to 7.1 s: 7 - 5 gives 2 s and 100000 - 900000 gives -800000,
    // so one second is borrowed, leaving 1 s and 200000 microseconds.
    const Case cases[] = {
        {time(5, 900000), time(7, 100000), time(1, 200000)},
        {time(1, 900000), time(3, 100000), time(1, 200000)},
        {time(2, 100000), time(2, 100000), time(0, 0)},
        {time(3, 0), time(3, 999999), time(0, 999999)},
    };
    for (const Case& c : cases) {
        const TMessageTime difference = CMessageUtilities::getTimeDiff(c.start, c.end);
        EXPECT_EQ(difference.tv_sec, c.expected.tv_sec);
        EXPECT_EQ(difference.tv_usec, c.expected.tv_usec);
    }
}

TEST(MessageUtilities, TimeTextHasThreeMillisecondDigits)
{
    EXPECT_EQ(CMessageUtilities::messageTimeAsString(time(12, 45000)), "12.045");
    // The text cuts to whole milliseconds; rounding 999999 microseconds would give 1000 and need a
    // carry into the seconds.
    EXPECT_EQ(CMessageUtilities::messageTimeAsString(time(0, 999999)), "0.999");
    EXPECT_EQ(CMessageUtilities::messageTimeAsString(time(7, 5000)), "7.005");
}

TEST(MessageUtilities, SeverityIdComesFromTheFirstLetterOnly)
{
    // Leading blanks are not skipped, so " E" is as unknown as an empty name and gives -1.
    const std::pair<const char*, int> cases[] = {
        {"S", 0}, {"informational", 1}, {"warning", 2}, {"error", 3}, {"E", 3}, {"", -1}, {"X", -1}, {" E", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMessageUtilities::severityIdFromSeverityName(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(MessageUtilities, CurrentTimeIsMonotonicMilliseconds)
{
    const TMessageTime first = CMessageUtilities::getCurrentTime();
    const TMessageTime second = CMessageUtilities::getCurrentTime();
    EXPECT_EQ(first.tv_usec % 1000, 0);
    // Widening to 64 bits comes before the multiplication, since a 32-bit product overflows from
    // 2148 seconds on.
    EXPECT_GE(qint64(second.tv_sec) * 1000000 + second.tv_usec, qint64(first.tv_sec) * 1000000 + first.tv_usec);
    EXPECT_EQ(CMessageUtilities::messageLogFilename(), "message.log");
}
