/*
 * Builds a Qt 3D frame graph that clears the surface and then draws four layers through three
 * cameras. Qt 3D walks the tree depth first in child order, so the order of creation in the
 * constructor is the drawing order: clear, grid, data, viewport overlay, window frame. An entity
 * appears in a branch only if it carries that branch's layer. The setters exchange the surface,
 * the cameras or the clear colour on existing nodes and leave the tree as it is.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionFramegraph.h"

#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QCamera>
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

namespace {

Qt3DRender::QLayer* makeLayer(Qt3DCore::QNode* parent, const QString& name)
{
    auto* layer = new Qt3DRender::QLayer(parent);
    layer->setObjectName(name);
    return layer;
}

// The filter lets through only entities that carry this layer. It becomes a child of the given
// camera selector and so draws with that selector's camera.
Qt3DRender::QLayerFilter* makeFilter(Qt3DCore::QNode* parent, const QString& name, Qt3DRender::QLayer* layer)
{
    auto* filter = new Qt3DRender::QLayerFilter(parent);
    filter->setObjectName(name);
    filter->addLayer(layer);
    return filter;
}

// Fragments at equal depth pass as well, so something drawn later can cover a surface lying at
// exactly the same depth.
Qt3DRender::QDepthTest* lessOrEqual(Qt3DCore::QNode* parent)
{
    auto* test = new Qt3DRender::QDepthTest(parent);
    test->setDepthFunction(Qt3DRender::QDepthTest::LessOrEqual);
    return test;
}

} // namespace

CScanfieldCorrectionFramegraph::CScanfieldCorrectionFramegraph(Qt3DCore::QNode* parent)
    : Qt3DRender::QViewport(parent)
{
    // The rectangle is in fractions of the surface, so it covers the whole area at any size.
    setNormalizedRect(QRectF(0.0, 0.0, 1.0, 1.0));

    m_surfaceSelector = new Qt3DRender::QRenderSurfaceSelector(this);
    m_clearBuffers = new Qt3DRender::QClearBuffers(m_surfaceSelector);
    m_clearBuffers->setBuffers(Qt3DRender::QClearBuffers::ColorDepthBuffer);
    m_clearBuffers->setClearColor(Qt::white);
    // Without this leaf the clearing branch would also draw the entities, unfiltered and without a
    // camera of its own.
    new Qt3DRender::QNoDraw(m_clearBuffers);

    // The three selectors are siblings under the surface selector, and their order puts the
    // overlays after the content.
    m_contentCameraSelector = new Qt3DRender::QCameraSelector(m_surfaceSelector);
    m_viewportCameraSelector = new Qt3DRender::QCameraSelector(m_surfaceSelector);
    m_windowFrameCameraSelector = new Qt3DRender::QCameraSelector(m_surfaceSelector);

    m_correctionGridLayer = makeLayer(this, QStringLiteral("CorrectionGridLayer"));
    m_correctionDataLayer = makeLayer(this, QStringLiteral("CorrectionDataLayer"));
    m_viewportLayer = makeLayer(this, QStringLiteral("ViewportLayer"));
    m_windowFrameLayer = makeLayer(this, QStringLiteral("WindowFrameLayer"));

    // Both content filters share one camera selector; the grid comes first so that the translucent
    // data can blend over it.
    auto* gridFilter =
        makeFilter(m_contentCameraSelector, QStringLiteral("CorrectionGridLayerFilter"), m_correctionGridLayer);
    auto* gridStates = new Qt3DRender::QRenderStateSet(gridFilter);
    gridStates->addRenderState(lessOrEqual(gridStates));

    auto* dataFilter =
        makeFilter(m_contentCameraSelector, QStringLiteral("CorrectionDataLayerFilter"), m_correctionDataLayer);
    auto* dataStates = new Qt3DRender::QRenderStateSet(dataFilter);
    dataStates->addRenderState(lessOrEqual(dataStates));
    auto* cull = new Qt3DRender::QCullFace(dataStates);
    // The planes can be looked at from either side, so back faces must be drawn too.
    cull->setMode(Qt3DRender::QCullFace::NoCulling);
    dataStates->addRenderState(cull);
    auto* equation = new Qt3DRender::QBlendEquation(dataStates);
    equation->setBlendFunction(Qt3DRender::QBlendEquation::Add);
    dataStates->addRenderState(equation);
    auto* arguments = new Qt3DRender::QBlendEquationArguments(dataStates);
    // The result is source * alpha + destination * (1 - alpha): alpha 0.25 keeps three quarters of
    // what is already there.
    arguments->setSourceRgba(Qt3DRender::QBlendEquationArguments::SourceAlpha);
    arguments->setDestinationRgba(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha);
    // A negative index applies the arguments to all draw buffers.
    arguments->setBufferIndex(-1);
    dataStates->addRenderState(arguments);

    auto* viewportFilter =
        makeFilter(m_viewportCameraSelector, QStringLiteral("ViewportLayerFilter"), m_viewportLayer);
    auto* viewportStates = new Qt3DRender::QRenderStateSet(viewportFilter);
    // Overlay fragments leave the depth buffer unchanged, so they cannot hide by depth what a
    // later branch draws.
    viewportStates->addRenderState(new Qt3DRender::QNoDepthMask(viewportStates));

    auto* frameFilter =
        makeFilter(m_windowFrameCameraSelector, QStringLiteral("WindowFrameLayerFilter"), m_windowFrameLayer);
    auto* frameStates = new Qt3DRender::QRenderStateSet(frameFilter);
    frameStates->addRenderState(new Qt3DRender::QNoDepthMask(frameStates));
}

CScanfieldCorrectionFramegraph::~CScanfieldCorrectionFramegraph() = default;

void CScanfieldCorrectionFramegraph::setSurface(QObject* surface)
{
    // The clear and the three camera branches all hang below this selector, so one call redirects
    // the whole graph.
    m_surfaceSelector->setSurface(surface);
}

void CScanfieldCorrectionFramegraph::setCamera(Qt3DRender::QCamera* camera)
{
    m_contentCameraSelector->setCamera(camera);
}

void CScanfieldCorrectionFramegraph::setViewportCamera(Qt3DRender::QCamera* camera)
{
    m_viewportCameraSelector->setCamera(camera);
}

void CScanfieldCorrectionFramegraph::setWindowFrameCamera(Qt3DRender::QCamera* camera)
{
    m_windowFrameCameraSelector->setCamera(camera);
}

void CScanfieldCorrectionFramegraph::setClearColor(const QColor& color)
{
    m_clearBuffers->setClearColor(color);
}
