#include "receive/ControllerFixture.h"

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

namespace {

const std::string separator = "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";

// The collection reads TLV_REQUESTLOG when it is made, before the controller connects.
class RequestLogFileTest : public ControllerTest {
protected:
    RequestLogFileTest() : path(folder.file("requests.log")) {}

    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::writeFile(path, "entries of an earlier run\n"));
        CControllerCollection::destroyInstance();
        setenv("TLV_REQUESTLOG", path.c_str(), 1);
        CControllerCollection::instance();
        unsetenv("TLV_REQUESTLOG");
        startedEmpty = TestSupport::readFile(path).empty();
        ControllerTest::SetUp();
    }

    // The file's entries, each without its separator line.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> found;
        std::string text = TestSupport::readFile(path);
        const std::string end = "\n" + separator + "\n";
        for (size_t at = text.find(end); at != std::string::npos; at = text.find(end)) {
            found.push_back(text.substr(0, at));
            text.erase(0, at + end.size());
        }
        EXPECT_EQ(text, "") << "text after the last separator";
        return found;
    }

    TestSupport::TemporaryFolder folder;
    const std::string path;
    bool startedEmpty = false;
};

} // namespace

TEST_F(RequestLogFileTest, NamedFileStartsEmptyAndEachExchangeAppendsBothDirections)
{
    EXPECT_TRUE(startedEmpty);
    CPlainCommand request("NoSuchCommand");
    request.setController(controller.get());
    // The simulator refuses a command it does not know.
    EXPECT_EQ(request.execute(), REQUEST_REFUSED);

    const std::string address = std::regex_replace(simulator.address(), std::regex("\\."), "\\.");
    const std::string head = "\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}   \\(\\d+\\.\\d{3}s\\)\n";
    const std::regex anyEntry(head + "Info: (APP->" + address + "|" + address + "->APP)\n" +
                              "(Request|Response|Unknown TAGOBJECT)[^\n]*\n([^\n]*\n)*");
    const std::regex sent(head + "Info: APP->" + address +
                          "\nRequest \\(id: (\\d+); flags: 0; size \\d+; 1/1\\):\nNAME NoSuchCommand\n");
    const std::regex answered(head + "Info: " + address +
                              "->APP\nResponse \\(id: (\\d+); flags: 0; stat: -?\\d+; size \\d+; 1/1\\)\nNAK \n");
    // Whatever the connect sequence exchanged comes first; every entry has the same form.
    int sentAt = -1;
    int answeredAt = -1;
    std::string sentId;
    std::string answeredId;
    const auto found = entries();
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(std::regex_match(found[i], anyEntry)) << found[i];
        std::smatch match;
        const std::string& entry = found[i];
        if (std::regex_match(entry, match, sent)) {
            sentAt = int(i);
            sentId = match[1];
        } else if (std::regex_match(entry, match, answered) && sentAt >= 0) {
            answeredAt = int(i);
            answeredId = match[1];
        }
    }
    ASSERT_GE(sentAt, 0) << TestSupport::readFile(path);
    ASSERT_GT(answeredAt, sentAt) << TestSupport::readFile(path);
    EXPECT_EQ(sentId, answeredId);
}

TEST_F(RequestLogFileTest, AControllerOutlivingTheCollectionLeavesWithoutMakingANewOne)
{
    // A thread still holds the controller while the last DeinitKovlink takes
    // the collection away. A new collection made by the controller's leave
    // would take the named file and empty it.
    CControllerCollection::destroyInstance();
    TestSupport::ScopedEnvironment environment;
    environment.set("TLV_REQUESTLOG", path);
    const std::string before = "entries of the collection that went\n";
    ASSERT_TRUE(TestSupport::writeFile(path, before));

    controller.reset(); // the last owner: disconnects and sends its leave
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", 5s));
    EXPECT_EQ(TestSupport::readFile(path), before);
}
