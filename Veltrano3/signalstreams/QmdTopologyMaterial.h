#pragma once

#include "QorWidgets/charts/MaterialInfo.h"
#include "Veltrano3/scene/IPaintMode.h"

#include <Qt3DRender/QMaterial>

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

// Round points coloured by height with the "Jet" palette over zMin..zMax (the
// data's bounds) or, with manual scaling, over mMin..mMax. The owner calls
// initTechnique once right after construction.
class CQmdTopologyMaterial : public Qt3DRender::QMaterial, public IPaintMode, public IMaterialInfo
{
    Q_OBJECT
    Q_INTERFACES(IPaintMode IMaterialInfo)
    Q_PROPERTY(float size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool manualScaling READ manualScaling WRITE setManualScaling NOTIFY manualScalingChanged)
    Q_PROPERTY(float zMin READ zMin WRITE setZMin NOTIFY zMinChanged)
    Q_PROPERTY(float zMax READ zMax WRITE setZMax NOTIFY zMaxChanged)
    Q_PROPERTY(float mMin READ mMin WRITE setMMin NOTIFY mMinChanged)
    Q_PROPERTY(float mMax READ mMax WRITE setMMax NOTIFY mMaxChanged)

public:
    explicit CQmdTopologyMaterial(Qt3DCore::QNode* parent = nullptr);

    virtual void initTechnique();

    float size() const;
    bool manualScaling() const;
    float zMin() const;
    float zMax() const;
    float mMin() const;
    float mMax() const;

    Qt3DRender::QRenderPass* renderPass() const { return m_renderPass; }
    Qt3DRender::QNoDepthMask* noDepthMask() const { return m_noDepthMask; }

    // Mode 0 draws without depth writes (the no-depth-mask state is part of
    // the pass), mode 1 writes depth. Starts at 0.
    int paintMode() override { return m_paintMode; }
    void setPaintModeIndex(int index) override;
    void setPaintMode(int mode) override;

    void showMaterialInfo() override;

signals:
    void sizeChanged(float value);
    void manualScalingChanged(bool value);
    void zMinChanged(float value);
    void zMaxChanged(float value);
    void mMinChanged(float value);
    void mMaxChanged(float value);

public slots:
    // The size and the scaling switch change without a signal.
    void setSize(float value);
    void setManualScaling(bool value);
    void setZMin(float value);
    void setZMax(float value);
    void setMMin(float value);
    void setMMax(float value);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QPointSize* m_pointSize = nullptr;
    Qt3DRender::QNoDepthMask* m_noDepthMask = nullptr;
    Qt3DRender::QBlendEquation* m_blendEquation = nullptr;
    Qt3DRender::QBlendEquationArguments* m_blendArguments = nullptr;
    Qt3DRender::QParameter* m_manualScalingParameter = nullptr;
    Qt3DRender::QParameter* m_zMinParameter = nullptr;
    Qt3DRender::QParameter* m_zMaxParameter = nullptr;
    Qt3DRender::QParameter* m_mMinParameter = nullptr;
    Qt3DRender::QParameter* m_mMaxParameter = nullptr;
    int m_paintMode = 0;
};
