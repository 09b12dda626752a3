#pragma once

#include <QtPlugin>

#include <QIcon>
#include <QString>

// The layers of a vector editor that the user can switch on and off.
class IVectorEditorLayers
{
public:
    virtual ~IVectorEditorLayers() = default;
    virtual int layerCount() = 0;
    virtual QString layerName(int index) = 0;
    virtual bool isLayerActive(int index) = 0;
    virtual void setLayerActive(int index, bool active) = 0;
    virtual QIcon layerIcon(int index) = 0;
};

#define IVectorEditorLayers_iid "telvor.widgets.IVectorEditorLayers/1.0"
Q_DECLARE_INTERFACE(IVectorEditorLayers, IVectorEditorLayers_iid)
