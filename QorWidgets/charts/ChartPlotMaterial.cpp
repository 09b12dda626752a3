/*
 * Holds the look of a chart layer as shader parameters: channel mask, three colours, three styles
 * and a symbol radius. The parameters are the single store: getters read them back, setters write
 * them when the value differs, and handlers turn their valueChanged into typed signals. Line width
 * and smoothing live in render states instead and go through ChartMaterialSupport. Construction
 * has two steps, and init() must follow the constructor before the material has an effect to
 * render with.
 */
#include "QorWidgets/charts/ChartPlotMaterial.h"

#include "QorWidgets/charts/ChartMaterialSupport.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QLineWidth>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>

#include <QDebug>

namespace {
// Registered during static initialisation, so the type is known by name to the meta-object system
// before a material exists.
const int styleTypeId = qRegisterMetaType<CChartPlotMaterial::ESampleStyle>("CChartPlotMaterial::ESampleStyle");
}

// Creates the nodes as children of the material but leaves them unconnected. The names given to
// the parameters must match the uniforms in the shaders, or the values do not arrive there.
// Initially the mask is 1 and all three channels use the Line style; styles are stored as int,
// which is how the getters and setStyle() read them.
CChartPlotMaterial::CChartPlotMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_lineWidth(new Qt3DRender::QLineWidth(this))
    , m_symbolRadius(new Qt3DRender::QParameter(QStringLiteral("symbolRadius"), 3.0f, this))
    , m_channelMask(new Qt3DRender::QParameter(QStringLiteral("channelMask"), 1u, this))
    , m_channel1Color(new Qt3DRender::QParameter(QStringLiteral("channel1Color"),
                                                 QColor::fromRgbF(0.035, 0.239, 0.561, 1.0), this))
    , m_channel2Color(new Qt3DRender::QParameter(QStringLiteral("channel2Color"),
                                                 QColor::fromRgbF(0.149, 0.714, 0.0, 1.0), this))
    , m_channel3Color(new Qt3DRender::QParameter(QStringLiteral("channel3Color"),
                                                 QColor::fromRgbF(0.847, 0.702, 0.0, 1.0), this))
    , m_channel1Style(new Qt3DRender::QParameter(QStringLiteral("channel1Style"), int(Line), this))
    , m_channel2Style(new Qt3DRender::QParameter(QStringLiteral("channel2Style"), int(Line), this))
    , m_channel3Style(new Qt3DRender::QParameter(QStringLiteral("channel3Style"), int(Line), this))
{
    // Marks the constant as used; its initialiser matters, not its value.
    Q_UNUSED(styleTypeId);
}

// Nothing to delete by hand: effect, pass, states and parameters are children and go with the
// material.
CChartPlotMaterial::~CChartPlotMaterial() = default;

// Call once per material. A second call would connect each handler again, so signals would repeat,
// and would add another shader program.
void CChartPlotMaterial::init()
{
    using P = Qt3DRender::QParameter;
    // Connected to the parameters rather than to the setters, so a change made directly on a
    // parameter is reported too.
    connect(m_symbolRadius, &P::valueChanged, this, &CChartPlotMaterial::handleSymbolRadiusParameterChanged);
    connect(m_channelMask, &P::valueChanged, this, &CChartPlotMaterial::handleChannelMaskParameterChanged);
    connect(m_channel1Color, &P::valueChanged, this, &CChartPlotMaterial::handleChannel1ColorParameterChanged);
    connect(m_channel2Color, &P::valueChanged, this, &CChartPlotMaterial::handleChannel2ColorParameterChanged);
    connect(m_channel3Color, &P::valueChanged, this, &CChartPlotMaterial::handleChannel3ColorParameterChanged);
    connect(m_channel1Style, &P::valueChanged, this, &CChartPlotMaterial::handleChannel1StyleParameterChanged);
    connect(m_channel2Style, &P::valueChanged, this, &CChartPlotMaterial::handleChannel2StyleParameterChanged);
    connect(m_channel3Style, &P::valueChanged, this, &CChartPlotMaterial::handleChannel3StyleParameterChanged);
    // The braces fill Parts by position and must follow its field order: effect, technique, pass,
    // filter key, line width. The shader name expands to files such as
    // qrc:/shaders/chartWidgetGL32Shader.vert. A new parameter has to be added to the last list as
    // well, or the effect does not pass it on.
    ChartMaterialSupport::buildEffect(this, {m_effect, m_technique, m_renderPass, m_filterKey, m_lineWidth},
                                      QStringLiteral("chartWidgetGL32Shader"),
                                      {m_symbolRadius, m_channelMask, m_channel1Color, m_channel2Color,
                                       m_channel3Color, m_channel1Style, m_channel2Style, m_channel3Style});
}

unsigned int CChartPlotMaterial::channelMask() const { return m_channelMask->value().toUInt(); }
// Invalid colour if the parameter was given a value that is no colour.
QColor CChartPlotMaterial::channel1Color() const { return ChartMaterialSupport::colorOf(m_channel1Color->value()); }
QColor CChartPlotMaterial::channel2Color() const { return ChartMaterialSupport::colorOf(m_channel2Color->value()); }
QColor CChartPlotMaterial::channel3Color() const { return ChartMaterialSupport::colorOf(m_channel3Color->value()); }
// Reads whether the multisample state is currently in the pass, so it is false until init() has
// added it.
bool CChartPlotMaterial::lineSmooth() const { return ChartMaterialSupport::lineSmooth(m_renderPass); }
float CChartPlotMaterial::lineWidth() const { return ChartMaterialSupport::lineWidth(m_lineWidth); }
int CChartPlotMaterial::channel1Style() const { return m_channel1Style->value().toInt(); }
int CChartPlotMaterial::channel2Style() const { return m_channel2Style->value().toInt(); }
int CChartPlotMaterial::channel3Style() const { return m_channel3Style->value().toInt(); }
float CChartPlotMaterial::symbolRadius() const { return m_symbolRadius->value().toFloat(); }

