#pragma once

#include "QorWidgets/charts/MaterialInfo.h"

#include <Qt3DRender/QMaterial>

#include <QColor>

namespace Qt3DRender {
class QBlendEquation;
class QBlendEquationArguments;
class QEffect;
class QFilterKey;
class QLineWidth;
class QNoDepthMask;
class QParameter;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// Digital samples drawn at their positions as line symbols of one colour: a
// circle where the signal is on, a hatch cross where it is off. The owner
// calls initTechnique once right after construction.
class CTssDigitalAxisOverCartesianSampleMaterial : public Qt3DRender::QMaterial, public IMaterialInfo
{
    Q_OBJECT
    Q_INTERFACES(IMaterialInfo)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(float symbolRadius READ symbolRadius WRITE setSymbolRadius NOTIFY symbolRadiusChanged)

public:
    explicit CTssDigitalAxisOverCartesianSampleMaterial(Qt3DCore::QNode* parent = nullptr);

    virtual void initTechnique();

    QColor color() const;
    float symbolRadius() const;
    bool lineSmooth() const;
    float lineWidth() const;

    void showMaterialInfo() override;

signals:
    void colorChanged(QColor colorValue);
    void symbolRadiusChanged(float value);

public slots:
    // Changes the colour without a signal.
    void setColor(QColor colorValue);
    void setSymbolRadius(float value);
    void setLineSmooth(bool smooth);
    void setLineWidth(float width);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QNoDepthMask* m_noDepthMask = nullptr;
    Qt3DRender::QBlendEquation* m_blendEquation = nullptr;
    Qt3DRender::QBlendEquationArguments* m_blendArguments = nullptr;
    Qt3DRender::QLineWidth* m_lineWidth = nullptr;
    Qt3DRender::QParameter* m_colorParameter = nullptr;
    Qt3DRender::QParameter* m_symbolRadiusParameter = nullptr;
};
