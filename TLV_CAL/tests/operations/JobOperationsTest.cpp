// Job operations of a controller connected to the simulator: selection and
// marking, special jobs, job lines, job-node transformations and job files.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/JobCommands.h"
#include "QorSim/JobSelection.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/operations/KovlinkFunctionWorker.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTransform>

#include <chrono>
#include <cmath>
#include <optional>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

class JobOperationsTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        QorSim::installDumpCommands(sim.simulator, sim.nodes);
        selection = std::make_unique<QorSim::CJobSelection>(sim.simulator, sim.nodes, sim.commands.jobs);
        plc = QorSim::installPlcStateCommands(sim.simulator, sim.commands);
        CControllerTest::SetUp();
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                         [this](uint id, bool success) { results.insert(id, success); });
    }

    bool ended(uint id) { return id != 0 && waitUntil([&] { return results.contains(id); }, 10000); }
    // Whether the operation ended, and with success.
    bool succeeded(uint id) { return ended(id) && results.value(id); }
    size_t requests(const std::string& command)
    {
        size_t count = 0;
        for (const auto& frame : sim.simulator.frames().frames())
            count += frame.isRequest() && frame.command == command ? 1 : 0;
        return count;
    }
    HNodeObject handleOf(const char* path) { return controller->getNodeHandle(QLatin1String(path)); }

    std::unique_ptr<QorSim::CJobSelection> selection;
    std::shared_ptr<QorSim::CPlcStateCommands> plc;
    CAbstractSystemController* controller = nullptr;
    QMap<uint, bool> results;
};

} // namespace

TEST_F(JobOperationsTest, SelectionAndMarkingReachTheControllerAndComeBackThroughItsState)
{
    // Connected with no job selected: nothing to deselect.
    sim.nodes->tree().setValue("stat.job.SelectedNode", QorSim::CSimValue::string(""));
    controller->disconnectDevice();
    ASSERT_TRUE(connectThreaded(controller));
    EXPECT_EQ(controller->getSelectedNode(), nullptr);
    EXPECT_EQ(controller->deselectJob(), 0u);
    EXPECT_EQ(controller->selectJob(static_cast<CAbstractNode*>(nullptr)), 0u);

    ASSERT_TRUE(succeeded(controller->selectJob(QStringLiteral("usr.job.J1"))));
    std::string typeText;
    QorSim::CSimValue selected;
    ASSERT_TRUE(sim.nodes->tree().nodeInfo("stat.job.SelectedNode", typeText, selected));
    EXPECT_EQ(selected.text, "usr.job.J1");

    plc->announce(QorSim::CPlcStateCommands::kJobReady);
    ASSERT_TRUE(succeeded(controller->startJob()));
    EXPECT_TRUE(waitUntil([&] { return (plc->word() & QorSim::CPlcStateCommands::kJobActive) != 0; }));

    // A controller that reads its state anew reports the selection and the running job.
    controller->disconnectDevice();
    ASSERT_TRUE(connectThreaded(controller));
    ASSERT_NE(controller->getSelectedNode(), nullptr);
    EXPECT_EQ(controller->getSelectedNode()->getFullName(), QStringLiteral("usr.job.J1"));
    EXPECT_TRUE(controller->isJobActive());

    ASSERT_TRUE(succeeded(controller->abortJob()));
    EXPECT_TRUE(waitUntil([&] { return (plc->word() & QorSim::CPlcStateCommands::kJobActive) == 0; }));
    ASSERT_TRUE(succeeded(controller->deselectJob()));
    ASSERT_TRUE(sim.nodes->tree().nodeInfo("stat.job.SelectedNode", typeText, selected));
    EXPECT_EQ(selected.text, "");
}

TEST_F(JobOperationsTest, SpecialJobsEndWithTheirOwnSignalOnly)
{
    QorSim::CSpecialJobAnnouncer announcer(sim.simulator, sim.commands.jobs, sim.nodes, std::chrono::milliseconds(0));
    struct CCreated
    {
        bool success;
        HNodeObject node;
    };
    QMap<uint, CCreated> created;
    QObject::connect(controller, &CAbstractSystemController::specialJobCreated, controller,
                     [&](uint id, bool success, HNodeObject node) { created.insert(id, {success, node}); });
    CReportRecorder reports;

    const uint made = controller->beginSpecialJob(QStringLiteral("Cal"), true);
    const uint unnamed = controller->beginSpecialJob(QString(), false);
    ASSERT_TRUE(waitUntil([&] { return created.contains(made) && created.contains(unnamed); },
        TestSupport::WaitBoundMs));
    waitUntil([] { return false; }, 100);

    EXPECT_TRUE(created.value(made).success);
    EXPECT_EQ(created.value(made).node, handleOf("usr.job.Cal"));
    EXPECT_FALSE(created.value(unnamed).success);
    EXPECT_EQ(created.value(unnamed).node, TLV_INVALID_HANDLE_VALUE);
    EXPECT_TRUE(results.isEmpty());
    EXPECT_FALSE(controller->isOperationRunning(made));
    EXPECT_FALSE(controller->isOperationRunning(unnamed));
    ASSERT_EQ(reports.reports().size(), 1);
    EXPECT_EQ(reports.reports().first().parameters.value("PARAM").toString(), QStringLiteral("fileName"));

    EXPECT_TRUE(succeeded(controller->endSpecialJob()));
}

