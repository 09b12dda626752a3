// What a connected controller keeps of its controller: features, node
// references, job-node classifications, the selected node, PLC word,
// monitors and the client-time writer; and what the disconnect releases.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/FeatureList.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TestSupport/WaitBounds.h"

#include <QDate>
#include <QTemporaryDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cstdlib>
#include <set>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

using Map = QMap<QString, QStringList>;

class ControllerKnowledgeTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        sim.nodes->tree().loadControllerFixture();
        CControllerTest::SetUp();
    }

    void addFeature(const char* name)
    {
        auto features = sim.commands.session->features();
        features.push_back({name, 1, 0});
        sim.commands.session->setFeatures(features);
    }

    // The texts the simulator was asked to write into a node, in order.
    std::vector<std::string> writtenTexts(const std::string& path)
    {
        const int64_t id = sim.nodes->tree().idOf(path);
        std::vector<std::string> texts;
        for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames()) {
            if (!frame.isRequest() || frame.command != "ND_Set")
                continue;
            bool ours = false;
            std::string text;
            for (const TLV_Kovlink::TAGOBJECT* tag = frame.child(1); tag; tag = tag->nextSibling()) {
                if (const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(tag))
                    ours = ours || name->text() == path;
                if (const auto* node = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_INT64>(tag))
                    ours = ours || node->value == id;
                if (const auto* value = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(tag))
                    text = value->text();
            }
            if (ours)
                texts.push_back(text);
        }
        return texts;
    }
};

} // namespace

TEST_F(ControllerKnowledgeTest, ConnectingKeepsFeaturesReferencesAndTheSelectedNode)
{
    CAbstractSystemController* controller = connectedWithTree();
    EXPECT_TRUE(controller->hasFeature(QStringLiteral("XMLJobFileFormat")));
    EXPECT_TRUE(controller->hasFeatureVersion(QStringLiteral("XMLJobFileFormat"), 2));
    EXPECT_FALSE(controller->hasFeatureVersion(QStringLiteral("XMLJobFileFormat"), 3));
    EXPECT_FALSE(controller->hasFeature(QStringLiteral("xmljobfileformat")));

    const std::pair<CAbstractNode*, const char*> references[] = {
        {controller->getSubNode_UsrJob(), "usr.job"},
        {controller->getSubNode_UsrPens(), "usr.pens"},
        {controller->getSubNode_SysJobnodes(), "sys.jobnodes"},
        {controller->getSubNode_SysJob(), "sys.job"},
        {controller->getSubNode_SysJobClassifications(), "sys.job.classifications"}};
    for (const auto& [reference, path] : references) {
        ASSERT_TRUE(reference) << path;
        EXPECT_EQ(reference, controller->findExistingNode(QString::fromLatin1(path))) << path;
    }
    EXPECT_EQ(controller->getSubNode_UsrDataBitmap(), nullptr);

    EXPECT_TRUE(controller->getSubNode_UsrJob()->isJobContainerNode());
    EXPECT_FALSE(controller->getSubNode_UsrPens()->isJobContainerNode());
    EXPECT_TRUE(controller->getSubNode_UsrPens()->isPenContainerNode());
    CAbstractNode* pen = controller->getNode(QStringLiteral("usr.pens.Pen1"));
    EXPECT_TRUE(pen->isPenNode());
    EXPECT_FALSE(pen->isPenSectionNode());
    CAbstractNode* section = controller->getNode(QStringLiteral("usr.pens.Pen1.Power"));
    EXPECT_TRUE(section->isPenSectionNode());
    EXPECT_FALSE(section->isPenNode());
    CAbstractNode* element = controller->getNode(QStringLiteral("usr.job.J0.Rect"));
    EXPECT_TRUE(element->isMoveableJobNode());
    EXPECT_FALSE(controller->getSubNode_UsrJob()->isMoveableJobNode());
    EXPECT_TRUE(controller->getNode(QStringLiteral("usr.job.J0"))->canBeSelected());
    EXPECT_FALSE(controller->getNode(QStringLiteral("usr.job.J0.Rect.Width"))->canBeSelected());

    EXPECT_EQ(controller->getSelectedNode(), controller->findExistingNode(QStringLiteral("usr.job.J0")));
}

