#pragma once

#include <QtPlugin>

#include "TLV_Kovlink/api/Kovlink.h"

// The handle of the current node; all ones without one.
class IContextNodeHandleReader
{
public:
    virtual HNodeObject getContextNodeHandle() = 0;

protected:
    ~IContextNodeHandleReader() = default;
};

#define IContextNodeHandleReader_iid "telvor.widgets.IContextNodeHandleReader/1.0"
Q_DECLARE_INTERFACE(IContextNodeHandleReader, IContextNodeHandleReader_iid)
