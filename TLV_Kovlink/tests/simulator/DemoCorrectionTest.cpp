// The demo controller's scan-field correction, measuring device and help as
// a client meets them over loopback: the 2D calculation ends and makes new
// tables, the correction grid follows the tables, the correction dump loads
// back, node dumps of the correction hold the tables; the measuring device
// stands on the controller's address; the help files are real.
#include "api/ApiFixture.h"

#include "QorSim/DemoController.h"
#include "QorSim/DemoCorrection.h"
#include "QorSim/NodeTree.h"
#include "TestSupport/TemporaryFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace ApiTesting;

namespace {

class DemoCorrectionTest : public ApiTest
{
protected:
    DemoCorrectionTest() : demo(simulator, commands) {}

    void SetUp() override
    {
        ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
    }

    void TearDown() override { TLV_Kovlink::CControllerCollection::destroyInstance(); }

    static void onValue(HController, HNodeObject, void* user) { static_cast<CallLog<int>*>(user)->add(0); }

    // The node as the controller has it now.
    HNodeObject node(const char* path)
    {
        const HNodeObject found = GetNode(ctrl, path);
        EXPECT_GT(found, 0) << path;
        EXPECT_EQ(ReadNode(ctrl, found), 0) << path;
        return found;
    }

    std::string text(const char* path)
    {
        char buffer[4096] = {};
        return GetNodeValueString(ctrl, node(path), buffer, int(sizeof buffer)) == 0 ? buffer : std::string();
    }

    float real(const char* path)
    {
        float value = NAN;
        GetNodeValueReal32(ctrl, node(path), &value);
        return value;
    }

    // Waits until the client's value of `path` reads `wanted`, told by the controller's notifications.
    bool waitForText(const char* path, const std::string& wanted)
    {
        CallLog<int> changes;
        EXPECT_EQ(RegisterOnValueChangedExt(ctrl, path, &DemoCorrectionTest::onValue, &changes), 0);
        bool seen = text(path) == wanted;
        for (size_t count = 1; !seen && changes.waitFor(count); ++count)
            seen = text(path) == wanted;
        UnregisterOnValueChangedSingleExt(ctrl, path, &DemoCorrectionTest::onValue);
        return seen;
    }

    // Writes the measured squares: inner extents `inner`, outer ones `outer` (mm).
    void measure(float inner, float outer)
    {
        for (const char* name : {"x_int", "y_int1", "y_int2", "x_ext1", "x_ext2", "y_ext"}) {
            const HNodeObject extent = node((std::string("dev.dist_xy.") + name).c_str());
            ASSERT_EQ(SetNodeValueReal32(ctrl, extent, name[2] == 'i' ? inner : outer), 0);
            ASSERT_EQ(WriteNodeSync(ctrl, extent), 0);
        }
    }

    void calculate()
    {
        const HNodeObject start = node("dev.dist_xy.calc_2D");
        ASSERT_EQ(SetNodeValueBool(ctrl, start, 1), 0);
        ASSERT_EQ(WriteNodeSync(ctrl, start), 0);
        ASSERT_TRUE(waitForText("dev.dist_xy.calcStatus", "Calculation complete")) << text("dev.dist_xy.calcStatus");
        ASSERT_TRUE(waitForText("dev.dist_xy.calc_2D", "FALSE")) << text("dev.dist_xy.calc_2D");
    }

    // The grid value k of sample (x, y, z) as the controller answers it; 0 when it does not.
    struct Grid
    {
        TLV_CORRECTIONGRID record{};
        int result = -1;
        int32_t value(int x, int y, int z, int k) const
        {
            const auto* words = static_cast<const uint16_t*>(record.data);
            const int64_t at = ((int64_t(z) * record.samplesY + y) * record.samplesX + x) * record.valuesPerSample + k;
            return int32_t((uint32_t(words[2 * at]) << 16) | words[2 * at + 1]);
        }
    };
    Grid grid()
    {
        Grid answer;
        answer.result = GetCorrectionGrid(ctrl, &answer.record);
        return answer;
    }

