#pragma once

#include "Veltrano3/interfaces/IDirectObjectManipulator.h"
#include "Veltrano3/scene/GenericManipulator.h"

// One frame grip around the selection; a drag moves the selection. With
// direct manipulation a drag that starts anywhere over the selection does.
class CMove2DManipulator : public CGenericManipulator, public IDirectObjectManipulator
{
    Q_OBJECT
    Q_INTERFACES(IDirectObjectManipulator)

public:
    CMove2DManipulator(Qt3DCore::QNode* parent, QObject* owner);
    ~CMove2DManipulator() override;

    bool isDirectManipulation() override { return m_directManipulation; }
    void setDirectManipulation(bool direct) override { m_directManipulation = direct; }
    QObject* directManipulationHandle() override;

    QPointF offset() const { return QPointF(m_offsetX, m_offsetY); }

signals:
    void performTranslate(QPointF offset);

protected:
    void createHandles() override;
    void updateOperation() override;
    void endOperation() override;
    QCursor cursor(int position) override;

private:
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    bool m_directManipulation = false;
};
