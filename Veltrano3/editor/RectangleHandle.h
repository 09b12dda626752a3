#pragma once

#include "Veltrano3/scene/GenericHandle.h"

#include <QColor>

class CStandardFlatColorMaterial;

// The frame grip around the selection: only the band between the inner and
// the outer rectangle is hit.
class CRectangleHandle : public CGenericHandle
{
    Q_OBJECT

public:
    CRectangleHandle(Qt3DCore::QNode* parent, QObject* owner, int position);
    ~CRectangleHandle() override;

    void updateGeometry() override;
    QSize pixelSize() override { return QSize(1, 1); }
    int pixelGap() override { return 3; }
    bool setSize(const QSizeF& size) override;
    bool setFrameWidth(const QSizeF& frameWidth) override;
    bool contains(const QPointF& point) override;

    QSizeF innerSize() const { return m_innerSize; }
    QSizeF outerSize() const { return m_outerSize; }

private:
    void updateBand();

    QSizeF m_innerSize;
    QSizeF m_outerSize;
    QColor m_color {Qt::black};
    CStandardFlatColorMaterial* m_material = nullptr;
};
