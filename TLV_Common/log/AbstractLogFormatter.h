#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QString>

namespace TLV_Common {

class CLogMessage;

// Turns a record into text. Formatters hold no state, so one may serve
// several appenders on any thread.
class TLV_COMMON_EXPORT CAbstractLogFormatter
{
public:
    virtual ~CAbstractLogFormatter() = default;
    virtual QString format(const CLogMessage* logMessage) const = 0;
};

} // namespace TLV_Common
