// The signal-stream displays in the real vector editor view under Xvfb: the
// view follows a controller on the simulator, lists the nodes of its scene
// manager as layers and draws the height map and its legend when the user
// switches them on.
#include "support/ControllerFixture.h"
#include "support/EditorProgram.h"
#include "support/ProgramControllers.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"
#include "support/TssFixture.h"
#include "support/ViewFrames.h"

#include "QorSim/DataCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/interfaces/IVectorEditorLayers.h"
#include "Veltrano3/scene/GradientLegendTextureImage.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/QmdTopologyLegendSceneNode.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <Qt3DRender/QGeometryRenderer>

#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using namespace RenderedFrames;

namespace {

// Heights on the page's middle row: lowest, middle and highest.
const QVector<QVector3D> Heights = {{-30.0f, 0.0f, -0.5f}, {0.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.5f}};

// Gives the lowest index whose name equals `name`, or -1 when none does. Callers hand the result
// straight to `setLayerActive`, so the names they ask for must be ones the list check in the
// scenario expects.
int layerIndex(IVectorEditorLayers* layers, const QString& name)
{
    for (int index = 0; index < layers->layerCount(); ++index)
        if (layers->layerName(index) == name)
            return index;
    return -1;
}

// The test at the end of the file starts this body by its name as a string, so a rename has to
// touch both places.
STARTUP_SCENARIO(TssSceneInTheVectorEditorView)
{
    TLV_CAL_Tests::CSimulatedController sim;
    // The simulator's own features are read first and extended, because `setFeatures` is given the
    // whole list: passing the new entry alone would leave the others out.
    std::vector<QorSim::CSimFeature> features = sim.commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    sim.commands.session->setFeatures(features);
    sim.commands.data->setChannels(
        {{"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}}, {"QmdA", "qmdPayload", {}}});
    TLV_CAL_Tests::CRecordBytes records;
    // One record for each point of `Heights`, all written into the same byte buffer; z, the third
    // float, carries the height. The wait for three vertices further down counts on these three
    // records.
    for (const QVector3D& point : Heights)
        records.u64(0).f32(point.x()).f32(point.y()).f32(point.z()).u16(0).raw(4);
    QorSim::CSignalStreamSettings streaming;
    // At 1000 samples per second and 10 samples per block, a block covers 10 ms.
    streaming.samplesPerSecond = 1000;
    streaming.samplesPerBlock = 10;
    streaming.scriptedPayloads = {records.bytes};
    sim.commands.data->signalStreams()->setSettings(streaming);
    // Features, channels and streaming settings are all in place before the simulator starts, so
    // the program meets them on its first connection.
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    startEditorProgram();
    CVeltranoOptions* options = Manager::getOptions();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);

    CVectorEditorViewWidget view;
    CViewFrames frames(view);
    const QSize size(400, 300);
    view.resize(size);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.window3D(), 20000));
    // Exposure alone does not prove the final size. The pixel positions computed below hold for
    // exactly 400 x 300, so the 3D window's own size is awaited too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.window3D()->size() == size; }, 20000));

    // The view hands the controller on; the manager builds the nodes.
    CTssSceneManager* sceneManager = view.tssSceneManager();
    ASSERT_NE(sceneManager, nullptr);
    EXPECT_EQ(sceneManager->objectName(), QStringLiteral("TssSceneManager"));
    view.setViewedController(controller);
    // `qWaitFor` keeps events running while it polls; a plain loop would block the work that
    // creates the node.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sceneManager->topologySceneNode() != nullptr; }, 20000));
    CQmdTopologySceneNode* topology = sceneManager->topologySceneNode();
    CQmdTopologyLegendSceneNode* legend = sceneManager->topologyLegendSceneNode();
    ASSERT_NE(legend, nullptr);
    // The casts bring both sides to the same pointer type for the comparison.
    EXPECT_EQ(topology->parentNode(), static_cast<Qt3DCore::QNode*>(view.layerById(QStringLiteral("TssData"))));
    EXPECT_EQ(legend->parentNode(), static_cast<Qt3DCore::QNode*>(view.layerById(QStringLiteral("ViewportLayer"))));
    EXPECT_EQ(topology->owner(), &view);

    auto* layers = qobject_cast<IVectorEditorLayers*>(&view);
    ASSERT_NE(layers, nullptr);
    QStringList names;
    for (int index = 0; index < layers->layerCount(); ++index)
        names << layers->layerName(index);
    // The first layer's name is left out by `mid(1)`; the remaining three must match in number,
    // name and order.
    EXPECT_EQ(names.mid(1), QStringList({"TrackedScannerPositionXYZ", "QMD Topology", "QMD Topology Legend"}));

    // Taken while both displays are still off. The checks on `before` use it to prove that a
    // colour comes from the displays and was not there already.
    const QImage before = frames.settled();
    ASSERT_FALSE(before.isNull());
    keep(before, "tss-view-before.png");
    layers->setLayerActive(layerIndex(layers, QStringLiteral("QMD Topology")), true);
    layers->setLayerActive(layerIndex(layers, QStringLiteral("QMD Topology Legend")), true);
    EXPECT_TRUE(topology->isEnabled());
    EXPECT_TRUE(legend->isEnabled());
    // The renderer may not exist yet while polling, hence the null test ahead of the vertex count.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return topology->firstPartRenderer() && topology->firstPartRenderer()->vertexCount() == 3; }, 20000));
    // Comparing floats with == works here because 0.5 and -0.5 are exactly representable. The
    // minimum is read without a wait of its own, so both ends of the range must arrive together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return legend->textureImage()->maximum() == 0.5f; }, 20000));
    EXPECT_EQ(legend->textureImage()->minimum(), -0.5f);

    // The page's 100 units fill the 300 pixels of height: x pixel (x + 66.7) x 3.
    const QImage shown = frames.settled();
    ASSERT_FALSE(shown.isNull());
    keep(shown, "tss-view-topology.png");
    // Same order as `Heights`: dark blue for -0.5, light green for 0, dark red for 0.5. The loop
    // uses one index for both lists.
    const QColor expected[] = {QColor::fromRgbF(0.0, 0.0, 0.5), QColor::fromRgbF(0.5, 1.0, 0.5),
                               QColor::fromRgbF(0.5, 0.0, 0.0)};
    for (int i = 0; i < Heights.size(); ++i) {
        // At 3 pixels per unit the 400 pixels of width show 133.3 units, so x = 0 lies 66.7 units
        // from the left edge. The points at -30, 0 and 30 land on pixels 110, 200 and 290; y = 0
        // is row 150.
        const QPoint centre(qRound((Heights[i].x() + 200.0f / 3.0f) * 3.0f), 150);
        // Four pixels to each side of the centre: for the first point, columns 106 to 114 and rows
        // 146 to 154.
        const QRect around(centre - QPoint(4, 4), QSize(9, 9));
        EXPECT_FALSE(boundsOf(shown, expected[i], around, 3).isEmpty())
            << i << ": " << shown.pixelColor(centre).name().toStdString();
        EXPECT_TRUE(boundsOf(before, expected[i], around, 3).isEmpty()) << i;
    }
    // The legend in the bottom right corner: its frame and its palette.
    const QSize legendSize = legend->textureImage()->size();
    // The size comes from the legend's texture, so the searched corner follows if the legend's
    // dimensions change.
    const QRect corner(QPoint(size.width() - legendSize.width(), size.height() - legendSize.height()), legendSize);
    EXPECT_FALSE(boundsOf(shown, Qt::black, corner, 40).isEmpty());
    EXPECT_FALSE(boundsOf(shown, expected[2], corner, 8).isEmpty());
    EXPECT_TRUE(boundsOf(before, expected[2], corner, 8).isEmpty());

    // Clearing the view's signal-stream data empties the legend's range.
    view.clearTssSceneData();
    // Read directly after the clear, with no event processing between: the controller is still
    // attached, and further samples could fill the range again.
    EXPECT_EQ(legend->textureImage()->minimum(), 0.0f);
    EXPECT_EQ(legend->textureImage()->maximum(), 0.0f);

    // Switched off, the height map is gone from the picture.
    layers->setLayerActive(layerIndex(layers, QStringLiteral("QMD Topology")), false);
    EXPECT_FALSE(topology->isEnabled());
    const QImage hidden = frames.settled();
    keep(hidden, "tss-view-hidden.png");
    // Works out to pixel 200, the place where the middle height was found above.
    const QPoint middle(qRound(200.0f / 3.0f * 3.0f), 150);
    EXPECT_TRUE(boundsOf(hidden, expected[1], QRect(middle - QPoint(4, 4), QSize(9, 9)), 3).isEmpty());

    // Shutting the view down detaches the controller and stores the settings.
    view.setViewedController(nullptr);
    // `topology` and `legend` are not used from here on, since the manager has let go of its
    // nodes.
    EXPECT_TRUE(sceneManager->tssSceneNodes().isEmpty());
    EXPECT_TRUE(options->settings()->contains(QStringLiteral("QMD_Topology/sampleSize")));
}

TEST(TssSceneView, TheViewListsAndDrawsTheHeightMapAndItsLegend)
{
    QTemporaryDir home;
    // The scenario gets a fresh temporary home, which `QTemporaryDir` removes when the test ends,
    // so stored settings do not carry over to another run.
    const auto result = StartupScenario::run("TssSceneInTheVectorEditorView", home.path());
    // Checked first and fatally, as an exit code says nothing about a run that did not finish.
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

} // namespace
