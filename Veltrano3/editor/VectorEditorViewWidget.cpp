/*
 * Hosts a Qt3D window inside a widget and builds, feeds and dismantles the scene shown in it. The
 * constructor makes the window and its container, then init() creates page data, scene managers,
 * cameras, frame graph and layers, and hands the root entity to the window last. After that,
 * signals from the node factory, the viewed controller, the options and the camera drive updates,
 * and most slots test their member pointers because teardown() sets them to null. Layer switching
 * works by name through m_activeLayerNames, so a choice outlives the scene node it was made for.
 * Rendering is on demand unless an option says otherwise, so visible changes have to end in
 * requestRedraw().
 */
#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorLayerList.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/scene/CoordinateAxesSceneNodes.h"
#include "Veltrano3/scene/DeviceModelSceneNode.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobPreviewSceneNode.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/scene/PolylineSceneNode.h"
#include "Veltrano3/scene/SceneNodeFactory.h"
#include "Veltrano3/scene/SceneNodeFactoryCreator.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/QmdTopologyLegendSceneNode.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"
#include "Veltrano3/signalstreams/TssCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleSceneNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_Common/graphics3d/GLWindowFrame.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QPointLight>
#include <Qt3DRender/QRenderSettings>

#include <QApplication>
#include <QDebug>
#include <QOpenGLContext>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// Properties of the camera that a zoom moves together. The constructor makes one animation per
// entry and appends them in this order, so an index into m_zoomAnimations is an index into this
// table. Reordering it shifts the meaning of those indexes.
const char* const CameraProperties[] = {"left",        "right",       "bottom",   "top",        "nearPlane",
                                        "farPlane",    "fieldOfView", "aspectRatio", "position", "viewCenter"};

// Draws three adjacent one-pixel lines as a single thick stroke: with a height of 16 they lie at y
// = 7, 8 and 9 and run from x = 0 to 46. The transparent fill comes first because a new pixmap has
// undefined content.
QIcon linesIcon(const QColor& color)
{
    QPixmap pixmap(48, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    painter.setPen(QPen(color, 1));
    const int w = pixmap.width();
    const int h = pixmap.height();
    for (int y : {h / 2 - 1, h / 2, h / 2 + 1})
        painter.drawLine(0, y, w - 2, y);
    // The painter must let go of the pixmap before the icon copies it; a pixmap still being
    // painted on cannot be shared cleanly.
    painter.end();
    return QIcon(pixmap);
}

// Draws six filled dots in a row. The width of 48 gives d = 2, which serves both as radius and as
// unit of the spacing: the centres fall at x = 3, 11, 19, 27, 35 and 43, so the last dot ends at
// 45 and none is cut off.
QIcon dotsIcon(const QColor& color)
{
    QPixmap pixmap(48, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    painter.setPen(QPen(color, 1));
    painter.setBrush(color);
    const int d = pixmap.width() / 24;
    for (double factor : {1.5, 5.5, 9.5, 13.5, 17.5, 21.5})
        painter.drawEllipse(QPointF(d * factor, pixmap.height() / 2), d, d);
    painter.end();
    return QIcon(pixmap);
}

// The signal-stream sample nodes the layer list offers, with their colour.
bool sampleNodeColor(QObject* node, QColor* color)
{
    // The return value tells whether the node is one of the three sample types; the colour is a
    // separate matter. A sample node without a material yields true with an invalid QColor, so it
    // still gets its place in the layer list. For other nodes *color is left untouched.
    if (auto* cartesian = qobject_cast<CTssCartesianSampleSceneNode*>(node)) {
        *color = cartesian->material() ? cartesian->material()->color() : QColor();
        return true;
    }
    if (auto* digital = qobject_cast<CTssDigitalAxisOverCartesianSampleSceneNode*>(node)) {
        *color = digital->material() ? digital->material()->color() : QColor();
        return true;
    }
    // The temperature material has a colour range rather than one colour, and its end colour
    // stands for it in the icon.
    if (auto* temperature = qobject_cast<CTssTemperatureOverCartesianSampleSceneNode*>(node)) {
        *color = temperature->material() ? temperature->material()->endColor() : QColor();
        return true;
    }
    return false;
}

// The name under which the layer list shows a signal-stream node: the
// channel's display name, or the legend's.
QString tssLayerName(QObject* node)
{
    // dynamic_cast can cross from the QObject to another base class of the same object, which a
    // plain qobject_cast to a class without meta object cannot do. A node that is neither channel
    // nor legend gets an empty name, which process_tssSceneNodesChanged() skips.
    if (auto* data = dynamic_cast<CTssSceneNodeData*>(node))
        return data->displayName();
    if (qobject_cast<CQmdTopologyLegendSceneNode*>(node))
        return CQmdTopologyLegendSceneNode::displayName();
    return QString();
}

} // namespace

// The order matters: the zoom animations take the window's camera as their target, and init() uses
// the window and its container, so both must exist before it runs.
CVectorEditorViewWidget::CVectorEditorViewWidget(QWidget* parent) : QWidget(parent)
{
    m_window = new CVectorEditorWindow(this);
    m_zoomAnimationGroup = new QParallelAnimationGroup(this);
    for (const char* property : CameraProperties)
        m_zoomAnimations.append(new QPropertyAnimation(m_window->camera(), property, this));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without OpenGL (a headless platform) the window is never shown: Qt3D's
    // renderer cannot start there. The scene and its interfaces stay.
    m_windowContainer = isOpenGLAvailable() ? QWidget::createWindowContainer(m_window, this) : new QWidget(this);
    m_windowContainer->setObjectName(QStringLiteral("VectorEditorWindowContainer"));
    m_windowContainer->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_windowContainer);

    // Navigator nodes dropped on the embedded window arrive here.
    setAcceptDrops(true);
    retranslateUi();
    init();
}

// teardown() runs while window and container are both still there, since it takes the root entity
// and the frame graph away from the window. Only then is the window told to forget this view, and
// possibly deleted. The container is a child widget and goes later, in the QWidget destructor, so
// it can still be asked for its class here.
CVectorEditorViewWidget::~CVectorEditorViewWidget()
{
    teardown();
    if (m_window) {
        m_window->forgetView();
        // Owned by the container when embedded.
        if (!m_window->parent() && !m_windowContainer->inherits("QWindowContainer"))
            delete m_window;
    }
}

