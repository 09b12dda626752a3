// The block under its fixed key, shared by two child processes of this test
// program (CTest runs the test under a resource lock).
#include "Veltrano3/startup/SharedOpcodeIndex.h"

#include "TestSupport/ProcessEntry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Opens the block, reports "<created> <value>", writes 7, and holds the block
// until its standard input closes.
int holdBlock(int, char**)
{
    CSharedOpcodeIndex block;
    if (!block.open())
        return 2;
    std::printf("%d %d\n", block.wasCreated() ? 1 : 0, int(block.value()));
    std::fflush(stdout);
    block.setValue(7);
    std::printf("written\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

const TestSupport::ProcessEntryRegistrar g_Hold("SharedOpcodeIndexHolder", &holdBlock);

void start(QProcess& child, const QString& temporaryFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESTSUPPORT_PROCESS_ENTRY"), QStringLiteral("SharedOpcodeIndexHolder"));
    // Qt derives the block's system key from a file in the temporary folder.
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
}

QString readLine(QProcess& child)
{
    while (!child.canReadLine() && child.waitForReadyRead(TestSupport::WaitBoundMs)) {
    }
    return QString::fromLatin1(child.readLine()).trimmed();
}

} // namespace

TEST(SharedOpcodeIndex, FirstInstanceCreatesZeroAndASecondAttachesAndSeesTheWrittenValue)
{
    // The second instance starts while the first lives, or after it crashed
    // and left the block behind.
    for (const bool firstCrashes : {false, true}) {
        SCOPED_TRACE(firstCrashes ? "after a crash" : "side by side");
        QTemporaryDir folder;
        QProcess first;
        start(first, folder.path());
        EXPECT_EQ(readLine(first).toStdString(), "1 0");
        EXPECT_EQ(readLine(first).toStdString(), "written");
        if (firstCrashes) {
            first.kill();
            first.waitForFinished(TestSupport::ProcessWaitBoundMs);
        }

        QProcess second;
        start(second, folder.path());
        EXPECT_EQ(readLine(second).toStdString(), "0 7");
        second.closeWriteChannel();
        EXPECT_TRUE(second.waitForFinished(TestSupport::ProcessWaitBoundMs));
        EXPECT_EQ(second.exitCode(), 0);
        if (!firstCrashes) {
            first.closeWriteChannel();
            EXPECT_TRUE(first.waitForFinished(TestSupport::ProcessWaitBoundMs));
            EXPECT_EQ(first.exitCode(), 0);
        }
    }
}
