/*
 * Pins the exact text the formatters make from a log record: date, time to the second, uptime in
 * brackets, then a type word and the message. Records are built with fixed dates and uptimes, so
 * the expected strings are literals. The type words are checked from a table of cases.
 */
#include "TLV_Common/log/DateTimeFormatter.h"
#include "TLV_Common/log/LogMessage.h"
#include "TLV_Common/log/PlainTextFormatter.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace TLV_Common;

namespace {
TMessageTime uptime(qint32 seconds, qint32 microseconds)
{
    TMessageTime time;
    time.tv_sec = seconds;
    time.tv_usec = microseconds;
    return time;
}
} // namespace

TEST(DateTimeFormatter, WritesHeaderTypeWordAndMessage)
{
    // The 345 ms of the clock time and the caller do not appear, while 7000 microseconds of uptime
    // become .007.
    const CLogMessage record(LOG_INFO, "Started", "CApp::start", QDate(2021, 7, 8),
                             QTime(10, 11, 12, 345), uptime(5, 7000));
    EXPECT_EQ(QString("2021-07-08 10:11:12  (5.007s)\nInfo: Started\n"),
              CDateTimeFormatter().format(&record));
    EXPECT_EQ(QString("Started"), CPlainTextFormatter().format(&record));
}

struct TypeCase
{
    LOG_MESSAGE_TYPE type;
    const char* secondLine;
};

// googletest finds this by argument-dependent lookup and prints a case by its type number instead
// of its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out)
{
    *out << "type " << int(c.type);
}

class DateTimeFormatterTypeTest : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(DateTimeFormatterTypeTest, PrefixesMessageWithTypeWord)
{
    // The message spans two lines to show that the type word is put before the first one only.
    const CLogMessage record(GetParam().type, "a\nb", QString(), QDate(2021, 1, 2), QTime(3, 4, 5),
                             uptime(0, 0));
    EXPECT_EQ(QString("2021-01-02 03:04:05  (0.000s)\n") + GetParam().secondLine + "a\nb\n",
              CDateTimeFormatter().format(&record));
}

INSTANTIATE_TEST_SUITE_P(Table, DateTimeFormatterTypeTest,
                         ::testing::Values(TypeCase{LOG_PLAIN, ""}, TypeCase{LOG_INFO, "Info: "},
                                           TypeCase{LOG_WARNING, "Warning: "},
                                           TypeCase{LOG_ERROR, "Error: "}));

TEST(DateTimeFormatter, UptimeHasThreeMillisecondDigits)
{
    EXPECT_EQ(QString("65.030"), CDateTimeFormatter::getUptimeString(uptime(65, 30000)));
    EXPECT_EQ(QString("0.007"), CDateTimeFormatter::getUptimeString(uptime(0, 7000)));
    // Digits are cut off, not rounded: 999999 microseconds stay 0.999 and do not become 1.000.
    EXPECT_EQ(QString("0.999"), CDateTimeFormatter::getUptimeString(uptime(0, 999999)));
}

TEST(DateTimeFormatter, NullRecordGivesEmptyText)
{
    EXPECT_EQ(QString(), CDateTimeFormatter().format(nullptr));
    EXPECT_EQ(QString(), CPlainTextFormatter().format(nullptr));
}