TEST_F(ControllerKnowledgeTest, ClassificationsComeFromTheControllersNodes)
{
    CAbstractSystemController* controller = connectedWithTree();
    // "Job" is alone in "Job" and leaves "Organizing" its other types;
    // "Transforming" has no rank (0); the types sort by their "Index".
    EXPECT_EQ(controller->getJobnodeClassifications(),
              QStringList({"Job", "Transforming", "Organizing", "Drawing"}));
    EXPECT_EQ(controller->getJobnodesByClassificationMap(),
              Map({{"Drawing", {"Circle", "Rectangle"}}, {"Organizing", {"Group", "Loop"}}, {"Job", {"Job"}}}));
    EXPECT_EQ(controller->getJobnodeOrder(QStringLiteral("Comment")), 5);
    EXPECT_EQ(controller->getJobnodeOrder(QStringLiteral("None")), 0);
    EXPECT_EQ(controller->getJobnodeClassificationOrder(QStringLiteral("Drawing")), 20);
    EXPECT_EQ(controller->getJobnodeClassificationOrder(QStringLiteral("Job")), -10);
    EXPECT_EQ(controller->getJobnodeClassificationOrder(QStringLiteral("IO")), 0);
    EXPECT_EQ(CAbstractSystemController::getDefaultJobnodeSubType(controller, QStringLiteral("Organizing")),
              QStringLiteral("Group"));
    // An empty "Default" falls back to the built-in type.
    EXPECT_EQ(CAbstractSystemController::getDefaultJobnodeSubType(controller, QStringLiteral("Drawing")),
              QStringLiteral("Rectangle"));
    EXPECT_EQ(controller->getJobnodeSubTypes(),
              QStringList({"Job", "Rectangle", "Circle", "Group", "Loop", "Comment"}));

    EXPECT_EQ(controller->getJobsList(), QStringList({"usr.job.J0", "usr.job.J1", "usr.job.Marking"}));
    ASSERT_EQ(controller->getJobNodes().size(), 3);
    EXPECT_TRUE(controller->getModifiedJobNodeNames().isEmpty());
    sim.nodes->tree().setValue("usr.job.Marking.modified", QorSim::CSimValue::boolean(true));
    sim.nodes->notifyModified("usr.job.Marking.modified");
    ASSERT_TRUE(waitUntil([controller] { return !controller->getModifiedJobNodes().isEmpty(); }));
    EXPECT_EQ(controller->getModifiedJobNodeNames(), QStringList({"Marking"}));

    controller->disconnectDevice();
    EXPECT_EQ(controller->getJobnodeClassificationOrder(QStringLiteral("IO")), 6);
    EXPECT_EQ(controller->getJobnodeClassifications(), CAbstractSystemController::getDefaultJobnodeClassifications());
    EXPECT_TRUE(controller->getJobnodesByClassificationMap().isEmpty());
    EXPECT_TRUE(controller->getJobsList().isEmpty());
}

TEST_F(ControllerKnowledgeTest, WithoutTheNodesOnlyJobIsClassified)
{
    sim.nodes->tree().remove("sys.jobnodes");
    sim.nodes->tree().remove("sys.job.classifications");
    CAbstractSystemController* controller = connectedWithTree();
    EXPECT_EQ(controller->getJobnodeClassifications(), QStringList({"Job"}));
    EXPECT_EQ(controller->getJobnodesByClassificationMap(), Map({{"Job", {"Job"}}}));
}

TEST(JobnodeDefaultsTest, BuiltInClassificationsOrdersAndTypes)
{
    EXPECT_EQ(CAbstractSystemController::getDefaultJobnodeClassifications(),
              QStringList({"Job", "Transforming", "Drawing", "Organizing", "Repeating", "IO", "Support"}));
    const std::pair<const char*, int> orders[] = {
        {"Job", -10}, {"Support", 20}, {"Advanced", 5}, {"transforming", 10}, {"Transform", 10}};
    for (const auto& [name, order] : orders)
        EXPECT_EQ(CAbstractSystemController::getDefaultJobnodeClassificationOrder(QString::fromLatin1(name)), order)
            << name;
    EXPECT_EQ(CAbstractSystemController::getDefaultJobnodeSubType(nullptr, QStringLiteral("Transforming")),
              QStringLiteral("Transform2D"));
    EXPECT_EQ(CAbstractSystemController::getDefaultJobnodeSubType(nullptr, QStringLiteral("Advanced")),
              QStringLiteral("Script"));
    EXPECT_EQ(CAbstractSystemController::getDefaultJobnodeSubType(nullptr, QStringLiteral("Other")), QString());
}

