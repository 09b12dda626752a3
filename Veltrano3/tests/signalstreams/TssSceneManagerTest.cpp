// The signal-stream scene manager following a controller on the simulator:
// which nodes exist while its data manager operates, channel updates,
// colours, display settings and the paint mode of the height map.
#include "support/BridgeFixture.h"
#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"
#include "support/StartupScenario.h"
#include "support/TssFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringListOption.h"
#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/scene/GradientLegendTextureImage.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/QmdTopologyLegendSceneNode.h"
#include "Veltrano3/signalstreams/QmdTopologyMaterial.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"
#include "Veltrano3/signalstreams/TssCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssLayerColorManager.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleSceneNode.h"

#include <Qt3DRender/QNoDepthMask>
#include <Qt3DRender/QRenderPass>

#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Runs a CTssSceneManager against a simulated controller and compares its node list, signals,
// colours and legend range with expected values. The fixture tests build their own controller and
// drive it by connecting, closing the connection or announcing a new channel list; because answers
// can arrive later, they poll with waitUntil before checking. The two startup scenarios need the
// program's option set, so they are run by name from the last test, in order and over one home
// directory, with the second reading what the first wrote. Throughout, nodes are identified by the
// key strings below, and the expected key lists are in the order the manager returns them.
const QString Commanded = QStringLiteral("CommandedScannerPositionXYZ");
const QString Tracked = QStringLiteral("TrackedScannerPositionXYZ");
const QString Spot = QStringLiteral("Spot_Position_XYZ");
// A combination's key is the digital or temperature channel, a dot, its axis, then @ and the
// cartesian channel it is drawn over. The tests split it at the @ to find the cartesian part.
const QString CommandedGate = QStringLiteral("CommandedLaserSwitchingTime.Gate@CommandedScannerPositionXYZ");
const QString TrackedGate = QStringLiteral("TrackedLaserSwitchingTime.Gate@TrackedScannerPositionXYZ");
const QString Heat = QStringLiteral("PyrometerTemperature.Celsius@TrackedScannerPositionXYZ");
const QString Topology = QStringLiteral("QMD_Topology");
const QString Legend = QStringLiteral("QMD_Topology_Legend");

