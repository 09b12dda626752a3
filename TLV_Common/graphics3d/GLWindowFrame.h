#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <Qt3DCore/QEntity>

#include <QColor>

class CDynamicGeometry;
class CStandardFlatColorMaterial;
namespace Qt3DRender {
class QGeometryRenderer;
}

// A closed rectangle along the edge of the viewport in one flat colour (for a
// camera that shows x and y in [-1, 1]).
class TLV_COMMON_EXPORT CGLWindowFrame : public Qt3DCore::QEntity
{
    Q_OBJECT

public:
    // The second argument is accepted for the callers' sake and not used.
    explicit CGLWindowFrame(Qt3DCore::QNode* parent = nullptr, QObject* unused = nullptr);
    ~CGLWindowFrame() override;

    virtual void createGeometry();

    QColor color() const;
    void setColor(QColor color);

private:
    CDynamicGeometry* m_geometry = nullptr;
    Qt3DRender::QGeometryRenderer* m_renderer = nullptr;
    CStandardFlatColorMaterial* m_material = nullptr;
};
