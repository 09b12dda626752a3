#include "api/ApiFixture.h"

#include "QorSim/CorrectionCommands.h"
#include "QorSim/DataCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_Kovlink/correction/ExtrapolationData.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ApiTesting;
using namespace TLV_Kovlink;

namespace {

const char* const ZERO_DELTAS = "<?xml version=\"1.0\"?>\n"
                                "<EXTRAPOLATIONDATA dimension=\"2\" gridsize=\"20\">\n"
                                "<P indexx=\"0\" indexy=\"0\" valuex=\"0\" valuey=\"0\"/>\n"
                                "<P indexx=\"1\" indexy=\"0\" valuex=\"0\" valuey=\"0\"/>\n"
                                "<P indexx=\"0\" indexy=\"1\" valuex=\"0\" valuey=\"0\"/>\n"
                                "<P indexx=\"1\" indexy=\"1\" valuex=\"0\" valuey=\"0\"/>\n"
                                "</EXTRAPOLATIONDATA>\n";

std::string backupScript(const std::string& backup, const std::string& source)
{
    const std::string path = "\"dev.dist_xy.tbl." + backup + "\"";
    return "if (!node_exists(" + path + ")) {\n create_node(" + path + ", \"VAR:BIN\");\n }\nresize_bin(" + path
           + ", 65*65*3);\ncopy_xft(\"" + backup + "\",\"" + source + "\");\n";
}

// A controller with the correction nodes and the correction scripts.
class CorrectionApiTest : public ApiTest
{
protected:
    CorrectionApiTest() : tree(std::make_shared<QorSim::CNodeTree>())
    {
        tree->loadFixture();
        QorSim::installNodeTreeCommands(simulator, tree);
        correction = QorSim::installCorrectionCommands(simulator, tree, commands.session);
    }

    void connect(float fieldScale = 100.0f, float lhScale = 2.0f)
    {
        QorSim::addCorrectionNodes(*tree, fieldScale, lhScale);
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
        ASSERT_TRUE(TestSupport::writeFile(folder.file("zed.xml"), ZERO_DELTAS));
    }

    // The commands sent from `first` on, with their first argument's text.
    std::vector<std::string> sentFrom(size_t first)
    {
        std::vector<std::string> sent;
        const auto frames = simulator.frames().frames();
        for (size_t i = first; i < frames.size(); ++i) {
            if (!frames[i].isRequest())
                continue;
            std::string argument;
            if (const auto* name = tagCast<TOBJ_NAME>(frames[i].child(1)))
                argument = name->text();
            else if (const auto* text = tagCast<TOBJ_STRING>(frames[i].child(1)))
                argument = text->text();
            sent.push_back(frames[i].command + " " + argument);
        }
        return sent;
    }

    int improveFirstHead(const std::string& file)
    {
        return ImproveScanfieldCorrection(ctrl, GetActiveScanfieldCorrection(ctrl, GetHead(ctrl, 0)), file.c_str());
    }

    std::shared_ptr<QorSim::CNodeTree> tree;
    std::shared_ptr<QorSim::CCorrectionState> correction;
    TestSupport::TemporaryFolder folder;
    HController ctrl = -1;
};

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TEST_F(CorrectionApiTest, HeadsAndCorrectionsAreNumberedAndUnknownsGiveTheFailureValue)
{
    connect();
    EXPECT_EQ(GetHeadCount(ctrl), 2);
    EXPECT_EQ(GetHead(ctrl, 0), 1);
    EXPECT_EQ(GetHead(ctrl, 1), 2);
    EXPECT_EQ(GetHead(ctrl, 2), 0);
    EXPECT_EQ(GetHead(ctrl, -1), 0);
    EXPECT_EQ(GetHead(ctrl + 1000, 0), 0);
    EXPECT_EQ(GetHeadCount(ctrl + 1000), -15);
    const int first = GetActiveScanfieldCorrection(ctrl, 1);
    EXPECT_GE(first, 2);
    EXPECT_EQ(GetActiveScanfieldCorrection(ctrl, 2), first + 1);
    EXPECT_EQ(GetActiveScanfieldCorrection(ctrl, 3), 0);
    EXPECT_EQ(GetActiveScanfieldCorrection(ctrl + 1000, 1), 0);
    EXPECT_EQ(LoadDistortion(ctrl, 3, folder.file("d.txt").c_str()), -15);
    const size_t before = simulator.frames().size();
    EXPECT_EQ(ImproveScanfieldCorrection(ctrl, first + 2, folder.file("zed.xml").c_str()), -15);
    EXPECT_EQ(ImproveScanfieldCorrection(ctrl + 1000, first, folder.file("zed.xml").c_str()), -15);
    EXPECT_EQ(simulator.frames().size(), before);
}

TEST_F(CorrectionApiTest, SecondHeadLoadsAndSavesBelowItsOwnNode)
{
    connect();
    ASSERT_TRUE(TestSupport::writeFile(folder.file("load.txt"), "tbl {}\n"));
    ASSERT_EQ(LoadDistortion(ctrl, 2, folder.file("load.txt").c_str()), 0);
    const auto builds = commands.data->builds();
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0].first, "dev.dist_xy_2");
    EXPECT_EQ(builds[0].second, "tbl {}\n");
    ASSERT_EQ(SaveDistortion(ctrl, 2, folder.file("second.txt").c_str()), 0);
    const auto dump = simulator.frames().waitForCommand("ND_QorDump", 5s);
    ASSERT_TRUE(dump);
    const auto* path = tagCast<TOBJ_NAME>(dump->child(1));
    const auto* text = tagCast<TOBJ_STRING>(dump->child(1));
    ASSERT_TRUE(path || text);
    EXPECT_EQ(path ? path->text() : text->text(), "dev.dist_xy_2.*");
    EXPECT_FALSE(TestSupport::readFile(folder.file("second.txt")).empty());
    EXPECT_EQ(SaveDistortion(ctrl, 1, (folder.path() + "/missing/d.txt").c_str()), -15);
}

