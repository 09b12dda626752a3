#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/log/AbstractLogFormatter.h"

namespace TLV_Common {

// The record's message alone.
class TLV_COMMON_EXPORT CPlainTextFormatter : public CAbstractLogFormatter
{
public:
    QString format(const CLogMessage* logMessage) const override;
};

} // namespace TLV_Common
