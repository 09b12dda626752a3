#include "Veltrano3/scene/GenericHandle.h"

#include <Qt3DCore/QTransform>

#include <QRectF>
#include <QVector3D>

CGenericHandle::CGenericHandle(Qt3DCore::QNode* parent, QObject* owner, int position)
    : CGraphicComponentSceneNode(parent, owner), m_handlePosition(position), m_transform(new Qt3DCore::QTransform(this))
{
    addComponent(m_transform);
}

CGenericHandle::~CGenericHandle()
{
    removeComponent(m_transform);
}

bool CGenericHandle::sizesDiffer(const QSizeF& a, const QSizeF& b)
{
    return !qFuzzyCompare(a.width(), b.width()) || !qFuzzyCompare(a.height(), b.height());
}

bool CGenericHandle::setSize(const QSizeF& size)
{
    if (!sizesDiffer(size, m_size))
        return false;
    m_size = size;
    updateGeometry();
    commitGeometry();
    return true;
}

bool CGenericHandle::setFrameWidth(const QSizeF& frameWidth)
{
    if (!sizesDiffer(frameWidth, m_frameWidth))
        return false;
    m_frameWidth = frameWidth;
    return true;
}

bool CGenericHandle::contains(const QPointF& point)
{
    const QMatrix4x4 matrix = m_transform ? m_transform->matrix() : QMatrix4x4();
    const float w = float(m_size.width()) / 2.0f;
    const float h = float(m_size.height()) / 2.0f;
    const QVector3D first = matrix.map(QVector3D(-w, h, 0.0f));
    const QVector3D second = matrix.map(QVector3D(w, -h, 0.0f));
    return QRectF(QPointF(first.x(), first.y()), QPointF(second.x(), second.y())).normalized().contains(point);
}

Qt3DCore::QTransform* CGenericHandle::transform()
{
    return m_transform;
}

void CGenericHandle::setTransformMatrix(const QMatrix4x4& matrix)
{
    if (!m_transform)
        return;
    const QMatrix4x4 current = m_transform->matrix();
    const float* a = current.constData();
    const float* b = matrix.constData();
    for (int i = 0; i < 16; ++i) {
        if (!qFuzzyCompare(a[i], b[i])) {
            m_transform->setMatrix(matrix);
            return;
        }
    }
}

bool CGenericHandle::isCornerHandle(int position)
{
    return position == TopLeft || position == TopRight || position == BottomLeft || position == BottomRight;
}

bool CGenericHandle::isEdgeHandle(int position)
{
    return position == TopMid || position == MidLeft || position == MidRight || position == BottomMid;
}

QString CGenericHandle::handlePositionName(int position)
{
    switch (position) {
    case Undefined: return QStringLiteral("Undefined");
    case TopLeft: return QStringLiteral("TopLeft");
    case TopMid: return QStringLiteral("TopMid");
    case TopRight: return QStringLiteral("TopRight");
    case MidLeft: return QStringLiteral("MidLeft");
    case MidRight: return QStringLiteral("MidRight");
    case BottomLeft: return QStringLiteral("BottomLeft");
    case BottomMid: return QStringLiteral("BottomMid");
    case BottomRight: return QStringLiteral("BottomRight");
    case Center: return QStringLiteral("Center");
    case RotationCenter: return QStringLiteral("RotationCenter");
    case BoundingBox: return QStringLiteral("BoundingBox");
    default: return QStringLiteral("Unknown");
    }
}