TEST_F(JobOperationsTest, JobLinesArriveInEveryPacketWithTheCycleId)
{
    struct CPacket
    {
        uint cycle;
        int current;
        int last;
    };
    QList<CPacket> packets;
    QObject::connect(controller, &CAbstractSystemController::newJobLinesPacket, controller,
                     [&](CAbstractSystemController*, CAbstractNode*, uint cycle, int, int current, int last, QByteArray) {
                         packets.append({cycle, current, last});
                     });
    sim.commands.jobs->setLines(sim.commands.jobs->lines(), 3);

    EXPECT_EQ(controller->startGetJobLines(TLV_INVALID_HANDLE_VALUE, 1, 5), 0u);
    ASSERT_TRUE(succeeded(controller->startGetJobLines(handleOf("usr.job.J0"), 1, 77)));
    ASSERT_TRUE(waitUntil([&] { return packets.size() == 3; }));
    for (int i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i].cycle, 77u);
        EXPECT_EQ(packets[i].current, i + 1);
        EXPECT_EQ(packets[i].last, i == 2 ? 1 : 0);
    }

    // A number instead of lines (-8 from Kovlink) still ends well.
    sim.commands.jobs->setLinesAnswer(QorSim::CJobState::LinesAnswer::Integer);
    CReportRecorder reports;
    EXPECT_TRUE(succeeded(controller->startGetJobLines(handleOf("usr.job.J0"), 0, 78)));
    EXPECT_TRUE(reports.reports().isEmpty());
    EXPECT_TRUE(succeeded(controller->abortGetJobLines()));
}

TEST_F(JobOperationsTest, TransformationsSendKovlinksSixNumbersOrNothingWhenTheGeometryStays)
{
    const HNodeObject job = handleOf("usr.job.J0");
    const QList<HNodeObject> nodes{handleOf("usr.job.J0.Rect"), handleOf("usr.job.J0.Label")};
    const QList<HNodeObject> none;
    QTransform skew;
    skew.setMatrix(1, 2, 0, 0, 1, 0, 0, 0, 1);
    const struct
    {
        const char* what;
        std::function<uint()> start;
        bool success;
        std::string mode; // empty: nothing may be sent
        std::vector<float> values;
    } cases[] = {
        {"slant", [&] { return controller->jobNodesSlant(job, nodes, {0.5, 0}, {10, 20}); }, true, "Matrix",
         {1, 0.5f, -10, 0, 1, 0}},
        {"transform m12", [&] { return controller->jobNodesTransform(job, nodes, skew); }, true, "Matrix",
         {1, 0, 0, 2, 1, 0}},
        {"offset", [&] { return controller->jobNodesOffset(job, nodes, {3, -4}); }, true, "Offset", {3, -4}},
        {"rotation", [&] { return controller->jobNodesRotate(job, nodes, 45.0f, {1, 2}); }, true, "Rotate",
         {1, 2, 45}},
        {"scale one", [&] { return controller->jobNodesScale(job, nodes, {1, 1}, {5, 6}); }, true, "Scale",
         {5, 6, 1, 1}},
        {"offset zero", [&] { return controller->jobNodesOffset(job, nodes, {0, 0}); }, true, "", {}},
        {"rotation zero", [&] { return controller->jobNodesRotate(job, nodes, 0.0f, {1, 2}); }, true, "", {}},
        {"scale factor zero", [&] { return controller->jobNodesScale(job, nodes, {1, 0}, {0, 0}); }, true, "", {}},
        {"slant zero", [&] { return controller->jobNodesSlant(job, nodes, {0, 0}, {3, 3}); }, true, "", {}},
        {"no nodes", [&] { return controller->jobNodesOffset(job, none, {0, 0}); }, false, "", {}},
    };
    for (const auto& c : cases) {
        const size_t before = sim.commands.jobs->transforms().size();
        CReportRecorder reports;
        const uint id = c.start();
        ASSERT_TRUE(ended(id)) << c.what;
        EXPECT_EQ(results.value(id), c.success) << c.what;
        const auto transforms = sim.commands.jobs->transforms();
        if (c.mode.empty()) {
            EXPECT_EQ(transforms.size(), before) << c.what;
        } else {
            ASSERT_EQ(transforms.size(), before + 1) << c.what;
            EXPECT_EQ(transforms.back().mode, c.mode) << c.what;
            EXPECT_EQ(transforms.back().values, c.values) << c.what;
        }
        if (!c.success) {
            ASSERT_EQ(reports.reports().size(), 1) << c.what;
            EXPECT_EQ(reports.reports().first().parameters.value("PARAM").toString(), QStringLiteral("nodesToModify"));
        }
    }

    // A rotation keeps its sense: the recorded map turns (1, 0) into (0, 1).
    ASSERT_TRUE(succeeded(controller->jobNodesTransform(job, nodes, QTransform().rotate(90))));
    const std::vector<float> m = sim.commands.jobs->transforms().back().values;
    ASSERT_EQ(m.size(), 6u);
    EXPECT_NEAR(m[0] * 1 + m[1] * 0 + m[2], 0.0, 1e-6);
    EXPECT_NEAR(m[3] * 1 + m[4] * 0 + m[5], 1.0, 1e-6);
}

