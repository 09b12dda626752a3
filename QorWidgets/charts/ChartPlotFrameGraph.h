/*
 * Declares a frame graph whose root is itself a viewport. Its user sets the surface and both
 * cameras, and adds the layers it hands out to the entities that should appear.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <Qt3DRender/QViewport>

#include <QColor>

namespace Qt3DRender {
class QCameraSelector;
class QClearBuffers;
class QLayer;
class QLayerFilter;
class QRenderSurfaceSelector;
class QCamera;
} // namespace Qt3DRender

// The plot's frame: clear, then grid, data and markers through the content
// camera, then the window border through its own camera.
class QORWIDGETS_EXPORT CChartPlotFrameGraph : public Qt3DRender::QViewport
{
    Q_OBJECT

public:
    explicit CChartPlotFrameGraph(Qt3DCore::QNode* parent = nullptr);

    void setSurface(QObject* surface);
    void setClearColor(QColor color);
    void setContentCamera(Qt3DRender::QCamera* camera);
    void setWidgetBorderCamera(Qt3DRender::QCamera* camera);

    // The layers belong to this node as children; an entity without one of them, on itself or on a
    // parent, is passed by none of the filters.
    Qt3DRender::QLayer* chartPlotGridLayer() const { return m_gridLayer; }
    Qt3DRender::QLayer* chartPlotDataLayer() const { return m_dataLayer; }
    Qt3DRender::QLayer* chartPlotMarkerLayer() const { return m_markerLayer; }
    Qt3DRender::QLayer* widgetBorderLayer() const { return m_borderLayer; }

private:
    Qt3DRender::QLayer* m_gridLayer;
    Qt3DRender::QLayer* m_dataLayer;
    Qt3DRender::QLayer* m_markerLayer;
    Qt3DRender::QLayer* m_borderLayer;
    // Must stay declared before m_clearBuffers, whose initialiser uses it as parent.
    Qt3DRender::QRenderSurfaceSelector* m_surfaceSelector;
    Qt3DRender::QClearBuffers* m_clearBuffers;
    // Both selectors are set in the constructor body, once their parent nodes exist.
    Qt3DRender::QCameraSelector* m_contentCameraSelector;
    Qt3DRender::QCameraSelector* m_borderCameraSelector;
};
