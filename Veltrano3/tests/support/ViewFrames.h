#pragma once

#include "TestSupport/Qt3DCaptureWindow.h"
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSurfaceSelector>

#include <QImage>

// Reads a vector editor view's frames: a capture after all passes of its
// frame graph, in a branch that draws nothing.
class CViewFrames
{
public:
    explicit CViewFrames(CVectorEditorViewWidget& view)
    {
        auto* selector = view.frameGraph()->findChild<Qt3DRender::QRenderSurfaceSelector*>();
        m_capture = new Qt3DRender::QRenderCapture(selector);
        auto* nothing = new Qt3DRender::QLayerFilter(m_capture);
        nothing->addLayer(new Qt3DRender::QLayer(nothing));
    }

    // The first frame equal to the one before it.
    QImage settled()
    {
        QImage previous = TestSupport::captureFrame(m_capture);
        for (int i = 0; i < 10 && !previous.isNull(); ++i) {
            const QImage next = TestSupport::captureFrame(m_capture);
            if (next == previous)
                return next;
            previous = next;
        }
        return previous;
    }

private:
    Qt3DRender::QRenderCapture* m_capture;
};
