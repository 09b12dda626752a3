/*
 * Feeds raw controller messages to the pool and compares the lines it builds from them with the
 * help of XML tables. The pool looks for the tables through QT_PLUGIN_PATH, which the fixture
 * points at temporary folders, so a test writes its tables before it uses the pool. Formatting
 * loads the tables by itself if load_tables() was not called. Trouble with a table is reported
 * through the xml_pool_message signal, while odd messages only change the resulting text.
 */
#include "QorWidgets/consumers/MsgXmlPool.h"

#include "support/ErrorTables.h"
#include "TestSupport/TemporaryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Two QT_PLUGIN_PATH entries; the tables lie under the second.
class MsgXmlPoolTest : public ::testing::Test
{
protected:
    MsgXmlPoolTest()
    {
        m_previous = qgetenv("QT_PLUGIN_PATH");
        // The first folder stays empty, so the search has to go on to the second entry.
        qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(first.path() + ":" + second.path()));
    }
    // The destructor body runs before the members are destroyed, so the variable stops naming the
    // folders before they go.
    ~MsgXmlPoolTest() override { qputenv("QT_PLUGIN_PATH", m_previous); }

    // Path of one table file in the place where writeTables() puts it, for tests that replace a
    // single table.
    std::string table(const std::string& name) const { return second.path() + "/designer/ErrorDB_XML/" + name; }
    // Returns void because ASSERT_TRUE leaves the function it stands in with a plain return.
    void writeTables() { ASSERT_TRUE(ErrorTables::write(second.path() + "/designer")); }
    // The lines with every time stamp replaced by "<ts>".
    static QStringList withoutStamps(QStringList lines)
    {
        // Matches the stamp at the start of a line only, as in "04/03/26  05:06:07" with two
        // blanks in the middle. The static is built once, even if two threads get here together.
        static const QRegularExpression stamp("^\\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d:\\d\\d");
        for (QString& line : lines)
            line.replace(stamp, "<ts>");
        return lines;
    }

    TestSupport::TemporaryFolder first;
    TestSupport::TemporaryFolder second;
    QByteArray m_previous;
};

