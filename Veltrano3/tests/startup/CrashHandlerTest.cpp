// The crash safety net, run in child processes of this test program.
#include "Veltrano3/startup/CrashHandler.h"

#include "TestSupport/ProcessEntry.h"
#include "support/StartupScenario.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

// Exported, not inlined: the dump must name it.
extern "C" __attribute__((noinline, visibility("default"))) int veltranoCrashingFunction(volatile int* pointer)
{
    return *pointer;
}

// Deep enough to overflow any thread's stack; not a constant, so that the
// compiler keeps the recursion.
volatile long g_RecursionLimit = 1L << 40;

// The addition after the inner call keeps this from being a tail call, which could be turned into
// a loop that uses no more stack.
extern "C" __attribute__((noinline, visibility("default"))) long veltranoRecursingFunction(long depth)
{
    // Each call takes at least these 512 bytes, so a stack of 8 MiB is used up after at most 16384
    // calls, far below the limit.
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth < g_RecursionLimit)
        return veltranoRecursingFunction(depth + 1) + frame[0];
    return frame[0];
}

namespace {

// As the program does it, below the documents folder of the child's HOME.
int installFromEnvironment()
{
    // Both names are in place before defaultCrashDumpFolder() works out the folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Veltrano"));
    installCriticalErrorFilter(defaultCrashDumpFolder());
    return 0;
}

int crashByNullPointer(int, char**)
{
    installFromEnvironment();
    return veltranoCrashingFunction(nullptr);
}

// With no handler for it the exception ends in std::terminate, so the dump is expected to give an
// exception type and no signal.
int crashByUncaughtException(int, char**)
{
    installFromEnvironment();
    throw std::runtime_error("nobody catches this");
}

// Two worker threads crash together: the second must not end the process
// while the first writes the dump.
int crashInTwoThreadsAtOnce(int, char**)
{
    installFromEnvironment();
    std::atomic<bool> go{false};
    const auto crash = [&go] {
        // Both threads spin instead of sleeping, so they leave the loop almost together once the
        // flag is set.
        while (!go.load())
            ;
        veltranoCrashingFunction(nullptr);
    };
    std::thread first(crash);
    std::thread second(crash);
    go = true;
    first.join();
    second.join();
    // Getting here would give exit code 0, which the test rejects.
    return 0;
}

// A signal handler cannot run on a stack that is used up, and an alternate signal stack belongs to
// one thread only. Threads started by the standard library and by Qt are therefore separate cases.
int overflowStdThreadStack(int, char**)
{
    installFromEnvironment();
    std::thread worker([] { veltranoRecursingFunction(0); });
    worker.join();
    return 0;
}

int overflowQThreadStack(int, char**)
{
    installFromEnvironment();
    std::unique_ptr<QThread> worker(QThread::create([] { veltranoRecursingFunction(0); }));
    worker->start();
    // The thread must have ended before its owner deletes it, as destroying a running QThread is
    // fatal.
    worker->wait();
    return 0;
}

// These objects are built before main() runs, so a child knows the names at its start. They must
// match the entries in the test's table.
const TestSupport::ProcessEntryRegistrar g_NullPointer("CrashByNullPointer", &crashByNullPointer);
const TestSupport::ProcessEntryRegistrar g_Exception("CrashByUncaughtException", &crashByUncaughtException);
const TestSupport::ProcessEntryRegistrar g_TwoThreads("CrashInTwoThreadsAtOnce", &crashInTwoThreadsAtOnce);
const TestSupport::ProcessEntryRegistrar g_StdThreadOverflow("OverflowStdThreadStack", &overflowStdThreadStack);
const TestSupport::ProcessEntryRegistrar g_QThreadOverflow("OverflowQThreadStack", &overflowQThreadStack);

struct Crash
{
    // Stays at -1 unless the child exits normally.
    int exitCode = -1;
    QString errorOutput;
    qint64 processId = 0;
};

// Starts this test program again with the entry's name in the environment, and gives it a home of
// its own so that its files land in the temporary folder.
Crash runChild(const char* entry, const QString& home)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESTSUPPORT_PROCESS_ENTRY"), QString::fromLatin1(entry));
    environment.insert(QStringLiteral("HOME"), home);
    // These variables take precedence over HOME, so inherited values could lead the child to the
    // real user's folders.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    Crash crash;
    // Read before the wait, since QProcess reports 0 once the child has ended.
    crash.processId = child.processId();
    if (!child.waitForFinished(TestSupport::ProcessWaitBoundMs))
        child.kill();
    // A child that dies from the signal itself counts as -1, so an exit code of 1 shows that the
    // process was ended in an orderly way after the crash.
    crash.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    crash.errorOutput = QString::fromLocal8Bit(child.readAllStandardError());
    return crash;
}

