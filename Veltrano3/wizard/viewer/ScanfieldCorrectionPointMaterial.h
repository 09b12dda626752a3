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

// Draws every sample of a correction-grid plane once as a diamond (style 0)
// or a cross (any other style) of fixed pixel size; the sample at column
// xSelected, row ySelected in the selected colour, which follows the option
// for selected objects. Expects the plane's triangle strips (one per pair of
// rows, upper row first) and recovers row and column from the primitive
// number. The owner calls init() once right after construction.
class CScanfieldCorrectionPointMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor NOTIFY selectedColorChanged)
    Q_PROPERTY(int xDim READ xDim WRITE setXDim NOTIFY xDimChanged)
    Q_PROPERTY(int yDim READ yDim WRITE setYDim NOTIFY yDimChanged)
    Q_PROPERTY(int xSelected READ xSelected WRITE setXSelected NOTIFY xSelectedChanged)
    Q_PROPERTY(int ySelected READ ySelected WRITE setYSelected NOTIFY ySelectedChanged)
    Q_PROPERTY(int sampleStyle READ sampleStyle WRITE setSampleStyle NOTIFY sampleStyleChanged)

public:
    explicit CScanfieldCorrectionPointMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CScanfieldCorrectionPointMaterial() override;

    void init();

    QColor color() const;
    QColor selectedColor() const;
    int xDim() const;
    int yDim() const;
    int xSelected() const;
    int ySelected() const;
    int sampleStyle() const;

signals:
    void colorChanged(QColor colorValue);
    void selectedColorChanged(QColor colorValue);
    void xDimChanged(int xDimValue);
    void yDimChanged(int yDimValue);
    void xSelectedChanged(int value);
    void ySelectedChanged(int value);
    void sampleStyleChanged(int styleValue);

public slots:
    void setColor(QColor colorValue);
    void setSelectedColor(QColor colorValue);
    void setXDim(int xDimValue);
    void setYDim(int yDimValue);
    void setXSelected(int value);
    void setYSelected(int value);
    void setSampleStyle(int styleValue);
    void handleColorParameterChanged(QVariant var);
    void handleSelectedColorParameterChanged(QVariant var);
    void handleXDimParameterChanged(QVariant var);
    void handleYDimParameterChanged(QVariant var);
    void handleXSelectedParameterChanged(QVariant var);
    void handleYSelectedParameterChanged(QVariant var);
    void handleSampleStyleParameterChanged(QVariant var);
    void process_veltranoOptionsVeSelectedObjectsColorChanged();

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QParameter* m_colorParameter = nullptr;
    Qt3DRender::QParameter* m_selectedColorParameter = nullptr;
    Qt3DRender::QParameter* m_xDimParameter = nullptr;
    Qt3DRender::QParameter* m_yDimParameter = nullptr;
    Qt3DRender::QParameter* m_xSelectedParameter = nullptr;
    Qt3DRender::QParameter* m_ySelectedParameter = nullptr;
    Qt3DRender::QParameter* m_sampleStyleParameter = nullptr;
    QMetaObject::Connection m_optionConnection;
};
