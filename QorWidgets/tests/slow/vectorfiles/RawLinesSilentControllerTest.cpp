// Importing into a raw-lines node while the controller stops answering: the
// caller goes on at once and hears the failure when the library gives up.
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include "support/FrameProxyFixture.h"
#include "vectorfiles/RawLinesHelperTesting.h"
#include "vectorfiles/RawLinesTestWords.h"

#include <TestSupport/TemporaryFolder.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace RawLinesHelperTesting;
using namespace RawLinesTestWords;

namespace {

const char* const kJob = "usr.job.Lines";
const char* const kData = "usr.job.Lines..data";

// Two commands whose first values are x and x + 3, so different arguments give different contents:
// lineWords(10) holds 10 and 13, lineWords(20) holds 20 and 23.
Words lineWords(float x)
{
    Words words;
    appendCommand(words, 0x7426, {x, 2, 0});
    appendCommand(words, 0x7427, {x + 3, 4, 0});
    return words;
}

class RawLinesSilentControllerTest : public FrameProxyTesting::FrameProxyTest
{
protected:
    // The job's nodes and the value store are in place before the base class connects and turns
    // the cache on.
    void SetUp() override
    {
        const QByteArray initial = controllerBytes(lineWords(1));
        nodes->tree().loadRawLinesJobFixture(std::vector<uint8_t>(initial.begin(), initial.end()));
        // The pointer leads to the tree but shares the ownership of nodes, so the tree lives as
        // long as the writes refer to it. With one tree for both, simulatorValue() can read back
        // what an ND_Set stored.
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
        // The library's shortest time-out, one unit of ten seconds; read when
        // the controller is made.
        setenv("LV_REQUESTTIMEOU", "1", 1);
        FrameProxyTest::SetUp();
        // Later tests in this process must not inherit the short time-out. A failed ASSERT in the
        // base SetUp only leaves that function, so this line still runs.
        unsetenv("LV_REQUESTTIMEOU");
    }

    QString pylFile(const char* name, const Words& words) const
    {
        const std::string file = folder.file(name);
        EXPECT_TRUE(TestSupport::writeFile(file, controllerBytes(words).toStdString()));
        return QString::fromStdString(file);
    }
    // Reads the simulator's own tree and not the library's cache, so a check sees what has really
    // arrived at the controller.
    QByteArray simulatorValue() const
    {
        std::string type;
        QorSim::CSimValue value;
        nodes->tree().nodeInfo(kData, type, value);
        return QByteArray(reinterpret_cast<const char*>(value.bytes.data()), int(value.bytes.size()));
    }

    TestSupport::TemporaryFolder folder;
};

TEST_F(RawLinesSilentControllerTest, TheCallerGoesOnWhileTheWriteWaitsAndHearsTheFailureAfterTheTimeOut)
{
    TestOptions options(QString::fromStdString(folder.file("options.ini")));
    const QString unanswered = pylFile("unanswered.pyl", lineWords(10));
    // Set after the connection is up and for ND_Set alone, so the other commands are still
    // answered.
    simulator.setAnswerFault("ND_Set", QorSim::CAnswerFault::noAnswer());
    // Counts turns of the event loop: a blocked GUI thread would leave it standing still.
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks]() { ++ticks; });
    ticker.start();

    MessageCollector collector;
    std::optional<bool> written;
    ASSERT_TRUE(CRawLinesHelper::loadRawLinesFromFile(ctrl, node(kJob), unanswered, options.options.get(), nullptr,
                                                      [&](bool outcome) { written = outcome; }));
    // Back before any answer could have come; the event loop runs on while
    // the controller holds the write.
    EXPECT_FALSE(written.has_value());
    const int ticksAtReturn = ticks;
    ASSERT_TRUE(waitFor([&]() { return countCommand("ND_Set") == 1u; }));
    // Twenty more ticks of 10 ms are about 200 ms of running event loop, far less than the
    // ten-second time-out, so the outcome must still be open afterwards.
    ASSERT_TRUE(waitFor([&]() { return ticks >= ticksAtReturn + 20; }));
    EXPECT_FALSE(written.has_value());
    EXPECT_TRUE(collector.messages.empty());

    // Now the time-out runs its course: the callback reports false and exactly one message names
    // the node.
    ASSERT_TRUE(waitFor([&]() { return written.has_value(); }));
    EXPECT_FALSE(*written);
    ASSERT_EQ(collector.messages.size(), 1u);
    EXPECT_EQ(collector.messages[0].name, QWL_OperationFailed);
    EXPECT_EQ(collector.messages[0].parameter("CAUSE"),
              QStringLiteral("The controller did not accept the new data of node %1.").arg(kData));

    // Answering again, the controller takes the next import.
    simulator.clearAnswerFaults();
    const QString answered = pylFile("answered.pyl", lineWords(20));
    // The false left by the first import would end the next wait at once.
    written.reset();
    ASSERT_TRUE(CRawLinesHelper::loadRawLinesFromFile(ctrl, node(kJob), answered, options.options.get(), nullptr,
                                                      [&](bool outcome) { written = outcome; }));
    ASSERT_TRUE(waitFor([&]() { return written.has_value(); }));
    EXPECT_TRUE(*written);
    EXPECT_TRUE(waitFor([&]() { return simulatorValue() == controllerBytes(lineWords(20)); }));
    // Still the one message of the failed import, as a successful one adds none.
    EXPECT_EQ(collector.messages.size(), 1u);
}

} // namespace
