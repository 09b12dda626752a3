#pragma once

#include "QorWidgets/charts/MaterialInfo.h"

#include <Qt3DRender/QMaterial>

#include <QColor>

namespace Qt3DRender {
class QBlendEquation;
class QBlendEquationArguments;
class QEffect;
class QFilterKey;
class QNoDepthMask;
class QParameter;
class QPointSize;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// Round points coloured along the gradient from startColor at the lower to
// endColor at the higher of the two temperatures. The owner calls
// initTechnique once right after construction.
class CTssTemperatureOverCartesianSampleMaterial : public Qt3DRender::QMaterial, public IMaterialInfo
{
    Q_OBJECT
    Q_INTERFACES(IMaterialInfo)
    Q_PROPERTY(float startTemperature READ startTemperature WRITE setStartTemperature NOTIFY startTemperatureChanged)
    Q_PROPERTY(float endTemperature READ endTemperature WRITE setEndTemperature NOTIFY endTemperatureChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY startColorChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY endColorChanged)
    Q_PROPERTY(float pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)

public:
    explicit CTssTemperatureOverCartesianSampleMaterial(Qt3DCore::QNode* parent = nullptr);

    virtual void initTechnique();

    float startTemperature() const;
    float endTemperature() const;
    QColor startColor() const;
    QColor endColor() const;
    float pointSize() const;

    void showMaterialInfo() override;

signals:
    void startTemperatureChanged(float value);
    void endTemperatureChanged(float value);
    void startColorChanged(QColor colorValue);
    void endColorChanged(QColor colorValue);
    void pointSizeChanged(float value);

public slots:
    void setStartTemperature(float value);
    void setEndTemperature(float value);
    void setStartColor(QColor colorValue);
    void setEndColor(QColor colorValue);
    void setPointSize(float value);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QPointSize* m_pointSize = nullptr;
    Qt3DRender::QNoDepthMask* m_noDepthMask = nullptr;
    Qt3DRender::QBlendEquation* m_blendEquation = nullptr;
    Qt3DRender::QBlendEquationArguments* m_blendArguments = nullptr;
    Qt3DRender::QParameter* m_startTemperatureParameter = nullptr;
    Qt3DRender::QParameter* m_endTemperatureParameter = nullptr;
    Qt3DRender::QParameter* m_startColorParameter = nullptr;
    Qt3DRender::QParameter* m_endColorParameter = nullptr;
};
