/*
 * Declares a point material for Qt 3D whose colour and size are kept in the render objects
 * themselves, so its getters and setters work on those and no second copy can drift apart. Through
 * IMaterialInfo it can also print its present values.
 */
#pragma once

#include "QorWidgets/charts/MaterialInfo.h"

#include <Qt3DRender/QMaterial>

#include <QColor>

namespace Qt3DRender {
// Only pointers to these classes appear below, so the declarations are enough here and the source
// file includes the full headers.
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

// Round points of one colour for the samples of a cartesian channel. The owner
// calls initTechnique once right after construction.
class CTssCartesianSampleMaterial : public Qt3DRender::QMaterial, public IMaterialInfo
{
    Q_OBJECT
    Q_INTERFACES(IMaterialInfo)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(float size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit CTssCartesianSampleMaterial(Qt3DCore::QNode* parent = nullptr);

    virtual void initTechnique();

    QColor color() const;
    float size() const;

    void showMaterialInfo() override;

signals:
    void colorChanged(QColor colorValue);
    void sizeChanged(float value);

public slots:
    // Neither setter emits its change signal.
    void setColor(QColor colorValue);
    void setSize(float value);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QPointSize* m_pointSize = nullptr;
    // Stays in the pass for good: this class has no paint mode that would take it out, unlike
    // CQmdTopologyMaterial.
    Qt3DRender::QNoDepthMask* m_noDepthMask = nullptr;
    Qt3DRender::QBlendEquation* m_blendEquation = nullptr;
    Qt3DRender::QBlendEquationArguments* m_blendArguments = nullptr;
    Qt3DRender::QParameter* m_colorParameter = nullptr;
};
