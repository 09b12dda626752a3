#pragma once

#include <QVector3D>
#include <QtPlugin>

// A view that derives its grid from its camera: a decimal grid step, the minor
// step and the grid origins under the view's centre. The operations keep their
// order (the contract with plug-ins); there is no destructor slot.
class IGridDimensions
{
public:
    virtual double gridStep() = 0;
    virtual double minorGridStep() = 0;
    virtual double gridSubdivision() = 0;
    virtual QVector3D gridOrigin() = 0;
    virtual QVector3D minorGridOrigin() = 0;

protected:
    ~IGridDimensions() = default;
};

#define IGridDimensions_iid "telvor.widgets.IGridDimensions/1.0"
Q_DECLARE_INTERFACE(IGridDimensions, IGridDimensions_iid)
