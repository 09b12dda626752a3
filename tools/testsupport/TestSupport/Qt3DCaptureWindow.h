#pragma once

#include "TestSupport/WaitBounds.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QWindow>

namespace Qt3DCore {
class QAspectEngine;
class QEntity;
} // namespace Qt3DCore
namespace Qt3DRender {
class QCamera;
class QFrameGraphNode;
class QRenderCapture;
} // namespace Qt3DRender
namespace Qt3DExtras {
class QForwardRenderer;
}

namespace TestSupport {

// Waits for one frame of 'capture' (never a sleep): requests a capture and runs
// the event loop until the reply completes or the time-out passes. A null image
// on time-out.
QImage captureFrame(Qt3DRender::QRenderCapture* capture, int timeoutMs = WaitBoundMs);

// A Qt3D window for pixel tests, run with xcb under Xvfb: its own aspect engine
// with the render aspect, a render capture at the frame-graph root above a
// forward renderer (filter key renderingStyle = forward) and an orthographic
// camera showing x and y in [-1, 1] looking down the z axis.
class Qt3DCaptureWindow : public QWindow
{
public:
    explicit Qt3DCaptureWindow(const QSize& size = QSize(96, 96));
    ~Qt3DCaptureWindow() override;

    // Test entities go below the scene entity.
    Qt3DCore::QEntity* scene() const { return m_scene; }
    Qt3DRender::QCamera* camera() const { return m_camera; }
    Qt3DExtras::QForwardRenderer* forwardRenderer() const { return m_forwardRenderer; }
    void setClearColor(const QColor& color);

    // Shows the window, waits until it is exposed and captures one frame.
    QImage capture(int timeoutMs = WaitBoundMs);

    // Draws with 'frameGraph' (the window adopts it) instead of the forward
    // renderer. The capture moves to a branch after it that draws nothing, so
    // it reads the frame once all of the frame graph's passes are drawn.
    void useFrameGraph(Qt3DRender::QFrameGraphNode* frameGraph);

private:
    Qt3DCore::QAspectEngine* m_engine = nullptr;
    Qt3DCore::QEntity* m_root = nullptr;
    Qt3DCore::QEntity* m_scene = nullptr;
    Qt3DRender::QCamera* m_camera = nullptr;
    Qt3DRender::QRenderCapture* m_capture = nullptr;
    Qt3DExtras::QForwardRenderer* m_forwardRenderer = nullptr;
};

} // namespace TestSupport