struct CrashCase
{
    const char* entry;
    const char* signal;
    const char* detail;
    // Whether the thread named in the dump must differ from the main thread.
    bool onWorkerThread;
};

} // namespace

TEST(CrashHandler, WritesADumpNamingTheCrashAndEndsWithExitCodeOne)
{
    // The exception type is expected in its mangled form: St stands for std and 13 is the length
    // of runtime_error. The overflow cases look for the function's name instead of an address, as
    // the fault address depends on where the stack lies.
    const CrashCase cases[] = {
        {"CrashByNullPointer", "Signal: SIGSEGV", "Fault address: 0x0000000000000000", false},
        {"CrashByUncaughtException", "Signal: none (uncaught exception)", "Exception type: St13runtime_error", false},
        {"CrashInTwoThreadsAtOnce", "Signal: SIGSEGV", "Fault address: 0x0000000000000000", true},
        {"OverflowStdThreadStack", "Signal: SIGSEGV", "veltranoRecursingFunction", true},
        {"OverflowQThreadStack", "Signal: SIGSEGV", "veltranoRecursingFunction", true},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // A fresh home for each case, so a dump found there can only come from this child.
        QTemporaryDir home;
        const QString folder = StartupScenario::documents(home.path()) + QStringLiteral("Log/");
        const Crash crash = runChild(c.entry, home.path());
        EXPECT_EQ(crash.exitCode, 1) << crash.errorOutput.toStdString();

        const QStringList dumps = QDir(folder).entryList({QStringLiteral("*.dmp")}, QDir::Files);
        // For the two threads this also means that the second crash left no dump of its own. The
        // assertion guards the first() calls below, which need a list that is not empty.
        ASSERT_EQ(dumps.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                           "^Veltrano_\\d{4}-\\d{2}-\\d{2}_\\d{2}\\.\\d{2}\\.\\d{2}\\.\\d{3}\\.dmp$"))
                        .match(dumps.first())
                        .hasMatch())
            << dumps.first().toStdString();
        const QString path = folder + dumps.first();
        // The whole error output is compared, so any further line from the child fails the case.
        EXPECT_EQ(crash.errorOutput.toStdString(),
                  QStringLiteral("A critical error occurred. Veltrano will be terminated. \n"
                                 "A crash dump file has been written to: \n   %1.\n"
                                 "If you want to support the Veltrano development, send this file to the TELVOR "
                                 "support.\n")
                      .arg(path)
                      .toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string dump = file.readAll().toStdString();
        EXPECT_THAT(dump, testing::HasSubstr(c.signal));
        EXPECT_THAT(dump, testing::HasSubstr(c.detail));
        EXPECT_THAT(dump, testing::HasSubstr("Backtrace:\n"));
        EXPECT_THAT(dump, testing::HasSubstr("Module map:\n"));
        // The closing line shows that the dump was written to its end.
        EXPECT_THAT(dump, testing::EndsWith("\nEnd of dump\n"));
        const QRegularExpressionMatch thread =
            QRegularExpression(QStringLiteral("^Thread: (\\d+)$"), QRegularExpression::MultilineOption)
                .match(QString::fromStdString(dump));
        ASSERT_TRUE(thread.hasMatch());
        // On Linux the main thread's id equals the process id, so a different number means a
        // worker thread.
        EXPECT_EQ(thread.captured(1).toLongLong() != crash.processId, c.onWorkerThread);
        if (QLatin1String(c.entry) == QLatin1String("CrashByNullPointer")) {
            EXPECT_THAT(dump, testing::HasSubstr("veltranoCrashingFunction"));
            EXPECT_THAT(dump, testing::ContainsRegex("RIP = 0x[0-9a-f]{16}"));
        }
    }
}

TEST(CrashHandler, UnwritableLogFolderGivesTheShortTextAndNoFile)
{
    QTemporaryDir home;
    // A file where a folder would have to be: not writable even for root.
    QFile blocker(home.filePath(QStringLiteral("Documents")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Crash crash = runChild("CrashByNullPointer", home.path());
    // The process must still end in the same way when no dump can be written.
    EXPECT_EQ(crash.exitCode, 1);
    EXPECT_EQ(crash.errorOutput.toStdString(),
              "A critical error occurred. Veltrano will be terminated. \n"
              "If you want to support the Veltrano development, send this file to the TELVOR support.\n");
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.dmp")}, QDir::Files).size(), 0);
    // The file in the way must not have been replaced by a folder.
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}
