#include "api/ApiFixture.h"

#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"
#include "TLV_Kovlink/transport/FrameAssembler.h"

namespace ApiTesting {

using Clock = std::chrono::steady_clock;

// A controller whose node-tree answer is larger than the library receives: its
// three raw-lines data nodes together exceed the receive limit.
class OversizedAnswerTest : public ApiTest
{
protected:
    OversizedAnswerTest() : nodes(QorSim::installNodeTreeCommands(simulator))
    {
        const size_t nodeBytes = TLV_Kovlink::CFrameAssembler::DEFAULT_MAXIMUM_FRAME_BYTES / 3 + 2;
        nodes->tree().loadRawLinesJobFixture(std::vector<uint8_t>(nodeBytes, 0x5A));
    }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
};

// The answer cannot be held, so the connection ends with its head and the
// waiting request with it, long before the request's own time-out.
TEST_F(OversizedAnswerTest, EnablingTheCacheEndsAtOnceWithTheConnectionLost)
{
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    auto controller = TLV_Kovlink::CControllerCollection::instance().getController(ctrl);
    ASSERT_TRUE(controller);
    controller->pendingResponses().setTimeUnit(250ms); // a request gives up after 30 s

    const auto start = Clock::now();
    EnableVariableCache(ctrl);
    EXPECT_LT(Clock::now() - start, 15s);
    EXPECT_TRUE(controller->isConnectionLost());
    EXPECT_LE(GetNodeFromCache(ctrl, "usr.job.Lines..data"), 0);
}

} // namespace ApiTesting
