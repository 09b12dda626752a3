#include "api/ApiFixture.h"

#include "QorSim/DataCommands.h"
#include "TestSupport/TemporaryFolder.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/fonts/FontLoader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace ApiTesting;
using TLV_Kovlink::tagCast;
using TLV_Kovlink::TOBJ_ACK;
using TLV_Kovlink::TOBJ_INT32;
using TLV_Kovlink::TOBJ_NAK;
using TLV_Kovlink::TOBJ_NAME;
using TLV_Kovlink::TOBJ_UINT32;

namespace {

const char* const DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A connected controller and helpers to send the simulator's own requests.
class ServiceRequestTest : public ApiTest
{
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
        ASSERT_TRUE(simulator.waitForClient(5s));
    }

    // ACK: true, NAK: false, no answer: none.
    std::optional<bool> answerTo(TLV_Kovlink::TOBJ_REQUEST& request)
    {
        const uint32_t id = simulator.sendRequest(request);
        const auto answer = simulator.frames().waitForResponse(id, 10s);
        if (!answer)
            return std::nullopt;
        EXPECT_NE(bool(tagCast<TOBJ_ACK>(answer->child(0))), bool(tagCast<TOBJ_NAK>(answer->child(0))));
        return bool(tagCast<TOBJ_ACK>(answer->child(0)));
    }

    // The dispatcher serves the controller's requests one at a time: once a
    // later request is answered, everything sent before it has been handled.
    void settle() { ASSERT_EQ(answerTo(*QorSim::CSimulator::makeRequest("NoSuchServiceRequest")), false); }

    size_t libraryRequestCount(const std::string& command)
    {
        size_t count = 0;
        for (const auto& frame : simulator.frames().frames())
            count += frame.isRequest() && frame.command == command ? 1 : 0;
        return count;
    }

    HController ctrl = 0;
};

CallLog<std::tuple<HController, int, int>> plcCalls;
CallLog<std::tuple<HController, int, int, void*>> plcCallsExt;

void onPlcChanged(HController ctrl, int value, int reserved)
{
    plcCalls.add({ctrl, value, reserved});
}

void onPlcChangedExt(HController ctrl, int value, int reserved, void* user)
{
    plcCallsExt.add({ctrl, value, reserved, user});
}

} // namespace

TEST_F(ServiceRequestTest, PlcStateReachesTheCallbacksWithItsArgumentsSwapped)
{
    ASSERT_EQ(RegisterOnPLCChanged(ctrl, &onPlcChanged), 0);
    int user = 0;
    ASSERT_EQ(RegisterOnPLCChangedExt(ctrl, &onPlcChangedExt, &user), 0);
    const size_t before = plcCalls.calls().size();
    const size_t beforeExt = plcCallsExt.calls().size();

    // A mistyped argument drops the request; the next one still arrives.
    auto mistyped = QorSim::CSimulator::makeRequest("PLC_State");
    mistyped->addChild<TOBJ_UINT32>(1u);
    mistyped->addChild<TOBJ_INT32>(2);
    ASSERT_NE(simulator.sendRequest(*mistyped), 0u);
    auto request = QorSim::CSimulator::makeRequest("PLC_State");
    request->addChild<TOBJ_UINT32>(7u);
    request->addChild<TOBJ_UINT32>(3u);
    ASSERT_NE(simulator.sendRequest(*request), 0u);
    settle();

    const auto calls = plcCalls.calls();
    const auto callsExt = plcCallsExt.calls();
    ASSERT_EQ(calls.size(), before + 1);
    ASSERT_EQ(callsExt.size(), beforeExt + 1);
    EXPECT_EQ(calls.back(), std::make_tuple(ctrl, 3, 7));
    EXPECT_EQ(callsExt.back(), std::make_tuple(ctrl, 3, 7, static_cast<void*>(&user)));
    EXPECT_EQ(UnregisterOnPLCChanged(ctrl), 0);
}