TEST_F(CorrectionApiTest, ImprovementSendsItsStepsInOrder)
{
    connect();
    const size_t before = simulator.frames().size();
    ASSERT_EQ(improveFirstHead(folder.file("zed.xml")), 0);
    std::vector<std::string> sent = sentFrom(before);
    // Reads of nodes the library had not described yet may stand between the steps.
    std::vector<std::string> steps;
    for (const std::string& command : sent)
        if (!startsWith(command, "ND_Get "))
            steps.push_back(command);
    const std::vector<std::string> expected{
        "ND_Del dev.dist_xy.tbl.ch0_data_ole_a",
        "ND_Del dev.dist_xy.tbl.ch1_data_ole_a",
        "ND_Del dev.dist_xy.tbl.M_M_ch0_data_ole",
        "ND_Del dev.dist_xy.tbl.M_M_ch1_data_ole",
        "ExecScript " + backupScript("ch0_data_ole_a", "ch0_data"),
        "ExecScript " + backupScript("ch1_data_ole_a", "ch1_data"),
        "ND_New dev.dist_xy.tbl.M_M_ch0_data_ole",
        "ND_New dev.dist_xy.tbl.M_M_ch1_data_ole",
        "ND_Set ",
        "ND_Set ",
        "ExecScript concat_xft(\"ch0_data\", \"ch1_data\", \"ch0_data_ole_a\", \"ch1_data_ole_a\", "
        "\"M_M_ch0_data_ole\", \"M_M_ch1_data_ole\");\n"};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (startsWith(expected[i], "ND_Set "))
            EXPECT_TRUE(startsWith(steps[i], "ND_Set")) << steps[i];
        else
            EXPECT_EQ(steps[i], expected[i]);
    }
    // Both scales are read anew before the tables are written.
    size_t scaleReads = 0;
    for (const std::string& command : sent)
        scaleReads += startsWith(command, "ND_Get") ? 1 : 0;
    EXPECT_GE(scaleReads, 2u);
    EXPECT_EQ(correction->table("ch0_data_ole_a"), correction->table("ch0_data"));

    // Zero deltas: the tables hold the uncorrected positions, byte for byte in table order.
    CExtrapolationData data(100.0f, 2.0f);
    ASSERT_TRUE(data.readFile(folder.file("zed.xml")));
    CDistortion tables;
    ASSERT_TRUE(data.computeTables(tables));
    std::vector<std::vector<uint8_t>> written;
    for (const auto& frame : simulator.frames().frames())
        if (frame.command == "ND_Set")
            for (const TAGOBJECT* child = frame.child(1); child; child = child->nextSibling())
                if (const auto* bin = tagCast<TOBJ_BIN>(child))
                    written.push_back(bin->bytes());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], tables.tableBytes(true));
    EXPECT_EQ(written[1], tables.tableBytes(false));
    EXPECT_EQ(correction->concatenations().size(), 1u);
}

TEST_F(CorrectionApiTest, UnusableFileIsRefusedBeforeAnythingIsSent)
{
    connect();
    ASSERT_TRUE(TestSupport::writeFile(folder.file("one.xml"),
                                       "<EXTRAPOLATIONDATA dimension=\"1\" gridsize=\"20\">"
                                       "<P indexx=\"0\" indexy=\"0\" valuex=\"0\" valuey=\"0\"/></EXTRAPOLATIONDATA>"));
    const size_t before = simulator.frames().size();
    EXPECT_EQ(improveFirstHead(folder.file("one.xml")), -15);
    EXPECT_EQ(improveFirstHead(folder.file("absent.xml")), -15);
    // A sound file beyond the bound (sparse: no disk space) is not even read.
    ASSERT_TRUE(TestSupport::writeFile(folder.file("huge.xml"), TestSupport::readFile(folder.file("zed.xml"))));
    ASSERT_EQ(::truncate(folder.file("huge.xml").c_str(), off_t(TLV_Kovlink::MaxJobFileBytes + 1)), 0);
    EXPECT_EQ(improveFirstHead(folder.file("huge.xml")), -15);
    EXPECT_EQ(simulator.frames().size(), before);
}

TEST_F(CorrectionApiTest, FailedBackupStopsBeforeTheNewTablesAndTheConcatenation)
{
    connect();
    tree->remove("dev.dist_xy.tbl.ch1_data"); // the second copy is refused
    const size_t before = simulator.frames().size();
    EXPECT_EQ(improveFirstHead(folder.file("zed.xml")), -15);
    for (const std::string& command : sentFrom(before)) {
        EXPECT_FALSE(startsWith(command, "ND_New")) << command;
        EXPECT_FALSE(startsWith(command, "ExecScript concat_xft")) << command;
    }
    EXPECT_TRUE(correction->concatenations().empty());
}

TEST_F(CorrectionApiTest, ScaleOfZeroBuildsNoTablesAndSendsNoConcatenation)
{
    connect(100.0f, 0.0f);
    const size_t before = simulator.frames().size();
    EXPECT_EQ(improveFirstHead(folder.file("zed.xml")), -15);
    for (const std::string& command : sentFrom(before)) {
        EXPECT_FALSE(startsWith(command, "ND_Set")) << command;
        EXPECT_FALSE(startsWith(command, "ExecScript concat_xft")) << command;
    }
}
