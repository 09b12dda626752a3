#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/log/AbstractLogAppender.h"

namespace TLV_Common {

// Writes each record as one debug message (Qt's message handler; stderr
// unless the program installs its own).
class TLV_COMMON_EXPORT CDebugMessageAppender : public CAbstractLogAppender
{
public:
    explicit CDebugMessageAppender(CAbstractLogFormatter* formatter = nullptr);

    void doWrite(const CLogMessage* logMessage) override;
};

} // namespace TLV_Common