// The answer is worked out once, at the first call, and kept for the rest of the process, because
// the lambda initialises a static. A shared context decides the matter alone, even when it is
// invalid; a trial context is created just when there is none.
bool CVectorEditorViewWidget::isOpenGLAvailable()
{
    static const bool available = [] {
        // The context Qt shares with the application has the default format
        // and was made at start: a second one would cost as much again.
        if (QOpenGLContext* shared = QOpenGLContext::globalShareContext())
            return shared->isValid();
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

// The catch blocks of this view report here with the name of the method that failed. They catch
// everything because many of these methods are slots, and Qt does not support exceptions that
// leave a slot and pass through its signal delivery.
void CVectorEditorViewWidget::reportException(const QString& place)
{
    CVeltranoMessageHandler::instance()->appendException(this, place);
}

// m_initState goes from 1 (building) to 2 (complete), and teardown() sets it to 3. If a step
// throws, the state stays at 1 and the later members keep their earlier values, which is why
// teardown() tests so many pointers before using them.
void CVectorEditorViewWidget::init()
{
    m_initState = 1;
    try {
        CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
        Qt3DRender::QCamera* camera = m_window->camera();

        m_pageData = new CPageData(this);
        m_pageData->updatePageData();
        m_jobSceneManager = new CJobSceneManager(this);
        m_jobSceneManager->setObjectName(QStringLiteral("JobSceneManager"));
        m_jobSceneManager->setOwner(this);
        m_jobSceneManager->setPageData(m_pageData);
        m_tssSceneManager = new CTssSceneManager(this);
        m_tssSceneManager->setObjectName(QStringLiteral("TssSceneManager"));
        m_tssSceneManager->setOwner(this);

        // The signals are connected before any layer or scene node is created, so that nodes the
        // factory announces during the rest of init() already reach the slots. Those slots must
        // therefore cope with layers that are still null.
        QObject::connect(m_tssSceneManager, &CTssSceneManager::tssSceneNodesChanged, this,
                         &CVectorEditorViewWidget::process_tssSceneNodesChanged);
        createOptionConnections();
        createControllerListConnections();
        CSceneNodeFactory* factory = m_jobSceneManager->factory();
        QObject::connect(factory, &CSceneNodeFactory::sceneNodeAddedSignal, this,
                         &CVectorEditorViewWidget::process_sceneNodeAddedSignal);
        QObject::connect(factory, &CSceneNodeFactory::operationFinishedSignal, this,
                         &CVectorEditorViewWidget::process_operationFinished);
        createSelectionManager();

        // The coordinate axes do not exist yet, so setViewMode() skips them here. Their enabled
        // state is derived from m_viewMode when they are created further down.
        setViewMode(ViewMode2D);

        if (options) {
            // The option may hold several values, but the view knows two modes: 0 stays 0, and
            // anything else, 2 for example, becomes 1.
            m_lineOrderLoopMode = options->getVectorEditorAnimationsLineOrderMode()->getValue() != 0 ? 1 : 0;
            m_lineOrderPause = options->getVectorEditorAnimationsLineOrderPause()->getValue();
            m_timePerVertex = options->getVectorEditorAnimationsLineOrderTimePerVertex()->getValue();
        }

        m_frameGraph = new CVectorEditorFrameGraph();
        m_frameGraph->setSurface(m_window);
        m_window->setActiveFrameGraph(m_frameGraph);

        // Without options the policy is OnDemand. In that mode Qt3D draws a frame when something
        // in the scene changes or an update is requested, which is what the redraw calls in this
        // class are for.
        const bool always = options && !options->getVectorEditorCommonRenderPolicyOnDemand()->getValue();
        m_window->renderSettings()->setRenderPolicy(always ? Qt3DRender::QRenderSettings::Always
                                                           : Qt3DRender::QRenderSettings::OnDemand);

        m_rootSceneNode = new CVectorEditorSceneNode(nullptr, this, false);
        m_frameGraph->setContentCamera(camera);

        // Two further cameras serve the parts of the picture that do not follow the content
        // camera. The viewport camera is adapted by updateViewportCamera(); the window frame
        // camera starts with a projection from -1 to 1 on both axes, so its content is placed in
        // normalised coordinates.
        m_viewportCamera = new Qt3DRender::QCamera();
        m_viewportCamera->setObjectName(QStringLiteral("ViewportCamera"));
        m_frameGraph->setViewportCamera(m_viewportCamera);
        updateViewportCamera();
        m_windowFrameCamera = new Qt3DRender::QCamera();
        m_windowFrameCamera->setObjectName(QStringLiteral("WindowFrameCamera"));
        m_windowFrameCamera->lens()->setOrthographicProjection(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
        m_frameGraph->setWindowFrameCamera(m_windowFrameCamera);
        updateWindowFrameCamera();

        m_contentFrustum.setObjectName(QStringLiteral("contentFrustum"));

        m_layerList = new CVectorEditorLayerList(m_rootSceneNode, this);
        // A layer gets two strings. The id is a fixed Latin-1 text that layerById() compares,
        // while the name is translated and is what the layer list shows and m_activeLayerNames
        // stores. Code that looks for a layer must use the id, or it fails in another language.
        const auto layer = [this, factory](const char* id, const QString& name) {
            return factory->createLayer(this, m_layerList, QString::fromLatin1(id), name);
        };
        //: The name of the vector editor layer for the background
        m_backgroundLayer = layer("Background", tr("Background"));
        //: The name of the vector editor layer for the backdrop image.
        m_backdropLayer = layer("Backdrop", tr("Backdrop"));
        //: The name of the vector editor layer for the grid.
        m_gridLayer = layer("Grid", tr("Grid"));
        //: The name of the vector editor layer for the background decoration (move/mark/clip rect, axes).
        m_backgroundDecorationLayer = layer("BackgroundDecoration", tr("BackgroundDecoration"));
        //: The name of the vector editor layer for the job lines.
        m_jobLinesLayer = layer("JobLines", tr("JobLines"));
        //: The name of the layer for the scene nodes with timed signal stream data.
        m_tssDataLayer = layer("TssData", tr("TssData"));
        //: The name of the vector editor layer for the machine model.
        m_machineModelLayer = layer("MachineModel", tr("MachineModel"));
        //: The name of the vector editor layer for the content decoration.
        m_contentDecorationLayer = layer("ContentDecorationLayer", tr("ContentDecoration"));
        //: The name of the vector editor layer for the 2D/3DCoordinateAxes and other stuff.
        m_viewportLayer = layer("ViewportLayer", tr("ViewportLayer"));
        // Ties each scene layer to the frame graph's layer of the same purpose. The frame graph
        // filters by these, so a scene layer without this link would not be picked up by its
        // branch. A new layer needs both its creation above and its line here.
        m_backgroundLayer->setLayer(m_frameGraph->backgroundLayer());
        m_backdropLayer->setLayer(m_frameGraph->backdropLayer());
        m_gridLayer->setLayer(m_frameGraph->gridLayer());
        m_backgroundDecorationLayer->setLayer(m_frameGraph->backgroundDecorationLayer());
        m_jobLinesLayer->setLayer(m_frameGraph->jobLinesLayer());
        m_tssDataLayer->setLayer(m_frameGraph->tssDataLayer());
        m_machineModelLayer->setLayer(m_frameGraph->machineModelLayer());
        m_contentDecorationLayer->setLayer(m_frameGraph->contentDecorationLayer());
        m_viewportLayer->setLayer(m_frameGraph->viewportLayer());

        for (CVectorEditorLayer* on : {m_backgroundLayer, m_backdropLayer, m_gridLayer, m_backgroundDecorationLayer})
            on->setEnabled(true);
        // The job lines are switched on by way of the list of active names and not directly, so
        // that the list and the node agree from the start and updateJobLinesLayerState() can be
        // called again at any time with the same result.
        m_activeLayerNames.append(m_jobLinesLayer->name());
        updateJobLinesLayerState();
        m_tssDataLayer->setEnabled(true);
        m_machineModelLayer->setEnabled(false);

        // The grid and the decoration go through the factory, which gets the page data along with
        // the node type. The rectangles and the axes share one layer and are thus switched
        // together with it.
        factory->addLayerSceneNode(this, m_gridLayer, GridSceneNodeType, m_pageData);
        for (LayerSceneNodeType type : {MoveRectSceneNodeType, MarkRectSceneNodeType, ClipRectSceneNodeType,
                                        AxesSceneNodeType})
            factory->addLayerSceneNode(this, m_backgroundDecorationLayer, type, m_pageData);

        // The selection frame exists from the start but is disabled, so it takes part in the scene
        // without showing until a selection turns it on.
        m_selectionFrame = new CPolylineSceneNode(m_contentDecorationLayer, this);
        m_selectionFrame->setObjectName(QStringLiteral("SelectionFrame"));
        m_selectionFrame->setColor(Qt::darkGray);
        m_selectionFrame->setEnabled(false);
        m_coordinateAxes2D = new CCoordinateAxes2DSceneNode(m_viewportLayer, this);
        m_coordinateAxes2D->setObjectName(QStringLiteral("CoordinateAxes2D"));
        m_coordinateAxes2D->setEnabled(m_viewMode == ViewMode2D);
        m_coordinateAxes3D = new CCoordinateAxes3DSceneNode(m_viewportLayer, this);
        m_coordinateAxes3D->setObjectName(QStringLiteral("CoordinateAxes3D"));
        // Taken as the opposite of the 2D axes, so that exactly one of the two is enabled after
        // init(). setViewMode() keeps up this rule when it switches.
        m_coordinateAxes3D->setEnabled(!m_coordinateAxes2D->isEnabled());
        m_windowFrame = new CGLWindowFrame(m_rootSceneNode, this);
        m_windowFrame->setObjectName(QStringLiteral("WindowFrame"));
        // The frame hangs directly below the root and not below one of the layers, so it needs the
        // frame graph's layer component attached by hand.
        m_windowFrame->addComponent(m_frameGraph->windowFrameLayer());

        initZoomAnimations();
        connectCameraSignals();
        // The embedded window's own resize event comes when the window system
        // confirms the size, which can be long after its container changed.
        m_windowContainer->installEventFilter(this);
        QObject::connect(m_layerList, &CVectorEditorSceneNode::updated, this, &CVectorEditorViewWidget::layerUpdated);

        // The palette's window colour is the fallback for a run without options; with options the
        // page colour wins, and later changes arrive through
        // process_veltranoOptionsVePageBackColorChanged().
        QColor clearColor = QApplication::palette().color(QPalette::Window);
        if (options)
            clearColor = options->getVectorEditorPageBackColor()->getValue();
        m_frameGraph->setClearColor(clearColor);

        // The scene managers get their parent nodes only now, when the layers exist and carry
        // their frame graph layers. Samples, combinations and topology share the signal-stream
        // layer; the viewport layer is passed on separately.
        m_jobSceneManager->setLayerSceneNode(m_jobLinesLayer);
        m_tssSceneManager->setSampleParentSceneNode(m_tssDataLayer);
        m_tssSceneManager->setCombinationParentSceneNode(m_tssDataLayer);
        m_tssSceneManager->setTopologyParentSceneNode(m_tssDataLayer);
        m_tssSceneManager->setViewportLayerSceneNode(m_viewportLayer);

        // The root entity is set last, so the window receives a scene whose layers and cameras are
        // already in place. State 2 is reached only if nothing before it threw.
        m_window->setRootEntity(m_rootSceneNode);
        m_initState = 2;
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::init()"));
    }
}

// Undoes init() step by step and may be called more than once: the second call finds state 3 and
// returns. The order runs from the users of the scene to the scene itself: animation and
// interaction first, then viewed node and controller, then nodes, cameras and frame graph, and
// last the job scene manager and page data they relied on.
void CVectorEditorViewWidget::teardown()
{
    if (m_initState == 3)
        return;
    // Set before the work starts, because setViewedController() below ends in
    // updateMachineModels(), which checks for this state and then leaves the model layer alone.
    m_initState = 3;
    try {
        discardLineOrderAnimation();
        teardownInteraction();
        // The root is disabled and taken from the window before any node below it is deleted, so
        // the renderer no longer holds the tree while it is dismantled.
        if (m_rootSceneNode) {
            m_rootSceneNode->setEnabled(false);
            m_window->setRootEntity(nullptr);
        }
        // Both go through the normal setters, so that selection, page data and controller
        // connections are released on the usual path. That needs the job scene manager, which is
        // why it is deleted much later.
        setViewedNode(nullptr);
        setViewedController(nullptr);
        if (m_jobSceneManager)
            m_jobSceneManager->setLayerSceneNode(nullptr);
        // setViewedController() returns at once when no controller was viewed, so the
        // signal-stream manager is told separately and drops its controller in either case.
        if (m_tssSceneManager)
            m_tssSceneManager->setViewedController(nullptr);
        // From here on camera changes and layer updates must not call back into this view, since
        // their slots work with objects that are about to go.
        disconnectCameraSignals();
        if (m_layerList)
            QObject::disconnect(m_layerList, nullptr, this, nullptr);
        if (m_previewNode)
            QObject::disconnect(m_previewNode, nullptr, this, nullptr);
        m_previewNode = nullptr;

        // These nodes were created below the layers or the root. They are deleted explicitly
        // before their parents, and their pointers cleared, so that nothing here refers to them
        // once the parents are gone.
        delete m_windowFrame;
        delete m_coordinateAxes3D;
        delete m_coordinateAxes2D;
        delete m_selectionFrame;
        m_windowFrame = nullptr;
        m_coordinateAxes3D = nullptr;
        m_coordinateAxes2D = nullptr;
        m_selectionFrame = nullptr;

        if (m_layerList) {
            // Each subtree goes through the scene node's own removal, so that
            // its detached descendants are deleted with it.
            for (CVectorEditorSceneNode* node : m_layerList->childSceneNodes())
                if (!node->isBeingDeleted())
                    node->detachAndDeleteLater();
            delete m_layerList;
            m_layerList = nullptr;
        }
        // The layers went with the layer list. Slots such as updateHighlighting() and
        // process_deviceDeleted() take a null layer as the sign that there is nothing to do, so
        // these pointers must not be left dangling.
        m_backgroundLayer = m_backdropLayer = m_gridLayer = m_backgroundDecorationLayer = nullptr;
        m_jobLinesLayer = m_tssDataLayer = m_machineModelLayer = m_contentDecorationLayer = m_viewportLayer = nullptr;
        // Only the pointers are cleared here. The light entities are children of the root node,
        // with light and transform below them, and are destroyed when the root is deleted a few
        // lines on.
        m_lightEntities.fill(nullptr);
        m_lights.fill(nullptr);
        m_lightTransforms.fill(nullptr);

        delete m_viewportCamera;
        m_viewportCamera = nullptr;
        delete m_windowFrameCamera;
        m_windowFrameCamera = nullptr;
        delete m_rootSceneNode;
        m_rootSceneNode = nullptr;
        if (m_frameGraph) {
            // The content camera's selector adopted it; the window owns it.
            if (Qt3DRender::QCamera* camera = m_window->camera())
                camera->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
            // The window gives up the frame graph before it is deleted, so that it never keeps a
            // pointer to a destroyed graph.
            m_window->setActiveFrameGraph(nullptr);
            delete m_frameGraph;
            m_frameGraph = nullptr;
        }

        destroyOptionConnections();
        if (TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList())
            QObject::disconnect(list, nullptr, this, nullptr);
        // The factory is cut off first, so that no late node or finished operation reaches this
        // view while its manager is being deleted.
        if (m_jobSceneManager) {
            QObject::disconnect(m_jobSceneManager->factory(), nullptr, this, nullptr);
            delete m_jobSceneManager;
            m_jobSceneManager = nullptr;
        }
        delete m_pageData;
        m_pageData = nullptr;
    } catch (...) {
        qDebug() << "";
    }
}

// ------------------------------------------------------------------ connections

void CVectorEditorViewWidget::createOptionConnections()
{
    // Without options there is nothing to connect, and destroyOptionConnections() makes the same
    // test. An option that gets a connection here also needs its line there.
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    QObject::connect(options->getVectorEditorCommonPaintMode(), &TLV_Common::CIntegerOption::valueChanged, this,
                     &CVectorEditorViewWidget::process_veltranoOptionsVePaintModeChanged);
    QObject::connect(options->getVectorEditorPageBackColor(), &TLV_Common::CColorOption::valueChanged, this,
                     &CVectorEditorViewWidget::process_veltranoOptionsVePageBackColorChanged);
}

void CVectorEditorViewWidget::destroyOptionConnections()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    QObject::disconnect(options->getVectorEditorCommonPaintMode(), nullptr, this, nullptr);
    QObject::disconnect(options->getVectorEditorPageBackColor(), nullptr, this, nullptr);
}

// The connection to the list reports state changes of the controllers in it and lasts as long as
// the view; the signals of the single viewed controller are connected apart from it in
// createControllerConnections(). A failed connection is posted as a message, since the view would
// otherwise miss state changes without any sign.
void CVectorEditorViewWidget::createControllerListConnections()
{
    TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
    if (!list)
        return;
    const QMetaObject::Connection connection =
        QObject::connect(list, &TLV_CAL::CSystemControllerList::connectionStateChanged, this,
                         &CVectorEditorViewWidget::process_systemControllerConnectionStateChanged);
    if (!connection)
        CVeltranoMessageHandler::instance()->appendMessage(
            QStringLiteral("VT_ConnectToSignalFailed"), this,
            QStringLiteral("CVectorEditorViewWidget::createControllerListConnections()"), QStringLiteral("SIGNAL"),
            QStringLiteral("TLV_CAL::CSystemControllerList::connectionStateChanged()"));
}

// Called by setViewedController() for the new controller, after the previous one was released.
// Null is accepted, so switching to or from no controller needs no special case. Connecting the
// same controller twice would deliver each signal twice; the early return for an unchanged
// controller prevents that.
void CVectorEditorViewWidget::createControllerConnections(CAbstractSystemController* controller)
{
    if (!controller)
        return;
    QObject::connect(controller, &CAbstractSystemController::controllerDestroying, this,
                     &CVectorEditorViewWidget::process_systemControllerDestroying);
    QObject::connect(controller, &CAbstractSystemController::deviceCreated, this,
                     &CVectorEditorViewWidget::process_deviceCreated);
    QObject::connect(controller, &CAbstractSystemController::deviceDeleted, this,
                     &CVectorEditorViewWidget::process_deviceDeleted);
}

// Names the three signal and slot pairs instead of disconnecting everything, so other connections
// between this controller and the view stay intact. It must list the same pairs as
// createControllerConnections().
void CVectorEditorViewWidget::destroyControllerConnections(CAbstractSystemController* controller)
{
    if (!controller)
        return;
    QObject::disconnect(controller, &CAbstractSystemController::controllerDestroying, this,
                        &CVectorEditorViewWidget::process_systemControllerDestroying);
    QObject::disconnect(controller, &CAbstractSystemController::deviceCreated, this,
                        &CVectorEditorViewWidget::process_deviceCreated);
    QObject::disconnect(controller, &CAbstractSystemController::deviceDeleted, this,
                        &CVectorEditorViewWidget::process_deviceDeleted);
}

void CVectorEditorViewWidget::connectCameraSignals()
{
    Qt3DRender::QCamera* camera = m_window->camera();
    QObject::connect(camera, &Qt3DRender::QCamera::viewMatrixChanged, this,
                     &CVectorEditorViewWidget::onViewMatrixChanged);
    QObject::connect(camera, &Qt3DRender::QCamera::projectionMatrixChanged, this,
                     &CVectorEditorViewWidget::onProjectionMatrixChanged);
}

// Takes away whatever the camera is connected to on this view, not just the two matrix signals.
// The window is tested because this may run during dismantling.
void CVectorEditorViewWidget::disconnectCameraSignals()
{
    if (Qt3DRender::QCamera* camera = m_window ? m_window->camera() : nullptr)
        QObject::disconnect(camera, nullptr, this, nullptr);
}

// ------------------------------------------------------------------ state

QRect CVectorEditorViewWidget::getGLViewport()
{
    return m_window->getGLViewport();
}

Qt3DRender::QCamera* CVectorEditorViewWidget::getGLCamera()
{
    return m_window->camera();
}

// The size the view last adopted; the window's own geometry follows its
// container a little later.
float CVectorEditorViewWidget::windowWidthF() const
{
    // Until the view has adopted a size, the window's geometry is used. Width and height follow
    // the same rule, so a ratio of the two never mixes both sources.
    return float(m_handledWindowSize.isValid() ? m_handledWindowSize.width() : m_window->geometry().width());
}

float CVectorEditorViewWidget::windowHeightF() const
{
    return float(m_handledWindowSize.isValid() ? m_handledWindowSize.height() : m_window->geometry().height());
}

// Searches the direct children of the layer list for the untranslated id. Nested nodes are not
// searched, and an unknown id, or a call after teardown(), gives null.
CVectorEditorLayer* CVectorEditorViewWidget::layerById(const QString& id) const
{
    if (!m_layerList)
        return nullptr;
    for (CVectorEditorSceneNode* node : m_layerList->childSceneNodes())
        if (auto* layer = qobject_cast<CVectorEditorLayer*>(node))
            if (layer->id() == id)
                return layer;
    return nullptr;
}

// Entries not created yet are left out. An empty list thus means that updateLights() has not run,
// which process_operationFinished() uses as its test.
QList<Qt3DCore::QEntity*> CVectorEditorViewWidget::lightEntities() const
{
    QList<Qt3DCore::QEntity*> entities;
    for (Qt3DCore::QEntity* entity : m_lightEntities)
        if (entity)
            entities.append(entity);
    return entities;
}

void CVectorEditorViewWidget::requestRedraw()
{
    m_window->requestUpdate();
}

// A redraw request is enough at this place because the style getters at the end read the options
// anew at each call and keep no copy. The counter records how often preferences were applied.
void CVectorEditorViewWidget::applyPreferences()
{
    try {
        ++m_preferencesReadCount;
        requestRedraw();
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::applyPreferences()"));
    }
}

// Disabling the root hides the scene and also blocks later work: updateMachineModels() returns
// while the root is disabled, so a controller change during closing loads no models.
void CVectorEditorViewWidget::process_mainWindowClosing()
{
    if (m_rootSceneNode)
        m_rootSceneNode->setEnabled(false);
}

void CVectorEditorViewWidget::layerUpdated()
{
    requestRedraw();
}

void CVectorEditorViewWidget::process_veltranoOptionsVePaintModeChanged()
{
    requestRedraw();
}

void CVectorEditorViewWidget::process_veltranoOptionsVePageBackColorChanged()
{
    try {
        CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
        if (options && m_frameGraph)
            m_frameGraph->setClearColor(options->getVectorEditorPageBackColor()->getValue());
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_veltranoOptionsVePageBackColorChanged()"));
    }
}

QStringList CVectorEditorViewWidget::getClassNamesWhiteList() const
{
    return QStringList{QStringLiteral("CVectorEditorViewWidget")};
}

// ------------------------------------------------------------------ viewed node and controller

TLV_CAL::CAbstractNode* CVectorEditorViewWidget::getViewedNode() const
{
    // The job scene manager holds the viewed node; the view keeps no second copy that could differ
    // from it. Before init() has made the manager and after teardown() the answer is null.
    return m_jobSceneManager ? m_jobSceneManager->jobRootNode() : nullptr;
}

// Changes the viewed root and everything that hangs on it. When the node context is not followed,
// the node is first replaced by its job, so a step from one line to another within the same job
// finds the same root and returns without resetting the selection or sending a signal.
void CVectorEditorViewWidget::setViewedNode(CAbstractNode* node)
{
    if (!m_jobSceneManager)
        return;
    try {
        // The whole job around the node: a raw-lines job right below the
        // jobs is a job of its own, though its sub type is not "Job".
        CAbstractNode* root = m_followNodeContext ? node : CJobSceneManager::jobOf(node);
        CAbstractNode* previous = m_jobSceneManager->jobRootNode();
        if (root == previous)
            return;
        // Selection, edit mode and animation refer to the old root's content, so they are ended
        // before the manager swaps the root. Afterwards they would point to nodes no longer shown.
        resetSelection();
        if (m_interactionMode == InteractionModeEdit)
            setInteractionMode(InteractionModeObject);
        stopAnimation();
        m_jobSceneManager->internalSetJobRootNode(root);
        watchViewedNode(root);
        if (m_pageData)
            m_pageData->setViewedNode(root);
        // Name and controller id are kept as plain strings and so survive the node itself. A node
        // without an owner gets an empty id, and with no root both are cleared.
        if (root) {
            m_desiredNodeName = root->getFullName();
            m_desiredControllerId = root->getOwner() ? root->getOwner()->getFriendlyHardwareId() : QString();
        } else {
            m_desiredNodeName.clear();
            m_desiredControllerId.clear();
        }
        // Sent when manager, page data and the stored names are already up to date, so a receiver
        // that calls getViewedNode() gets the new root.
        emit viewedNodeChanged(root, previous);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::setViewedNode()"));
    }
}

// Stores the controller first and then informs the parts that depend on it. Page data goes first
// in a block of its own: if that fails, the method stops there and the rest, models and
// connections included, is not touched.
void CVectorEditorViewWidget::setViewedController(CAbstractSystemController* controller)
{
    if (controller == m_viewedController)
        return;
    CAbstractSystemController* previous = m_viewedController;
    m_viewedController = controller;
    try {
        if (m_pageData)
            m_pageData->setViewedController(controller);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::setViewedController()"));
        return;
    }
    try {
        // The list of switchable layers may change with the controller, so it is marked stale and
        // rebuilt at the next query.
        m_switchableLayersValid = false;
        if (CJobPreviewSceneNode* preview = jobPreviewNode())
            preview->setViewedController(controller);
        if (m_tssSceneManager)
            m_tssSceneManager->setViewedController(controller);
        updateMachineModels(controller);
        destroyControllerConnections(previous);
        createControllerConnections(controller);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::setViewedController()"));
    }
}

// ------------------------------------------------------------------ scene nodes

void CVectorEditorViewWidget::process_sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode)
{
    if (!pSceneNode)
        return;
    // The unique connection keeps the signal single even if the same preview node is announced
    // again.
    if (auto* preview = qobject_cast<CJobPreviewSceneNode*>(pSceneNode))
        QObject::connect(preview, &CJobPreviewSceneNode::previewStateChanged, this,
                         &CVectorEditorViewWidget::previewStateChanged, Qt::UniqueConnection);
    // A new node starts with the highlighting that fits the present context, because
    // updateHighlighting() reaches only nodes that exist when it runs.
    if (auto* graphic = qobject_cast<CGraphicSceneNode*>(pSceneNode))
        graphic->setHighlighted(isHighlightedNode(graphic->jobNode()));
    // A model takes over the frame graph layer of its parent node. Without it the model would hang
    // in the tree but not belong to the branch that draws machine models.
    if (qobject_cast<CModelSceneNode*>(pSceneNode)) {
        if (auto* parent = qobject_cast<CVectorEditorSceneNode*>(pSceneNode->parent()))
            pSceneNode->setLayer(parent->layer());
    }
    process_operationFinished(operationId, pSceneNode);
}

void CVectorEditorViewWidget::process_operationFinished(uint, CVectorEditorSceneNode*)
{
    // The factory delivers the models after the renewal that asked for them,
    // so the lights come with the first model that arrives.
    if (!m_machineModelLayer || !lightEntities().isEmpty())
        return;
    // Nodes waiting for deletion are still among the children and do not count. One live model is
    // enough to create the lights, and from then on the test above ends this method early.
    for (CVectorEditorSceneNode* node : m_machineModelLayer->childSceneNodes())
        if (!node->isBeingDeleted()) {
            updateLights();
            return;
        }
}

// Highlights a node if it lies at or below the node selected in the navigator, and that selection
// lies at or below the viewed node. With a job holding groups A and B and A selected, the lines of
// A are highlighted and those of B are not. A selection outside the viewed job, a view context
// other than the navigator, or the option switched off gives false.
bool CVectorEditorViewWidget::isHighlightedNode(CAbstractNode* node)
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
    if (!node || !options || !contexts || !options->getVectorEditorObjectsHighlightedShow()->getValue())
        return false;
    QWidget* viewContext = contexts->getViewContext();
    if (!viewContext || !viewContext->inherits("CNavigatorDockWidget"))
        return false;
    CAbstractNode* context = contexts->getNodeContext();
    CAbstractNode* viewed = getViewedNode();
    if (!context || !viewed)
        return false;
    // Walks up the parents and starts with the candidate itself, so a node counts as being below
    // itself. The selected node is therefore highlighted too.
    const auto isSelfOrBelow = [](CAbstractNode* candidate, CAbstractNode* ancestor) {
        for (CAbstractNode* walk = candidate; walk; walk = walk->parentNode())
            if (walk == ancestor)
                return true;
        return false;
    };
    return isSelfOrBelow(context, viewed) && isSelfOrBelow(node, context);
}

