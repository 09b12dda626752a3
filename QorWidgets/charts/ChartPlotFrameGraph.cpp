/*
 * Builds the tree of frame graph nodes that decides what is drawn, in which order and through
 * which camera. Qt 3D walks the tree depth first and each leaf makes one render pass over the
 * scene, so the order in which the constructor creates sibling nodes is the drawing order. The
 * setters pass surface, clear colour and cameras on to the nodes concerned.
 */
#include "QorWidgets/charts/ChartPlotFrameGraph.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraSelector>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QNoDraw>
#include <Qt3DRender/QRenderStateSet>
#include <Qt3DRender/QRenderSurfaceSelector>

namespace {

Qt3DRender::QLayer* makeLayer(Qt3DCore::QNode* owner, const char* name)
{
    auto* layer = new Qt3DRender::QLayer(owner);
    // Recursive, so that child entities of a tagged entity belong to the layer too.
    layer->setRecursive(true);
    layer->setObjectName(QString::fromLatin1(name));
    return layer;
}

// By default a filter lets through entities that carry its layer, so each branch draws one layer.
Qt3DRender::QLayerFilter* makeFilter(Qt3DCore::QNode* parent, Qt3DRender::QLayer* layer)
{
    auto* filter = new Qt3DRender::QLayerFilter(parent);
    filter->addLayer(layer);
    return filter;
}

} // namespace

CChartPlotFrameGraph::CChartPlotFrameGraph(Qt3DCore::QNode* parent)
    : Qt3DRender::QViewport(parent)
    , m_gridLayer(makeLayer(this, "ChartPlotGridLayer"))
    , m_dataLayer(makeLayer(this, "ChartPlotDataLayer"))
    , m_markerLayer(makeLayer(this, "ChartPlotMarkerLayer"))
    , m_borderLayer(makeLayer(this, "WidgetBorderLayer"))
    , m_surfaceSelector(new Qt3DRender::QRenderSurfaceSelector(this))
    , m_clearBuffers(new Qt3DRender::QClearBuffers(m_surfaceSelector))
{
    setNormalizedRect(QRectF(0.0, 0.0, 1.0, 1.0));
    // Depth is cleared with colour; otherwise depths from the last frame could hide new fragments.
    m_clearBuffers->setBuffers(Qt3DRender::QClearBuffers::ColorDepthBuffer);
    m_clearBuffers->setClearColor(Qt::white);
    // Ends the clearing branch without drawing. Without it this leaf would render the scene
    // unfiltered and without a camera selector.
    new Qt3DRender::QNoDraw(m_clearBuffers);

    auto* contentViewport = new Qt3DRender::QViewport(m_surfaceSelector);
    contentViewport->setNormalizedRect(QRectF(0.0, 0.0, 1.0, 1.0));
    m_contentCameraSelector = new Qt3DRender::QCameraSelector(contentViewport);
    // Siblings under one camera selector: markers come after data and data after the grid.
    // Reordering these calls changes what is painted later.
    makeFilter(m_contentCameraSelector, m_gridLayer);
    makeFilter(m_contentCameraSelector, m_dataLayer);
    makeFilter(m_contentCameraSelector, m_markerLayer);

    // Created after the content viewport, so the border is drawn last.
    m_borderCameraSelector = new Qt3DRender::QCameraSelector(m_surfaceSelector);
    auto* borderFilter = makeFilter(m_borderCameraSelector, m_borderLayer);
    new Qt3DRender::QRenderStateSet(borderFilter);
}

void CChartPlotFrameGraph::setSurface(QObject* surface)
{
    m_surfaceSelector->setSurface(surface);
}

void CChartPlotFrameGraph::setClearColor(QColor color)
{
    m_clearBuffers->setClearColor(color);
}

void CChartPlotFrameGraph::setContentCamera(Qt3DRender::QCamera* camera)
{
    m_contentCameraSelector->setCamera(camera);
}

void CChartPlotFrameGraph::setWidgetBorderCamera(Qt3DRender::QCamera* camera)
{
    m_borderCameraSelector->setCamera(camera);
}