TEST_F(ControllerKnowledgeTest, PlcWordAndMonitorsFollowTheController)
{
    // Kovlink hands the second word on as the state.
    sim.commands.session->setPlcState(0, (1u << 5) | (1u << 4));
    CAbstractSystemController* controller = addController();
    QSignalSpy load(controller, &CAbstractSystemController::cpuLoadChanged);
    QSignalSpy memory(controller, &CAbstractSystemController::memoryUsageChanged);
    ASSERT_TRUE(connectThreaded(controller));
    EXPECT_TRUE(controller->isJobActive());
    EXPECT_TRUE(controller->isJobReady());
    ASSERT_TRUE(waitUntil([&] { return load.size() >= 1 && memory.size() >= 1; }));
    EXPECT_EQ(load.last().at(0).toInt(), 25);
    EXPECT_EQ(memory.last().at(0).toFloat(), 12.5f);

    sim.nodes->tree().setValue("stat.cpu.load", QorSim::CSimValue::int32(80));
    sim.nodes->notifyModified("stat.cpu.load");
    auto* cpu = qobject_cast<CIntVariableNode*>(controller->getNode(QStringLiteral("stat.cpu.load")));
    ASSERT_TRUE(cpu);
    ASSERT_TRUE(waitUntil([cpu] { return cpu->getValue() == 80; }));
    const int before = load.size();
    cpu->processNodeValueChanged();
    ASSERT_TRUE(waitUntil([&] { return load.size() == before + 1; }));
    EXPECT_EQ(load.last().at(0).toInt(), 80);

    QSignalSpy plc(controller, &CAbstractSystemController::plcStateChanged);
    controller->disconnectDevice();
    EXPECT_GE(plc.size(), 1);
    EXPECT_FALSE(controller->isJobActive());
    EXPECT_EQ(controller->getSubNode_UsrJob(), nullptr);
    EXPECT_EQ(controller->getSelectedNode(), nullptr);
    EXPECT_FALSE(controller->hasFeature(QStringLiteral("XMLJobFileFormat")));
    EXPECT_EQ(controller->getFeatureList()->count(), 0);
}

TEST_F(ControllerKnowledgeTest, AFailedPlcQueryLeavesTheWordAtZero)
{
    sim.commands.session->setPlcState(0, (1u << 5) | (1u << 4));
    sim.simulator.setCommandHandler("PLC_GetState", [](const QorSim::CCommandContext& context) {
        return QorSim::CAnswer::nak(context.requestId());
    });
    CAbstractSystemController* controller = connectedWithTree();
    EXPECT_FALSE(controller->isJobActive());
    EXPECT_FALSE(controller->isJobReady());
}

TEST_F(ControllerKnowledgeTest, ClientTimeIsWrittenOncePerSecondWithTheFeatureOnly)
{
    addFeature("ClientTime");
    CAbstractSystemController* controller = connectedWithTree();
    controller->setUseClientTime(true);
    ASSERT_TRUE(waitUntil([&] { return writtenTexts("stat.clienttime.TimeStr").size() >= 3; },
        TestSupport::WaitBoundMs));
    controller->setUseClientTime(false);
    const std::vector<std::string> times = writtenTexts("stat.clienttime.TimeStr");
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (const std::string& time : times)
        EXPECT_TRUE(clock.match(QString::fromStdString(time)).hasMatch()) << time;
    EXPECT_EQ(std::set<std::string>(times.begin(), times.end()).size(), times.size());
    const std::vector<std::string> dates = writtenTexts("stat.clienttime.DateStr");
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(QString::fromStdString(dates.front()), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_F(ControllerKnowledgeTest, ClientTimeNeedsTheFeature)
{
    CAbstractSystemController* controller = connectedWithTree();
    controller->setUseClientTime(true);
    waitUntil([] { return false; }, 1200);
    EXPECT_TRUE(writtenTexts("stat.clienttime.TimeStr").empty());
}

namespace {

std::string takeText(char* text)
{
    const std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

} // namespace

TEST_F(ControllerKnowledgeTest, ConnectedControllerTakesBothPathsJoined)
{
    CAbstractSystemController* controller = connectedWithTree();
    const HController handle = controller->getControllerHandle();
    controller->setFontPath(QStringList{"/fonts/a", "/fonts/b"});
    controller->setPenPath(QStringList{"/pens/a", "/pens/b"});
    EXPECT_EQ(takeText(GetFontPath(handle)), "/fonts/a;/fonts/b");
    EXPECT_EQ(takeText(GetPenPath(handle)), "/pens/a;/pens/b");
    controller->setPenPath(QStringLiteral("/pens/c"));
    EXPECT_EQ(takeText(GetPenPath(handle)), "/pens/c");
}

TEST(RequestLogTest, AnExistingLogIsDeletedOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("requests.log");
    const auto writeOld = [&]() {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    };
    writeOld();
    CAbstractSystemController::setRequestLogFile(path, false, 10);
    EXPECT_TRUE(QFile::exists(path));
    CAbstractSystemController::setRequestLogFile(path, true, 10);
    EXPECT_FALSE(QFile::exists(path));
    CAbstractSystemController::disableRequestLog();
}
