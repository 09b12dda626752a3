#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Common/graphics3d/Box3D.h"
#include "TLV_Common/graphics3d/RingBufferGeometry.h"

#include <QVector4D>

// The ring of one chart layer with a cached componentwise extent. A batch
// append widens the cache from the batch alone; a single append only marks it
// stale, and the next query rescans the ring.
class QORWIDGETS_EXPORT CChartPlotGeometry : public CRingBufferGeometry
{
    Q_OBJECT

public:
    explicit CChartPlotGeometry(Qt3DCore::QNode* parent = nullptr);

    void resetGeometry() override;
    void appendCustomVertex(const QVector4D& sample) override;
    void appendCustomVertices(const QVector<QVector4D>& samples) override;

    // x over the samples, y over the channels of the mask (1: y, 2: z, 4: w).
    CBox3D boundingBox(unsigned int channelMask);
    QVector4D minCustomVertex();
    QVector4D maxCustomVertex();
    void invalidateBoundingBox() { m_extentValid = false; }
    bool isBoundingBoxValid() const { return m_extentValid; }

protected:
    void updateMinMaxCustomVertices();

private:
    QVector4D m_minimum;
    QVector4D m_maximum;
    bool m_extentValid = false;
};
