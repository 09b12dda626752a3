#pragma once

#include <Qt3DRender/QMaterial>

#include <QVariant>

namespace Qt3DRender {
class QEffect;
class QFilterKey;
class QParameter;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// Fills a correction-grid plane, coloured by the height of each sample
// between zMin and zMax in five bands from magenta over red, yellow, green and
// cyan to blue. The owner calls init() once right after construction.
class CScanfieldCorrectionSolidMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT
    Q_PROPERTY(float zMin READ zMin WRITE setZMin NOTIFY zMinChanged)
    Q_PROPERTY(float zMax READ zMax WRITE setZMax NOTIFY zMaxChanged)

public:
    explicit CScanfieldCorrectionSolidMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CScanfieldCorrectionSolidMaterial() override;

    void init();

    float zMin() const;
    float zMax() const;

signals:
    void zMinChanged(float minValue);
    void zMaxChanged(float maxValue);

public slots:
    void setZMin(float minValue);
    void setZMax(float maxValue);
    void handleZMinParameterChanged(QVariant var);
    void handleZMaxParameterChanged(QVariant var);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QParameter* m_zMinParameter = nullptr;
    Qt3DRender::QParameter* m_zMaxParameter = nullptr;
};