void CVectorEditorViewWidget::updateHighlighting()
{
    if (!m_jobLinesLayer)
        return;
    for (CVectorEditorSceneNode* node : m_jobLinesLayer->allSubSceneNodes())
        if (auto* graphic = qobject_cast<CGraphicSceneNode*>(node))
            graphic->setHighlighted(isHighlightedNode(graphic->jobNode()));
}

void CVectorEditorViewWidget::updateJobLinesLayerState()
{
    if (m_jobLinesLayer)
        m_jobLinesLayer->setEnabled(m_activeLayerNames.contains(m_jobLinesLayer->name()));
}

// Signal-stream nodes come and go, while the names the user activated stay in m_activeLayerNames.
// A node that appears under such a name is switched on again here. Nothing is ever switched off by
// this method.
void CVectorEditorViewWidget::process_tssSceneNodesChanged()
{
    m_switchableLayersValid = false;
    if (!m_tssSceneManager)
        return;
    for (CVectorEditorSceneNode* node : m_tssSceneManager->tssSceneNodes()) {
        const QString name = tssLayerName(node);
        if (!name.isEmpty() && m_activeLayerNames.contains(name) && !node->isEnabled())
            node->setEnabled(true);
    }
}

// Empties the sample displays without removing their nodes, so layers and their active state
// remain. The digital type is tested first because it has its own way of clearing; other samples
// are told that their geometry changed.
void CVectorEditorViewWidget::clearTssSceneData()
{
    if (!m_tssDataLayer)
        return;
    for (CVectorEditorSceneNode* node : m_tssDataLayer->childSceneNodes()) {
        if (auto* digital = qobject_cast<CTssDigitalAxisOverCartesianSampleSceneNode*>(node))
            digital->clearDigitalTssDataVectorEditor();
        else if (auto* sample = qobject_cast<CTssSampleSceneNode*>(node))
            sample->processGeometryHasChanged();
    }
    if (m_tssSceneManager) {
        // Minimum and maximum are set before the texture is updated, since the image is to show
        // the new, empty range.
        if (CQmdTopologyLegendSceneNode* legend = m_tssSceneManager->topologyLegendSceneNode()) {
            legend->setMinimum(0.0f);
            legend->setMaximum(0.0f);
            legend->updateTextureImage();
        }
    }
}

