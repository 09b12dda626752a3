#include "QorWidgets/charts/FastChartPlotMaterial.h"

#include "QorWidgets/charts/ChartMaterialSupport.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QLineWidth>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

#include <QDebug>

CFastChartPlotMaterial::CFastChartPlotMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_lineWidth(new Qt3DRender::QLineWidth(this))
    , m_channelMask(new Qt3DRender::QParameter(QStringLiteral("channelMask"), 1u, this))
    , m_channel1Color(new Qt3DRender::QParameter(QStringLiteral("channel1Color"),
                                                 QColor::fromRgbF(0.035, 0.239, 0.561, 1.0), this))
    , m_channel2Color(new Qt3DRender::QParameter(QStringLiteral("channel2Color"),
                                                 QColor::fromRgbF(0.149, 0.714, 0.0, 1.0), this))
    , m_channel3Color(new Qt3DRender::QParameter(QStringLiteral("channel3Color"),
                                                 QColor::fromRgbF(0.847, 0.702, 0.0, 1.0), this))
{
}

CFastChartPlotMaterial::~CFastChartPlotMaterial() = default;

void CFastChartPlotMaterial::init()
{
    using P = Qt3DRender::QParameter;
    connect(m_channelMask, &P::valueChanged, this, &CFastChartPlotMaterial::handleChannelMaskParameterChanged);
    connect(m_channel1Color, &P::valueChanged, this, &CFastChartPlotMaterial::handleChannel1ColorParameterChanged);
    connect(m_channel2Color, &P::valueChanged, this, &CFastChartPlotMaterial::handleChannel2ColorParameterChanged);
    connect(m_channel3Color, &P::valueChanged, this, &CFastChartPlotMaterial::handleChannel3ColorParameterChanged);
    ChartMaterialSupport::buildEffect(this, {m_effect, m_technique, m_renderPass, m_filterKey, m_lineWidth},
                                      QStringLiteral("fastChartWidgetGL32Shader"),
                                      {m_channelMask, m_channel1Color, m_channel2Color, m_channel3Color});
}

unsigned int CFastChartPlotMaterial::channelMask() const { return m_channelMask->value().toUInt(); }
QColor CFastChartPlotMaterial::channel1Color() const { return ChartMaterialSupport::colorOf(m_channel1Color->value()); }
QColor CFastChartPlotMaterial::channel2Color() const { return ChartMaterialSupport::colorOf(m_channel2Color->value()); }
QColor CFastChartPlotMaterial::channel3Color() const { return ChartMaterialSupport::colorOf(m_channel3Color->value()); }
bool CFastChartPlotMaterial::lineSmooth() const { return ChartMaterialSupport::lineSmooth(m_renderPass); }
float CFastChartPlotMaterial::lineWidth() const { return ChartMaterialSupport::lineWidth(m_lineWidth); }

void CFastChartPlotMaterial::setChannelMask(const unsigned int& value)
{
    if (value != channelMask())
        m_channelMask->setValue(value);
}

void CFastChartPlotMaterial::setChannel1Color(const QColor& color)
{
    if (color != channel1Color())
        m_channel1Color->setValue(color);
}

void CFastChartPlotMaterial::setChannel2Color(const QColor& color)
{
    if (color != channel2Color())
        m_channel2Color->setValue(color);
}

void CFastChartPlotMaterial::setChannel3Color(const QColor& color)
{
    if (color != channel3Color())
        m_channel3Color->setValue(color);
}

void CFastChartPlotMaterial::setLineSmooth(const bool& value) { ChartMaterialSupport::setLineSmooth(m_renderPass, value); }
void CFastChartPlotMaterial::setLineWidth(const float& value) { ChartMaterialSupport::setLineWidth(m_lineWidth, value); }

void CFastChartPlotMaterial::handleChannelMaskParameterChanged(const QVariant& var) { emit channelMaskChanged(var.toUInt()); }
void CFastChartPlotMaterial::handleChannel1ColorParameterChanged(const QVariant& var)
{
    emit channel1ColorChanged(ChartMaterialSupport::colorOf(var));
}
void CFastChartPlotMaterial::handleChannel2ColorParameterChanged(const QVariant& var)
{
    emit channel2ColorChanged(ChartMaterialSupport::colorOf(var));
}
void CFastChartPlotMaterial::handleChannel3ColorParameterChanged(const QVariant& var)
{
    emit channel3ColorChanged(ChartMaterialSupport::colorOf(var));
}

void CFastChartPlotMaterial::showMaterialInfo()
{
    try {
        using ChartMaterialSupport::colorText;
        ChartMaterialSupport::showHeader(this);
        qDebug().noquote() << QStringLiteral("  channelMask   : %1").arg(channelMask());
        qDebug().noquote() << QStringLiteral("  channel1Color : %1").arg(colorText(channel1Color()));
        qDebug().noquote() << QStringLiteral("  channel2Color : %1").arg(colorText(channel2Color()));
        qDebug().noquote() << QStringLiteral("  channel3Color : %1").arg(colorText(channel3Color()));
        qDebug().noquote() << "";
    } catch (...) {
    }
}
