#include "receive/ControllerFixture.h"

#include "TLV_Kovlink/services/SystemMessageRegistration.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/RequestSysMsgHandler.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

namespace {

// What the system-message callback saw while the message was stored.
struct Observation {
    uint32_t id = 0;
    std::string raw;
    std::string xml;
    size_t rootChildren = 0;
    size_t secondChildChildren = 0;
    std::string secondChildFirstName;
};

class SysMsgFromControllerTest : public ControllerTest {
protected:
    SysMsgFromControllerTest() { registerOnSystemMessage(&SysMsgFromControllerTest::observe, this); }
    ~SysMsgFromControllerTest() override { unregisterAllSystemMessageCallbacks(); }

    static void observe(int32_t messageId, void* user)
    {
        auto* self = static_cast<SysMsgFromControllerTest*>(user);
        Observation seen;
        seen.id = uint32_t(messageId);
        CMessageManager& manager = CMessageManager::instance();
        manager.rawText(seen.id, seen.raw);
        manager.xmlText(seen.id, seen.xml);
        if (CSystemMessageBase* root = manager.findMessage(seen.id)) {
            seen.rootChildren = root->children().size();
            if (seen.rootChildren > 1) {
                seen.secondChildChildren = root->children()[1]->children().size();
                if (seen.secondChildChildren)
                    seen.secondChildFirstName = root->children()[1]->children()[0]->getName();
            }
        }
        std::lock_guard<std::mutex> guard(self->m_mutex);
        self->m_seen.push_back(seen);
        self->m_changed.notify_all();
    }

    bool waitForObservations(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&]() { return m_seen.size() >= count; });
    }

    std::vector<Observation> observations()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_seen;
    }

    static void addContext(TOBJ_REQUEST& request, int16_t level, const char* name)
    {
        request.addChild<TOBJ_NAME>("FW_CONTEXT");
        request.addChild<TOBJ_INT16>(level);
        request.addChild<TOBJ_INT16>(0);
        request.addChild<TOBJ_NAME>("unused");
        request.addChild<TOBJ_STRING>(name);
    }

    static void addMessage(TOBJ_REQUEST& request, const char* name, int16_t level, int parameters)
    {
        request.addChild<TOBJ_NAME>(name);
        request.addChild<TOBJ_INT16>(level);
        request.addChild<TOBJ_INT16>(int16_t(parameters));
        for (int i = 0; i < parameters; ++i) {
            request.addChild<TOBJ_NAME>("P" + std::to_string(i));
            request.addChild<TOBJ_INT32>(i);
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Observation> m_seen;
};

} // namespace

TEST_F(SysMsgFromControllerTest, ContextWithMessagesOfLevelsOneOneTwoBecomesOneTree)
{
    auto request = QorSim::CSimulator::makeRequest("SysMsg");
    addContext(*request, 0, "Job \"A\" <1>");
    addMessage(*request, "FW_FIRST", 1, 1);
    addMessage(*request, "FW_SECOND", 1, 0);
    addMessage(*request, "FW_DETAIL", 2, 2);
    const uint32_t id = sendControllerRequest(std::move(request));
    ASSERT_TRUE(waitForObservations(1));

    const Observation seen = observations().front();
    EXPECT_EQ(seen.rootChildren, 2u);
    EXPECT_EQ(seen.secondChildChildren, 1u);
    EXPECT_EQ(seen.secondChildFirstName, "FW_DETAIL");
    EXPECT_EQ(seen.raw.rfind("CONTEXTBEGIN\nNAME=Job \"A\" <1>\nLEVEL=0\nCONTEXTEND\n", 0), 0u) << seen.raw;
    EXPECT_NE(seen.xml.find("<CONTEXT Name=\"Job &quot;A&quot; &lt;1&gt;\">"), std::string::npos) << seen.xml;
    EXPECT_NE(seen.xml.find("<MESSAGE Name=\"FW_DETAIL\" Caller=\"HandleSysMsg\" Facility=\"Firmware\">"),
              std::string::npos);
    EXPECT_EQ(CMessageManager::instance().findMessage(seen.id), nullptr);
    // System messages are never answered.
    const uint32_t marker = sendControllerRequest(QorSim::CSimulator::makeRequest("GetVeltranoBasePath"));
    ASSERT_TRUE(simulator.frames().waitForResponse(marker, 5s));
    EXPECT_FALSE(simulator.frames().waitForResponse(id, 0ms));
}

TEST_F(SysMsgFromControllerTest, SingleMessageIsReadableAsRawTextAndXmlDuringTheCallback)
{
    auto request = QorSim::CSimulator::makeRequest("SysMsg");
    addMessage(*request, "FW_OVERTEMP", 0, 2);
    sendControllerRequest(std::move(request));
    ASSERT_TRUE(waitForObservations(1));
    const Observation seen = observations().front();
    EXPECT_EQ(seen.raw, "MESSAGEBEGIN\nNAME=FW_OVERTEMP\nLEVEL=0\nARGC=2\nP0=0\nP1=1\nMESSAGEEND\n");
    const std::string handle = "ControllerHandle=\"" + std::to_string(controller->handle()) + "\"";
    const size_t idAt = seen.xml.find(" ID=\"" + std::to_string(seen.id) + "\"");
    const size_t handleAt = seen.xml.find(handle);
    const size_t dateAt = seen.xml.find(" Date=");
    ASSERT_NE(idAt, std::string::npos);
    ASSERT_NE(handleAt, std::string::npos) << seen.xml;
    EXPECT_LT(idAt, handleAt);
    EXPECT_LT(handleAt, dateAt);
    EXPECT_EQ(CMessageManager::instance().findMessage(seen.id), nullptr);
}

