#pragma once

#include "Veltrano3/scene/GenericManipulator.h"

// Eight arrow grips and a rotation-centre grip: a corner arrow rotates the
// selection about the rotation centre, an edge arrow slants it, the centre
// grip moves the rotation centre (until the selection bounds change).
class CRotate2DManipulator : public CGenericManipulator
{
    Q_OBJECT

public:
    CRotate2DManipulator(Qt3DCore::QNode* parent, QObject* owner);
    ~CRotate2DManipulator() override;

    QVector3D rotationCenter();
    float angle() const { return m_angle; }
    QPointF slantFactors() const { return QPointF(m_slantX, m_slantY); }
    QPointF slantOrigin() const { return QPointF(m_slantOriginX, m_slantOriginY); }

    static QString imagePath(int position);

signals:
    void performRotate(float angle, QPointF rotationCenter);
    void performSlant(QPointF slantFactors, QPointF slantOrigin);

public slots:
    void selectionBoundsChanged(QObject* sender) override;

protected:
    void createHandles() override;
    void beginOperation() override;
    void updateOperation() override;
    void endOperation() override;
    QVector3D selectionBoundsPoint(int position) override;
    QCursor cursor(int position) override;

private:
    void moveRotationCenter();
    void rotate();
    void slant(int position);

    float m_angle = 0.0f;
    bool m_rotationCenterValid = false;
    QVector3D m_rotationCenter;
    QVector3D m_startCenter;
    double m_slantX = 0.0;
    double m_slantY = 0.0;
    double m_slantOriginX = 0.0;
    double m_slantOriginY = 0.0;
};
