#pragma once

#include <QtPlugin>

// A view whose job lines can be requested from the controller again.
class IRefreshLineData
{
public:
    virtual ~IRefreshLineData() = default;
    virtual void refreshLineData() = 0;
};

#define IRefreshLineData_iid "telvor.IRefreshLineData/1.0"
Q_DECLARE_INTERFACE(IRefreshLineData, IRefreshLineData_iid)
