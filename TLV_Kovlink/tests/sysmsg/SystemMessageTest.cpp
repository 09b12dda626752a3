#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/services/SystemMessageRegistration.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SystemMessage.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace TLV_Kovlink;

namespace {

class SystemMessageTest : public ::testing::Test {
protected:
    ~SystemMessageTest() override
    {
        unregisterAllSystemMessageCallbacks();
        CControllerCollection::destroyInstance();
    }
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found;
    size_t begin = 0;
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        found.push_back(text.substr(begin, end - begin));
    EXPECT_EQ(begin, text.size()) << "every line ends with a line break";
    return found;
}

} // namespace

TEST_F(SystemMessageTest, RawTextListsNameLevelAndParameters)
{
    CSystemMessage message("FW_TEMPERATURE", 3);
    message.addParameter("A", int64_t(-5));
    message.addParameter("B", 0.5);
    message.addParameter("C", uint64_t(18446744073709551615ULL));
    message.addParameter("D", true);
    message.addParameter("E", 1.0 / 3.0);
    EXPECT_EQ(lines(message.toRawText()),
              (std::vector<std::string>{"MESSAGEBEGIN", "NAME=FW_TEMPERATURE", "LEVEL=0", "ARGC=5", "A=-5", "B=0.5",
                                        "C=18446744073709551615", "D=1", "E=0.333333", "MESSAGEEND"}));
}

TEST_F(SystemMessageTest, ChildrenArePlacedBelowTheNearestLevelAboveThem)
{
    CSystemMessageContext root("Job start", 1);
    auto make = [](const char* name, int32_t level) {
        auto message = std::make_unique<CSystemMessage>(name, 1);
        message->setLevel(level);
        return message;
    };
    root.addChild(make("GAP", 2)); // nothing at level 1 yet: it goes below the root
    root.addChild(make("FIRST", 1));
    root.addChild(make("SECOND", 1));
    root.addChild(make("DETAIL", 2));
    root.addChild(make("DEEP", 4));
    root.addChild(make("SAME_AS_ROOT", 0));
    ASSERT_EQ(root.children().size(), 4u);
    EXPECT_EQ(root.children()[0]->getName(), "GAP");
    EXPECT_TRUE(root.children()[1]->children().empty());
    ASSERT_EQ(root.children()[2]->children().size(), 1u);
    const auto& detail = root.children()[2]->children()[0];
    EXPECT_EQ(detail->getName(), "DETAIL");
    ASSERT_EQ(detail->children().size(), 1u);
    EXPECT_EQ(detail->children()[0]->getName(), "DEEP");
    EXPECT_EQ(root.children()[3]->getName(), "SAME_AS_ROOT");

    const auto raw = lines(root.toRawText());
    EXPECT_EQ(std::vector<std::string>(raw.begin(), raw.begin() + 5),
              (std::vector<std::string>{"CONTEXTBEGIN", "NAME=Job start", "LEVEL=0", "CONTEXTEND", "MESSAGEBEGIN"}));
}

