#include "TLV_Common/diagnostics/Trace2UML.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"

#include "log/TemporaryHome.h"

#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using TLV_Common::CApplicationEnvironment;
using TLV_Common::CTrace2UML;

namespace {

// The sequence trace reads its configuration once per process, so one
// temporary home serves the whole suite.
class Trace2UMLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_home = new TemporaryHome();
        const QString logFolder = CApplicationEnvironment().logPath();
        QFile config(logFolder + "Trace2UML.cfg");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Text));
        config.write("cfoo\n# CIgnored\n; CIgnoredToo\n\n   #CHash  \nCBar\nCFOO\n");
        config.close();
        s_seqFile = logFolder + "Trace2UML.seq";
        // A stale trace from an earlier run must be removed at first use.
        QFile stale(s_seqFile);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale line\n");
    }
    static void TearDownTestSuite()
    {
        delete s_home;
        s_home = nullptr;
    }

    void SetUp() override
    {
        // Every test but the first-use one starts after the first use.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (name != "FirstUseFromManyThreadsLosesNoLine")
            CTrace2UML untraced(CTrace2UML::KindCall, 0, nullptr, "CFoo");
        m_linesBefore = allLines().size();
    }

    static std::string joined(const QStringList& lines)
    {
        return lines.join('\n').toStdString();
    }

    static QStringList allLines()
    {
        QFile file(s_seqFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The lines written by this test, without their timestamps.
    QStringList newLines() const
    {
        static const QRegularExpression timestamp(QStringLiteral("^\\[\\d+\\.\\d{3} - -?\\d+\\]"));
        QStringList result;
        const QStringList lines = allLines().mid(m_linesBefore);
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = timestamp.match(line);
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            result << line.mid(match.capturedLength());
        }
        return result;
    }

    static QString address(const void* object)
    {
        return QStringLiteral("0x%1:").arg(reinterpret_cast<quintptr>(object), 0, 16);
    }

    int m_linesBefore = 0;
    static TemporaryHome* s_home;
    static QString s_seqFile;
};

TemporaryHome* Trace2UMLTest::s_home = nullptr;
QString Trace2UMLTest::s_seqFile;

} // namespace

TEST_F(Trace2UMLTest, FirstUseFromManyThreadsLosesNoLine)
{
    constexpr int threads = 8;
    std::atomic<int> ready{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&ready] {
            ++ready;
            while (ready.load() < threads) {
            }
            CTrace2UML scope(CTrace2UML::KindCall, 1, nullptr, "CFoo", "go");
        });
    }
    for (auto& worker : workers)
        worker.join();
    // This test comes first in the suite, so the trace holds only its lines.
    const QStringList lines = allLines();
    EXPECT_FALSE(lines.contains("stale line"));
    EXPECT_EQ(threads, lines.filter(" ==> CFoo go").size()) << joined(lines);
    EXPECT_EQ(threads, lines.filter(" <== CFoo ").size()) << joined(lines);
}

TEST_F(Trace2UMLTest, TracesListedClassesAboveTraceLevelOnly)
{
    {
        CTrace2UML traced(CTrace2UML::KindCall, 1, nullptr, "CFoo", "a");
        CTrace2UML lowLevel(CTrace2UML::KindCall, 0, nullptr, "CFoo", "b");
        CTrace2UML notListed(CTrace2UML::KindCall, 1, nullptr, "CIgnored", "c");
        CTrace2UML hash(CTrace2UML::KindCall, 1, nullptr, "#chash", "d");
    }
    const QStringList lines = newLines();
    EXPECT_EQ(1, lines.filter("CFoo a").size());
    EXPECT_EQ(0, lines.filter("CFoo b").size());
    EXPECT_EQ(0, lines.filter("CIgnored").size());
    EXPECT_EQ(1, lines.filter(" ==> #chash d").size());
    EXPECT_EQ(4, lines.size()) << joined(lines);
}

TEST_F(Trace2UMLTest, NestedScopesShowCallerStarOnFreshThreadAndEnclosingText)
{
    QObject foo;
    QObject bar;
    std::thread worker([&] {
        CTrace2UML outer(CTrace2UML::KindCall, 1, &foo, "CFoo", "run");
        CTrace2UML inner(CTrace2UML::KindCall, 1, &bar, "CBar", "5", "run");
        inner.setRetval(QString("ok"));
    });
    worker.join();
    EXPECT_EQ(joined({"* ==> " + address(&foo) + "CFoo run",
                      address(&foo) + "CFoo ==> " + address(&bar) + "CBar run(5)",
                      address(&foo) + "CFoo <== " + address(&bar) + "CBar \"ok\"",
                      "* <== " + address(&foo) + "CFoo "}),
              joined(newLines()));
}

TEST_F(Trace2UMLTest, CreationAndDestructionWriteOneLineEach)
{
    QObject object;
    std::thread worker([&] {
        {
            CTrace2UML created(CTrace2UML::KindCreate, 1, &object, "CBar", "make");
        }
        {
            CTrace2UML destroyed(CTrace2UML::KindDestroy, 1, &object, "CBar");
            EXPECT_FALSE(destroyed.setRetval(false));
        }
        CTrace2UML self(CTrace2UML::KindSelfCall, 1, &object, "CBar", "tick");
        EXPECT_EQ(7, self.setRetval(7));
    });
    worker.join();
    const QString bar = address(&object) + "CBar";
    EXPECT_EQ(joined({"* (!) " + bar + " make", "* (X) " + bar + " false",
                      bar + " ==> " + bar + " tick", bar + " <== " + bar + " 7"}),
              joined(newLines()));
}

TEST_F(Trace2UMLTest, MessageAndStateLines)
{
    CTrace2UML first(CTrace2UML::KindCall, 1, nullptr, "CFoo", "init");
    QObject receiver;
    CTrace2UML::notify_message_sent(nullptr, QString(), &receiver, "R", "hello", "1, 2");
    CTrace2UML::notify_message_received(nullptr, "S", nullptr, "R", QString(), QString());
    CTrace2UML::notify_signal(nullptr, "S", nullptr, "R", "changed", QString());
    CTrace2UML::notify_slot(nullptr, "R", "onChanged", QString());
    CTrace2UML::notify_state(1, nullptr, "CBar", "idle");
    CTrace2UML::notify_state(0, nullptr, "CBar", "hidden");
    CTrace2UML::notify_state(1, nullptr, "CNotListed", "hidden");
    const QStringList lines = newLines().mid(1);
    EXPECT_EQ(joined({"~ >-- " + address(&receiver) + "R hello (1, 2)", "S --> R",
                      "S >-> R changed", "R ==> R onChanged", "CBar >>> idle"}),
              joined(lines));
}
