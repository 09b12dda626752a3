#include "TLV_Common/diagnostics/MemoryInfo.h"

#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>
#include <vector>

using TLV_Common::CMemoryInfo;

namespace {

// A figure of a /proc file in bytes, read independently of the class.
quint64 procFigure(const char* path, const char* name)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QRegularExpression pattern(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(name),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(file.readAll()));
    return match.hasMatch() ? match.captured(1).toULongLong() * 1024 : 0;
}

QStringList g_messages;
void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        g_messages << message;
}

} // namespace

struct ByteSizeCase
{
    quint64 size;
    int decimals;
    const char* text;
};

void PrintTo(const ByteSizeCase& c, std::ostream* out)
{
    *out << c.text;
}

class ByteSizeTest : public ::testing::TestWithParam<ByteSizeCase>
{
};

TEST_P(ByteSizeTest, UsesLargestUnitUpToTerabytes)
{
    EXPECT_EQ(QString::fromLatin1(GetParam().text),
              CMemoryInfo::byteSizeAsString(GetParam().size, GetParam().decimals));
}

INSTANTIATE_TEST_SUITE_P(Table, ByteSizeTest,
                         ::testing::Values(ByteSizeCase{0, 0, "0 byte(s)"},
                                           ByteSizeCase{1023, 1, "1023.0 byte(s)"},
                                           ByteSizeCase{1024, 0, "1 KB"},
                                           ByteSizeCase{1536, 1, "1.5 KB"},
                                           ByteSizeCase{1048576, 2, "1.00 MB"},
                                           ByteSizeCase{Q_UINT64_C(1) << 50, 0, "1024 TB"}));

TEST(MemoryInfo, SamplesRepeatedlyTheResidentMemoryProcShows)
{
    // Resident file pages belong to the figure too: map a file and read every
    // page of it, so file pages weigh clearly. The file lies in the working
    // folder, since a temporary folder in memory would count it as shared.
    QTemporaryFile mapped(QStringLiteral("MemoryInfoTest.XXXXXX"));
    ASSERT_TRUE(mapped.open());
    constexpr qint64 mappedSize = 64 * 1024 * 1024;
    ASSERT_TRUE(mapped.resize(mappedSize));
    uchar* pages = mapped.map(0, mappedSize);
    ASSERT_NE(pages, nullptr);
    volatile uchar sum = 0;
    for (qint64 offset = 0; offset < mappedSize; offset += 4096)
        sum = sum + pages[offset];

    CMemoryInfo info;
    QSignalSpy samples(&info, &CMemoryInfo::memoryUsageChanged);
    // About once a second; only a hang reaches the bound.
    QElapsedTimer timer;
    timer.start();
    while (samples.count() < 3 && timer.elapsed() < TestSupport::WaitBoundMs)
        samples.wait(1000);
    ASSERT_GE(samples.count(), 3);

    const quint64 total = procFigure("/proc/meminfo", "MemTotal");
    const quint64 expected = procFigure("/proc/self/status", "VmRSS");
    const quint64 filePages = procFigure("/proc/self/status", "RssFile");
    ASSERT_GT(total, 0u);
    ASSERT_GE(filePages, quint64(mappedSize));

    const QList<QVariant> last = samples.last();
    const quint64 used = last.at(0).toULongLong();
    const float share = last.at(1).toFloat();
    // The process's memory moves a little between the sample and this read,
    // far less than the mapped file.
    EXPECT_NEAR(double(expected), double(used), 8.0 * 1024 * 1024);
    EXPECT_NEAR(double(used) / double(total), double(share), 1e-4);
    EXPECT_GT(share, 0.0f);
    EXPECT_LT(share, 1.0f);
    // Carried through a float: 24 significant bits.
    EXPECT_EQ(used, quint64(float(used)));
    mapped.unmap(pages);
}

TEST(MemoryInfo, DebugDumpWritesEveryLabelWithLinuxFigures)
{
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    CMemoryInfo::debugMemoryInfo();
    qInstallMessageHandler(previous);

    ASSERT_EQ(28, g_messages.size());
    EXPECT_EQ(QString("Memory info:"), g_messages.at(0));
    EXPECT_EQ(QString("============"), g_messages.at(1));
    EXPECT_TRUE(g_messages.at(2).startsWith("   Physical memory total (RAM)    "));
    EXPECT_EQ(QString(), g_messages.at(7));
    EXPECT_TRUE(g_messages.at(8).startsWith("memInfo.dwMemoryLoad            "));
    EXPECT_EQ(QStringLiteral("memInfo.ullTotalPhys            %1")
                  .arg(procFigure("/proc/meminfo", "MemTotal")),
              g_messages.at(9));
    const quint64 peak = g_messages.at(18).section(' ', -1).toULongLong();
    EXPECT_TRUE(g_messages.at(18).startsWith("pmc.PeakWorkingSetSize          "));
    EXPECT_NEAR(double(procFigure("/proc/self/status", "VmHWM")), double(peak), 16.0 * 1024 * 1024);
    EXPECT_TRUE(g_messages.at(26).startsWith("pmc.PrivateUsage                "));
    EXPECT_EQ(QString(), g_messages.at(27));
}

TEST(MemoryInfo, ReadsOnlyWhileSomethingListensAndGivesANewListenerAFigureAtOnce)
{
    CMemoryInfo info;
    QCoreApplication::processEvents();
    EXPECT_FALSE(info.isSampling());

    auto listener = std::make_unique<QObject>();
    std::vector<quint64> figures;
    QObject::connect(&info, &CMemoryInfo::memoryUsageChanged, listener.get(),
                     [&figures](quint64 used, float) { figures.push_back(used); });
    QElapsedTimer timer;
    timer.start();
    // Well under the second of a tick: the first figure comes at once.
    while (figures.empty() && timer.elapsed() < TestSupport::WaitBoundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_LT(timer.elapsed(), 900);
    EXPECT_NEAR(double(procFigure("/proc/self/status", "VmRSS")), double(figures.front()), 8.0 * 1024 * 1024);
    EXPECT_TRUE(info.isSampling());

    // The last listener gone, the reading stops.
    listener.reset();
    timer.restart();
    while (info.isSampling() && timer.elapsed() < TestSupport::WaitBoundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(info.isSampling());
}
