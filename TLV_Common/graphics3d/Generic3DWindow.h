#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/graphics3d/GLViewport.h"

#include <QAbstractAnimation>
#include <QMatrix4x4>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QQuaternion>
#include <QVector3D>
#include <QWindow>

class QTimer;

namespace Qt3DCore {
class QAbstractAspect;
class QAspectEngine;
class QEntity;
} // namespace Qt3DCore
namespace Qt3DRender {
class QCamera;
class QFrameGraphNode;
class QRenderAspect;
class QRenderSettings;
} // namespace Qt3DRender
namespace Qt3DInput {
class QInputAspect;
}
namespace Qt3DLogic {
class QLogicAspect;
}
namespace Qt3DExtras {
class QForwardRenderer;
}
namespace TLV_Common {
class CMouseInputOption;
}

// The native 3D window: its own aspect engine, a forward renderer drawing to
// this window, the camera "ContentCamera" and mouse navigation (pan, trackball
// rotation, zoom about the mouse). The scene set with setRootEntity is not
// owned and outlives the window.
class TLV_COMMON_EXPORT CGeneric3DWindow : public QWindow, public IGLViewport
{
    Q_OBJECT
    Q_INTERFACES(IGLViewport)

public:
    enum ENavigationMode
    {
        NavigationNone = 0,
        NavigationZoom = 1,
        NavigationPan = 2,
        NavigationRotate = 3
    };
    enum ETrackballMode
    {
        TrackballSphere = 0,
        TrackballHyperbolic = 1
    };
    enum EZoomAxisRestriction
    {
        ZoomAxisNone = 0,
        ZoomAxisX = 1,
        ZoomAxisY = 2
    };

    explicit CGeneric3DWindow(QScreen* screen = nullptr);
    ~CGeneric3DWindow() override;

    Qt3DRender::QCamera* camera() const { return m_camera; }
    Qt3DExtras::QForwardRenderer* defaultFrameGraph() const { return m_forwardRenderer; }
    Qt3DRender::QRenderSettings* renderSettings() const { return m_renderSettings; }
    Qt3DRender::QFrameGraphNode* activeFrameGraph() const;
    void setActiveFrameGraph(Qt3DRender::QFrameGraphNode* frameGraph);
    void setRootEntity(Qt3DCore::QEntity* root);
    void registerAspect(Qt3DCore::QAbstractAspect* aspect);
    void registerAspect(const QString& name);

    QRect getGLViewport() override;

    bool maintainAspectRatioOnZoom() const { return m_maintainAspectRatioOnZoom; }
    void setMaintainAspectRatioOnZoom(bool maintain) { m_maintainAspectRatioOnZoom = maintain; }
    void setTrackballMode(ETrackballMode mode) { m_trackballMode = mode; }
    EZoomAxisRestriction zoomAxisRestriction() const { return m_zoomAxisRestriction; }
    void setZoomAxisRestriction(EZoomAxisRestriction restriction) { m_zoomAxisRestriction = restriction; }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void focusPreviousRequested();
    void focusNextRequested();

public slots:
    void onCameraDestroyed();
    // Asks for frames until the scene has settled; the engine runs only then.
    void requestFrames();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    virtual void processFocusInEvent(QFocusEvent* event);
    virtual void processFocusOutEvent(QFocusEvent* event);
    virtual void processMousePressEvent(QMouseEvent* event);
    virtual void processMouseMoveEvent(QMouseEvent* event);
    virtual void processMouseReleaseEvent(QMouseEvent* event);
    virtual void zoom(int delta, QPoint position, bool animated);
    virtual void pan(int dx, int dy);
    virtual void rotate(int dx, int dy);
    virtual bool isSceneZoomingEnabled();
    virtual bool isScenePanningEnabled();
    virtual bool isSceneRoationEnabled();

    bool hasFocus() const { return m_hasFocus; }
    Qt::FocusReason focusReason() const { return m_focusReason; }

    bool isTriggerVePanEvent(QMouseEvent* event);
    bool isTriggerVePanEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    bool isTriggerVePanAlternativeEvent(QMouseEvent* event);
    bool isTriggerVePanAlternativeEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    bool isTriggerVeRotateEvent(QMouseEvent* event);
    bool isTriggerVeRotateEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    QVector3D mousePosToSphere(QPoint position);
    void rotateContentCameraAboutLastPressViewCenter(const QQuaternion& rotation);
    QPointF viewDelta(int dx, int dy);

    // The running zoom animation, if any (it deletes itself when it stops).
    QAbstractAnimation* zoomAnimation() const { return m_zoomAnimation; }

    Qt3DRender::QCamera* m_camera = nullptr;
    ENavigationMode m_navigationMode = NavigationNone;
    ETrackballMode m_trackballMode = TrackballHyperbolic;
    Qt::MouseButtons m_pressButtons;
    QPoint m_pressPos{-1, -1};
    QPoint m_lastPos{-1, -1};
    QPoint m_releasePos{-1, -1};
    QVector3D m_pressViewCenter;
    QVector3D m_pressPosition;
    QVector3D m_pressUpVector;
    QMatrix4x4 m_pressViewRotation;
    TLV_Common::CMouseInputOption* m_triggerPan = nullptr;
    TLV_Common::CMouseInputOption* m_triggerPanAlternative = nullptr;
    TLV_Common::CMouseInputOption* m_triggerRotate = nullptr;

private:
    bool matches(TLV_Common::CMouseInputOption* binding, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers) const;
    void invalidateFrame();
    int windowWidth() const { return geometry().width(); }
    int windowHeight() const { return geometry().height(); }
    void reportException(const QString& place, const QString& details = QString());
    // Gives the scene back to its owner: no parent, no longer followed.
    void detachUserRoot();
    void processFrame();
    // Makes the render aspect and hands the scene to the engine.
    void startEngine();

    Qt3DCore::QAspectEngine* m_aspectEngine = nullptr;
    Qt3DRender::QRenderAspect* m_renderAspect = nullptr;
    Qt3DInput::QInputAspect* m_inputAspect = nullptr;
    Qt3DLogic::QLogicAspect* m_logicAspect = nullptr;
    Qt3DRender::QRenderSettings* m_renderSettings = nullptr;
    Qt3DExtras::QForwardRenderer* m_forwardRenderer = nullptr;
    Qt3DCore::QEntity* m_internalRoot = nullptr;
    Qt3DCore::QEntity* m_userRoot = nullptr;
    // The scene's owner may delete it at any time; its end clears m_userRoot.
    QMetaObject::Connection m_userRootDestroyed;
    bool m_initialized = false;
    bool m_engineStartPosted = false;
    bool m_maintainAspectRatioOnZoom = true;
    EZoomAxisRestriction m_zoomAxisRestriction = ZoomAxisNone;
    bool m_hasFocus = false;
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason;
    QPointer<QAbstractAnimation> m_zoomAnimation;
    // Null while the engine runs on its own timer (when its change feed
    // cannot be found); else it drives the engine's frames.
    QTimer* m_frameTimer = nullptr;
    int m_framesToSettle = 0;
};
