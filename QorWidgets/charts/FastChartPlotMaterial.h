#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/charts/ChartMaterialProperties.h"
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

// The material of a fast chart layer: lines only, a colour per channel.
class QORWIDGETS_EXPORT CFastChartPlotMaterial : public Qt3DRender::QMaterial,
                                                  public IMaterialInfo,
                                                  public IChartMaterialProperties
{
    Q_OBJECT
    Q_INTERFACES(IMaterialInfo IChartMaterialProperties)
    Q_PROPERTY(unsigned int channelMask READ channelMask WRITE setChannelMask NOTIFY channelMaskChanged)
    Q_PROPERTY(QColor channel1Color READ channel1Color WRITE setChannel1Color NOTIFY channel1ColorChanged)
    Q_PROPERTY(QColor channel2Color READ channel2Color WRITE setChannel2Color NOTIFY channel2ColorChanged)
    Q_PROPERTY(QColor channel3Color READ channel3Color WRITE setChannel3Color NOTIFY channel3ColorChanged)

public:
    explicit CFastChartPlotMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CFastChartPlotMaterial() override;

    void init();

    unsigned int channelMask() const override;
    QColor channel1Color() const override;
    QColor channel2Color() const override;
    QColor channel3Color() const override;
    bool lineSmooth() const override;
    float lineWidth() const override;

    void showMaterialInfo() override;

signals:
    void channelMaskChanged(const unsigned int& value);
    void channel1ColorChanged(const QColor& colorValue);
    void channel2ColorChanged(const QColor& colorValue);
    void channel3ColorChanged(const QColor& colorValue);

public slots:
    void setChannelMask(const unsigned int& value) override;
    void setChannel1Color(const QColor& color) override;
    void setChannel2Color(const QColor& color) override;
    void setChannel3Color(const QColor& color) override;
    void setLineSmooth(const bool& value) override;
    void setLineWidth(const float& value) override;

    void handleChannelMaskParameterChanged(const QVariant& var);
    void handleChannel1ColorParameterChanged(const QVariant& var);
    void handleChannel2ColorParameterChanged(const QVariant& var);
    void handleChannel3ColorParameterChanged(const QVariant& var);

private:
    Qt3DRender::QEffect* m_effect;
    Qt3DRender::QTechnique* m_technique;
    Qt3DRender::QRenderPass* m_renderPass;
    Qt3DRender::QFilterKey* m_filterKey;
    Qt3DRender::QLineWidth* m_lineWidth;
    Qt3DRender::QParameter* m_channelMask;
    Qt3DRender::QParameter* m_channel1Color;
    Qt3DRender::QParameter* m_channel2Color;
    Qt3DRender::QParameter* m_channel3Color;
};
