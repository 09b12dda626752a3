/*
 * Builds the editor's render passes as a tree of Qt3D frame-graph nodes in the constructor; the
 * setters then feed it a surface, a clear colour and three cameras. Qt3D walks the tree depth
 * first and turns the path from the root to each leaf into one pass, so construction order is
 * drawing order. A pass draws the entities matching its layer filter, with the camera and render
 * states found along its path. The dump methods print the same tree for inspection.
 */
#include "Veltrano3/editor/VectorEditorFrameGraph.h"

#include <Qt3DCore/QEntity>
#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QCameraSelector>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QCullFace>
#include <Qt3DRender/QDepthTest>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QNoDepthMask>
#include <Qt3DRender/QNoDraw>
#include <Qt3DRender/QRenderStateSet>
#include <Qt3DRender/QRenderSurfaceSelector>

#include <QDebug>

namespace {

// Parenting the test to the set settles only who deletes it; it takes effect through
// addRenderState(). The set keeps ownership of the returned test.
Qt3DRender::QDepthTest* addDepthTest(Qt3DRender::QRenderStateSet* set, const QString& name,
                                     Qt3DRender::QDepthTest::DepthFunction function)
{
    auto* depthTest = new Qt3DRender::QDepthTest(set);
    depthTest->setObjectName(name);
    depthTest->setDepthFunction(function);
    set->addRenderState(depthTest);
    return depthTest;
}

// What is drawn below such a set leaves the depth buffer unchanged, so it cannot hide by depth
// anything drawn later.
void addNoDepthMask(Qt3DRender::QRenderStateSet* set)
{
    // The set adopts the state.
    set->addRenderState(new Qt3DRender::QNoDepthMask());
}

} // namespace

