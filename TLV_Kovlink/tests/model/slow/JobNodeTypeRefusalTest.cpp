#include "requests/RequestFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/SessionCommands.h"

#include <cstdlib>

using namespace TLV_Kovlink;

namespace {

// A JobNodeTypeList class left unanswered (one wait limit of 10 s) ends the
// class steps; the sequence goes on with GetAttributeList.
class JobNodeTypeRefusal : public RequestTesting::RequestTest {
protected:
    void SetUp() override { ASSERT_TRUE(simulator.start()) << simulator.errorText(); }
};

TEST_F(JobNodeTypeRefusal, UnansweredClassSkipsTheRemainingClasses)
{
    simulator.setCommandHandler("JobNodeTypeList", [](const QorSim::CCommandContext& context) {
        const auto* category = tagCast<TOBJ_INT32>(context.argument(1));
        if (category && category->value == 16)
            return QorSim::CAnswer::none();
        QorSim::CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_NAME>("Rectangle");
        return answer;
    });
    setenv("LV_REQUESTTIMEOU", "1", 1);
    const int32_t id = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
    ASSERT_GT(id, 0);
    controller = std::make_shared<CController>(id, simulator.address());
    unsetenv("LV_REQUESTTIMEOU");
    ASSERT_EQ(controller->connect(), 0);

    std::vector<int32_t> categories;
    std::vector<std::string> after;
    for (const auto& frame : simulator.frames().frames()) {
        if (frame.command == "JobNodeTypeList")
            categories.push_back(tagCast<TOBJ_INT32>(frame.child(2))->value);
        else if (!categories.empty() && frame.isRequest() && frame.command != "FeatureList")
            after.push_back(frame.command);
    }
    EXPECT_EQ(categories, (std::vector<int32_t>{0, 1, 16}));
    EXPECT_EQ(after, (std::vector<std::string>{"GetAttributeList", "ND_OpPerms"}));
}

} // namespace
