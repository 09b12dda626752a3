#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QString>

class QObject;

namespace TLV_CAL {

// Adds to a message handler the report of a failed Kovlink call by its result
// code, with the code's English explanation.
class TLV_CAL_EXPORT CKovlinkMessageHandler
{
public:
    CKovlinkMessageHandler() = default;
    CKovlinkMessageHandler(const CKovlinkMessageHandler&) = default;
    CKovlinkMessageHandler& operator=(const CKovlinkMessageHandler&) = default;
    virtual ~CKovlinkMessageHandler() = default;

    // Reports CAL_KovlinkFunctionCallFailed with NAME and DETAILS when the
    // implementing object can take reports (is an IMessageAppender).
    virtual void appendKovlinkError(int resultCode, QObject* sender, const QString& place, const QString& name);

    static QString kovlinkErrorString(int resultCode);
};

} // namespace TLV_CAL
