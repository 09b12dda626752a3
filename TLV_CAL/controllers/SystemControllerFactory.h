#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QString>

namespace TLV_CAL {

class CAbstractSystemController;

// Turns a friendly hardware identifier ("QOR#127.0.0.5:1611", "PVX#12") into
// a new controller of its family.
class TLV_CAL_EXPORT CSystemControllerFactory
{
public:
    // A new controller without parent, owned by the caller; null with a report
    // for a type that is not three letters or not one of the two families.
    static CAbstractSystemController* createControllerByFriendlyHardwareId(const QString& identifier);
    // Never implemented: reports CAL_OperationUnsupported and returns null
    // rather than throwing across the library's boundary. Nothing calls it.
    static CAbstractSystemController* createControllerByUniqueHardwareId(unsigned int uniqueHardwareId);

    // The text before the first "#", and the text between the first and the next "#".
    static QString getControllerType(const QString& identifier);
    static QString getControllerId(const QString& identifier);
};

} // namespace TLV_CAL
