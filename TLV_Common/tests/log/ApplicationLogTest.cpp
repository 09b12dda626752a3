/*
 * Follows the process-wide log from its default folder to a chosen one, and checks that the first
 * written record fixes the file. Records reach the file on a worker thread, so the test polls the
 * file before the next step, while a message handler collects debug output under a mutex. The
 * temporary home has to exist before the first instance() call, because the default log folder is
 * created beneath it.
 */
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/log/ApplicationLog.h"

#include "log/TemporaryHome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace TLV_Common;

namespace {

// The log's worker writes debug messages on its own thread.
QMutex g_mutex;
QStringList g_debugMessages;
void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    QMutexLocker locker(&g_mutex);
    if (type == QtDebugMsg)
        g_debugMessages << message;
}

// Returns a copy made while the lock is held, so the caller can search it without keeping the
// worker out.
QStringList debugMessages()
{
    QMutexLocker locker(&g_mutex);
    return g_debugMessages;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

// Looks every 5 ms for up to 10 s; a file that does not exist yet reads as empty text and just
// means another try.
bool waitForText(const QString& path, const QString& text)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (readAll(path).contains(text))
            return true;
        QThread::msleep(5);
    }
    return false;
}

} // namespace

// The application log is one per process, so its whole life is one test.
TEST(ApplicationLog, FileMovesOnlyUntilFirstRecordIsWritten)
{
    TemporaryHome home;
    QTemporaryDir moved;
    QTemporaryDir refused;
    QtMessageHandler previous = qInstallMessageHandler(collect);

    CApplicationLog* log = CApplicationLog::instance();
    EXPECT_EQ(log, CApplicationLog::instance());
    EXPECT_EQ(QString("application.log"), CApplicationLog::fileName());
    // The default file is in the default log folder, which now exists.
    EXPECT_TRUE(QFile::exists(CApplicationEnvironment().logPath()));

    log->setFilePath(moved.path());
    log->info("Started");
    const QString movedFile = moved.filePath("application.log");
    ASSERT_TRUE(waitForText(movedFile, "Info: Started\n"));

    // The first record is known to be in the file here; were it still queued, this move could be
    // accepted.
    log->setFilePath(refused.path());
    log->warn("Second");
    ASSERT_TRUE(waitForText(movedFile, "Warning: Second\n"));
    qInstallMessageHandler(previous);

    EXPECT_FALSE(QFile::exists(refused.filePath("application.log")));
    EXPECT_FALSE(QFile::exists(CApplicationEnvironment().logPath() + "application.log"));
    EXPECT_TRUE(debugMessages().contains("Started"));
    EXPECT_TRUE(debugMessages().contains(
        "CFileAppender::setFileName error - setFileName has to be called before any data was "
        "written respectively any doWrite calls."));
}
