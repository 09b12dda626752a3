/*
 * Plays the controller's side of an UploadPen request: the simulator sends a pen name and perhaps
 * a folder to the connected client, which looks for the pen file, builds its text below usr.pens
 * and answers with an ACK or a NAK. One parameterized test runs every case of the table at the
 * end. It lays out files and links in a temporary folder, sets the pen path, sends the request,
 * then compares the answer, the recorded builds and the system messages. The message log outlives
 * the single case, so each one looks only at what was added since it began.
 */
#include "api/ApiFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/NodeTree.h"
#include "TestSupport/TemporaryFolder.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

using namespace ApiTesting;
using TLV_Kovlink::tagCast;

namespace {

// Global because the callback is a plain function registered without a user pointer, so it cannot
// reach the fixture.
CallLog<std::string> penMessages;

void onPenMessage(int id, void*)
{
    // Messages without text are dropped, so they do not count when a case expects no message.
    const std::string text = systemMessageRawText(id);
    if (!text.empty())
        penMessages.add(text);
}

// Filled by position in the table, so the order of the members matters. New members belong at the
// end with a default, as the last two have, or every case must be changed.
struct PenCase {
    const char* description;
    const char* penName;
    const char* requestFolder; // below the test folder (or as it is, see below); none: no folder argument
    std::vector<std::string> files; // below the test folder, each holding its own path as text
    const char* penPath;            // folders below the test folder, ";"-separated
    bool acknowledged;
    const char* builtFile; // the file whose text was built, or none
    const char* message;   // the system message reported, or none
    bool folderAsGiven = false; // the request folder is sent as it is written
    std::vector<std::pair<std::string, std::string>> links = {}; // below the test folder: link, its target
};

// GoogleTest finds this by argument type and prints the description instead of the bytes of the
// struct.
void PrintTo(const PenCase& test, std::ostream* out)
{
    *out << test.description;
}

class UploadPenApiTest : public ApiTest, public ::testing::WithParamInterface<PenCase>
{
protected:
    UploadPenApiTest() : nodes(QorSim::installNodeTreeCommands(simulator)) {}
    // Done in the destructor because a failed ASSERT leaves the test body early; the callback must
    // not stay registered for later tests.
    ~UploadPenApiTest() override { UnregisterOnSystemMessage(); }