// Works in stages: nodes and layers, names, pairing of layers with filters, render states. Later
// stages dereference pointers made by earlier ones, so keep that order. Surface and cameras stay
// unset until the setters are called.
CVectorEditorFrameGraph::CVectorEditorFrameGraph(Qt3DCore::QNode* parent)
    : Qt3DRender::QViewport(parent)
{
    using namespace Qt3DRender;

    // Nodes and layers in drawing order; a node's children are drawn in the
    // order they are created.
    m_surfaceSelector = new QRenderSurfaceSelector(this);
    // The clear branch must be the first child; created later, it would wipe out passes already
    // drawn.
    m_clearBuffer = new QClearBuffers(m_surfaceSelector);
    // A leaf without a layer filter would draw the whole scene. This node ends the clear branch so
    // that it only clears.
    m_noDraw = new QNoDraw(m_clearBuffer);
    m_contentCameraSelector = new QCameraSelector(m_surfaceSelector);
    m_backdropRenderStateSet = new QRenderStateSet(m_contentCameraSelector);
    m_backdropLayerFilter = new QLayerFilter(m_backdropRenderStateSet);
    m_backgroundDecorationRenderStateSet = new QRenderStateSet(m_contentCameraSelector);
    m_backgroundDecorationLayerFilter = new QLayerFilter(m_backgroundDecorationRenderStateSet);
    m_contentRenderStateSet = new QRenderStateSet(m_contentCameraSelector);
    // Two filters share one render state set, so a change to its depth test affects both passes.
    m_jobLinesLayerFilter = new QLayerFilter(m_contentRenderStateSet);
    m_tssDataLayerFilter = new QLayerFilter(m_contentRenderStateSet);
    // Drawn after the content, so the depth values left by the content decide where the background
    // may show.
    m_backgroundRenderStateSet = new QRenderStateSet(m_contentCameraSelector);
    m_backgroundLayerFilter = new QLayerFilter(m_backgroundRenderStateSet);
    m_gridRenderStateSet = new QRenderStateSet(m_contentCameraSelector);
    m_gridLayerFilter = new QLayerFilter(m_gridRenderStateSet);
    m_machineModelRenderStateSet = new QRenderStateSet(m_contentCameraSelector);
    m_machineModelLayerFilter = new QLayerFilter(m_machineModelRenderStateSet);
    m_contentDecorationRenderStateSet = new QRenderStateSet(m_contentCameraSelector);
    m_contentDecorationLayerFilter = new QLayerFilter(m_contentDecorationRenderStateSet);
    // A sibling of the content branch, not a child: it is free of the content camera and drawn
    // after all content passes.
    m_viewportCameraSelector = new QCameraSelector(m_surfaceSelector);
    m_viewportRenderStateSet = new QRenderStateSet(m_viewportCameraSelector);
    m_viewportLayerFilter = new QLayerFilter(m_viewportRenderStateSet);
    m_windowFrameCameraSelector = new QCameraSelector(m_surfaceSelector);
    // Here the filter stands above the states.
    m_windowFrameLayerFilter = new QLayerFilter(m_windowFrameCameraSelector);
    m_windowFrameRenderStateSet = new QRenderStateSet(m_windowFrameLayerFilter);

    // Layers are no frame-graph nodes and add no pass. Their parent matters: Qt3D gives an
    // unparented component to the entity it is added to, which would then delete it.
    m_backgroundLayer = new QLayer(this);
    m_backdropLayer = new QLayer(this);
    m_gridLayer = new QLayer(this);
    m_backgroundDecorationLayer = new QLayer(this);
    m_jobLinesLayer = new QLayer(this);
    m_tssDataLayer = new QLayer(this);
    m_machineModelLayer = new QLayer(this);
    m_contentDecorationLayer = new QLayer(this);
    m_viewportLayer = new QLayer(this);
    m_windowFrameLayer = new QLayer(this);

    setNormalizedRect(QRectF(0.0, 0.0, 1.0, 1.0));
    m_clearBuffer->setClearColor(Qt::white);
    // Depth is cleared along with colour, since values kept from the previous frame would hide
    // parts of the new one.
    m_clearBuffer->setBuffers(QClearBuffers::ColorDepthBuffer);

    // The names serve nodeDescription(); without them, nodes of one class would differ only by Id
    // in a dump.
    m_surfaceSelector->setObjectName(QStringLiteral("SurfaceSelector"));
    m_clearBuffer->setObjectName(QStringLiteral("ClearBuffer"));
    m_noDraw->setObjectName(QStringLiteral("NoDraw"));
    m_contentCameraSelector->setObjectName(QStringLiteral("ContentCameraSelector"));
    m_backdropRenderStateSet->setObjectName(QStringLiteral("BackdropRenderStateSet"));
    m_backdropLayerFilter->setObjectName(QStringLiteral("BackdropLayerFilter"));
    m_backgroundDecorationRenderStateSet->setObjectName(QStringLiteral("BackgroundDecorationRenderStateSet"));
    m_backgroundDecorationLayerFilter->setObjectName(QStringLiteral("BackgroundDecorationLayerFilter"));
    m_contentRenderStateSet->setObjectName(QStringLiteral("ContentRenderStateSet"));
    m_jobLinesLayerFilter->setObjectName(QStringLiteral("JobLinesLayerFilter"));
    m_tssDataLayerFilter->setObjectName(QStringLiteral("TssDataLayerFilter"));
    m_backgroundRenderStateSet->setObjectName(QStringLiteral("BackgroundRenderStateSet"));
    m_backgroundLayerFilter->setObjectName(QStringLiteral("BackgroundLayerFilter"));
    m_gridRenderStateSet->setObjectName(QStringLiteral("GridRenderStateSet"));
    m_gridLayerFilter->setObjectName(QStringLiteral("GridLayerFilter"));
    m_machineModelRenderStateSet->setObjectName(QStringLiteral("MachineModelRenderStateSet"));
    m_machineModelLayerFilter->setObjectName(QStringLiteral("pMachineModelLayerFilter"));
    m_contentDecorationRenderStateSet->setObjectName(QStringLiteral("ContentDecorationRenderStateSet"));
    m_contentDecorationLayerFilter->setObjectName(QStringLiteral("ContentDecorationLayerFilter"));
    m_viewportCameraSelector->setObjectName(QStringLiteral("ViewportCameraSelector"));
    m_viewportRenderStateSet->setObjectName(QStringLiteral("ViewportRenderStateSet"));
    m_viewportLayerFilter->setObjectName(QStringLiteral("pViewportLayerFilter"));
    m_windowFrameCameraSelector->setObjectName(QStringLiteral("WindowFrameCameraSelector"));
    m_windowFrameLayerFilter->setObjectName(QStringLiteral("WindowFrameLayerFilter"));
    m_windowFrameRenderStateSet->setObjectName(QStringLiteral("WindowFrameRenderStateSet"));

    m_backgroundLayer->setObjectName(QStringLiteral("BackgroundLayerFilter"));
    m_backdropLayer->setObjectName(QStringLiteral("BackdropLayerFilter"));
    m_gridLayer->setObjectName(QStringLiteral("GridLayerFilter"));
    m_backgroundDecorationLayer->setObjectName(QStringLiteral("BackgroundDecorationLayerFilter"));
    m_jobLinesLayer->setObjectName(QStringLiteral("JobLinesLayerFilter"));
    m_tssDataLayer->setObjectName(QStringLiteral("TssDataLayerFilter"));
    m_machineModelLayer->setObjectName(QStringLiteral("MachineModelLayerFilter"));
    m_contentDecorationLayer->setObjectName(QStringLiteral("ContentDecorationLayerFilter"));
    m_viewportLayer->setObjectName(QStringLiteral("ViewportLayerFilter"));
    m_windowFrameLayer->setObjectName(QStringLiteral("WindowFrameLayerFilter"));

    // The one place where layers meet their filters. A new pass needs its pair here, or its filter
    // selects by no layer.
    const std::pair<QLayer*, QLayerFilter*> assignments[] = {
        {m_backgroundLayer, m_backgroundLayerFilter},
        {m_backdropLayer, m_backdropLayerFilter},
        {m_gridLayer, m_gridLayerFilter},
        {m_backgroundDecorationLayer, m_backgroundDecorationLayerFilter},
        {m_jobLinesLayer, m_jobLinesLayerFilter},
        {m_tssDataLayer, m_tssDataLayerFilter},
        {m_machineModelLayer, m_machineModelLayerFilter},
        {m_contentDecorationLayer, m_contentDecorationLayerFilter},
        {m_viewportLayer, m_viewportLayerFilter},
        {m_windowFrameLayer, m_windowFrameLayerFilter},
    };
    for (const auto& assignment : assignments) {
        // Without this, only the entity carrying the layer would match the filter, not its
        // descendants.
        assignment.first->setRecursive(true);
        assignment.second->addLayer(assignment.first);
    }

    // At equal depth the functions differ: a fragment at 0.5 over a stored 0.5 replaces it under
    // LessOrEqual and is dropped under Less.
    m_backgroundDecorationDepthTest = addDepthTest(m_backgroundDecorationRenderStateSet,
                                                   QStringLiteral("ackgroundDecorationDepthTest"),
                                                   QDepthTest::LessOrEqual);
    m_contentDepthTest = addDepthTest(m_contentRenderStateSet, QStringLiteral("ContentDepthTest"), QDepthTest::Less);
    m_backgroundDepthTest = addDepthTest(m_backgroundRenderStateSet, QStringLiteral("BackgroundDepthTest"),
                                         QDepthTest::LessOrEqual);
    // With Less, a grid line at exactly the depth an earlier pass left there does not overwrite
    // it.
    m_gridDepthTest = addDepthTest(m_gridRenderStateSet, QStringLiteral("pGridDepthTest"), QDepthTest::Less);
    m_machineModelDepthTest = addDepthTest(m_machineModelRenderStateSet, QStringLiteral("MachineModelDepthTest"),
                                           QDepthTest::LessOrEqual);
    // Drops faces turned away from the camera in this pass alone. The winding order decides which
    // side is the back.
    m_machineModelCullFace = new QCullFace(m_machineModelRenderStateSet);
    m_machineModelCullFace->setObjectName(QStringLiteral("MachineModelCullFace"));
    m_machineModelCullFace->setMode(QCullFace::Back);
    m_machineModelRenderStateSet->addRenderState(m_machineModelCullFace);
    addNoDepthMask(m_contentDecorationRenderStateSet);
    addNoDepthMask(m_viewportRenderStateSet);

    // The frame is drawn opaque over whatever lies beneath it.
    m_windowFrameBlendEquation = new QBlendEquation(m_windowFrameRenderStateSet);
    m_windowFrameBlendEquation->setObjectName(QStringLiteral("WindowFrameBlendEquation"));
    m_windowFrameBlendEquation->setBlendFunction(QBlendEquation::Add);
    m_windowFrameBlendEquationArguments = new QBlendEquationArguments(m_windowFrameRenderStateSet);
    m_windowFrameBlendEquationArguments->setObjectName(QStringLiteral("WindowFrameBlendEquationArguments"));
    // The result is source * 1 + destination * 0: a source of 0.25 over 0.8 gives 0.25, whatever
    // its alpha.
    m_windowFrameBlendEquationArguments->setSourceRgba(QBlendEquationArguments::One);
    m_windowFrameBlendEquationArguments->setDestinationRgba(QBlendEquationArguments::Zero);
    // A negative index applies the arguments to all draw buffers instead of a single one.
    m_windowFrameBlendEquationArguments->setBufferIndex(-1);
    m_windowFrameRenderStateSet->addRenderState(m_windowFrameBlendEquation);
    m_windowFrameRenderStateSet->addRenderState(m_windowFrameBlendEquationArguments);
    addNoDepthMask(m_windowFrameRenderStateSet);
}

