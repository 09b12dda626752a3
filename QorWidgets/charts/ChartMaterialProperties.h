/*
 * Lets callers read and change a layer material's channel mask, colours and line settings through
 * one abstract interface, without knowing the concrete material class.
 */
#pragma once

#include <QColor>
#include <QtPlugin>

// Channel mask and colours of a chart layer's material.
class IChartMaterialProperties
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
};

#define IChartMaterialProperties_iid "telvor.widgets.IChartMaterialProperties/1.0"
// Makes qobject_cast to the interface possible; an implementing class must also list it in
// Q_INTERFACES for the cast to succeed.
Q_DECLARE_INTERFACE(IChartMaterialProperties, IChartMaterialProperties_iid)
