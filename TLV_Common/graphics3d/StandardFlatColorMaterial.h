#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <Qt3DRender/QMaterial>

#include <QColor>
#include <QVariant>

namespace Qt3DRender {
class QEffect;
class QFilterKey;
class QParameter;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// Paints every fragment in one colour (frames, axes, rubber bands). Call init()
// once before use; the colour parameter lives on the effect.
class TLV_COMMON_EXPORT CStandardFlatColorMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit CStandardFlatColorMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CStandardFlatColorMaterial() override;

    void init();
    QColor color() const;

signals:
    void colorChanged(const QColor& colorValue);

public slots:
    void setColor(const QColor& color);
    void handleColorParameterChanged(const QVariant& var);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QParameter* m_colorParameter = nullptr;
};