// NAME or MSG selects the table text, here "Mirror hot - %A and %B", and ARGC tells how many lines
// after it hold arguments. A=1 and B=x=y give "1 and x", as the value ends at the second equals
// sign. With a count of 0 or none the marks stay in the text.
TEST_F(MsgXmlPoolTest, FormatsRawTextsWithTheTables)
{
    writeTables();
    QorMsgXmlPool pool;
    QSignalSpy problems(&pool, &QorMsgXmlPool::xml_pool_message);
    const struct
    {
        const char* name;
        QString raw;
        // A count that runs past the closing line, or a missing closing line, leaves just the
        // stamp. An unlisted symbol passes through as raw text behind the stamp. A nested message
        // gives a line of its own after its parent's, and an empty text gives no line at all.
        QStringList expected;
    } cases[] = {
        {"listed message", "MESSAGEBEGIN\nNAME=SYM\nLEVEL=0\nARGC=2\nA=1\nB=x=y\nMESSAGEEND\n",
         {"<ts> Warning: Scanner - Mirror hot - 1 and x"}},
        {"name line of the other form", "MESSAGEBEGIN\nMSG=SYM\nARGC=2\nA=1\nB=2\nMESSAGEEND\n",
         {"<ts> Warning: Scanner - Mirror hot - 1 and 2"}},
        {"unlisted symbol", "MESSAGEBEGIN\nNAME=OTHER\nLEVEL=0\nARGC=1\nA=1\nMESSAGEEND\n",
         {"<ts> MESSAGEBEGIN\nNAME=OTHER\nLEVEL=0\nARGC=1\nA=1\nMESSAGEEND"}},
        {"count of zero", "MESSAGEBEGIN\nNAME=SYM\nLEVEL=0\nARGC=0\nMESSAGEEND\n",
         {"<ts> Warning: Scanner - Mirror hot - %A and %B"}},
        {"count without number", "MESSAGEBEGIN\nNAME=SYM\nARGC=\nMESSAGEEND\n",
         {"<ts> Warning: Scanner - Mirror hot - %A and %B"}},
        {"count past the last line", "MESSAGEBEGIN\nNAME=SYM\nARGC=9\nA=1\nMESSAGEEND\n", {"<ts>"}},
        {"count ends the text", "MESSAGEBEGIN\nNAME=SYM\nARGC=1\nA=1\n", {"<ts>"}},
        {"no end line", "MESSAGEBEGIN\nNAME=SYM\nARGC=2\nA=1\nB=2\n", {"<ts>"}},
        {"no name line", "MESSAGEBEGIN\nARGC=0\nMESSAGEEND\n", {":  -  - "}},
        {"nested sub-message",
         "MESSAGEBEGIN\nNAME=SYM\nLEVEL=1\nARGC=2\nA=1\nB=2\n"
         "MESSAGEBEGIN\nNAME=SUB\nLEVEL=0\nARGC=0\nMESSAGEEND\nMESSAGEEND\n",
         {"<ts> Warning: Scanner - Mirror hot - 1 and 2", "<ts> Error: Scanner - c2 - second"}},
        {"key repeated in a table", "MESSAGEBEGIN\nNAME=DUP\nARGC=0\nMESSAGEEND\n",
         {"<ts> Error: Scanner - c2 - second"}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutStamps(pool.format_message(c.raw)), c.expected) << c.name;
    // The tables were found and read without trouble, and malformed messages are not reported
    // through this signal.
    EXPECT_EQ(problems.count(), 0);
}

TEST_F(MsgXmlPoolTest, InputListFormatsIntoOutputList)
{
    writeTables();
    QorMsgXmlPool pool;
    pool.set_input({"MESSAGEBEGIN\nNAME=SYM\nARGC=2\nA=1\nB=2\nMESSAGEEND\n"});
    // Works on the stored input list and leaves the result for get_output(), with the same
    // formatting as a direct format_message() call.
    pool.format_messages();
    EXPECT_EQ(withoutStamps(pool.get_output()), QStringList{"<ts> Warning: Scanner - Mirror hot - 1 and 2"});
}

TEST_F(MsgXmlPoolTest, MissingTablesAreReportedOnce)
{
    QorMsgXmlPool pool;
    QSignalSpy problems(&pool, &QorMsgXmlPool::xml_pool_message);
    pool.load_tables();
    // A second load must not repeat the reports; the four counted below are the total after both
    // calls.
    pool.load_tables();
    ASSERT_EQ(problems.count(), 4);
    // If no search folder holds the tables, the path in the report is the one beside the
    // application.
    const QString path = QCoreApplication::applicationDirPath() + "/ErrorDB_XML/tblMessages.xml";
    const QString first = problems.at(0).at(0).toString();
    EXPECT_TRUE(first.startsWith("Cannot open XML file " + path + ":\n")) << first.toStdString();
    // Some reason has to follow the line break. Its wording is left open, so only the length is
    // compared.
    EXPECT_GT(first.size(), ("Cannot open XML file " + path + ":\n").size());
    // Without tables a message passes unchanged.
    EXPECT_EQ(withoutStamps(pool.format_message("NAME=SYM\nMESSAGEEND")), QStringList{"<ts> NAME=SYM\nMESSAGEEND"});
}

TEST_F(MsgXmlPoolTest, BrokenTableKeepsTheRecordsReadBefore)
{
    writeTables();
    // Cuts the table before its closing root tag and adds a record that breaks off inside an end
    // tag. The records in front of it stay complete.
    const std::string broken = std::string(ErrorTables::g_Severities).substr(0, std::string(ErrorTables::g_Severities).find("</dataroot>"))
                               + "<tblSeverityNames><SeverityId>9</Severity";
    ASSERT_TRUE(TestSupport::writeFile(table("tblSeverityNames.xml"), broken));
    QorMsgXmlPool pool;
    QSignalSpy problems(&pool, &QorMsgXmlPool::xml_pool_message);
    pool.load_tables();
    // Only this one table is damaged, so one report is expected.
    ASSERT_EQ(problems.count(), 1);
    EXPECT_TRUE(problems.at(0).at(0).toString().startsWith(
        "Error while parsing XML file " + QString::fromStdString(table("tblSeverityNames.xml")) + ":\n"));
    // The word "Error" comes from the damaged severity table, which shows that the records before
    // the break are still in use.
    EXPECT_EQ(withoutStamps(pool.format_message("MESSAGEBEGIN\nNAME=SUB\nARGC=0\nMESSAGEEND\n")),
              QStringList{"<ts> Error: Scanner - c2 - second"});
}

TEST_F(MsgXmlPoolTest, TimeStampShowsTwoDigitsEach)
{
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The day comes first and single digits get a leading zero: 4 March 2026 becomes "04/03/26".
    EXPECT_EQ(QorMsgXmlPool::time_stamp(time), "04/03/26  05:06:07");
    EXPECT_EQ(QorMsgXmlPool::time_stamp(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))), "31/12/99  23:59:58");
}

TEST_F(MsgXmlPoolTest, TwoThreadsFormatDifferentMessagesAtOnce)
{
    writeTables();
    // The pool is shared and its tables are not loaded yet, so the threads may also meet in the
    // first load.
    QorMsgXmlPool pool;
    const auto run = [&pool](const QString& raw, const QString& expected, int* intact) {
        for (int i = 0; i < 200; ++i) {
            // Each thread has its own message and its own counter, so text mixed in from the other
            // thread makes the comparison fail and the count fall below 200.
            if (withoutStamps(pool.format_message(raw)) == QStringList{expected})
                ++*intact;
        }
    };
    int first = 0;
    int second = 0;
    std::thread a(run, QString("MESSAGEBEGIN\nNAME=SYM\nARGC=2\nA=1\nB=2\nMESSAGEEND\n"),
                  QString("<ts> Warning: Scanner - Mirror hot - 1 and 2"), &first);
    std::thread b(run, QString("MESSAGEBEGIN\nNAME=SUB\nARGC=0\nMESSAGEEND\n"),
                  QString("<ts> Error: Scanner - c2 - second"), &second);
    // The lambda holds the pool by reference and writes the counters through pointers, so both
    // threads must end before these are read or go out of scope.
    a.join();
    b.join();
    EXPECT_EQ(first, 200);
    EXPECT_EQ(second, 200);
}

} // namespace