// ------------------------------------------------------------------ switchable layers

QList<CVeSwitchableLayer>& CVectorEditorViewWidget::getSwitchableLayersList()
{
    // The list is built at the first query and kept until m_switchableLayersValid is reset.
    // Callers get a reference to the member, so it changes under them when the list is rebuilt,
    // and an index holds good only until then. The order is job lines, samples, topology, legend.
    if (m_switchableLayersValid)
        return m_switchableLayers;
    m_switchableLayers.clear();
    try {
        if (m_jobLinesLayer)
            m_switchableLayers.append({m_jobLinesLayer->name(), m_jobLinesLayer, linesIcon(Qt::blue), false});
        if (m_tssDataLayer) {
            for (CVectorEditorSceneNode* node : m_tssDataLayer->childSceneNodes()) {
                QColor color;
                // Only the three sample types pass. Topology nodes are given the same parent layer
                // but are added from the manager below, so they do not appear twice.
                if (!sampleNodeColor(node, &color))
                    continue;
                m_switchableLayers.append({tssLayerName(node), node, dotsIcon(color), true});
            }
        }
        if (m_tssSceneManager) {
            // The height map's middle colour stands for its palette.
            const QColor jetMiddle = QColor::fromRgbF(0.5, 1.0, 0.5);
            if (CQmdTopologySceneNode* topology = m_tssSceneManager->topologySceneNode())
                m_switchableLayers.append({tssLayerName(topology), topology, dotsIcon(jetMiddle), true});
            if (CQmdTopologyLegendSceneNode* legend = m_tssSceneManager->topologyLegendSceneNode())
                m_switchableLayers.append({tssLayerName(legend), legend, dotsIcon(jetMiddle), false});
        }
        // Set only after the whole list is built. If a step throws, the flag stays false and the
        // next query tries again, while this caller gets the entries made so far.
        m_switchableLayersValid = true;
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::getSwitchableLayersList()"));
    }
    return m_switchableLayers;
}