    QorSim::CDemoController demo;
    HController ctrl = 0;
};

// (u + offset) × 0.9 of the half range, as the viewer reads it.
int32_t expectedGridValue(double position)
{
    return int32_t(std::lround(position * 0.9 * 1073741824.0));
}

// The 2D calculation ends, and the grid shows the correction it made from the
// squares: a lens whose outer squares are 10 % too large is corrected by 10 %
// at the corners, none at the centre.
TEST_F(DemoCorrectionTest, TheTwoDCalculationEndsWithTheGridOfTheMeasuredSquares)
{
    const struct
    {
        float inner;
        float outer;
        double strength;
    } cases[] = {{100.0f, 110.0f, 0.1}, {100.0f, 102.0f, 0.02}, {50.0f, 80.0f, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outer);
        measure(c.inner, c.outer);
        calculate();
        Grid shown = grid();
        ASSERT_EQ(shown.result, 0);
        EXPECT_EQ(shown.record.samplesX, 65);
        EXPECT_EQ(shown.record.samplesY, 65);
        EXPECT_EQ(shown.record.samplesZ, 1);
        ASSERT_EQ(shown.record.valuesPerSample, 3);
        EXPECT_FLOAT_EQ(float(shown.record.minX), -50.0f);
        EXPECT_FLOAT_EQ(float(shown.record.maxX), 50.0f);
        // The lower left corner is pulled inwards (the correction's sign
        // against the lens), the centre stays, Z is flat.
        EXPECT_NEAR(shown.value(0, 0, 0, 0), expectedGridValue(-1.0 + c.strength), 200);
        EXPECT_NEAR(shown.value(0, 0, 0, 1), expectedGridValue(-1.0 + c.strength), 200);
        EXPECT_NEAR(shown.value(64, 0, 0, 0), expectedGridValue(1.0 - c.strength), 200);
        EXPECT_EQ(shown.value(32, 32, 0, 0), 0);
        EXPECT_EQ(shown.value(64, 64, 0, 2), 0);
        FreeCorrectionGridData(&shown.record);
    }
}

// A 3D correction's grid has planes through the depth of the volume.
TEST_F(DemoCorrectionTest, AThreeDCorrectionsGridHasPlanes)
{
    const HNodeObject type = node("dev.dist_xy.config");
    ASSERT_EQ(SetNodeValueString(ctrl, type, "3D cartesian field correction"), 0);
    ASSERT_EQ(WriteNodeSync(ctrl, type), 0);
    ASSERT_TRUE(waitForText("dev.dist_xy.config", "3D cartesian field correction"));
    Grid shown = grid();
    ASSERT_EQ(shown.result, 0);
    EXPECT_EQ(shown.record.samplesZ, QorSim::CDemoCorrection::kPlanes3D);
    EXPECT_FLOAT_EQ(float(shown.record.minZ), -10.0f);
    EXPECT_FLOAT_EQ(float(shown.record.maxZ), 10.0f);
    EXPECT_LT(shown.value(32, 32, 0, 2), 0);
    EXPECT_EQ(shown.value(32, 32, 1, 2), 0);
    EXPECT_GT(shown.value(32, 32, 2, 2), 0);
    FreeCorrectionGridData(&shown.record);
}

// The correction saved to a file loads back: the measured values and the
// tables of the saved correction return after both were changed.
TEST_F(DemoCorrectionTest, ASavedCorrectionLoadsBack)
{
    TestSupport::TemporaryFolder folder;
    const std::string file = folder.file("saved.dstx");
    measure(100.0f, 104.0f);
    calculate();
    const int32_t savedCorner = [&] {
        Grid shown = grid();
        const int32_t value = shown.result == 0 ? shown.value(0, 0, 0, 0) : 0;
        FreeCorrectionGridData(&shown.record);
        return value;
    }();
    ASSERT_EQ(SaveTreeXML(ctrl, -1, file.c_str()), 0);
    std::ifstream in(file);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("<DISTORTION>"), std::string::npos) << saved.substr(0, 200);
    EXPECT_NE(saved.find("<var name=\"ch0_data\" type=\"BIN\">"), std::string::npos);
    EXPECT_EQ(saved.find("calc_2D"), std::string::npos) << "a load must not start a calculation";

    measure(100.0f, 120.0f);
    calculate();
    ASSERT_EQ(LoadDataXMLFromFile(ctrl, file.c_str()), 0);
    EXPECT_FLOAT_EQ(real("dev.dist_xy.x_ext1"), 104.0f);
    Grid shown = grid();
    ASSERT_EQ(shown.result, 0);
    EXPECT_EQ(shown.value(0, 0, 0, 0), savedCorner);
    FreeCorrectionGridData(&shown.record);
}

