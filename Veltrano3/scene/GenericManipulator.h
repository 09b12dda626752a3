#pragma once

#include "TLV_Common/graphics3d/Box3D.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QCursor>
#include <QList>
#include <QMatrix4x4>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QVector3D>

class CGenericHandle;
class CInputOptions;
class CVeltranoOptions;
class QMouseEvent;

namespace TLV_Common {
class CFloatOption;
class CGenericInputOption;
} // namespace TLV_Common

// The base of every 2D manipulator: grips placed on the owner's selection
// bounds at a constant size in screen pixels, and the mouse protocol (press
// on a grip, drag past a threshold, release). A manipulator never changes the
// scene: it emits a preview matrix while dragging and one request on release.
class CGenericManipulator : public CVectorEditorSceneNode
{
    Q_OBJECT

public:
    CGenericManipulator(Qt3DCore::QNode* parent, QObject* owner);
    ~CGenericManipulator() override;

    virtual void mousePressEvent(QMouseEvent* event);
    virtual void mouseMoveEvent(QMouseEvent* event);
    virtual void mouseReleaseEvent(QMouseEvent* event);

    bool isOperationRunning() const { return m_activeHandle && m_operationRunning; }
    void resetOperation();

    CBox3D ownerSelectionBounds() const;
    QList<CGenericHandle*> handles() const { return m_handles; }
    CGenericHandle* activeHandle() const { return m_activeHandle; }
    CGenericHandle* hoveredHandle() const { return m_hoveredHandle; }
    bool areHandlesPositioned() const { return m_handlesPositioned; }
    double pixelWidth() const { return m_pixelWidth; }
    double pixelHeight() const { return m_pixelHeight; }

    void positionHandles();
    void positionHandle(CGenericHandle* handle);

    // Where the modifier options and step widths come from; by default the
    // program's. Either may be null (then that source is missing).
    void setOptionSources(CInputOptions* inputOptions, CVeltranoOptions* options);

signals:
    void destroying(QObject* pSender);
    void operationStarted();
    void operationFinished();
    void transformationChanged(QMatrix4x4 matrix);

public slots:
    void processPixelDimensionsChanged(QObject* sender);
    virtual void selectionBoundsChanged(QObject* sender);

protected:
    virtual void createHandles() = 0;
    virtual void beginOperation();
    virtual void updateOperation() = 0;
    virtual void endOperation();
    virtual QVector3D selectionBoundsPoint(int position);
    virtual QPoint handleDirection(int position);
    virtual QCursor cursor(int position);

    void appendHandle(CGenericHandle* handle) { m_handles.append(handle); }
    // Detaches every grip from the scene and deletes it (with its material
    // and texture).
    void deleteHandles();

    QPointF worldPoint(const QPoint& windowPosition) const;
    QPointF worldPressPoint() const { return QPointF(m_worldPressX, m_worldPressY); }
    QPointF worldCurrentPoint() const { return QPointF(m_worldCurrentX, m_worldCurrentY); }
    Qt::KeyboardModifiers modifiers() const { return m_modifiers; }

    CInputOptions* inputOptions() const;
    CVeltranoOptions* options() const;
    // The stored modifiers equal the option's set exactly; false without it.
    bool modifiersEqual(const TLV_Common::CGenericInputOption* option) const;
    // Every modifier of the option's set is held; false without it.
    bool modifiersContain(const TLV_Common::CGenericInputOption* option) const;
    // value rounded to the step when the step's magnitude exceeds FLT_EPSILON.
    static double roundToStep(double value, const TLV_Common::CFloatOption* step);

private:
    CGenericHandle* handleAt(const QPointF& point);

    double m_pixelWidth = 1.0;
    double m_pixelHeight = 1.0;
    QList<CGenericHandle*> m_handles;
    bool m_handlesPositioned = false;
    bool m_operationRunning = false;
    CGenericHandle* m_activeHandle = nullptr;
    CGenericHandle* m_hoveredHandle = nullptr;
    int m_dragThreshold = 3;
    QPoint m_invalidPoint {-1, -1};
    QPoint m_pressPoint {-1, -1};
    QPoint m_lastPoint {-1, -1};
    double m_worldPressX = 0.0;
    double m_worldPressY = 0.0;
    double m_worldCurrentX = 0.0;
    double m_worldCurrentY = 0.0;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    bool m_moveGuard = false;
    bool m_optionSourcesSet = false;
    QPointer<CInputOptions> m_inputOptions;
    QPointer<CVeltranoOptions> m_options;
};