int CVectorEditorViewWidget::layerCount()
{
    return getSwitchableLayersList().size();
}

QString CVectorEditorViewWidget::layerName(int index)
{
    const QList<CVeSwitchableLayer>& layers = getSwitchableLayersList();
    return index >= 0 && index < layers.size() ? layers.at(index).name : QString();
}

// An index out of range or an entry without a node counts as inactive. The state is read from the
// node itself and not from m_activeLayerNames, so it also reflects nodes enabled elsewhere.
bool CVectorEditorViewWidget::isLayerActive(int index)
{
    const QList<CVeSwitchableLayer>& layers = getSwitchableLayersList();
    if (index < 0 || index >= layers.size() || !layers.at(index).node)
        return false;
    return layers.at(index).node->isEnabled();
}

QIcon CVectorEditorViewWidget::layerIcon(int index)
{
    const QList<CVeSwitchableLayer>& layers = getSwitchableLayersList();
    return index >= 0 && index < layers.size() ? layers.at(index).icon : QIcon();
}

// Switches the node and records the wish by name. The name is kept even if the entry has no node,
// so that the layer comes on when its node appears later.
void CVectorEditorViewWidget::setLayerActive(int index, bool active)
{
    try {
        const QList<CVeSwitchableLayer>& layers = getSwitchableLayersList();
        if (index < 0 || index >= layers.size())
            return;
        // A copy and not a reference: enabling a node can set off signals that rebuild the list,
        // and a reference into it would then be invalid for the lines that follow.
        const CVeSwitchableLayer record = layers.at(index);
        if (record.node)
            record.node->setEnabled(active);
        if (!active) {
            m_activeLayerNames.removeAll(record.name);
            return;
        }
        if (!m_activeLayerNames.contains(record.name))
            m_activeLayerNames.append(record.name);
        // The hint appears only when a layer is switched on, its data comes from running a job,
        // and it has no data yet. Job lines and legend are entered without that dependence and
        // never cause it.
        auto* sceneNode = qobject_cast<CVectorEditorSceneNode*>(record.node);
        if (record.dependsOnJobExecution && sceneNode && !sceneNode->hasData()) {
            const QString information =
                tr("A VectorEditor layer was activated which data depends on the job execution.\n"
                   "The layer shows its samples as soon as the controller sends them; until then it is empty.");
            const QString remedy = tr("Select and execute the job you want to see the data for.");
            CVeltranoMessageHandler::instance()->appendMessage(
                QStringLiteral("VT_Information"), this, QStringLiteral("CVectorEditorViewWidget::layerSetActive()"),
                QStringLiteral("INFORMATION"), information, QStringLiteral("DESCRIPTION"), QString(),
                QStringLiteral("REMEDY"), remedy);
            CToast::showToast(QStringLiteral("%1\n%2").arg(information, remedy));
        }
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::layerSetActive()"));
    }
}

