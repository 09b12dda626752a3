#include "TLV_CAL/controllers/PLCState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using TLV_CAL::CPLCState;

namespace {

// The controller is the only writer; the test takes its place.
class CWritablePLCState : public CPLCState
{
public:
    using CPLCState::clearBit;
    using CPLCState::isBitSet;
    using CPLCState::setBit;
    using CPLCState::setState;
};

} // namespace

TEST(PLCState, FormatsTheWordAsNamesAndHexadecimalText)
{
    struct Case
    {
        unsigned int word;
        const char* names;
        const char* hex;
        const char* jobWords;
    };
    const Case cases[] = {
        {0x8021, "DEVICES_AWAKE\r\nJOB_ACTIVE\r\nATTENTION", "$8021", "active"},
        {0x31, "DEVICES_AWAKE\r\nJOB_READY\r\nJOB_ACTIVE", "$0031", "active"},
        {0x20031, "DEVICES_AWAKE\r\nJOB_READY\r\nJOB_ACTIVE\r\nJOB_PRELOAD", "$20031", "active\r\npreload"},
        {0x10, "JOB_READY", "$0010", ""},
        {0, "", "$0000", ""},
        {0xFFFE0000u, "JOB_PRELOAD", "$fffe0000", "preload"},
        {0xFFFC0000u, "", "$fffc0000", ""},
    };
    for (const Case& test : cases) {
        CWritablePLCState state;
        state.setState(test.word);
        EXPECT_EQ(state.toString(), QString(test.names)) << std::hex << test.word;
        EXPECT_EQ(state.getStateAsString(), QString(test.hex)) << std::hex << test.word;
        EXPECT_EQ(state.jobStateToString(), QString(test.jobWords)) << std::hex << test.word;
    }
}

TEST(PLCState, AnnouncesOnlyChangesAndAnswersItsBits)
{
    CWritablePLCState state;
    QSignalSpy changed(&state, &CPLCState::stateChanged);
    state.setState(0x31);
    state.setState(0x31);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QObject*>(), &state);
    EXPECT_TRUE(state.hasSelectedJob());
    EXPECT_TRUE(state.isDeviceAwake());
    EXPECT_EQ(state.devStateToString(), QString("awake"));
    state.clearBit(0x30);
    EXPECT_EQ(state.getState(), 0x1u);
    state.setBit(0x20);
    EXPECT_FALSE(state.isBitSet(0x30));
    EXPECT_TRUE(state.isJobActive());
    EXPECT_EQ(changed.count(), 1);
}
