#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QtPlugin>

// A widget that follows the controller of its proxy.
class IConnectionStateChange
{
public:
    // The proxy now holds controller hc; -1 means no controller.
    virtual void process_connectionStateChanged(HController hc) = 0;

protected:
    ~IConnectionStateChange() = default;
};

#define IConnectionStateChange_iid "telvor.widgets.IConnectionStateChange/1.0"
Q_DECLARE_INTERFACE(IConnectionStateChange, IConnectionStateChange_iid)
