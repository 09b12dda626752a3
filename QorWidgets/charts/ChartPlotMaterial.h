/*
 * Declares a Qt 3D material whose look is driven by shader parameters: a channel mask, a symbol
 * radius, and a colour and a style for three channels. Callers can reach the same values through
 * Qt properties or through the abstract chart interfaces, whose getters and setters are overridden
 * here. Changes travel in two steps: a setter addresses a value, and the handle...ParameterChanged
 * slots take the QVariant a parameter reports and stand beside typed signals for listeners. Line
 * width and smoothing sit outside this scheme, having neither a property nor a signal.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/charts/ChartMaterialProperties.h"
#include "QorWidgets/charts/ExtendedChartMaterialProperties.h"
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

// The material of a standard chart layer: per channel a colour and a style
// (line or one of six symbols), drawn by a geometry shader.
class QORWIDGETS_EXPORT CChartPlotMaterial : public Qt3DRender::QMaterial,
                                              public IMaterialInfo,
                                              public IChartMaterialProperties,
                                              public IExtendedChartMaterialProperties
{
    Q_OBJECT
    Q_INTERFACES(IMaterialInfo IChartMaterialProperties IExtendedChartMaterialProperties)
    Q_PROPERTY(unsigned int channelMask READ channelMask WRITE setChannelMask NOTIFY channelMaskChanged)
    Q_PROPERTY(QColor channel1Color READ channel1Color WRITE setChannel1Color NOTIFY channel1ColorChanged)
    Q_PROPERTY(int channel1Style READ channel1Style WRITE setChannel1Style NOTIFY channel1StyleChanged)
    Q_PROPERTY(QColor channel2Color READ channel2Color WRITE setChannel2Color NOTIFY channel2ColorChanged)
    Q_PROPERTY(int channel2Style READ channel2Style WRITE setChannel2Style NOTIFY channel2StyleChanged)
    Q_PROPERTY(QColor channel3Color READ channel3Color WRITE setChannel3Color NOTIFY channel3ColorChanged)
    Q_PROPERTY(int channel3Style READ channel3Style WRITE setChannel3Style NOTIFY channel3StyleChanged)
    Q_PROPERTY(float symbolRadius READ symbolRadius WRITE setSymbolRadius NOTIFY symbolRadiusChanged)

public:
    // The numbers are written out because styles travel as plain int through the properties,
    // setters and signals, so a changed value would alter the meaning of an int held elsewhere. A
    // caller passes Triangle as 5, for instance, and gets 5 back from the getter.
    enum ESampleStyle
    {
        Line = 0,
        Cross = 1,
        HatchCross = 2,
        Square = 3,
        Diamond = 4,
        Triangle = 5,
        Circle = 6
    };
    Q_ENUM(ESampleStyle)

    explicit CChartPlotMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CChartPlotMaterial() override;

    // A separate step from construction: the owner calls it once the material exists, as
    // CChartSlidersContainer does with its own material before setting line options.
    void init();

    unsigned int channelMask() const override;
    QColor channel1Color() const override;
    QColor channel2Color() const override;
    QColor channel3Color() const override;
    // Line smoothing and width have no NOTIFY signal, so code that shows them has to read them
    // again after a change.
    bool lineSmooth() const override;
    float lineWidth() const override;
    int channel1Style() const override;
    int channel2Style() const override;
    int channel3Style() const override;
    float symbolRadius() const override;

    void showMaterialInfo() override;

signals:
    void symbolRadiusChanged(const float& value);
    void channelMaskChanged(const unsigned int& value);
    void channel1ColorChanged(const QColor& colorValue);
    void channel2ColorChanged(const QColor& colorValue);
    void channel3ColorChanged(const QColor& colorValue);
    void channel1StyleChanged(const int& styleValue);
    void channel2StyleChanged(const int& styleValue);
    void channel3StyleChanged(const int& styleValue);

public slots:
    void setSymbolRadius(const float& value) override;
    void setChannelMask(const unsigned int& value) override;
    void setChannel1Color(const QColor& color) override;
    void setChannel2Color(const QColor& color) override;
    void setChannel3Color(const QColor& color) override;
    void setChannel1Style(const int& value) override;
    void setChannel2Style(const int& value) override;
    void setChannel3Style(const int& value) override;
    void setLineSmooth(const bool& value) override;
    void setLineWidth(const float& value) override;

    // These slots take a QVariant to fit the signature of QParameter::valueChanged, which carries
    // its value untyped; the matching signals above carry the concrete type.
    void handleSymbolRadiusParameterChanged(const QVariant& var);
    void handleChannelMaskParameterChanged(const QVariant& var);
    void handleChannel1ColorParameterChanged(const QVariant& var);
    void handleChannel2ColorParameterChanged(const QVariant& var);
    void handleChannel3ColorParameterChanged(const QVariant& var);
    void handleChannel1StyleParameterChanged(const QVariant& var);
    void handleChannel2StyleParameterChanged(const QVariant& var);
    void handleChannel3StyleParameterChanged(const QVariant& var);

private:
    // Shared by the three channels: the caller names the parameter to write and the signal that
    // belongs to it. The pointer type fixes the signature, so a style signal has to keep its const
    // int& argument to be usable here.
    void setStyle(Qt3DRender::QParameter* parameter, int value, void (CChartPlotMaterial::*signal)(const int&));

    Qt3DRender::QEffect* m_effect;
    Qt3DRender::QTechnique* m_technique;
    Qt3DRender::QRenderPass* m_renderPass;
    Qt3DRender::QFilterKey* m_filterKey;
    Qt3DRender::QLineWidth* m_lineWidth;
    Qt3DRender::QParameter* m_symbolRadius;
    Qt3DRender::QParameter* m_channelMask;
    Qt3DRender::QParameter* m_channel1Color;
    Qt3DRender::QParameter* m_channel2Color;
    Qt3DRender::QParameter* m_channel3Color;
    Qt3DRender::QParameter* m_channel1Style;
    Qt3DRender::QParameter* m_channel2Style;
    Qt3DRender::QParameter* m_channel3Style;
};

// Lets a QVariant carry the enum itself, in addition to the int form used by the properties.
Q_DECLARE_METATYPE(CChartPlotMaterial::ESampleStyle)