// Nodes, layers and states hang in the object tree below this node and are deleted with it, which
// ends the life of pointers taken from the layer getters.
CVectorEditorFrameGraph::~CVectorEditorFrameGraph() = default;

// The selector stands above every branch, so one call redirects all passes, the clear included.
void CVectorEditorFrameGraph::setSurface(QObject* surface)
{
    m_surfaceSelector->setSurface(surface);
}

void CVectorEditorFrameGraph::setClearColor(const QColor& color)
{
    m_clearBuffer->setClearColor(color);
}

// Serves all content passes at once. Qt3D makes a camera without a parent a child of the selector,
// so a camera meant to outlive the frame graph needs another parent.
void CVectorEditorFrameGraph::setContentCamera(Qt3DCore::QEntity* camera)
{
    m_contentCameraSelector->setCamera(camera);
}

// Reaches the viewport layer's pass alone; moving the content camera leaves this pass as it is.
void CVectorEditorFrameGraph::setViewportCamera(Qt3DCore::QEntity* camera)
{
    m_viewportCameraSelector->setCamera(camera);
}

void CVectorEditorFrameGraph::setWindowFrameCamera(Qt3DCore::QEntity* camera)
{
    m_windowFrameCameraSelector->setCamera(camera);
}

QString CVectorEditorFrameGraph::nodeDescription(Qt3DCore::QNode* node)
{
    if (!node)
        return QString();
    // A frame graph that was given no object name is described as, for example,
    // "CVectorEditorFrameGraph, Id = 12".
    const QString name =
        node->objectName().isEmpty() ? QString::fromLatin1(node->metaObject()->className()) : node->objectName();
    return QStringLiteral("%1, Id = %2").arg(name).arg(node->id().id());
}

void CVectorEditorFrameGraph::dumpFrameGraph()
{
    // noquote() keeps QDebug from wrapping each line in quotation marks.
    qDebug().noquote() << nodeDescription(this);
    dumpChildren(this, QString());
}

// Recurses depth first, adding three characters to the prefix per level: " | " continues the
// vertical line while siblings follow, blanks end it below the last child. SurfaceSelector is
// followed by the layers, so ClearBuffer below it is printed as " |  +-ClearBuffer, Id = ...".
void CVectorEditorFrameGraph::dumpChildren(Qt3DCore::QNode* node, const QString& prefix)
{
    const QObjectList& children = node->children();
    for (int i = 0; i < children.size(); ++i) {
        auto* child = qobject_cast<Qt3DCore::QNode*>(children.at(i));
        // Children that are plain QObjects have no node id; they are skipped together with their
        // subtrees.
        if (!child)
            continue;
        qDebug().noquote() << prefix + QStringLiteral(" | ");
        qDebug().noquote() << prefix + QStringLiteral(" +-") + nodeDescription(child);
        const bool last = i == children.size() - 1;
        dumpChildren(child, prefix + (last ? QStringLiteral("   ") : QStringLiteral(" | ")));
    }
}