TEST_F(ServiceRequestTest, FeatureListAddsItsTriplesAndAnswersWithTheLibraryFeatures)
{
    const size_t sentBefore = libraryRequestCount("FeatureList");
    auto request = QorSim::CSimulator::makeRequest("FeatureList");
    request->addChild<TOBJ_INT32>(1);
    request->addChild<TOBJ_INT32>(2);
    request->addChild<TOBJ_NAME>("FirstExtra");
    request->addChild<TOBJ_INT32>(0x10); // flags
    request->addChild<TOBJ_INT32>(4);    // version
    ASSERT_NE(simulator.sendRequest(*request), 0u);
    settle();

    EXPECT_EQ(libraryRequestCount("FeatureList"), sentBefore + 1);
    TLV_FEATURELIST* list = GetFeatureList(ctrl);
    ASSERT_TRUE(list);
    ASSERT_GT(list->count, 0);
    const TLV_FEATUREINFO* last = list->features[list->count - 1];
    EXPECT_STREQ(last->name, "FirstExtra");
    EXPECT_EQ(last->flags, 0x10);
    EXPECT_EQ(last->version, 4);
    DestroyFeatureList(list);
}

TEST_F(ServiceRequestTest, FeatureListWithABrokenTripleKeepsTheEarlierTriplesAndSendsNothingBack)
{
    TLV_FEATURELIST* initial = GetFeatureList(ctrl);
    ASSERT_TRUE(initial);
    const int countBefore = initial->count;
    DestroyFeatureList(initial);
    const size_t sentBefore = libraryRequestCount("FeatureList");

    auto request = QorSim::CSimulator::makeRequest("FeatureList");
    request->addChild<TOBJ_INT32>(1);
    request->addChild<TOBJ_INT32>(2);
    request->addChild<TOBJ_NAME>("KeptFeature");
    request->addChild<TOBJ_INT32>(3);
    request->addChild<TOBJ_INT32>(5);
    request->addChild<TOBJ_NAME>("BrokenFeature");
    request->addChild<TOBJ_INT32>(6); // the version is missing
    ASSERT_NE(simulator.sendRequest(*request), 0u);
    settle();

    EXPECT_EQ(libraryRequestCount("FeatureList"), sentBefore);
    TLV_FEATURELIST* list = GetFeatureList(ctrl);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count, countBefore + 1);
    const TLV_FEATUREINFO* kept = list->features[list->count - 1];
    EXPECT_STREQ(kept->name, "KeptFeature");
    EXPECT_EQ(kept->flags, 3);
    EXPECT_EQ(kept->version, 5);
    DestroyFeatureList(list);
}

namespace {

// What the controller receives for a font: the text of an .fdt file, the
// conversion of the DejaVu Sans outline font in a folder, or nothing.
struct FontUploadExpectation {
    const char* fdtText = nullptr;
    const char* convertedFrom = nullptr;
};

struct FontCase {
    const char* description;
    const char* fontName;
    const char* requestFolder; // below the test folder; none: no folder argument
    std::vector<std::pair<std::string, std::string>> files; // below the test folder: path, text
    const char* outlineFolder;                              // gets a copy of DejaVu Sans, or none
    const char* fontPath;                                   // folders below the test folder, ";"-separated
    bool acknowledged;
    FontUploadExpectation upload;
};

void PrintTo(const FontCase& test, std::ostream* out)
{
    *out << test.description;
}

class UploadFontTest : public ServiceRequestTest, public ::testing::WithParamInterface<FontCase>
{
protected:
    UploadFontTest()
    {
        for (const char* sub : {"fonts", "fonts/sub", "second", "extra"})
            std::filesystem::create_directory(folder.file(sub));
    }

    std::string fontPathOf(const std::string& relative) const
    {
        std::string path;
        size_t start = 0;
        while (!relative.empty() && start <= relative.size()) {
            const size_t end = std::min(relative.find(';', start), relative.size());
            path += (path.empty() ? "" : ";") + folder.file(relative.substr(start, end - start));
            start = end + 1;
        }
        return path;
    }

