#pragma once

#include <QColor>
#include <QtPlugin>

// The chart material properties plus per-channel styles and the symbol radius.
// Declared in full (not derived) so that its table starts with the same twelve
// operations as the plain interface.
class IExtendedChartMaterialProperties
{
public:
    virtual unsigned int channelMask() const = 0;
    virtual void setChannelMask(const unsigned int& value) = 0;
    virtual QColor channel1Color() const = 0;
    virtual QColor channel2Color() const = 0;
    virtual QColor channel3Color() const = 0;
    virtual void setChannel1Color(const QColor& color) = 0;
    virtual void setChannel2Color(const QColor& color) = 0;
    virtual void setChannel3Color(const QColor& color) = 0;
    virtual bool lineSmooth() const = 0;
    virtual void setLineSmooth(const bool& value) = 0;
    virtual float lineWidth() const = 0;
    virtual void setLineWidth(const float& value) = 0;
    virtual int channel1Style() const = 0;
    virtual int channel2Style() const = 0;
    virtual int channel3Style() const = 0;
    virtual void setChannel1Style(const int& value) = 0;
    virtual void setChannel2Style(const int& value) = 0;
    virtual void setChannel3Style(const int& value) = 0;
    virtual float symbolRadius() const = 0;
    virtual void setSymbolRadius(const float& value) = 0;
};

#define IExtendedChartMaterialProperties_iid "telvor.widgets.IExtendedChartMaterialProperties/1.0"
Q_DECLARE_INTERFACE(IExtendedChartMaterialProperties, IExtendedChartMaterialProperties_iid)
