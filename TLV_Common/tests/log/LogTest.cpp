/*
 * Drives the logs and their file appender with real files in a temporary folder and compares the
 * lines read back. A CLog hands its records to the appenders added to it and has written them all
 * once it is destroyed, so the tests read a file after the block that holds the log has ended.
 * Appenders are declared before that block because the log still uses them while it shuts down.
 * Tests of debug output swap in a message handler that fills one shared list, which is cleared
 * first, and put the old handler back afterwards.
 */
#include "TLV_Common/log/DateTimeFormatter.h"
#include "TLV_Common/log/FileAppender.h"
#include "TLV_Common/log/Log.h"
#include "TLV_Common/log/LogMessage.h"
#include "TLV_Common/log/MultipurposeLogFile.h"
#include "TLV_Common/log/PlainTextFormatter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace TLV_Common;

namespace {

// The newline that ends the file leaves one empty piece after the split; it is dropped, so "a\n\n"
// gives "a" and one empty line. A file that cannot be opened gives an empty list.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList g_logDebugMessages;
void collectLogDebugMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        g_logDebugMessages << message;
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString file(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(LogTest, WritesThreeLineRecordsThroughFileAppender)
{
    CFileAppender appender(file("a.log"), new CDateTimeFormatter());
    {
        CLog log;
        log.addLogAppender(&appender);
        // Adding the same appender twice must not double its records: two records of three lines
        // make the 6 lines expected below.
        log.addLogAppender(&appender);
        log.warn("careful", "CTest::run");
        log.add("plain");
    }
    const QStringList lines = readLines(file("a.log"));
    ASSERT_EQ(6, lines.size());
    const QRegularExpression header(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  \\(\\d+\\.\\d{3}s\\)$"));
    EXPECT_TRUE(header.match(lines.at(0)).hasMatch()) << lines.at(0).toStdString();
    EXPECT_EQ(QString("Warning: careful"), lines.at(1));
    EXPECT_EQ(QString(), lines.at(2));
    EXPECT_TRUE(header.match(lines.at(3)).hasMatch());
    EXPECT_EQ(QString("plain"), lines.at(4));
    EXPECT_EQ(QString(), lines.at(5));
}

// Four threads write lines of thread number and index, 4 * 2500 = 10000 in all. Lines of different
// threads may mix, but each thread's own indexes have to come back as 0, 1, 2 and so on, which
// shows up a lost, repeated or swapped record.
TEST_F(LogTest, DestroyedLogHasWrittenEveryRecordInPerThreadOrder)
{
    constexpr int threads = 4;
    constexpr int perThread = 2500;
    CFileAppender appender(file("many.log"), new CPlainTextFormatter());
    {
        CLog log;
        log.addLogAppender(&appender);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&log, t] {
                for (int i = 0; i < perThread; ++i)
                    log.info(QStringLiteral("%1 %2").arg(t).arg(i));
            });
        }
        // The threads use the log by reference, so they have to end before the block destroys it.
        for (auto& worker : workers)
            worker.join();
    }
    const QStringList lines = readLines(file("many.log"));
    ASSERT_EQ(threads * perThread, lines.size());
    std::map<int, int> nextOfThread;
    for (const QString& line : lines) {
        const int thread = line.section(' ', 0, 0).toInt();
        const int index = line.section(' ', 1, 1).toInt();
        ASSERT_EQ(nextOfThread[thread], index) << "thread " << thread;
        nextOfThread[thread] = index + 1;
    }
}

TEST_F(LogTest, FileNameIsFixedByFirstWrite)
{
    CFileAppender appender(file("first.log"));
    appender.setFileName(file("moved.log"));
    const CLogMessage record(LOG_PLAIN, "one", QString(), QDate::currentDate(), QTime::currentTime(),
                             TMessageTime());
    appender.doWrite(&record);
    EXPECT_TRUE(QFile::exists(file("moved.log")));

    g_logDebugMessages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectLogDebugMessage);
    // After the first write the new name is refused with a debug message, and the next record is
    // appended to the old file.
    appender.setFileName(file("refused.log"));
    qInstallMessageHandler(previous);
    ASSERT_EQ(1, g_logDebugMessages.size());
    EXPECT_EQ(QString("CFileAppender::setFileName error - setFileName has to be called before any "
                      "data was written respectively any doWrite calls."),
              g_logDebugMessages.first());

    appender.doWrite(&record);
    EXPECT_FALSE(QFile::exists(file("refused.log")));
    EXPECT_EQ(QStringList({"one", "one"}), readLines(file("moved.log")));
}

TEST_F(LogTest, UnwritableFileLosesRecordButOtherAppendersGetIt)
{
    // The folder does not exist, so this file cannot be opened.
    CFileAppender broken(file("missing-folder/x.log"));
    CFileAppender good(file("good.log"));
    {
        CLog log;
        log.addLogAppender(&broken);
        log.addLogAppender(&good);
        log.removeLogAppender(nullptr);
        log.error("kept");
    }
    EXPECT_EQ(QStringList({"kept"}), readLines(file("good.log")));
}

TEST_F(LogTest, UptimeCountsFromStartTime)
{
    CLog log;
    TMessageTime start = log.getStartTime();
    // Moving the start back 65 s avoids waiting; the limit of 75 allows 10 s for a slow run. The
    // microseconds have to be carried: from 10.9 s to 76.1 s is 65 s and 200000 microseconds, not
    // 66 s and -800000.
    start.tv_sec -= 65;
    log.setStartTime(start);
    const TMessageTime uptime = log.getUptime();
    EXPECT_GE(uptime.tv_sec, 65);
    EXPECT_LT(uptime.tv_sec, 75);
    EXPECT_GE(uptime.tv_usec, 0);
    EXPECT_LT(uptime.tv_usec, 1000000);
}

TEST_F(LogTest, MultipurposeLogWritesOnlyAfterInitialize)
{
    {
        CMultipurposeLogFile log;
        log.setFilePath(m_folder.path());
        EXPECT_EQ(QDir::toNativeSeparators(m_folder.path()) + QDir::separator(), log.filePath());
        log.setFileName("update.log");
        log.info("before");
        log.initialize();
        log.info("after");
        log.setFileName("other.log");
        // A second initialize() does not switch files: both later records are in update.log, three
        // lines each, and "before" is not.
        log.initialize();
        log.info("still here");
    }
    const QStringList lines = readLines(file("update.log"));
    ASSERT_EQ(6, lines.size());
    EXPECT_EQ(QString("Info: after"), lines.at(1));
    EXPECT_EQ(QString("Info: still here"), lines.at(4));
    EXPECT_FALSE(QFile::exists(file("other.log")));
}

TEST_F(LogTest, MultipurposeLogEchoesBareTextWhenAsked)
{
    g_logDebugMessages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectLogDebugMessage);
    {
        CMultipurposeLogFile log;
        log.setFilePath(m_folder.path() + "/");
        log.setFileName("echo.log");
        log.setShowAsDebugMessage(true);
        log.initialize();
        log.warn("echoed");
    }
    // Put back only after the log is destroyed, so an echo it makes late is still collected.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_logDebugMessages.contains("echoed"));
    EXPECT_EQ(QString("Warning: echoed"), readLines(file("echo.log")).value(1));
}

TEST_F(LogTest, MultipurposeLogKeepsEmptyFolderEmpty)
{
    CMultipurposeLogFile log;
    log.setFilePath(QString());
    EXPECT_EQ(QString(), log.filePath());
}