// A text that is no correction of this controller is refused and changes nothing.
TEST_F(DemoCorrectionTest, ALoadOfAForeignOrBrokenCorrectionChangesNothing)
{
    const char* const texts[] = {
        "<DISTORTION></DISTORTION>",
        "<DISTORTION><node name=\"dev.dist_xy\"><var name=\"x_int\" type=\"REAL32\">abc</var></node></DISTORTION>",
        "<DISTORTION><node name=\"sys\"><var name=\"BoardType\" type=\"STRING\">x</var></node></DISTORTION>",
        "<DISTORTION><node name=\"dev.dist_xy\"><var name=\"x_int\" type=\"REAL32\">1</var></node>"
        "<node name=\"dev.dist_xy.tbl\"><var name=\"ch0_data\" type=\"BIN\">00ff</var></node></DISTORTION>",
        "<DISTORTION><node name=\"dev.dist_xy\"><var name=\"x_int\" type=\"REAL32\">1</var></node>",
        // Values the nodes do not allow: the firmware refuses the whole file.
        "<DISTORTION><node name=\"dev.dist_xy\"><var name=\"x_int\" type=\"REAL32\">1</var>"
        "<var name=\"config\" type=\"SELECT\">No such type</var></node></DISTORTION>",
        "<DISTORTION><node name=\"dev.dist_xy\"><var name=\"x_int\" type=\"REAL32\">5000</var></node></DISTORTION>",
    };
    const std::string before = QorSim::CDemoCorrection::dumpXml(demo.tree());
    for (const char* xml : texts) {
        SCOPED_TRACE(xml);
        EXPECT_NE(LoadDataXML(ctrl, xml), 0);
        EXPECT_EQ(QorSim::CDemoCorrection::dumpXml(demo.tree()), before);
    }
    EXPECT_FLOAT_EQ(real("dev.dist_xy.x_int"), 100.0f);
}

// A text dump of the correction's tables holds the tables' bytes.
TEST_F(DemoCorrectionTest, TheTablesDumpHoldsTheTables)
{
    char* dump = SaveTreeAsString(ctrl, node("dev.dist_xy.tbl"));
    ASSERT_NE(dump, nullptr);
    const std::string text = dump;
    FreeSaveTreeString(dump);
    std::string hex;
    for (const uint8_t byte : QorSim::CDemoCorrection::table(0.03, false)) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
        if (hex.size() >= 24)
            break;
    }
    EXPECT_NE(text.find("ch0_data"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find(hex), std::string::npos) << hex << "\n" << text.substr(0, 300);
}

// The focus pages find the light paths of the demo's focus circles (2D) and
// planes (3D), not yet measured, in a text the Z mapping reads.
TEST_F(DemoCorrectionTest, TheFocusTextsHoldTheLightPathsOfTheFocusTestMarks)
{
    for (const char* path : {"dev.dist_xy.m_zmd.zmp_text", "dev.dist_xy.m_zmd.zmv_text"}) {
        SCOPED_TRACE(path);
        const std::string focus = text(path);
        ASSERT_EQ(focus.rfind("[Common]\n", 0), 0u) << focus;
        EXPECT_NE(focus.find("Zmin=-100\nZmax=100\n"), std::string::npos) << focus;
        // Three or more lengths, growing outwards; every angle still 0.
        std::vector<double> lengths;
        std::vector<double> angles;
        std::vector<double>* section = nullptr;
        std::istringstream lines(focus);
        for (std::string line; std::getline(lines, line);) {
            if (line == "[Length]")
                section = &lengths;
            else if (line == "[Angle]")
                section = &angles;
            else if (line.rfind('[', 0) == 0)
                section = nullptr;
            else if (section && line.find('=') != std::string::npos)
                section->push_back(std::atof(line.c_str() + line.find('=') + 1));
        }
        ASSERT_GE(lengths.size(), 3u) << focus;
        EXPECT_TRUE(std::is_sorted(lengths.begin(), lengths.end())) << focus;
        EXPECT_GT(lengths.front(), 0.0);
        EXPECT_EQ(angles, std::vector<double>(lengths.size(), 0.0)) << focus;
    }
}

// The measuring device is there and active, on the controller's own address.
TEST_F(DemoCorrectionTest, TheMeasuringDeviceStandsOnTheControllersAddress)
{
    EXPECT_EQ(text("sys.IpEth1"), simulator.address());
    // As the measuring-device views find it: the measuring driver's device set, active.
    EXPECT_EQ(text("drv.QMDBase.QMD1.states.activation.currentState"), "active");
    EXPECT_EQ(text("drv.QMDBase.QMD1.active"), "TRUE");
}

// The help files are a real help collection of the demo's board type.
TEST_F(DemoCorrectionTest, TheHelpFilesAreRealHelpFiles)
{
    if (QorSim::CDemoController::helpFilePath("qch").empty())
        GTEST_SKIP() << "built without Qt's help generator";
    EXPECT_EQ(text("sys.BoardType"), "Board Model C");
    const struct
    {
        int (*get)(HController, void**, int*);
        void (*release)(void*);
    } files[] = {{&GetControllerQCHFile, &FreeQCHFile}, {&GetControllerQHCFile, &FreeQHCFile}};
    for (const auto& file : files) {
        void* data = nullptr;
        int length = 0;
        ASSERT_EQ(file.get(ctrl, &data, &length), 0);
        ASSERT_GE(length, 16);
        // Qt's help files are SQLite databases.
        EXPECT_EQ(std::string(static_cast<const char*>(data), 15), "SQLite format 3");
        file.release(data);
    }
}

} // namespace