TEST_F(SysMsgFromControllerTest, MessagesOfAnyTopLevelArriveAsWholeDocuments)
{
    struct Case {
        const char* what;
        int16_t contextLevel; // -1: no context
        int16_t messageLevel;
    };
    const Case cases[] = {
        {"a message at level 1", -1, 1},
        {"a context at level 2", 2, 3},
        {"a message two levels below its context", 0, 2},
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = QorSim::CSimulator::makeRequest("SysMsg");
        if (c.contextLevel >= 0)
            addContext(*request, c.contextLevel, "Job 1");
        addMessage(*request, "QSM_Error", c.messageLevel, 1);
        sendControllerRequest(std::move(request));
        ASSERT_TRUE(waitForObservations(++expected));
        const Observation seen = observations().back();
        EXPECT_EQ(seen.xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SYSMESSAGE ID=", 0), 0u) << seen.xml;
        EXPECT_NE(seen.xml.find("<MESSAGE Name=\"QSM_Error\""), std::string::npos) << seen.xml;
        EXPECT_NE(seen.xml.find("<PARAM Name=\"P0\" Value=\"0\"/>"), std::string::npos) << seen.xml;
        const size_t end = seen.xml.size() - std::string("</SYSMESSAGE>\n").size();
        EXPECT_EQ(seen.xml.find("</SYSMESSAGE>\n"), end) << seen.xml;
        if (c.contextLevel >= 0) {
            EXPECT_EQ(seen.rootChildren, 1u);
        }
    }
}

TEST(SysMsgDecodeTest, DecodingStopsAtTheFirstIncompleteBlock)
{
    TOBJ_REQUEST request;
    request.addChild<TOBJ_NAME>("SysMsg");
    request.addChild<TOBJ_NAME>("FW_KEPT");
    request.addChild<TOBJ_INT16>(0);
    request.addChild<TOBJ_INT16>(3);
    request.addChild<TOBJ_NAME>("TEXT");
    request.addChild<TOBJ_STRING>("a<b");
    request.addChild<TOBJ_NAME>("SKIPPED");
    request.addChild<TOBJ_ACK>(); // a type that carries no parameter
    request.addChild<TOBJ_INT32>(9); // not a NAME: the parameters end here, and so does decoding
    request.addChild<TOBJ_NAME>("FW_LOST");
    request.addChild<TOBJ_INT16>(1);
    request.addChild<TOBJ_INT16>(0);
    auto root = CRequestSysMsgHandler::decode(&request, 4);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "FW_KEPT");
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(root->toRawText(), "MESSAGEBEGIN\nNAME=FW_KEPT\nLEVEL=0\nARGC=1\nTEXT=a<b\nMESSAGEEND\n");

    TOBJ_REQUEST truncated;
    truncated.addChild<TOBJ_NAME>("SysMsg");
    truncated.addChild<TOBJ_NAME>("FW_CONTEXT");
    truncated.addChild<TOBJ_INT16>(0);
    EXPECT_FALSE(CRequestSysMsgHandler::decode(&truncated, 4));
    CControllerCollection::destroyInstance();
}

TEST(SysMsgDecodeTest, LevelsBelowZeroAreTakenAsTheTopAndRenderWithTheirHeader)
{
    for (const int16_t level : {int16_t(-1), int16_t(-2), int16_t(-32768)}) {
        SCOPED_TRACE(level);
        TOBJ_REQUEST request;
        request.addChild<TOBJ_NAME>("SysMsg");
        request.addChild<TOBJ_NAME>("FW_LOW");
        request.addChild<TOBJ_INT16>(level);
        request.addChild<TOBJ_INT16>(0);
        auto root = CRequestSysMsgHandler::decode(&request, 4);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getLevel(), 0);
        EXPECT_EQ(root->toRawText(), "MESSAGEBEGIN\nNAME=FW_LOW\nLEVEL=0\nARGC=0\nMESSAGEEND\n");
        std::string xml;
        ASSERT_NO_THROW(xml = root->toXml());
        EXPECT_NE(xml.find("<SYSMESSAGE ID="), std::string::npos) << xml;
        EXPECT_NE(xml.find("\n  <MESSAGE Name=\"FW_LOW\""), std::string::npos) << xml;

        // A message placed below 0 by hand renders as a document too rather than throwing.
        CSystemMessageContext context("C", 4);
        context.setLevel(level);
        ASSERT_NO_THROW(xml = context.toXml());
        EXPECT_NE(xml.find("\n  <CONTEXT Name=\"C\">\n"), std::string::npos) << xml;
    }
    CControllerCollection::destroyInstance();
}
