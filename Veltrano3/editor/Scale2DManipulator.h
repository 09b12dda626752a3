#pragma once

#include "Veltrano3/scene/GenericManipulator.h"

// Eight square grips: an edge grip scales along one axis, a corner grip both
// axes by the same magnitude, each axis keeping its own sign.
class CScale2DManipulator : public CGenericManipulator
{
    Q_OBJECT

public:
    CScale2DManipulator(Qt3DCore::QNode* parent, QObject* owner);
    ~CScale2DManipulator() override;

    QPointF scale() const { return QPointF(m_scaleX, m_scaleY); }
    QPointF origin() const { return QPointF(m_originX, m_originY); }

signals:
    void performScale(QPointF scale, QPointF origin);

protected:
    void createHandles() override;
    void updateOperation() override;
    void endOperation() override;
    QCursor cursor(int position) override;

private:
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
};
