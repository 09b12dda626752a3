#pragma once

#include "Veltrano3/scene/GraphicComponentSceneNode.h"

namespace Qt3DCore {
class QTransform;
}

class CGradientLegendMaterial;
class CGradientLegendTextureImage;

// A colour legend in a corner of a 3D window: a rectangle of the legend's
// pixel size whose material places it in the chosen corner and keeps its
// size when the window is resized. The camera drawing it projects window
// pixels (left 0, right width, bottom 0, top height). Setters only store;
// the owner applies them with updateLegend, updateGeometry and
// updateTextureImage.
class CGradientLegendSceneNode : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    CGradientLegendSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CGradientLegendSceneNode() override;

    void setPaletteName(const QString& name);
    void setMinimum(float minimum);
    void setMaximum(float maximum);
    void setDecimals(unsigned decimals);
    void setLegendPosition(unsigned position);

    void updateLegend();
    void updateTextureImage();

    CGradientLegendMaterial* material() const { return m_material; }
    CGradientLegendTextureImage* textureImage() const { return m_textureImage; }

public slots:
    void updateGeometry() override;
    void processEnabledChanged(bool enabled);

private:
    Qt3DCore::QTransform* m_transform = nullptr;
    CGradientLegendMaterial* m_material = nullptr;
    CGradientLegendTextureImage* m_textureImage = nullptr;
    QMetaObject::Connection m_enabledConnection;
};
