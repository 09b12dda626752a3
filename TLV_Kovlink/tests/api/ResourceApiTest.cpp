#include "api/ApiFixture.h"

#include "QorSim/CorrectionCommands.h"
#include "QorSim/DataCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/SessionCommands.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace ApiTesting;
using namespace TLV_Kovlink;

namespace {

const char* const RCC = "/usr/lib/qt5/bin/rcc";

// A real Qt resource file of two small files, made by rcc; empty when rcc is missing.
std::string makeResourceFile(const TestSupport::TemporaryFolder& folder)
{
    TestSupport::writeFile(folder.file("icon.txt"), "a controller's icon text\n");
    TestSupport::writeFile(folder.file("help.html"), "<html><body>Help</body></html>\n");
    TestSupport::writeFile(folder.file("gui.qrc"), "<RCC><qresource prefix=\"/controller\">"
                                                   "<file>icon.txt</file><file>help.html</file>"
                                                   "</qresource></RCC>\n");
    const std::string command = std::string(RCC) + " -binary " + folder.file("gui.qrc") + " -o "
                                + folder.file("gui.rcc") + " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return TestSupport::readFile(folder.file("gui.rcc"));
}

class ResourceApiTest : public ApiTest
{
protected:
    void connect(std::vector<QorSim::CSimFeature> features)
    {
        commands.session->setFeatures(std::move(features));
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
    }

    size_t countOf(const std::string& command)
    {
        size_t count = 0;
        for (const auto& frame : simulator.frames().frames())
            count += frame.command == command ? 1 : 0;
        return count;
    }

    HController ctrl = -1;
};

} // namespace

TEST_F(ResourceApiTest, QtResourceFileArrivesByteForByte)
{
    TestSupport::TemporaryFolder folder;
    const std::string served = makeResourceFile(folder);
    if (served.empty())
        GTEST_SKIP() << "rcc is not installed";
    ASSERT_TRUE(QorSim::serveGuiResourceFile(*commands.session, "", "gui.rcc", folder.file("gui.rcc")));
    connect({{"ProvidesGuiResource", 1, 0}});

    void* data = nullptr;
    int length = -1;
    ASSERT_EQ(GetControllerRCCFile(ctrl, &data, &length), 0);
    ASSERT_EQ(length, int(served.size()));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, served.data(), served.size()), 0);
    FreeRCCFile(data);

    // Help files need version 2: refused without asking the controller.
    const size_t asked = countOf("ProvideGuiResource");
    EXPECT_EQ(GetControllerQCHFile(ctrl, &data, &length), -10);
    EXPECT_EQ(GetControllerQHCFile(ctrl, &data, &length), -10);
    EXPECT_EQ(countOf("ProvideGuiResource"), asked);
}

