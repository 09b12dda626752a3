#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/graphics3d/Plane3D.h"

#include <QObject>
#include <QRect>
#include <QVector3D>

namespace Qt3DRender {
class QCamera;
}

// A view volume given by eight corners and the six planes through them.
// Opposite planes have normals pointing the same way, so a point inside lies on
// different sides of each pair.
class TLV_COMMON_EXPORT CFrustum : public QObject
{
public:
    CFrustum() = default;
    ~CFrustum() override;

    // Orthographic cameras give the volume under 'rect' (window coordinates
    // inside 'viewport'); every other projection the camera's whole volume.
    void update(Qt3DRender::QCamera* camera, const QRect& viewport, const QRect& rect);
    void update(QVector3D nearTopLeft, QVector3D nearTopRight, QVector3D nearBottomRight, QVector3D nearBottomLeft,
                QVector3D farTopLeft, QVector3D farTopRight, QVector3D farBottomRight, QVector3D farBottomLeft);

    QVector3D nearTopLeft() const { return m_nearTopLeft; }
    QVector3D nearTopRight() const { return m_nearTopRight; }
    QVector3D nearBottomRight() const { return m_nearBottomRight; }
    QVector3D nearBottomLeft() const { return m_nearBottomLeft; }
    QVector3D farTopLeft() const { return m_farTopLeft; }
    QVector3D farTopRight() const { return m_farTopRight; }
    QVector3D farBottomRight() const { return m_farBottomRight; }
    QVector3D farBottomLeft() const { return m_farBottomLeft; }

    bool containsPoint(const QVector3D& point) const;
    // The infinite line through a and b, not only the segment.
    bool containsLine(const QVector3D& a, const QVector3D& b) const;
    bool isValid() const;

    static bool lineIntersectsQuad(QVector3D p, QVector3D q, QVector3D a, QVector3D b, QVector3D c, QVector3D d);
    static float scalarTriple(QVector3D u, QVector3D v, QVector3D w);

    void showDebugInfo() const;

protected:
    void setLeftPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    void setRightPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    void setTopPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    void setBottomPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    void setFrontPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    void setBackPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c);
    void setLeftPlane(CPlane3D& plane);
    void setRightPlane(CPlane3D& plane);
    void setTopPlane(CPlane3D& plane);
    void setBottomPlane(CPlane3D& plane);
    void setFrontPlane(CPlane3D& plane);
    void setBackPlane(CPlane3D& plane);

private:
    static void copyPlane(CPlane3D& target, const CPlane3D& source);

    QVector3D m_nearTopLeft;
    QVector3D m_nearTopRight;
    QVector3D m_nearBottomRight;
    QVector3D m_nearBottomLeft;
    QVector3D m_farTopLeft;
    QVector3D m_farTopRight;
    QVector3D m_farBottomRight;
    QVector3D m_farBottomLeft;

    CPlane3D m_left;
    CPlane3D m_right;
    CPlane3D m_top;
    CPlane3D m_bottom;
    CPlane3D m_front;
    CPlane3D m_back;
};