TEST_F(SystemMessageTest, XmlIsAWholeDocumentWhateverTheTopLevel)
{
    for (const int32_t level : {0, 1, 2, 7}) {
        SCOPED_TRACE(level);
        CSystemMessageContext context("Job 1", 3);
        context.setLevel(level);
        auto message = std::make_unique<CSystemMessage>("QSM_Error", 3);
        message->setLevel(level + 2);
        message->addParameter("Text", "lost");
        context.addChild(std::move(message));
        const auto xml = lines(context.toXml());
        ASSERT_EQ(xml.size(), 8u);
        EXPECT_EQ(xml[0], "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
        EXPECT_EQ(xml[1].rfind("<SYSMESSAGE ID=", 0), 0u) << xml[1];
        EXPECT_EQ(xml[2], "  <CONTEXT Name=\"Job 1\">");
        EXPECT_EQ(xml[3], "    <MESSAGE Name=\"QSM_Error\" Caller=\"\" Facility=\"Kovlink\">");
        EXPECT_EQ(xml[4], "      <PARAM Name=\"Text\" Value=\"lost\"/>");
        EXPECT_EQ(xml[5], "    </MESSAGE>");
        EXPECT_EQ(xml[6], "  </CONTEXT>");
        EXPECT_EQ(xml[7], "</SYSMESSAGE>");
    }
}

TEST_F(SystemMessageTest, XmlHasTheHeaderAttributesInOrderAndIndentsByLevel)
{
    CSystemMessage message("FW_ERROR", 3);
    message.addParameter("VALUE", "7");
    auto child = std::make_unique<CSystemMessage>("FW_CAUSE", 3);
    child->setLevel(1);
    message.addChild(std::move(child));
    const auto xml = lines(message.toXml());
    ASSERT_EQ(xml.size(), 8u);
    EXPECT_EQ(xml[0], "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    const std::regex head("<SYSMESSAGE ID=\"" + std::to_string(message.getId()) +
                          "\" ControllerHandle=\"3\" Date=\"\\d{4}-\\d\\d-\\d\\d\" "
                          "Time=\"\\d\\d:\\d\\d:\\d\\d:\\d{3}\" Uptime=\"\\d+\\.\\d{6}\">");
    EXPECT_TRUE(std::regex_match(xml[1], head)) << xml[1];
    EXPECT_EQ(xml[2], "  <MESSAGE Name=\"FW_ERROR\" Caller=\"\" Facility=\"Kovlink\">");
    EXPECT_EQ(xml[3], "    <PARAM Name=\"VALUE\" Value=\"7\"/>");
    EXPECT_EQ(xml[4], "    <MESSAGE Name=\"FW_CAUSE\" Caller=\"\" Facility=\"Kovlink\">");
    EXPECT_EQ(xml[5], "    </MESSAGE>");
    EXPECT_EQ(xml[6], "  </MESSAGE>");
    EXPECT_EQ(xml[7], "</SYSMESSAGE>");

    CSystemMessage library("CL_PEN_FILE_NOT_FOUND", -1);
    EXPECT_EQ(library.toXml().find("ControllerHandle"), std::string::npos);
}

TEST_F(SystemMessageTest, EveryAttributeIsEscapedAndForbiddenCharactersDropped)
{
    CSystemMessage message("A&B\"<C>", 3);
    message.setCaller("Ctl<\"1\">");
    message.setFacility("F'x");
    message.addParameter("N<1>", std::string("v<&>\x01\x02ok\xEF\xBF\xBF\xC3\xA4"));
    const std::string xml = message.toXml();
    EXPECT_NE(xml.find("Name=\"A&amp;B&quot;&lt;C&gt;\" Caller=\"Ctl&lt;&quot;1&quot;&gt;\" Facility=\"F&apos;x\""),
              std::string::npos) << xml;
    EXPECT_NE(xml.find("<PARAM Name=\"N&lt;1&gt;\" Value=\"v&lt;&amp;&gt;ok\xC3\xA4\"/>"), std::string::npos) << xml;
}

TEST_F(SystemMessageTest, ManagerKeepsTheMessageOnlyWhileTheCallbacksRun)
{
    struct Seen {
        std::vector<std::string> raw;
        std::vector<int32_t> xmlLengths;
        std::vector<int32_t> order;
    };
    static Seen* seen = nullptr;
    Seen record;
    seen = &record;
    registerOnSysMsg([](int32_t controller, int32_t id) {
        EXPECT_EQ(controller, -1);
        seen->order.push_back(1);
        std::vector<char> buffer(size_t(systemMessageRawTextLength(id)) + 1);
        EXPECT_EQ(systemMessageRawText(id, buffer.data(), int32_t(buffer.size())), 0);
        seen->raw.emplace_back(buffer.data());
    });
    static int two = 2;
    registerOnSysMsgExt([](int32_t, int32_t id, void* user) {
        seen->order.push_back(*static_cast<int*>(user));
        const int32_t length = systemMessageXmlLength(id);
        std::vector<char> buffer(size_t(length) + 1);
        EXPECT_EQ(systemMessageXml(id, buffer.data(), length), -3);
        EXPECT_EQ(systemMessageXml(id, buffer.data(), length + 1), 0);
        seen->xmlLengths.push_back(length);
    }, &two);
    static int three = 3;
    registerOnSystemMessage([](int32_t, void* user) { seen->order.push_back(*static_cast<int*>(user)); }, &three);

    CSystemMessage message("FW_INFO", 2);
    CMessageManager::instance().addMessage(message);
    EXPECT_EQ(record.order, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(record.raw.size(), 1u);
    EXPECT_EQ(record.raw[0].rfind("MESSAGEBEGIN\nNAME=FW_INFO\nLEVEL=0\nARGC=0\n", 0), 0u);
    EXPECT_EQ(CMessageManager::instance().findMessage(message.getId()), nullptr);
    EXPECT_EQ(systemMessageXmlLength(int32_t(message.getId())), -15);

    // Single removal goes by form: the simple entry is not found as extended.
    EXPECT_EQ(unregisterOnSystemMessageSingle(nullptr), -12);
    CSystemMessage withoutCallbacks("FW_QUIET", 2);
    unregisterAllSystemMessageCallbacks();
    CMessageManager::instance().addMessage(withoutCallbacks);
    EXPECT_EQ(CMessageManager::instance().findMessage(withoutCallbacks.getId()), nullptr);
}