// ------------------------------------------------------------------ modes

void CVectorEditorViewWidget::setViewMode(VectorEditorViewMode mode)
{
    try {
        CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
        // The limit to 2D turns a request for 3D into one for 2D. If the view is already in 2D,
        // the next test ends the call, so no signal is sent for a change that did not happen.
        if (mode == ViewMode3D && options && options->getVectorEditorCommonLimitTo2D()->getValue())
            mode = ViewMode2D;
        if (mode == m_viewMode)
            return;
        const VectorEditorViewMode previous = m_viewMode;
        m_viewMode = mode;
        // m_viewMode already holds the new mode here, but axes, selection and projection are
        // adapted afterwards. A receiver can rely on the mode, not yet on the rest.
        emit viewModeChanged(mode, previous);
        if (mode == ViewMode3D) {
            if (m_coordinateAxes2D)
                m_coordinateAxes2D->setEnabled(false);
            if (m_coordinateAxes3D)
                m_coordinateAxes3D->setEnabled(true);
            // Editing does not continue in 3D: an object being edited takes the view back to
            // object mode, otherwise the selection is simply dropped.
            if (m_editingObject)
                setInteractionMode(InteractionModeObject);
            else
                deselectAll();
        } else {
            if (m_coordinateAxes2D)
                m_coordinateAxes2D->setEnabled(true);
            if (m_coordinateAxes3D)
                m_coordinateAxes3D->setEnabled(false);
            // A perspective view cannot remain in 2D. setProjectionMode() turns the view to the XY
            // plane itself, so the direct call is needed only when the projection is parallel
            // already. The switch is allowed because m_viewMode was changed before.
            if (m_projectionMode == ProjectionModePerspective)
                setProjectionMode(ProjectionModeParallel);
            else
                setViewToXYPlane(false);
        }
        requestRedraw();
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::setViewMode()"));
    }
}