    std::optional<bool> askForFont(const std::string& name, const char* requestFolder)
    {
        auto request = QorSim::CSimulator::makeRequest("UploadFont");
        request->addChild<TOBJ_NAME>(name);
        if (requestFolder)
            request->addChild<TOBJ_NAME>(folder.file(requestFolder));
        return answerTo(*request);
    }

    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_P(UploadFontTest, UploadsTheCompiledFontElseTheConvertedOutlineFont)
{
    const FontCase& test = GetParam();
    for (const auto& [path, text] : test.files)
        ASSERT_TRUE(TestSupport::writeFile(folder.file(path), text));
    if (test.outlineFolder)
        std::filesystem::copy_file(DEJAVU_SANS, folder.file(std::string(test.outlineFolder) + "/DejaVuSans.ttf"));
    ASSERT_EQ(SetFontPath(ctrl, fontPathOf(test.fontPath).c_str()), 0);

    EXPECT_EQ(askForFont(test.fontName, test.requestFolder), test.acknowledged);

    const auto fonts = commands.data->fonts();
    if (test.upload.fdtText) {
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_EQ(std::string(fonts[0].begin(), fonts[0].end()), test.upload.fdtText);
    } else if (test.upload.convertedFrom) {
        const auto converted =
            TLV_Kovlink::CFontLoader::instance().convertOutlineFont("DejaVu Sans", {folder.file(test.upload.convertedFrom)});
        ASSERT_FALSE(converted.empty());
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_TRUE(fonts[0] == converted);
    } else {
        EXPECT_TRUE(fonts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UploadFontTest,
    ::testing::Values(
        FontCase{"FdtInSecondPathFolder", "Mono", nullptr, {{"second/Mono.fdt", "second-font!"}}, nullptr,
                 "fonts;second", true, {"second-font!"}},
        FontCase{"RequestFolderBeforeFontPath",
                 "Mono",
                 "fonts/sub",
                 {{"fonts/sub/Mono.fdt", "extra-font!!"}, {"fonts/Mono.fdt", "path-font!!!"}},
                 nullptr,
                 "fonts",
                 true,
                 {"extra-font!!"}},
        // The outline font lies in an earlier folder, yet is not converted.
        FontCase{"FdtWinsOverOutlineFont", "DejaVu Sans", nullptr, {{"second/DejaVu Sans.fdt", "compiled-fdt"}},
                 "fonts", "fonts;second", true, {"compiled-fdt"}},
        FontCase{"OutlineFontInFontPathIsConverted", "DejaVu Sans", nullptr, {}, "fonts", "second;fonts", true,
                 {nullptr, "fonts"}},
        FontCase{"OutlineFontInRequestFolderIsConverted", "DejaVu Sans", "fonts/sub", {}, "fonts/sub",
                 "second;fonts", true, {nullptr, "fonts/sub"}},
        FontCase{"NeitherFdtNorOutlineFont", "Mono", "fonts/sub", {{"fonts/Other.fdt", "other-font!!"}}, "fonts",
                 "fonts", false, {}},
        // A folder the controller names outside the font folders is not read.
        FontCase{"RequestFolderOutsideTheFontPath", "Mono", "extra", {{"extra/Mono.fdt", "extra-font!!"}},
                 nullptr, "fonts", false, {}},
        FontCase{"OutlineFontOutsideTheFontPath", "DejaVu Sans", "extra", {}, "extra", "fonts", false, {}},
        FontCase{"RequestFolderClimbingOut", "Mono", "fonts/../extra", {{"extra/Mono.fdt", "extra-font!!"}},
                 nullptr, "fonts", false, {}},
        FontCase{"RequestFolderWithoutFontPath", "Mono", "extra", {{"extra/Mono.fdt", "extra-font!!"}}, nullptr,
                 "", false, {}},
        // Names from the controller are plain file names; each of these has a
        // file it would reach if it were taken as a path.
        FontCase{"ParentFolderName", "../secret", nullptr, {{"secret.fdt", "secret-font!"}}, nullptr, "fonts",
                 false, {}},
        FontCase{"SubFolderName", "sub/Deep", nullptr, {{"fonts/sub/Deep.fdt", "deep-font!!!"}}, nullptr, "fonts",
                 false, {}},
        FontCase{"BackslashName", "sub\\Deep", nullptr, {{"fonts/sub\\Deep.fdt", "deep-font!!!"}}, nullptr,
                 "fonts", false, {}},
        FontCase{"DotDot", "..", nullptr, {{"fonts/...fdt", "dotdot-font!"}}, nullptr, "fonts", false, {}},
        FontCase{"Dot", ".", nullptr, {{"fonts/..fdt", "dot-font!!!!"}}, nullptr, "fonts", false, {}},
        FontCase{"EmptyName", "", nullptr, {{"fonts/.fdt", "empty-font!!"}}, nullptr, "fonts", false, {}}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.description); });

TEST_F(UploadFontTest, FolderOfAnEarlierRequestIsNotSearchedAgain)
{
    ASSERT_TRUE(TestSupport::writeFile(folder.file("fonts/sub/Mono.fdt"), "extra-font!!"));
    ASSERT_EQ(SetFontPath(ctrl, folder.file("fonts").c_str()), 0);
    EXPECT_EQ(askForFont("Mono", "fonts/sub"), true);
    EXPECT_EQ(askForFont("Mono", nullptr), false);
    EXPECT_EQ(commands.data->fonts().size(), 1u);
}

TEST_F(UploadFontTest, MissingOrMistypedArgumentsAndRefusedUploadsGetNak)
{
    ASSERT_TRUE(TestSupport::writeFile(folder.file("fonts/Mono.fdt"), "path-font!!!"));
    ASSERT_EQ(SetFontPath(ctrl, folder.file("fonts").c_str()), 0);

    EXPECT_EQ(answerTo(*QorSim::CSimulator::makeRequest("UploadFont")), false);
    auto mistyped = QorSim::CSimulator::makeRequest("UploadFont");
    mistyped->addChild<TOBJ_INT32>(1);
    EXPECT_EQ(answerTo(*mistyped), false);
    EXPECT_TRUE(commands.data->fonts().empty());

    simulator.setCommandHandler("FontUpload", [](const QorSim::CCommandContext& context) {
        return QorSim::CAnswer::nak(context.requestId());
    });
    EXPECT_EQ(askForFont("Mono", nullptr), false);
    EXPECT_EQ(libraryRequestCount("FontUpload"), 1u);
}

namespace {

CallLog<std::string> refusalMessages;

void onRefusalMessage(int id, void*)
{
    const std::string text = systemMessageRawText(id);
    if (text.find("CL_REQUEST_PATH_REFUSED") != std::string::npos)
        refusalMessages.add(text);
}

} // namespace

// The planted file a controller once had sent to it: a folder that leads out
// of the font folders by a link, by "..", or names another place outright.
TEST_F(UploadFontTest, AFolderLeadingOutOfTheFontPathIsRefusedWithAMessageNamingIt)
{
    std::filesystem::create_directory(folder.file("private"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("private/notes.fdt"), "private-note"));
    std::filesystem::create_directory_symlink("../private", folder.file("fonts/out"));
    ASSERT_EQ(SetFontPath(ctrl, folder.file("fonts").c_str()), 0);
    ASSERT_EQ(RegisterOnSystemMessage(&onRefusalMessage, nullptr), 0);

    const std::string named[] = {folder.file("private"), folder.file("fonts/out"), folder.file("fonts/../private"),
                                 "../private", "out"};
    for (const std::string& path : named) {
        SCOPED_TRACE(path);
        const size_t before = refusalMessages.calls().size();
        auto request = QorSim::CSimulator::makeRequest("UploadFont");
        request->addChild<TOBJ_NAME>("notes");
        request->addChild<TOBJ_NAME>(path);
        EXPECT_EQ(answerTo(*request), false);
        const auto messages = refusalMessages.calls();
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_NE(messages.back().find("REQUEST=UploadFont\n"), std::string::npos) << messages.back();
        EXPECT_NE(messages.back().find("PATH=" + path + "\n"), std::string::npos) << messages.back();
    }
    UnregisterOnSystemMessage();
    EXPECT_TRUE(commands.data->fonts().empty());
    EXPECT_EQ(libraryRequestCount("FontUpload"), 0u);
}
