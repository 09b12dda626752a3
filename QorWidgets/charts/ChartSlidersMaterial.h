/*
 * Declares the slider material: a Qt 3D material that keeps pointers to its effect nodes and
 * offers the selected colour as a notifying property. After construction init() must run before
 * the nodes form an effect.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/charts/MaterialInfo.h"

#include <Qt3DRender/QMaterial>

namespace Qt3DRender {
class QEffect;
class QFilterKey;
class QLineWidth;
class QParameter;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// Turns each slider point into a line across the viewport, in the slider's
// own colour or the common selected colour.
class CChartSlidersMaterial : public Qt3DRender::QMaterial, public IMaterialInfo
{
    Q_OBJECT
    Q_INTERFACES(IMaterialInfo)
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor NOTIFY selectedColorChanged)

public:
    // QMaterial stands first among the bases because moc needs the QObject side first;
    // Q_INTERFACES lets qobject_cast find IMaterialInfo.
    explicit CChartSlidersMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CChartSlidersMaterial() override;

    void init();
    QColor selectedColor() const;
    bool lineSmooth() const;
    float lineWidth() const;
    void showMaterialInfo() override;

signals:
    void selectedColorChanged(const QColor& colorValue);

public slots:
    void setSelectedColor(QColor color);
    void setLineSmooth(const bool& value);
    void setLineWidth(const float& value);
    void handleSelectedColorParameterChanged(const QVariant& var);

private:
    // All six nodes are created with this material as parent, which frees them.
    Qt3DRender::QEffect* m_effect;
    Qt3DRender::QTechnique* m_technique;
    Qt3DRender::QRenderPass* m_renderPass;
    Qt3DRender::QFilterKey* m_filterKey;
    Qt3DRender::QLineWidth* m_lineWidth;
    Qt3DRender::QParameter* m_selectedColor;
};