// Tracked stands before Commanded here, and QmdB before QmdA, so an expectation of sorted keys
// cannot pass merely because the manager kept the order of this list.
std::vector<QorSim::CSimChannel> sceneChannels()
{
    return {{"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
            {"CommandedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
            {"Spot_Position_XYZ", "mmCartesianSample", {"X", "Y", "Z"}},
            {"TrackedLaserSwitchingTime", "digital16bit", {"Gate"}},
            {"CommandedLaserSwitchingTime", "digital16bit", {"Gate"}},
            {"PyrometerTemperature", "degreeCelsius", {"Celsius"}},
            {"QmdB", "qmdPayload", {}},
            {"QmdA", "qmdPayload", {}}};
}

// Takes the list by value, so the caller's copy stays whole and calls can be chained to drop one
// channel after another. A name that is not in the list leaves it unchanged.
std::vector<QorSim::CSimChannel> without(std::vector<QorSim::CSimChannel> channels, const std::string& name)
{
    channels.erase(std::remove_if(channels.begin(), channels.end(),
                                  [&name](const QorSim::CSimChannel& channel) { return channel.name == name; }),
                   channels.end());
    return channels;
}

// The key under which the manager keeps a node, and what kind it is.
QString keyOf(CVectorEditorSceneNode* node)
{
    // The legend gets a fixed key, tested before the channel data. The height map goes through
    // channelName(), which yields QMD_Topology rather than the name of the payload channel it
    // shows. A node of neither kind gives a null string, which matches no expected key.
    if (qobject_cast<CQmdTopologyLegendSceneNode*>(node))
        return Legend;
    if (auto* data = dynamic_cast<CTssSceneNodeData*>(node))
        return data->channelName();
    return QString();
}

QString kindOf(CVectorEditorSceneNode* node)
{
    return QString::fromLatin1(node->metaObject()->className());
}

// The map would fold two nodes with the same key into one, so a duplicate shows up only in the
// list from keys(). The first test therefore checks both.
std::map<QString, QString> nodesByKey(const CTssSceneManager& manager)
{
    std::map<QString, QString> nodes;
    for (CVectorEditorSceneNode* node : manager.tssSceneNodes())
        nodes[keyOf(node)] = kindOf(node);
    return nodes;
}

// Keeps the manager's own order and any duplicates, so a comparison with a literal list checks
// presence, order and count together.
QStringList keys(const CTssSceneManager& manager)
{
    QStringList names;
    for (CVectorEditorSceneNode* node : manager.tssSceneNodes())
        names << keyOf(node);
    return names;
}

// The vector editor's layers that the manager puts its nodes under.
struct Layers
{
    // Samples, combinations and the height map share the one tssData parent, while the legend goes
    // under viewport. Disabling tssData therefore reaches the height map but not the legend's own
    // branch.
    Layers()
    {
        tssData.setObjectName(QStringLiteral("TssData"));
        viewport.setObjectName(QStringLiteral("ViewportLayer"));
    }
    void attach(CTssSceneManager& manager)
    {
        manager.setOwner(&owner);
        manager.setSampleParentSceneNode(&tssData);
        manager.setCombinationParentSceneNode(&tssData);
        manager.setTopologyParentSceneNode(&tssData);
        manager.setViewportLayerSceneNode(&viewport);
    }
    // Must stay ahead of the two nodes: their initialisers take its address, and members are built
    // in declaration order.
    QObject owner;
    CVectorEditorSceneNode tssData{nullptr, &owner};
    CVectorEditorSceneNode viewport{nullptr, &owner};
};

class TssSceneManagerTest : public CTssTest
{
protected:
    void SetUp() override
    {
        CTssTest::SetUp();
        layers.attach(sceneManager);
    }

    // Changes the simulator's channel list at run time; waits for the
    // manager's answer.
    bool announce(const std::vector<QorSim::CSimChannel>& channels)
    {
        // The spy has to exist before the announcement, or an early answer would be missed. The
        // wait wants exactly one signal, so an update that emitted two before the next poll would
        // end as a failure. A zero from announceChannelUpdate() also counts as failure and skips
        // the wait.
        QSignalSpy changed(&sceneManager, &CTssSceneManager::tssSceneNodesChanged);
        sim.commands.data->setChannels(channels);
        if (sim.commands.data->signalStreams()->announceChannelUpdate() == 0)
            return false;
        return waitUntil([&] { return changed.size() == 1; });
    }

    // Declared before the manager: the nodes outlive it, as in the view.
    Layers layers;
    CTssSceneManager sceneManager;
};

TEST_F(TssSceneManagerTest, NoNodesUntilTheDataManagerOperatesThenAllAtOnce)
{
    sim.commands.data->setChannels(sceneChannels());
    controller = addController();
    ASSERT_NE(nullptr, controller);
    manager = controller->getTssDataManager();
    QSignalSpy changed(&sceneManager, &CTssSceneManager::tssSceneNodesChanged);
    // Attached while the data manager is not yet operating: the manager remembers the controller
    // but builds nothing and stays silent. The nodes must then come from the connection below
    // without a second call.
    sceneManager.setViewedController(controller);
    EXPECT_TRUE(sceneManager.tssSceneNodes().isEmpty());
    EXPECT_EQ(0, changed.size());

    ASSERT_TRUE(connectThreaded(controller));
    ASSERT_TRUE(waitUntil([&] { return changed.size() >= 1; }));
    const std::map<QString, QString> expected = {
        {CommandedGate, "CTssDigitalAxisOverCartesianSampleSceneNode"},
        {Commanded, "CTssCartesianSampleSceneNode"},
        {Topology, "CQmdTopologySceneNode"},
        {Legend, "CQmdTopologyLegendSceneNode"},
        {Spot, "CTssCartesianSampleSceneNode"},
        {TrackedGate, "CTssDigitalAxisOverCartesianSampleSceneNode"},
        {Tracked, "CTssCartesianSampleSceneNode"},
    };
    EXPECT_EQ(expected, nodesByKey(sceneManager)) << keys(sceneManager).join(", ").toStdString();
    // Plain string order decides: CommandedLaser sorts before CommandedScanner because L precedes
    // S, and QMD_Topology precedes QMD_Topology_Legend because it is its prefix.
    EXPECT_EQ(QStringList({CommandedGate, Commanded, Topology, Legend, Spot, TrackedGate, Tracked}), keys(sceneManager))
        << "in key order";
    // The earlier wait ends at the first signal. This pause gives a late second one time to
    // arrive, so the count of one shows that all nodes were announced together.
    QTest::qWait(50);
    EXPECT_EQ(1, changed.size());

    // The two built-in combinations, commanded first; no temperature
    // combination without the option.
    EXPECT_LT(manager->channelId(CommandedGate), manager->channelId(TrackedGate));
    // An id of 0 means that the data manager has no channel registered under that name, which is
    // how absence is checked here and for the second payload channel below.
    EXPECT_EQ(0u, manager->channelId(Heat));

    for (CVectorEditorSceneNode* node : sceneManager.tssSceneNodes()) {
        SCOPED_TRACE(keyOf(node).toStdString());
        EXPECT_EQ(&layers.owner, node->owner());
        EXPECT_FALSE(node->isEnabled()) << "the view enables the layers";
        EXPECT_EQ(keyOf(node) == Legend ? &layers.viewport : &layers.tssData, node->parentNode());
        if (auto* data = dynamic_cast<CTssSceneNodeData*>(node)) {
            EXPECT_EQ(controller, data->controller());
            // The height map is left out because its key is a fixed name while its id belongs to a
            // payload channel. That id is compared separately at the end of the test.
            if (keyOf(node) != Topology) {
                EXPECT_EQ(manager->channelId(keyOf(node)), data->channelId());
            }
        }
    }
    // Index 4 is the spot channel in key order. The object name is the class name, an underscore
    // and the key.
    EXPECT_EQ(QStringLiteral("CTssCartesianSampleSceneNode_Spot_Position_XYZ"),
              sceneManager.tssSceneNodes().at(4)->objectName());

    // The first payload channel only.
    const QStringList payloads = manager->getQmdPayloadChannels();
    ASSERT_EQ(2, payloads.size());
    CQmdTopologySceneNode* topology = sceneManager.topologySceneNode();
    ASSERT_NE(nullptr, topology);
    ASSERT_NE(nullptr, sceneManager.topologyLegendSceneNode());
    EXPECT_EQ(manager->channelId(payloads.first()), topology->channelId());
    EXPECT_NE(0u, topology->channelId());
    EXPECT_EQ(0u, manager->channelId(payloads.last()));
}

TEST_F(TssSceneManagerTest, ADisconnectRemovesEveryNodeAndOnlyANewAttachBuildsAgain)
{
    ASSERT_TRUE(connectWith(sceneChannels()));
    QSignalSpy changed(&sceneManager, &CTssSceneManager::tssSceneNodesChanged);
    // The controller already operates here, so the nodes are built inside this call and the signal
    // can be counted straight away, without waiting.
    sceneManager.setViewedController(controller);
    EXPECT_EQ(1, changed.size());
    const QList<CVectorEditorSceneNode*> built = sceneManager.tssSceneNodes();
    ASSERT_EQ(7, built.size());

    sceneManager.setViewedController(controller);
    EXPECT_EQ(1, changed.size()) << "the same controller again";
    EXPECT_EQ(built, sceneManager.tssSceneNodes());

    // QPointer turns null when its object is destroyed. This tells real deletion from nodes that
    // were merely dropped from the manager's list; the raw pointers in built must not be used
    // after the disconnect.
    QList<QPointer<CVectorEditorSceneNode>> watched;
    for (CVectorEditorSceneNode* node : built)
        watched << node;
    sim.simulator.closeClientConnection();
    ASSERT_TRUE(waitUntil([&] { return manager->operationState() == NotOperating; }));
    EXPECT_TRUE(waitUntil([&] { return sceneManager.tssSceneNodes().isEmpty(); }));
    for (const QPointer<CVectorEditorSceneNode>& node : watched)
        EXPECT_TRUE(node.isNull()) << "deleted at once";
    EXPECT_EQ(nullptr, sceneManager.topologySceneNode());
    EXPECT_EQ(nullptr, sceneManager.topologyLegendSceneNode());
    EXPECT_TRUE(layers.tssData.childNodes().isEmpty());

    // The controller connects again: nothing until the view attaches it.
    ASSERT_TRUE(connectThreaded(controller));
    ASSERT_EQ(Operating, manager->operationState());
    // Gives a queued reaction time to show itself before the list is checked for emptiness. The
    // signal count is still 1 afterwards, so neither the disconnect nor the reconnect announced
    // anything.
    QTest::qWait(50);
    EXPECT_TRUE(sceneManager.tssSceneNodes().isEmpty());
    EXPECT_EQ(1, changed.size());
    sceneManager.setViewedController(controller);
    EXPECT_EQ(7, sceneManager.tssSceneNodes().size());
    EXPECT_EQ(2, changed.size());

    sceneManager.setViewedController(nullptr);
    EXPECT_TRUE(sceneManager.tssSceneNodes().isEmpty());
    EXPECT_EQ(2, changed.size()) << "detaching says nothing";
}

TEST_F(TssSceneManagerTest, ChannelUpdatesTouchOnlyTheNodesOfTheirChannels)
{
    ASSERT_TRUE(connectWith(sceneChannels()));
    sceneManager.setViewedController(controller);
    // Asked from the manager instead of written as a name, because which payload channel comes
    // first is the data manager's decision.
    const QString firstPayload = manager->getQmdPayloadChannels().first();

    struct Step
    {
        const char* name;
        std::vector<QorSim::CSimChannel> channels;
        QStringList keys;
        QStringList added;
    };
    // Each list is cut from the one before, so the steps build on one another and must run in this
    // order. By the third step the tracked position, the tracked gate and the shown payload
    // channel are all gone.
    std::vector<QorSim::CSimChannel> channels = without(sceneChannels(), "TrackedScannerPositionXYZ");
    const std::vector<QorSim::CSimChannel> noTrackedCartesian = channels;
    channels = without(channels, "TrackedLaserSwitchingTime");
    const std::vector<QorSim::CSimChannel> noTrackedGate = channels;
    channels = without(channels, firstPayload.toStdString());
    const std::vector<QorSim::CSimChannel> noFirstPayload = channels;
    const Step steps[] = {
        {"a cartesian channel with its own node: only that node goes", noTrackedCartesian,
         {CommandedGate, Commanded, Topology, Legend, Spot, TrackedGate},
         {}},
        {"a digital channel without a node: its combinations go", noTrackedGate,
         {CommandedGate, Commanded, Topology, Legend, Spot},
         {}},
        {"the shown payload channel: the height map and its legend go", noFirstPayload,
         {CommandedGate, Commanded, Spot},
         {}},
        {"channels back: their nodes and combinations come again", sceneChannels(),
         {CommandedGate, Commanded, Topology, Legend, Spot, TrackedGate, Tracked},
         {"TrackedLaserSwitchingTime", "TrackedScannerPositionXYZ", firstPayload}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CapturedDebugOutput output;
        ASSERT_TRUE(announce(step.channels));
        EXPECT_EQ(step.keys, keys(sceneManager));
        QStringList traced;
        for (const QString& line : CapturedDebugOutput::lines()) {
            // Skips whatever precedes the word and the seven characters of "Adding " itself, so a
            // line ending in "Adding TrackedLaserSwitchingTime" yields TrackedLaserSwitchingTime.
            // Both lists are sorted afterwards because the order of these lines is not part of the
            // expectation.
            const int at = line.indexOf(QLatin1String("Adding "));
            if (at >= 0)
                traced << line.mid(at + 7);
        }
        traced.sort();
        QStringList added = step.added;
        added.sort();
        EXPECT_EQ(added, traced);
    }
    // The returned payload channel is shown again, under its own id.
    ASSERT_NE(nullptr, sceneManager.topologySceneNode());
    // The id is looked up again by name after the update, so the check holds whether or not the
    // channel came back with its former number.
    EXPECT_EQ(manager->channelId(firstPayload), sceneManager.topologySceneNode()->channelId());
}

TEST_F(TssSceneManagerTest, TheLegendFollowsTheRangeTheHeightMapUses)
{
    ASSERT_TRUE(connectWith(sceneChannels()));
    sceneManager.setViewedController(controller);
    CQmdTopologySceneNode* topology = sceneManager.topologySceneNode();
    CQmdTopologyLegendSceneNode* legend = sceneManager.topologyLegendSceneNode();
    ASSERT_NE(nullptr, topology);
    ASSERT_NE(nullptr, legend);
    EXPECT_EQ(0.0f, legend->textureImage()->minimum()) << "the material's range at creation";
    EXPECT_EQ(1.0f, legend->textureImage()->maximum());

    // The four values differ, so the legend's range shows which pair was read: zMin and zMax with
    // automatic scaling, mMin and mMax with manual scaling.
    topology->material()->setZMin(-2.0f);
    topology->material()->setZMax(3.0f);
    topology->material()->setMMin(10.0f);
    topology->material()->setMMax(20.0f);
    struct Row
    {
        const char* name;
        QObject* sender;
        bool manualScaling;
        float minimum;
        float maximum;
    };
    QObject stranger;
    // The rows depend on their order. The last one turns manual scaling off, which would give -2
    // to 3 if the sender were accepted; the 10 to 20 left by the row before proves that the call
    // was ignored.
    const Row rows[] = {
        {"automatic", topology, false, -2.0f, 3.0f},
        {"manual", topology, true, 10.0f, 20.0f},
        {"another sender changes nothing", &stranger, false, 10.0f, 20.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        topology->material()->setManualScaling(row.manualScaling);
        sceneManager.process_qmdTopologyBoundsChanged(row.sender);
        EXPECT_EQ(row.minimum, legend->textureImage()->minimum());
        EXPECT_EQ(row.maximum, legend->textureImage()->maximum());
    }

    // The node takes the data's bounds and its signal reaches the manager;
    // it needs an enabled parent.
    auto* data = qobject_cast<CTssQmdTopologyData*>(manager->getGeometry(topology->channelId()));
    ASSERT_NE(nullptr, data);
    // Back to automatic scaling, otherwise the legend would go on showing the manual 10 to 20 and
    // the comparison with the data's bounds would fail.
    topology->material()->setManualScaling(false);
    QSignalSpy bounds(topology, &CQmdTopologySceneNode::boundsChanged);
    // Under a disabled parent the node neither emits nor takes the new bounds, so zMin is still
    // the -2 set above.
    layers.tssData.setEnabled(false);
    topology->processBoundsChanged();
    EXPECT_EQ(0, bounds.size());
    EXPECT_EQ(-2.0f, topology->material()->zMin());
    layers.tssData.setEnabled(true);
    topology->processBoundsChanged();
    ASSERT_EQ(1, bounds.size());
    EXPECT_EQ(topology, bounds.first().first().value<QObject*>());
    EXPECT_EQ(data->zMin(), topology->material()->zMin());
    EXPECT_EQ(data->zMax(), topology->material()->zMax());
    // Nothing calls process_qmdTopologyBoundsChanged here, so the legend can only have changed
    // through the node's signal.
    EXPECT_EQ(data->zMin(), legend->textureImage()->minimum());
    EXPECT_EQ(data->zMax(), legend->textureImage()->maximum());
}

// ---------------------------------------------------------------- with the program's option set

using Manager = CVeltranoLifetimeManager;

// A controller on the simulator with the scene channels, connected, and a
// scene manager following it.
struct ScenarioRig
{
    ScenarioRig()
    {
        sim.commands.data->setChannels(sceneChannels());
        if (!sim.simulator.start())
            ADD_FAILURE() << sim.simulator.errorText();
        CSystemControllerList* list = Manager::getSystemControllerList();
        list->add(sim.identifier());
        // Relies on the list being empty beforehand; with an earlier entry, index 0 would be
        // another controller.
        controller = list->at(0);
        layers.attach(sceneManager);
    }
    ~ScenarioRig()
    {
        // Detaches while the simulator, the layers and the controller still exist, before any
        // member is destroyed.
        sceneManager.setViewedController(nullptr);
    }
    bool connect()
    {
        controller->connectDevice(false);
        return waitUntil([this] { return controller->getTssDataManager()->operationState() == Operating; });
    }

    CSimulatedController sim;
    CAbstractSystemController* controller = nullptr;
    Layers layers;
    CTssSceneManager sceneManager;
};

// Pens are counted from 0, so pen 3 is the fourth colour. The option's entry itself is not
// changed, only the copy's alpha.
QColor penColour(CVeltranoOptions* options, int pen, double alpha)
{
    QColor colour = options->getStandardPenColors()->getValueAt(pen);
    colour.setAlphaF(alpha);
    return colour;
}

STARTUP_SCENARIO(SceneNodesTakeTheirColoursAndSettingsFromTheOptionSet)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    ASSERT_NE(nullptr, options);
    ASSERT_EQ(33, options->getStandardPenColors()->count());
    // Must be set before the scene manager attaches, since the combinations and the stored
    // settings are read when the nodes are built.
    options->getVectorEditorLayersTssCombinations()->setValue({Heat});
    // A stored height-map group only for the size: the rest are defaults.
    options->settings()->setValue(QStringLiteral("QMD_Topology/sampleSize"), 4.0);

    ScenarioRig rig;
    ASSERT_TRUE(rig.connect());
    // Starts before the attach because the combination colours checked below are written to the
    // debug output while the nodes are created.
    CapturedDebugOutput output;
    rig.sceneManager.setViewedController(rig.controller);
    const QStringList expectedKeys = {CommandedGate, Commanded, Heat, Topology, Legend, Spot, TrackedGate, Tracked};
    ASSERT_EQ(expectedKeys, keys(rig.sceneManager));
    const QList<CVectorEditorSceneNode*> nodes = rig.sceneManager.tssSceneNodes();

    // Cartesian channels in their order get the pens from the fourth on.
    const QStringList registered = options->getVectorEditorLayersTssRegisteredChannels()->getValue();
    EXPECT_EQ(QStringList({Commanded, Spot, Tracked}), registered);
    // The pen is 3 plus the position in the registered list: Commanded at 0 gets 3, Spot at 1 gets
    // 4 and Tracked at 2 gets 5.
    const std::map<QString, int> pens = {{Commanded, 3}, {Spot, 4}, {Tracked, 5}};
    for (const auto& [name, pen] : pens) {
        SCOPED_TRACE(name.toStdString());
        // The static_cast and the index are sound only because the key list was asserted equal to
        // expectedKeys above; nodes and keys then line up position by position.
        auto* node = static_cast<CTssCartesianSampleSceneNode*>(nodes.at(expectedKeys.indexOf(name)));
        EXPECT_EQ(penColour(options, pen, 0.33), node->layerColor());
        EXPECT_EQ(penColour(options, pen, 0.33), node->material()->color()) << "no stored colour: the layer's";
        EXPECT_EQ(6.0f, node->material()->size());
    }
    // A combination takes its cartesian layer's colour, opaque and darker.
    for (const QString& gate : {CommandedGate, TrackedGate}) {
        SCOPED_TRACE(gate.toStdString());
        // Takes the part after the @: the commanded gate yields CommandedScannerPositionXYZ and so
        // pen 3.
        const int pen = pens.at(gate.section(QLatin1Char('@'), 1));
        // Qt's darker(133) divides the HSV brightness by 1.33, leaving about three quarters of it.
        // Alpha 1.0 is set first, replacing the layer's 0.33.
        const QColor expected = penColour(options, pen, 1.0).darker(133);
        auto* node = static_cast<CTssDigitalAxisOverCartesianSampleSceneNode*>(nodes.at(expectedKeys.indexOf(gate)));
        EXPECT_EQ(expected, node->layerColor());
        EXPECT_TRUE(CapturedDebugOutput::lines().contains(TLV_Common::CColorUtil::colorToRGBAString(expected)));
    }
    EXPECT_NE(nullptr, qobject_cast<CTssTemperatureOverCartesianSampleSceneNode*>(nodes.at(expectedKeys.indexOf(Heat))));

    // The height map: the stored size, the default manual range 0..100.
    CQmdTopologySceneNode* topology = rig.sceneManager.topologySceneNode();
    ASSERT_NE(nullptr, topology);
    EXPECT_EQ(4.0f, topology->material()->size());
    topology->material()->setManualScaling(true);
    topology->processBoundsChanged();
    EXPECT_EQ(0.0f, rig.sceneManager.topologyLegendSceneNode()->textureImage()->minimum());
    EXPECT_EQ(100.0f, rig.sceneManager.topologyLegendSceneNode()->textureImage()->maximum());

    // Paint mode: the option's default 1 writes depth; changes apply at once.
    TLV_Common::CIntegerOption* paintMode = options->getVectorEditorCommonPaintMode();
    EXPECT_EQ(1, paintMode->getValue());
    CQmdTopologyMaterial* material = topology->material();
    // The material writes depth unless its QNoDepthMask state is attached to the render pass, so
    // the presence of that state is what gets tested.
    auto withoutDepthWrites = [](CQmdTopologyMaterial* m) {
        return m->renderPass()->renderStates().contains(m->noDepthMask());
    };
    EXPECT_FALSE(withoutDepthWrites(material));
    struct Step
    {
        int value;
        bool noDepthMask;
    };
    // Values outside 0 and 1 end up at the nearer limit: -3 acts like 0 and 9 like 1. The steps
    // alternate, so each one has to change the render state.
    for (const Step& step : {Step{0, true}, Step{1, false}, Step{-3, true}, Step{9, false}}) {
        SCOPED_TRACE(step.value);
        paintMode->setValue(step.value);
        EXPECT_EQ(step.noDepthMask, withoutDepthWrites(material));
        EXPECT_EQ(step.noDepthMask ? 0 : 1, material->paintMode());
    }
    // Set to the value that is not the default, so the new node below can only match by reading
    // the option.
    paintMode->setValue(0);
    {
        CQmdTopologySceneNode fresh(nullptr, nullptr, nullptr, 0, Topology, QString());
        EXPECT_TRUE(withoutDepthWrites(fresh.material())) << "a new node starts with the option's value";
    }

    // The controller disconnecting stores the settings of every node.
    auto* spot = static_cast<CTssCartesianSampleSceneNode*>(nodes.at(expectedKeys.indexOf(Spot)));
    spot->material()->setSize(11.0f);
    material->setSize(9.0f);
    material->setMMin(-1.5f);
    rig.sim.simulator.closeClientConnection();
    // The settings are read only after the list is empty. By then the nodes are gone, and their
    // values must have been stored before that.
    ASSERT_TRUE(waitUntil([&] { return rig.sceneManager.tssSceneNodes().isEmpty(); }));
    QSettings* settings = options->settings();
    // The group for a sample node is the channel name with its underscores turned into spaces,
    // while the height map's group keeps its underscore. Changing either spelling would orphan
    // settings already stored.
    EXPECT_EQ(11.0, settings->value(QStringLiteral("Spot Position XYZ/sampleSize")).toDouble());
    EXPECT_EQ(TLV_Common::CColorUtil::colorToRGBAString(penColour(options, 4, 0.33)),
              settings->value(QStringLiteral("Spot Position XYZ/sampleColor")).toString());
    EXPECT_EQ(9.0, settings->value(QStringLiteral("QMD_Topology/sampleSize")).toDouble());
    EXPECT_TRUE(settings->value(QStringLiteral("QMD_Topology/manualScaling")).toBool());
    // The manual range is stored from mMin and mMax. Only mMin was changed, so the maximum is
    // still the default 100.
    EXPECT_EQ(-1.5, settings->value(QStringLiteral("QMD_Topology/manualZMinValue")).toDouble());
    EXPECT_EQ(100.0, settings->value(QStringLiteral("QMD_Topology/manualZMaxValue")).toDouble());
    EXPECT_TRUE(settings->contains(QStringLiteral("TrackedLaserSwitchingTime.Gate@TrackedScannerPositionXYZ/symbolRadius")));
    EXPECT_FALSE(settings->childGroups().contains(Legend));
    // Writes the options out so that the registered channel list is there for the next scenario,
    // which starts over the same home directory.
    options->writeSettings();
}

// The second start over the same option file.
STARTUP_SCENARIO(LayerColoursSurviveARestartAndRunOutAfterThePalette)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    ASSERT_NE(nullptr, options);
    CTssLayerColorManager* colors = CTssLayerColorManager::instance();
    // No controller is connected in this run, so these colours can come only from the stored list:
    // Commanded at position 0 gives pen 3 and Tracked at position 2 gives pen 5. A name never
    // registered is black.
    EXPECT_EQ(penColour(options, 3, 0.33), colors->layerColor(Commanded));
    EXPECT_EQ(penColour(options, 5, 0.33), colors->layerColor(Tracked));
    EXPECT_EQ(QColor(Qt::black), colors->layerColor(QStringLiteral("Unknown")));

    // The palette holds pens 3 to 32: thirty layers.
    for (int layer = 3; layer < 31; ++layer)
        colors->addLayer(QStringLiteral("Layer%1").arg(layer));
    colors->addLayer(Commanded);
    const QStringList registered = options->getVectorEditorLayersTssRegisteredChannels()->getValue();
    ASSERT_EQ(31, registered.size()) << "names are appended once";
    EXPECT_EQ(penColour(options, 32, 0.33), colors->layerColor(QStringLiteral("Layer29")));
    EXPECT_EQ(QColor(Qt::black), colors->layerColor(QStringLiteral("Layer30"))) << "beyond the palette";
}

TEST(TssLayerColours, AChannelKeepsItsColourAcrossSessions)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The order matters: the second scenario expects the channels registered by the first. The
    // ASSERT ends the test at the first failing scenario, so the second never runs over incomplete
    // options, and the temporary directory is removed when the test returns.
    for (const char* scenario : {"SceneNodesTakeTheirColoursAndSettingsFromTheOptionSet",
                                 "LayerColoursSurviveARestartAndRunOutAfterThePalette"}) {
        SCOPED_TRACE(scenario);
        const auto result = StartupScenario::run(scenario, home.path());
        ASSERT_EQ(0, result.exitCode) << result.output.toStdString();
    }
}

} // namespace
