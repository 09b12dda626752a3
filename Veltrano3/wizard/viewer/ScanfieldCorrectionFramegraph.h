/*
 * Declares a viewport node that is itself the root of the frame graph and hands out the layers by
 * which entities choose their branch. A user sets the surface and the three cameras, then adds one
 * of the layers to each entity that is to be drawn.
 */
#pragma once

#include <Qt3DRender/QViewport>

#include <QColor>

namespace Qt3DRender {
class QCamera;
class QCameraSelector;
class QClearBuffers;
class QLayer;
class QRenderSurfaceSelector;
} // namespace Qt3DRender

// The correction viewer's frame graph: the reference cube and the planes
// through the content camera, then pixel-space overlays and the window frame,
// each branch with its own layer.
class CScanfieldCorrectionFramegraph : public Qt3DRender::QViewport
{
    Q_OBJECT

public:
    explicit CScanfieldCorrectionFramegraph(Qt3DCore::QNode* parent = nullptr);
    ~CScanfieldCorrectionFramegraph() override;

    void setSurface(QObject* surface);
    void setCamera(Qt3DRender::QCamera* camera);
    void setViewportCamera(Qt3DRender::QCamera* camera);
    void setWindowFrameCamera(Qt3DRender::QCamera* camera);
    // Takes effect on the clearing node and replaces the white set at construction.
    void setClearColor(const QColor& color);

    // The layers belong to the frame graph and are destroyed with it, so callers share them
    // without taking ownership.
    Qt3DRender::QLayer* correctionGridLayer() const { return m_correctionGridLayer; }
    Qt3DRender::QLayer* correctionDataLayer() const { return m_correctionDataLayer; }
    Qt3DRender::QLayer* viewportLayer() const { return m_viewportLayer; }
    Qt3DRender::QLayer* windowFrameLayer() const { return m_windowFrameLayer; }

private:
    // These are plain pointers to nodes below this one; the QObject parent chain deletes them.
    Qt3DRender::QRenderSurfaceSelector* m_surfaceSelector = nullptr;
    Qt3DRender::QClearBuffers* m_clearBuffers = nullptr;
    Qt3DRender::QCameraSelector* m_contentCameraSelector = nullptr;
    Qt3DRender::QCameraSelector* m_viewportCameraSelector = nullptr;
    Qt3DRender::QCameraSelector* m_windowFrameCameraSelector = nullptr;
    Qt3DRender::QLayer* m_correctionGridLayer = nullptr;
    Qt3DRender::QLayer* m_correctionDataLayer = nullptr;
    Qt3DRender::QLayer* m_viewportLayer = nullptr;
    Qt3DRender::QLayer* m_windowFrameLayer = nullptr;
};
