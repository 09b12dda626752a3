#pragma once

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

// Draws the lattice of a correction-grid plane: every edge between
// neighbouring samples of a row or a column once, no diagonal. Expects the
// plane's triangle strips like the point material. The owner calls init()
// once right after construction.
class CScanfieldCorrectionWireframeMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int xDim READ xDim WRITE setXDim NOTIFY xDimChanged)
    Q_PROPERTY(int yDim READ yDim WRITE setYDim NOTIFY yDimChanged)

public:
    explicit CScanfieldCorrectionWireframeMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CScanfieldCorrectionWireframeMaterial() override;

    void init();

    QColor color() const;
    int xDim() const;
    int yDim() const;

signals:
    void colorChanged(QColor colorValue);
    void xDimChanged(int xDimValue);
    void yDimChanged(int yDimValue);

public slots:
    void setColor(QColor colorValue);
    void setXDim(int xDimValue);
    void setYDim(int yDimValue);
    void handleColorParameterChanged(QVariant var);
    void handleXDimParameterChanged(QVariant var);
    void handleYDimParameterChanged(QVariant var);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QParameter* m_colorParameter = nullptr;
    Qt3DRender::QParameter* m_xDimParameter = nullptr;
    Qt3DRender::QParameter* m_yDimParameter = nullptr;
};
