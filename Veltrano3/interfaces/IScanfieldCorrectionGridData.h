#pragma once

#include <QtPlugin>

// The square grid of an improve measurement: the number of grid lines per
// axis and the distance in mm between the outermost lines.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IScanfieldCorrectionGridData
{
public:
    virtual int getDimension() const = 0;
    virtual void setDimension(int dimension) = 0;
    virtual float getGridSize() const = 0;
    virtual void setGridSize(float gridSize) = 0;

    virtual ~IScanfieldCorrectionGridData() = default;
};

#define IScanfieldCorrectionGridData_iid "telvor.widgets.IScanfieldCorrectionGridData/1.0"
Q_DECLARE_INTERFACE(IScanfieldCorrectionGridData, IScanfieldCorrectionGridData_iid)