// 3D permits both projections, 2D only the parallel one, and any other mode none.
// setProjectionMode() ignores a request that fails this test, without a message.
bool CVectorEditorViewWidget::isProjectionModeAllowed(VectorEditorProjectionMode mode)
{
    if (m_viewMode == ViewMode3D)
        return true;
    if (m_viewMode == ViewMode2D)
        return mode == ProjectionModeParallel;
    return false;
}

void CVectorEditorViewWidget::setProjectionMode(VectorEditorProjectionMode mode)
{
    try {
        if (mode == m_projectionMode || !isProjectionModeAllowed(mode))
            return;
        const VectorEditorProjectionMode previous = m_projectionMode;
        m_projectionMode = mode;
        // When setViewToXYPlane() returns false, the finishing step is called directly, so that it
        // is carried out in this case as well.
        if (!setViewToXYPlane(true))
            onSetViewToXYPlaneFinished();
        emit projectionModeChanged(mode, previous);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::setProjectionMode()"));
    }
}

// ------------------------------------------------------------------ machine models and lights

void CVectorEditorViewWidget::updateMachineModels(CAbstractSystemController* controller)
{
    // Nothing is loaded during teardown or once the root is disabled. setViewedController() calls
    // this in both situations.
    if (m_initState == 3 || (m_rootSceneNode && !m_rootSceneNode->isEnabled()) || !m_machineModelLayer)
        return;
    CSceneNodeFactory* factory = m_jobSceneManager ? m_jobSceneManager->factory() : nullptr;
    for (QObject* child : m_machineModelLayer->children()) {
        // Scene nodes leave through the factory, other Qt3D nodes are deleted later from the event
        // loop. Components are spared because the layer's own ones, such as its frame graph layer,
        // are children as well and are still needed.
        if (auto* node = qobject_cast<CVectorEditorSceneNode*>(child)) {
            if (factory)
                factory->removeSceneNode(m_machineModelLayer, node);
        } else if (qobject_cast<Qt3DCore::QNode*>(child) && !qobject_cast<Qt3DCore::QComponent*>(child)) {
            child->deleteLater();
        }
    }
    // Models are requested only from a connected controller and for devices with a "machineModel"
    // child. For a disconnected or null controller the method thus just clears the layer.
    if (factory && controller && controller->getConnectionState() == TLV_CAL::Connected) {
        for (TLV_CAL::CDeviceNode* device : controller->getDeviceNodes())
            if (device && device->getChildByName(QStringLiteral("machineModel")))
                factory->addModelSceneNodeByDevice(this, m_machineModelLayer, device);
    }
    // Lights are set up at once if a live model is already there. Models that the factory delivers
    // later get theirs through process_operationFinished().
    for (CVectorEditorSceneNode* node : m_machineModelLayer->childSceneNodes())
        if (!node->isBeingDeleted()) {
            updateLights();
            break;
        }
}

// Requests the model of the one new device and leaves the others as they are. The finished node is
// announced by the factory and passes through process_sceneNodeAddedSignal(), which gives it its
// layer.
void CVectorEditorViewWidget::process_deviceCreated(CAbstractSystemController*, TLV_CAL::CDeviceNode* pDeviceNode)
{
    try {
        if (!pDeviceNode || !m_machineModelLayer || !m_jobSceneManager)
            return;
        CAbstractNode* driver = pDeviceNode->getDrvNodeRef();
        if (driver && driver->getChildByName(QStringLiteral("machineModel")))
            m_jobSceneManager->factory()->addModelSceneNodeByDevice(this, m_machineModelLayer, pDeviceNode);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_deviceCreated()"));
    }
}

void CVectorEditorViewWidget::process_deviceDeleted(CAbstractSystemController*, TLV_CAL::CDeviceNode* pDeviceNode)
{
    try {
        if (!pDeviceNode || !pDeviceNode->getDrvNodeRef() || !m_machineModelLayer || !m_jobSceneManager)
            return;
        // Finds the model by the identity of its device node, not by name, and stops at the first
        // match. The return is also needed because the removal may change the children.
        for (CVectorEditorSceneNode* node : m_machineModelLayer->childSceneNodes()) {
            auto* model = qobject_cast<CDeviceModelSceneNode*>(node);
            if (model && model->deviceNode() == pDeviceNode) {
                m_jobSceneManager->factory()->removeSceneNode(m_machineModelLayer, model);
                return;
            }
        }
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_deviceDeleted()"));
    }
}