    std::string under(const std::string& relative) const { return folder.path() + "/" + relative; }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_P(UploadPenApiTest, FindsThePenFileInTheRequestFolderThenThePenPath)
{
    const PenCase& test = GetParam();
    // mkdir creates one level only, so "first" has to come before "first/sub". No case lists
    // "pens2" in its pen path, which makes it the folder outside.
    for (const char* sub : {"pens2", "first", "first/sub", "second"})
        ASSERT_EQ(::mkdir(under(sub).c_str(), 0700), 0);
    for (const std::string& file : test.files)
        ASSERT_TRUE(TestSupport::writeFile(under(file), file + "\n"));
    // A relative target is resolved from the link's own folder: "first/out" pointing to "../pens2"
    // leads to pens2 below the test folder.
    for (const auto& [link, target] : test.links)
        ASSERT_EQ(::symlink(target.c_str(), under(link).c_str()), 0);

    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    ASSERT_TRUE(simulator.waitForClient(5s));
    std::string penPath;
    // penPath must not be null, since a string is made from it; "" stands for no pen path and is
    // passed on as an empty one.
    for (const std::string& part : {std::string(test.penPath)})
        if (!part.empty()) {
            size_t start = 0;
            while (start <= part.size()) {
                // Without a further ";" find returns npos, which min cuts to the length. For
                // "first;second" the parts are 0 to 5 and 6 to 12, then start becomes 13 and the
                // loop ends.
                const size_t end = std::min(part.find(';', start), part.size());
                penPath += (penPath.empty() ? "" : ";") + under(part.substr(start, end - start));
                start = end + 1;
            }
        }
    ASSERT_EQ(SetPenPath(ctrl, penPath.c_str()), 0);
    // Taken before the callback is registered, so no message of this case is missed.
    const size_t messagesBefore = penMessages.calls().size();
    ASSERT_EQ(RegisterOnSystemMessage(&onPenMessage, nullptr), 0);

    auto request = QorSim::CSimulator::makeRequest("UploadPen");
    request->addChild<TLV_Kovlink::TOBJ_NAME>(test.penName);
    const std::string requestFolder =
        !test.requestFolder ? std::string() : test.folderAsGiven ? test.requestFolder : under(test.requestFolder);
    // A null folder leaves the second name out of the request altogether, which is not the same as
    // sending an empty one.
    if (test.requestFolder)
        request->addChild<TLV_Kovlink::TOBJ_NAME>(requestFolder);
    const uint32_t id = simulator.sendRequest(*request);
    const auto answer = simulator.frames().waitForResponse(id, 5s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(bool(tagCast<TLV_Kovlink::TOBJ_ACK>(answer->child(0))), test.acknowledged);
    EXPECT_EQ(bool(tagCast<TLV_Kovlink::TOBJ_NAK>(answer->child(0))), !test.acknowledged);

    const auto builds = commands.data->builds();
    if (test.builtFile) {
        ASSERT_EQ(builds.size(), 1u);
        EXPECT_EQ(builds[0].first, std::string("usr.pens.") + test.penName);
        // Each file holds its own relative path, so the built text tells which of several
        // candidates was chosen.
        EXPECT_EQ(builds[0].second, std::string(test.builtFile) + "\n");
        const auto created = simulator.frames().waitForCommand("ND_CreateEmptySet", 1s);
        ASSERT_TRUE(created);
        const auto* path = tagCast<TLV_Kovlink::TOBJ_NAME>(created->child(1));
        ASSERT_TRUE(path);
        EXPECT_EQ(path->text(), std::string("usr.pens.") + test.penName);
    } else {
        EXPECT_TRUE(builds.empty());
    }

    // Read without waiting: the client has to report its message before its answer arrives.
    const auto messages = penMessages.calls();
    std::vector<std::string> fresh(messages.begin() + long(messagesBefore), messages.end());
    if (test.message) {
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_NE(fresh[0].find(std::string("NAME=") + test.message + "\n"), std::string::npos) << fresh[0];
        // A missing pen is reported by its name, a refused folder by its path exactly as sent, so
        // "first/../pens2" appears unresolved.
        const std::string parameter = std::string(test.message) == "CL_PEN_FILE_NOT_FOUND"
                                          ? std::string("NAME=") + test.penName
                                          : "PATH=" + requestFolder;
        EXPECT_NE(fresh[0].find(parameter + "\n"), std::string::npos) << fresh[0];
        if (std::string(test.message) == "CL_REQUEST_PATH_REFUSED") {
            EXPECT_NE(fresh[0].find("REQUEST=UploadPen\n"), std::string::npos) << fresh[0];
        }
    } else {
        EXPECT_TRUE(fresh.empty());
    }
}

// The lambda turns each description into a test name, so descriptions must be unique and made of
// letters, digits or underscores. As an example of the search, the relative folder "sub" with the
// path "second;first" finds nothing below second, then takes first/sub/p1.pen ahead of
// first/p1.pen.
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadPenApiTest,
    ::testing::Values(
        PenCase{"NothingAnywhere", "p1", "first/sub", {}, "first;second", false, nullptr, "CL_PEN_FILE_NOT_FOUND"},
        PenCase{"NoFolderAndNoPath", "p1", nullptr, {}, "", false, nullptr, "CL_PEN_FILE_NOT_FOUND"},
        PenCase{"PenxInRequestFolderWinsOverLaterPen", "p1", "first/sub", {"first/sub/p1.penx", "first/p1.pen"},
                "first", true, "first/sub/p1.penx", nullptr},
        PenCase{"RelativeRequestFolderLiesInsideThePenPath", "p1", "sub", {"first/sub/p1.pen", "first/p1.pen"},
                "second;first", true, "first/sub/p1.pen", nullptr, true},
        PenCase{"PlainPenInSecondPathFolder", "p1", nullptr, {"second/p1.pen"}, "first;second", true,
                "second/p1.pen", nullptr},
        PenCase{"BothFormsInOneFolderAreRefused", "p1", "first/sub", {"first/sub/p1.pen", "first/sub/p1.penx"},
                "first", false, nullptr, nullptr},
        PenCase{"NameWithPathSeparatorIsRefused", "../p1", "first", {"p1.pen"}, "first", false, nullptr, nullptr},
        PenCase{"DotDotNameIsRefused", "..", "first/sub", {}, "first", false, nullptr, nullptr},
        // A folder the controller names outside the pen folders is not read,
        // also when there is a pen of that name in it.
        PenCase{"FolderOutsideThePenPathIsRefused", "p1", "pens2", {"pens2/p1.pen"}, "first", false, nullptr,
                "CL_REQUEST_PATH_REFUSED"},
        PenCase{"FolderClimbingOutOfThePenPathIsRefused", "p1", "first/../pens2", {"pens2/p1.pen"}, "first",
                false, nullptr, "CL_REQUEST_PATH_REFUSED"},
        PenCase{"RelativeFolderClimbingOutIsRefused", "p1", "../pens2", {"pens2/p1.pen"}, "first", false, nullptr,
                "CL_REQUEST_PATH_REFUSED", true},
        PenCase{"AbsoluteFolderElsewhereIsRefused", "p1", "/etc", {}, "first", false, nullptr,
                "CL_REQUEST_PATH_REFUSED", true},
        PenCase{"LinkLeadingOutOfThePenPathIsRefused", "p1", "first/out", {"pens2/p1.pen"}, "first", false,
                nullptr, "CL_REQUEST_PATH_REFUSED", false, {{"first/out", "../pens2"}}},
        PenCase{"WithoutPenPathNoFolderIsRead", "p1", "pens2", {"pens2/p1.pen"}, "", false, nullptr,
                "CL_REQUEST_PATH_REFUSED"}),
    [](const ::testing::TestParamInfo<PenCase>& info) { return std::string(info.param.description); });
