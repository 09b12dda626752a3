/*
 * Sends system messages from the simulated controller and checks that three forms of callback
 * receive them and can fetch their texts. Each callback passes its arguments to fetch(), which
 * reads the XML and raw text by message id while the callback is still running, because the
 * message is stored only that long. The results go into sysMsgCalls, where the test waits for them
 * and compares them.
 */
#include "api/ApiFixture.h"

#include <string>
#include <vector>

using namespace ApiTesting;

namespace {

struct SysMsgCall {
    char form;
    HController ctrl;
    int id;
    void* user;
    std::string xml;
    std::string raw;
    int exactLengthResult;
};
CallLog<SysMsgCall> sysMsgCalls;

SysMsgCall fetch(char form, HController ctrl, int id, void* user)
{
    SysMsgCall call{form, ctrl, id, user, {}, {}, 0};
    // The handles -1 and 12345 passed in this function belong to no controller, yet the texts are
    // found: the id alone selects the message.
    const int xmlLength = GetSysMsgXMLLen(-1, id);
    if (xmlLength > 0) {
        std::vector<char> buffer(size_t(xmlLength) + 1, 'x');
        // The reported length leaves out the terminating zero. A buffer size of exactly that
        // length is thus one too small and must give -3, while length + 1 succeeds.
        call.exactLengthResult = GetSystemMessageXML(id, buffer.data(), xmlLength);
        if (GetSysMsgXML(12345, id, buffer.data(), xmlLength + 1) == 0)
            call.xml = buffer.data();
    }
    const int rawLength = GetSysMsgRawTextLen(-1, id);
    if (rawLength > 0) {
        std::vector<char> buffer(size_t(rawLength) + 1);
        if (GetSysMsgRawText(-1, id, buffer.data(), rawLength + 1) == 0)
            call.raw = buffer.data();
    }
    return call;
}

void onSysMsg(HController ctrl, int id)
{
    sysMsgCalls.add(fetch('P', ctrl, id, nullptr));
}

void onSysMsgExt(HController ctrl, int id, void* user)
{
    sysMsgCalls.add(fetch('E', ctrl, id, user));
}

void onSystemMessage(int id, void* user)
{
    // This form is told no controller, so -1 is stored in its place.
    sysMsgCalls.add(fetch('S', -1, id, user));
}

class SystemMessageApiTest : public ApiTest
{
protected:
    // The log outlives each test; a test sees only its own calls.
    SystemMessageApiTest() { sysMsgCalls.clear(); }
    ~SystemMessageApiTest() override { UnregisterOnSystemMessage(); }

    void sendMessage(const char* name)
    {
        auto request = QorSim::CSimulator::makeRequest("SysMsg");
        request->addChild<TLV_Kovlink::TOBJ_NAME>(name);
        // The two zeros appear in the raw text as LEVEL=0 and ARGC=0.
        request->addChild<TLV_Kovlink::TOBJ_INT16>(0);
        request->addChild<TLV_Kovlink::TOBJ_INT16>(0);
        simulator.sendRequest(*request);
    }
};

} // namespace

TEST_F(SystemMessageApiTest, EveryFormIsCalledInOrderAndCanFetchTheStoredTexts)
{
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    ASSERT_TRUE(simulator.waitForClient(5s));
    int user = 0;
    EXPECT_EQ(RegisterOnSysMsg(ctrl, &onSysMsg), 0);
    EXPECT_EQ(RegisterOnSysMsgExt(ctrl, &onSysMsgExt, &user), 0);
    EXPECT_EQ(RegisterOnSystemMessage(&onSystemMessage, &user), 0);
    EXPECT_EQ(RegisterOnSysMsg(-1, &onSysMsg), -15);

    sendMessage("FW_OVERTEMP");
    ASSERT_TRUE(sysMsgCalls.waitFor(3));
    const auto calls = sysMsgCalls.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The letters spell the order of the calls, which here is also the order of registration.
    EXPECT_EQ(std::string() + calls[0].form + calls[1].form + calls[2].form, "PES");
    // Although registered for ctrl, both callbacks are given -1 as the controller.
    EXPECT_EQ(calls[0].ctrl, -1);
    EXPECT_EQ(calls[1].ctrl, -1);
    EXPECT_EQ(calls[1].user, &user);
    EXPECT_EQ(calls[2].user, &user);
    for (const SysMsgCall& call : calls) {
        EXPECT_EQ(call.id, calls[0].id);
        EXPECT_EQ(call.exactLengthResult, -3);
        EXPECT_NE(call.xml.find("<MESSAGE Name=\"FW_OVERTEMP\""), std::string::npos) << call.xml;
        EXPECT_EQ(call.raw, "MESSAGEBEGIN\nNAME=FW_OVERTEMP\nLEVEL=0\nARGC=0\nMESSAGEEND\n");
    }
    // Only while the callbacks run is the message stored.
    EXPECT_EQ(GetSystemMessageXMLLen(calls[0].id), -15);
    char buffer[8];
    EXPECT_EQ(GetSysMsgRawText(ctrl, calls[0].id, buffer, sizeof buffer), -15);
}

TEST_F(SystemMessageApiTest, UnregisterOnSysMsgAlsoRemovesControllerIndependentEntries)
{
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    ASSERT_TRUE(simulator.waitForClient(5s));
    EXPECT_EQ(RegisterOnSystemMessage(&onSystemMessage, nullptr), 0);
    EXPECT_EQ(RegisterOnSysMsgExt(ctrl, &onSysMsgExt, nullptr), 0);
    // The controller is known but this callback was not registered for it, hence -12; the unknown
    // controller on the next line gives -15.
    EXPECT_EQ(UnregisterOnSysMsgSingle(ctrl, &onSysMsg), -12);
    EXPECT_EQ(UnregisterOnSysMsg(-1), -15);
    // Removes the entry made without a controller as well, so both single removals after it find
    // nothing and answer -12.
    EXPECT_EQ(UnregisterOnSysMsg(ctrl), 0);
    EXPECT_EQ(UnregisterOnSystemMessageSingle(&onSystemMessage), -12);
    EXPECT_EQ(UnregisterOnSysMsgSingleExt(ctrl, &onSysMsgExt), -12);

    // A later entry proves that the message was delivered.
    EXPECT_EQ(RegisterOnSysMsg(ctrl, &onSysMsg), 0);
    sendMessage("FW_FIRST");
    ASSERT_TRUE(sysMsgCalls.waitFor(1));
    // One call has arrived from the new entry. A second within 200 ms would come from an entry
    // that should be gone.
    EXPECT_FALSE(sysMsgCalls.waitFor(2, 200ms));
    EXPECT_EQ(sysMsgCalls.calls().front().form, 'P');
    EXPECT_EQ(UnregisterOnSysMsgSingle(ctrl, &onSysMsg), 0);
}