// Creates what is missing and refreshes the rest, so repeated calls reuse the same three lights.
// The parts are children of the root node and share its lifetime.
void CVectorEditorViewWidget::updateLights()
{
    if (!m_rootSceneNode)
        return;
    for (size_t i = 0; i < m_lightEntities.size(); ++i) {
        if (!m_lightEntities[i] || !m_lights[i] || !m_lightTransforms[i]) {
            if (!m_lightEntities[i]) {
                m_lightEntities[i] = new Qt3DCore::QEntity(m_rootSceneNode);
                m_lightEntities[i]->setObjectName(
                    QStringList{QStringLiteral("KeyLight"), QStringLiteral("FillLight"), QStringLiteral("BackLight")}
                        .at(int(i)));
            }
            if (!m_lights[i])
                m_lights[i] = new Qt3DRender::QPointLight(m_lightEntities[i]);
            if (!m_lightTransforms[i])
                m_lightTransforms[i] = new Qt3DCore::QTransform(m_lightEntities[i]);
        }
        m_lights[i]->setColor(QColor(QStringLiteral("white")));
        m_lights[i]->setConstantAttenuation(1.0f);
        m_lights[i]->setLinearAttenuation(0.0f);
        // Qt3D divides a point light's intensity by constant + linear * r + quadratic * r * r.
        // With these values a light at distance 20 is divided by 1 + 0.0025 * 400 = 2, so half of
        // it arrives.
        m_lights[i]->setQuadraticAttenuation(0.0025f);
    }
    updateLightPlacement();
    for (size_t i = 0; i < m_lightEntities.size(); ++i) {
        // Components are attached after colour, intensity and position are set. Qt3D ignores a
        // component the entity already has, so calling this again does no harm.
        m_lightEntities[i]->addComponent(m_lights[i]);
        m_lightEntities[i]->addComponent(m_lightTransforms[i]);
    }
}

void CVectorEditorViewWidget::updateLightPlacement()
{
    Qt3DRender::QCamera* camera = m_window->camera();
    if (!camera)
        return;
    // Positions and intensities both grow with the distance d between camera and view centre, so
    // the lighting keeps its proportions when the view zooms out.
    const double d = double((camera->position() - camera->viewCenter()).length());
    // The angles are in radians, about 45, 15 and 75 degrees. For d = 10 the lights go to about
    // (-10, 0, 10), (2.7, 0, 10) and (0, 37.3, -10), with intensities of 2, 1.32 and 0.66. Angles,
    // translations and factors are matched by index with the lights.
    const float angles[] = {0.7853982f, 0.2617994f, 1.3089969f};
    const QVector3D translations[] = {
        QVector3D(float(-std::tan(double(angles[0])) * d), float(std::tan(0.0) * d), float(d)),
        QVector3D(float(std::tan(double(angles[1])) * d), 0.0f, float(d)),
        QVector3D(0.0f, float(std::tan(double(angles[2])) * d), float(-d))};
    const float factors[] = {1.0f, 0.66f, 0.33f};
    for (size_t i = 0; i < m_lights.size(); ++i) {
        if (!m_lights[i] || !m_lightTransforms[i])
            continue;
        m_lights[i]->setIntensity(float(d / 5.0) * factors[i]);
        m_lightTransforms[i]->setTranslation(translations[i]);
    }
}

// ------------------------------------------------------------------ preview and line data

CJobPreviewSceneNode* CVectorEditorViewWidget::jobPreviewNode()
{
    // The view builds no preview layer, so this stays null until one exists.
    if (!m_previewNode && m_previewLayer) {
        const QList<CVectorEditorSceneNode*> children = m_previewLayer->childSceneNodes();
        // Only the first child is considered; if it is of another type the result stays null and
        // the search is repeated at the next call. A node once found is kept until teardown()
        // clears it.
        if (!children.isEmpty())
            m_previewNode = qobject_cast<CJobPreviewSceneNode*>(children.first());
    }
    return m_previewNode;
}

void CVectorEditorViewWidget::startPreviewUpdate()
{
    if (CJobPreviewSceneNode* node = jobPreviewNode())
        node->requestTssData();
}

void CVectorEditorViewWidget::abortPreviewUpdate()
{
    if (CJobPreviewSceneNode* node = jobPreviewNode())
        node->abortPreview();
}

// Without a preview node the answer is false, just as starting and aborting then have no effect.
// Callers need not check for a preview first.
bool CVectorEditorViewWidget::isPreviewUpdating()
{
    CJobPreviewSceneNode* node = jobPreviewNode();
    return node && node->isPreviewRunning();
}

bool CVectorEditorViewWidget::isPreviewVisible()
{
    return m_previewLayer && m_previewLayer->isEnabled();
}

void CVectorEditorViewWidget::refreshLineData()
{
    if (m_jobSceneManager)
        m_jobSceneManager->refreshLineData();
}

// ------------------------------------------------------------------ view style

namespace {

// Reads one option through a pointer to its getter, or gives the fallback when there are no
// options. Value is deduced from the fallback, so that argument sets the return type:
// QColor(Qt::red) must be written out, because a bare Qt::red would make it an enumeration.
template <typename Option, typename Value>
Value editorOptionValue(Option* (CVeltranoOptions::*getter)() const, Value fallback)
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    return options ? Value((options->*getter)()->getValue()) : fallback;
}

} // namespace

// Takes the entry at index 1 of the colour vector, which needs an index and so does not fit
// editorOptionValue().
QColor CVectorEditorViewWidget::standardPenColor()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    return options ? options->getStandardPenColors()->getValueAt(1) : QColor(Qt::darkBlue);
}

QColor CVectorEditorViewWidget::selectedColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsSelectedColor, QColor(Qt::red));
}

QColor CVectorEditorViewWidget::inactiveColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsInactiveColor, QColor(Qt::gray));
}

// Without options this answers true, but isHighlightedNode() then returns false, so no node is
// marked in that case.
bool CVectorEditorViewWidget::isHighlightShown()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsHighlightedShow, true);
}

QColor CVectorEditorViewWidget::highlightColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsHighlightedColor, QColor::fromRgbF(1.0, 0.541, 0.035));
}

bool CVectorEditorViewWidget::isLineStartPointShown()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsLineStartPointsShow, false);
}

QColor CVectorEditorViewWidget::lineStartPointColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsLineStartPointsColor,
                       QColor::fromRgbF(0.6, 0.85, 0.92));
}

// Start point size, arrow length and arrow width are whole numbers; their int fallbacks make
// editorOptionValue() convert the option's value to int.
int CVectorEditorViewWidget::lineStartPointSize()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsLineStartPointsSize, 5);
}

bool CVectorEditorViewWidget::isLineEndPointArrowShown()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsLineEndPointArrowsShow, false);
}

QColor CVectorEditorViewWidget::lineEndPointArrowColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsLineEndPointArrowsColor,
                       QColor::fromRgbF(0.6, 0.85, 0.92));
}

int CVectorEditorViewWidget::lineEndPointArrowLength()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsLineEndPointArrowsLength, 8);
}

int CVectorEditorViewWidget::lineEndPointArrowWidth()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorObjectsLineEndPointArrowsWidth, 3);
}

// The four preview getters fall back to different colours, blue for head, yellow for jump, red for
// tail and black for main lines, so the kinds of line stay distinguishable without options.
QColor CVectorEditorViewWidget::previewHeadLineColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorPreviewHeadLinesColor, QColor::fromRgbF(0.0, 0.0, 0.9));
}

QColor CVectorEditorViewWidget::previewJumpLineColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorPreviewJumpLinesColor, QColor::fromRgbF(0.9, 0.9, 0.0));
}

QColor CVectorEditorViewWidget::previewTailLineColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorPreviewTailLinesColor, QColor::fromRgbF(0.9, 0.0, 0.0));
}

QColor CVectorEditorViewWidget::previewMainLineColor()
{
    return editorOptionValue(&CVeltranoOptions::getVectorEditorPreviewMainLinesColor, QColor::fromRgbF(0.0, 0.0, 0.0));
}
