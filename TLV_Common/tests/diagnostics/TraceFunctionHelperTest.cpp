/*
 * Checks the trace output by capturing Qt debug messages in a global list and comparing the text.
 * The fixture swaps in its own message handler, clears the list for each test and puts the old
 * handler back afterwards. Most tests let guards go out of scope first, because the end and timing
 * lines are written by destructors, and then read the list. The indent level is shared by the
 * static calls and the guards, so a test has to start at level zero.
 */
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"
#include "TLV_Common/diagnostics/TraceTiming.h"

#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

using TLV_Common::CTraceFunctionHelper;
using TLV_Common::CTraceTiming;

namespace {

QStringList g_traceLines;

void collectTrace(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Other message types are dropped, so a Qt warning cannot upset the line counts.
    if (type == QtDebugMsg)
        g_traceLines << message;
}

class TraceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_traceLines.clear();
        // Installed before the check below. googletest runs TearDown even after a failed SetUp, so
        // the old handler comes back either way.
        m_previous = qInstallMessageHandler(collectTrace);
        ASSERT_EQ(0, CTraceFunctionHelper::indentLevel());
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    // The text after "#thread   hh:mm:ss.zzz   ".
    static QString body(const QString& line)
    {
        // Eight or more hex digits, since a 64-bit address can be longer than the padded minimum.
        static const QRegularExpression prefix(
            QStringLiteral("^#[0-9a-f]{8,}   \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d   "));
        const QRegularExpressionMatch match = prefix.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        return line.mid(match.capturedLength());
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(TraceTest, LineCarriesThreadTimeAndIndentation)
{
    CTraceFunctionHelper::trace("plain");
    ASSERT_EQ(1, g_traceLines.size());
    // The thread is shown by its object address, padded with zeros to eight digits: 0x7f12 becomes
    // #00007f12.
    const QString expectedThread = QStringLiteral("#%1").arg(
        reinterpret_cast<quintptr>(QThread::currentThread()), 8, 16, QLatin1Char('0'));
    EXPECT_TRUE(g_traceLines.first().startsWith(expectedThread + "   "));
    EXPECT_EQ(QString("plain"), body(g_traceLines.first()));
}

TEST_F(TraceTest, GuardsNestWithThreeBlanksPerLevel)
{
    {
        CTraceFunctionHelper outer(1, 0, nullptr, "CFoo", "bar");
        CTraceFunctionHelper::trace("inside");
        {
            // A first argument of 2 puts a tilde before the method name, giving CFoo::~CFoo.
            CTraceFunctionHelper inner(2, 0, nullptr, "CFoo", "CFoo");
            CTraceFunctionHelper::trace("deeper");
        }
        // With no class name the "::" goes too. Being declared after outer, this guard ends first.
        CTraceFunctionHelper empty(1, 0, nullptr, QString(), "bar");
    }
    QStringList bodies;
    for (const QString& line : g_traceLines)
        bodies << body(line);
    EXPECT_EQ(QStringList({"CFoo::bar begin", "   inside", "   CFoo::~CFoo begin", "      deeper",
                           "   CFoo::~CFoo end", "   bar begin", "   bar end", "CFoo::bar end"}),
              bodies);
    EXPECT_EQ(0, CTraceFunctionHelper::indentLevel());
}

TEST_F(TraceTest, TimingGuardWritesElapsedMillisecondsAtInnerIndent)
{
    {
        CTraceFunctionHelper timed(1, 0, nullptr, "CFoo", "bar", QString(), QString(), true);
    }
    ASSERT_EQ(3, g_traceLines.size());
    // Matched against the raw line, not body(), as the timing line has no thread and time prefix.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^    \\d+ \"ms\"$")).match(g_traceLines.at(1)).hasMatch())
        << g_traceLines.at(1).toStdString();
}

TEST_F(TraceTest, TraceTimingReportsNameAndMilliseconds)
{
    {
        CTraceTiming timing("load");
    }
    ASSERT_EQ(1, g_traceLines.size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^load \\d+ ms$")).match(body(g_traceLines.first())).hasMatch());
}

TEST_F(TraceTest, SignalAndSlotNotificationsAndClassNames)
{
    CTraceFunctionHelper::notify_signal(nullptr, "A", nullptr, "B", "changed", QString());
    CTraceFunctionHelper::notify_signal(nullptr, "A", nullptr, "B", "changed", "x");
    QObject object;
    // A non-null object puts its address before the name; the null senders above show the name
    // alone.
    CTraceFunctionHelper::notify_slot(&object, "R", "changed", QString());
    ASSERT_EQ(3, g_traceLines.size());
    EXPECT_EQ(QString("A emitted signal changed"), body(g_traceLines.at(0)));
    EXPECT_EQ(QString("A emitted signal changed (x)"), body(g_traceLines.at(1)));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^#[0-9a-f]{8,}:R received signal changed$"))
                    .match(body(g_traceLines.at(2)))
                    .hasMatch());

    // The object name wins over the class name once it is set, and null gives an empty string.
    EXPECT_EQ(QString("QObject"), CTraceFunctionHelper::extendedClassName(&object));
    object.setObjectName("named");
    EXPECT_EQ(QString("named"), CTraceFunctionHelper::extendedClassName(&object));
    EXPECT_EQ(QString(), CTraceFunctionHelper::extendedClassName(nullptr));
}