TEST_F(JobOperationsTest, WithoutACollectionNothingIsSent)
{
    // Kovlink gives no collection (0) for a controller it does not know.
    const size_t before = sim.commands.jobs->transforms().size();
    CReportRecorder reports;
    std::optional<bool> finished;
    auto* worker = new CKovlinkFunctionWorker(controller, 500, 424242);
    QObject::connect(worker, &CKovlinkFunctionWorker::finished, controller,
                     [&](uint, bool success) { finished = success; });
    QMetaObject::invokeMethod(worker, "jobNodesOffset", Qt::QueuedConnection, Q_ARG(HNodeObject, handleOf("usr.job.J0")),
                              Q_ARG(QList<HNodeObject>, QList<HNodeObject>{handleOf("usr.job.J0.Rect")}),
                              Q_ARG(QPointF, QPointF(1, 1)));
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    EXPECT_FALSE(*finished);
    ASSERT_EQ(reports.reports().size(), 1);
    EXPECT_EQ(reports.reports().first().identifier, CAL_APIFunctionCallFailed);
    EXPECT_EQ(reports.reports().first().parameters.value("NAME").toString(), QStringLiteral("CreateNodeObjectCollection"));
    EXPECT_EQ(sim.commands.jobs->transforms().size(), before);
}

TEST_F(JobOperationsTest, LoadingWithClearFirstAnnouncesEveryJobBeforeTheRequestLeaves)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("J0.job"));
    ASSERT_TRUE(succeeded(controller->saveJob(file, QStringLiteral("J0"), 0, 0)));
    ASSERT_TRUE(QFile::exists(file));

    QList<HNodeObject> announced;
    size_t framesAtAnnouncement = 0;
    QObject::connect(controller, qOverload<HController, HNodeObject>(&CAbstractSystemController::subtreeDeleting), controller,
                     [&](HController, HNodeObject node) {
                         announced << node;
                         framesAtAnnouncement = sim.simulator.frames().frames().size();
                     });
    const size_t framesBefore = sim.simulator.frames().frames().size();
    const uint cleared = controller->loadJob(file, true, false);
    EXPECT_EQ(announced, (QList<HNodeObject>{handleOf("usr.job.J0"), handleOf("usr.job.J1")}));
    EXPECT_EQ(framesAtAnnouncement, framesBefore);
    EXPECT_TRUE(succeeded(cleared));

    announced.clear();
    EXPECT_TRUE(succeeded(controller->loadJob(file, false, true)));
    EXPECT_TRUE(announced.isEmpty());
}

TEST_F(JobOperationsTest, SavingChoosesTheFileFormByItsSuffixAndTheFeature)
{
    QTemporaryDir folder;
    const struct
    {
        bool feature;
        const char* file;
        bool xml;
    } cases[] = {
        {true, "a.JOBX", true},  {true, "b.xml", true},   {true, "c.job", false},
        {false, "d.JOBX", true}, {false, "e.xml", false}, {false, "f.XmL", false},
    };
    bool connectedWithFeature = true;
    for (const auto& c : cases) {
        if (c.feature != connectedWithFeature) {
            sim.commands.session->setFeatures({});
            controller->disconnectDevice();
            ASSERT_TRUE(connectThreaded(controller));
            connectedWithFeature = c.feature;
        }
        const size_t xml = requests("XMLDump");
        const size_t dump = requests("ND_QorDump");
        CReportRecorder reports;
        const uint id = controller->saveJob(folder.filePath(QLatin1String(c.file)), QStringLiteral("J0"), 1, 0);
        ASSERT_TRUE(ended(id)) << c.file;
        EXPECT_EQ(requests("ND_QorDump") - dump, c.xml ? 0u : 1u) << c.file;
        if (!c.xml || c.feature) {
            EXPECT_TRUE(results.value(id)) << c.file;
            EXPECT_EQ(requests("XMLDump") - xml, c.xml ? 1u : 0u) << c.file;
            continue;
        }
        // Kovlink cannot write the XML form for a controller without the feature.
        EXPECT_FALSE(results.value(id)) << c.file;
        ASSERT_EQ(reports.reports().size(), 1) << c.file;
        EXPECT_EQ(reports.reports().first().place, QStringLiteral("CKovlinkFunctionWorker::saveJobXML()"));
    }

    // A folder that is not there: nothing saved, and said so.
    CReportRecorder reports;
    const uint failed = controller->saveJob(folder.filePath(QStringLiteral("missing/x.job")), QStringLiteral("J0"), 0, 0);
    ASSERT_TRUE(ended(failed));
    EXPECT_FALSE(results.value(failed));
    EXPECT_EQ(reports.reports().size(), 1);
}
