#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QtPlugin>

class QObject;

// The host program's object for a connected controller: it names the
// controller as the sender of the messages of operations on its nodes.
class IControllerObjectReader
{
public:
    // Null when the host knows no controller of that handle. The object is
    // the host's; it may go once control returns to the event loop.
    virtual QObject* getControllerObject(HController controllerHandle) = 0;

protected:
    ~IControllerObjectReader() = default;
};

#define IControllerObjectReader_iid "telvor.widgets.IControllerObjectReader/1.0"
Q_DECLARE_INTERFACE(IControllerObjectReader, IControllerObjectReader_iid)
