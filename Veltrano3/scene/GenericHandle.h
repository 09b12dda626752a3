#pragma once

#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace Qt3DCore {
class QTransform;
}

// The base of every grip of a 2D manipulator: a small geometry node with a
// position role on the selection's bounding rectangle, a world size and a
// transform that places it (its geometry is built around the origin).
class CGenericHandle : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    // Shared by grips and manipulators; the numbers are fixed.
    enum HandlePosition : qint32
    {
        Undefined = 0,
        TopLeft = 1,
        TopMid = 2,
        TopRight = 3,
        MidLeft = 4,
        MidRight = 5,
        BottomLeft = 6,
        BottomMid = 7,
        BottomRight = 8,
        Center = 9,
        RotationCenter = 10,
        BoundingBox = 11
    };

    CGenericHandle(Qt3DCore::QNode* parent, QObject* owner, int position);
    ~CGenericHandle() override;

    int handlePosition() const { return m_handlePosition; }
    QSizeF size() const { return m_size; }
    QSizeF frameWidth() const { return m_frameWidth; }

    // Extent in screen pixels and distance from the selection bounds.
    virtual QSize pixelSize() = 0;
    virtual int pixelGap() = 0;
    // Rebuild and commit the geometry when the size changes.
    virtual bool setSize(const QSizeF& size);
    virtual bool setFrameWidth(const QSizeF& frameWidth);
    // Hit test with a world point.
    virtual bool contains(const QPointF& point);
    virtual Qt3DCore::QTransform* transform();

    void setTransformMatrix(const QMatrix4x4& matrix);

    static bool isCornerHandle(int position);
    static bool isEdgeHandle(int position);
    static QString handlePositionName(int position);

protected:
    static bool sizesDiffer(const QSizeF& a, const QSizeF& b);

private:
    int m_handlePosition = Undefined;
    QSizeF m_size {2.0, 2.0};
    QSizeF m_frameWidth {1.0, 1.0};
    Qt3DCore::QTransform* m_transform = nullptr;
};
