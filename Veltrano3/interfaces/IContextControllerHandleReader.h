#pragma once

#include <QtPlugin>

#include "TLV_Kovlink/api/Kovlink.h"

// The handle of the current controller; all ones without one.
class IContextControllerHandleReader
{
public:
    virtual HController getContextControllerHandle() = 0;

protected:
    ~IContextControllerHandleReader() = default;
};

#define IContextControllerHandleReader_iid "telvor.widgets.IContextControllerHandleReader/1.0"
Q_DECLARE_INTERFACE(IContextControllerHandleReader, IContextControllerHandleReader_iid)