TEST_F(ResourceApiTest, ResourceResultsFollowFeatureAndAnswer)
{
    commands.session->setGuiResource("", "empty.rcc", {});
    commands.session->setGuiResource("qch", "help.qch", {1, 2, 3});
    connect({{"ProvidesGuiResource", 2, 0}});

    void* data = reinterpret_cast<void*>(0x1);
    int length = -1;
    EXPECT_EQ(GetControllerRCCFile(ctrl, &data, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(data, nullptr);

    ASSERT_EQ(GetControllerQCHFile(ctrl, &data, &length), 0);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(static_cast<uint8_t*>(data)[2], 3);
    FreeQCHFile(data);

    // The simulator has no help collection: a NAK.
    data = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(GetControllerQHCFile(ctrl, &data, &length), -15);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(data, nullptr);

    // An unknown controller leaves the outputs alone.
    length = 7;
    EXPECT_EQ(GetControllerRCCFile(ctrl + 1000, &data, &length), -15);
    EXPECT_EQ(length, 7);
}

TEST_F(ResourceApiTest, ResourceWithoutFeatureIsRefused)
{
    connect({{"CorrectionGrid", 1, 0}});
    void* data = nullptr;
    int length = 0;
    EXPECT_EQ(GetControllerRCCFile(ctrl, &data, &length), -10);
    EXPECT_EQ(countOf("ProvideGuiResource"), 0u);
}

TEST_F(ResourceApiTest, ScriptIsSentAndItsAnswerReturned)
{
    connect({});
    EXPECT_EQ(ExecuteScript(ctrl, "print(1);\n"), 0);
    EXPECT_EQ(ExecuteScript(ctrl, nullptr), -15);
    EXPECT_EQ(ExecuteScript(ctrl + 1000, "x"), -15);
    EXPECT_EQ(commands.session->scripts(), std::vector<std::string>{"print(1);\n"});
    simulator.setCommandHandler("ExecScript",
                                [](const QorSim::CCommandContext& context) { return QorSim::CAnswer::nak(context.requestId()); });
    EXPECT_EQ(ExecuteScript(ctrl, "bad"), -15);
}

TEST_F(ResourceApiTest, WriteToNvramSetsTheSwitchAndReturnsTheWritesResult)
{
    auto tree = std::make_shared<QorSim::CNodeTree>();
    tree->loadFixture();
    QorSim::addCorrectionNodes(*tree, 100.0f, 1.0f);
    QorSim::installNodeTreeCommands(simulator, tree);
    auto writes = QorSim::installNodeSetCommands(simulator);
    connect({});

    EXPECT_EQ(WriteToNVRAM(ctrl + 1000), -15);
    ASSERT_EQ(WriteToNVRAM(ctrl), 0);
    const auto set = simulator.frames().waitForCommand("ND_Set", 5s);
    ASSERT_TRUE(set);
    bool sawTrue = false;
    for (const TAGOBJECT* child = set->child(1); child; child = child->nextSibling())
        if (const auto* value = tagCast<TOBJ_BOOLEAN>(child))
            sawTrue = sawTrue || value->value;
    EXPECT_TRUE(sawTrue);

    // A refused store is reported.
    writes->refuseNode(tree->idOf("dev.flash.WriteNow"));
    EXPECT_EQ(WriteToNVRAM(ctrl), -15);
}

// A store whose read or write is never answered (the connection ends
// instead) is a failure, reported as a refused one.
class NvramFailureTest : public ResourceApiTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(NvramFailureTest, UnansweredStepGivesMinus15)
{
    auto tree = std::make_shared<QorSim::CNodeTree>();
    tree->loadFixture();
    QorSim::addCorrectionNodes(*tree, 100.0f, 1.0f);
    QorSim::installNodeTreeCommands(simulator, tree);
    QorSim::installNodeSetCommands(simulator);
    connect({});
    simulator.setAnswerFault(GetParam(), QorSim::CAnswerFault::closeConnection());
    EXPECT_EQ(WriteToNVRAM(ctrl), -15);
}

INSTANTIATE_TEST_SUITE_P(Steps, NvramFailureTest, ::testing::Values("ND_Get", "ND_Set"));

struct GridCase
{
    const char* name;
    std::vector<uint16_t> words;
    bool odd;
    int dataSize;
};

class CorrectionGridApiTest : public ResourceApiTest, public ::testing::WithParamInterface<GridCase>
{
};

TEST_P(CorrectionGridApiTest, GridIsFilledFromTheAnswer)
{
    const GridCase& gridCase = GetParam();
    commands.data->setCorrectionGrid({65, 33, 1, 3}, {-50.f, -40.f, -1.f, 50.f, 40.f, 1.f}, gridCase.words,
                                     gridCase.odd);
    connect({{"CorrectionGrid", 1, 0}});
    TLV_CORRECTIONGRID grid;
    std::memset(&grid, 0xAB, sizeof grid);
    ASSERT_EQ(GetCorrectionGrid(ctrl, &grid), 0);
    EXPECT_EQ(grid.samplesX, 65);
    EXPECT_EQ(grid.samplesY, 33);
    EXPECT_EQ(grid.samplesZ, 1);
    EXPECT_EQ(grid.valuesPerSample, 3);
    EXPECT_EQ(grid.minY, -40.0);
    EXPECT_EQ(grid.maxZ, 1.0);
    EXPECT_EQ(grid.dataSize, gridCase.dataSize);
    if (gridCase.dataSize == 0) {
        EXPECT_EQ(grid.data, nullptr);
    } else {
        ASSERT_NE(grid.data, nullptr);
        // Host-order words: the low byte first on this machine.
        EXPECT_EQ(static_cast<uint8_t*>(grid.data)[0], uint8_t(gridCase.words[0] & 0xFF));
    }
    EXPECT_EQ(FreeCorrectionGridData(&grid), 0);
    EXPECT_EQ(grid.data, nullptr);
    EXPECT_EQ(grid.dataSize, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CorrectionGridApiTest,
                         ::testing::Values(GridCase{"Empty", {}, false, 0},
                                           GridCase{"FiveWordsOdd", {0x0102, 0x0304, 0x0506, 0x0708, 0x0900}, true, 9},
                                           GridCase{"TwoWords", {0x0102, 0x0304}, false, 4}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(ResourceApiTest, CorrectionGridChecksControllerThenRecordThenFeature)
{
    connect({{"CorrectionGrid", 2, 0}});
    TLV_CORRECTIONGRID grid{};
    EXPECT_EQ(GetCorrectionGrid(ctrl + 1000, nullptr), -15);
    EXPECT_EQ(GetCorrectionGrid(ctrl, nullptr), -6);
    EXPECT_EQ(GetCorrectionGrid(ctrl, &grid), -10);
    EXPECT_EQ(countOf("GetCorrectionGrid"), 0u);
    EXPECT_EQ(FreeCorrectionGridData(nullptr), 0);
}