void CChartPlotMaterial::setSymbolRadius(const float& value)
{
    // Compared exactly, so even a tiny difference counts as a change.
    if (value == symbolRadius())
        return;
    m_symbolRadius->setValue(value);
    emit symbolRadiusChanged(value);
}

void CChartPlotMaterial::setChannelMask(const unsigned int& value)
{
    // Writing to the parameter is enough: after init() its handler emits channelMaskChanged.
    // Before init() the value is stored without a signal.
    if (value != channelMask())
        m_channelMask->setValue(value);
}

void CChartPlotMaterial::setChannel1Color(const QColor& color)
{
    // QColor equality includes alpha, so a change of transparency alone gets through. The signal
    // comes from the parameter's handler, as for the mask.
    if (color != channel1Color())
        m_channel1Color->setValue(color);
}

void CChartPlotMaterial::setChannel2Color(const QColor& color)
{
    if (color != channel2Color())
        m_channel2Color->setValue(color);
}

void CChartPlotMaterial::setChannel3Color(const QColor& color)
{
    if (color != channel3Color())
        m_channel3Color->setValue(color);
}

// Shared by the three style setters, which differ in parameter and signal; the signal is passed as
// a member pointer and called on this object.
void CChartPlotMaterial::setStyle(Qt3DRender::QParameter* parameter, int value,
                                  void (CChartPlotMaterial::*signal)(const int&))
{
    // The value is not checked against ESampleStyle; any int that differs is stored and passed on.
    if (value == parameter->value().toInt())
        return;
    parameter->setValue(value);
    emit(this->*signal)(value);
}

void CChartPlotMaterial::setChannel1Style(const int& value)
{
    // Parameter and signal must belong to the same channel; the compiler cannot tell them apart,
    // as the three channels share the same types.
    setStyle(m_channel1Style, value, &CChartPlotMaterial::channel1StyleChanged);
}

void CChartPlotMaterial::setChannel2Style(const int& value)
{
    setStyle(m_channel2Style, value, &CChartPlotMaterial::channel2StyleChanged);
}

void CChartPlotMaterial::setChannel3Style(const int& value)
{
    setStyle(m_channel3Style, value, &CChartPlotMaterial::channel3StyleChanged);
}

// Neither line setting has a parameter behind it, so changing one emits no signal from this class.
void CChartPlotMaterial::setLineSmooth(const bool& value) { ChartMaterialSupport::setLineSmooth(m_renderPass, value); }
void CChartPlotMaterial::setLineWidth(const float& value) { ChartMaterialSupport::setLineWidth(m_lineWidth, value); }

// The handlers convert the variant they receive instead of calling the getter, so the signal
// carries the value of this very change.
void CChartPlotMaterial::handleSymbolRadiusParameterChanged(const QVariant& var) { emit symbolRadiusChanged(var.toFloat()); }
void CChartPlotMaterial::handleChannelMaskParameterChanged(const QVariant& var) { emit channelMaskChanged(var.toUInt()); }
void CChartPlotMaterial::handleChannel1ColorParameterChanged(const QVariant& var)
{
    // A value that is no colour is reported as an invalid QColor rather than being dropped.
    emit channel1ColorChanged(ChartMaterialSupport::colorOf(var));
}
void CChartPlotMaterial::handleChannel2ColorParameterChanged(const QVariant& var)
{
    emit channel2ColorChanged(ChartMaterialSupport::colorOf(var));
}
void CChartPlotMaterial::handleChannel3ColorParameterChanged(const QVariant& var)
{
    emit channel3ColorChanged(ChartMaterialSupport::colorOf(var));
}
// Style signals carry plain int, matching the type kept in the parameter.
void CChartPlotMaterial::handleChannel1StyleParameterChanged(const QVariant& var) { emit channel1StyleChanged(var.toInt()); }
void CChartPlotMaterial::handleChannel2StyleParameterChanged(const QVariant& var) { emit channel2StyleChanged(var.toInt()); }
void CChartPlotMaterial::handleChannel3StyleParameterChanged(const QVariant& var) { emit channel3StyleChanged(var.toInt()); }

void CChartPlotMaterial::showMaterialInfo()
{
    // Nothing thrown while formatting leaves this method; the dump just ends at that point.
    try {
        using ChartMaterialSupport::colorText;
        ChartMaterialSupport::showHeader(this);
        // Values come from the getters, so the dump shows what the parameters hold now, including
        // changes made directly on them. noquote() keeps qDebug from putting the strings in
        // quotation marks.
        qDebug().noquote() << QStringLiteral("  channelMask   : %1").arg(channelMask());
        qDebug().noquote() << QStringLiteral("  channel1Color : %1").arg(colorText(channel1Color()));
        qDebug().noquote() << QStringLiteral("  channel2Color : %1").arg(colorText(channel2Color()));
        qDebug().noquote() << QStringLiteral("  channel3Color : %1").arg(colorText(channel3Color()));
        qDebug().noquote() << QStringLiteral("  channel1Style : %1").arg(channel1Style());
        qDebug().noquote() << QStringLiteral("  channel2Style : %1").arg(channel2Style());
        qDebug().noquote() << QStringLiteral("  channel3Style : %1").arg(channel3Style());
        // The g format drops trailing zeros, so the initial radius prints as 3.
        qDebug().noquote() << QStringLiteral("  symbolRadius  : %1").arg(double(symbolRadius()), 0, 'g', -1);
        qDebug().noquote() << "";
    } catch (...) {
    }
}
