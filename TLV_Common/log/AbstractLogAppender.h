#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <memory>

namespace TLV_Common {

class CAbstractLogFormatter;
class CLogMessage;

// Writes records somewhere, as text made by its formatter (owned; a plain
// text formatter when none is given).
class TLV_COMMON_EXPORT CAbstractLogAppender
{
public:
    explicit CAbstractLogAppender(CAbstractLogFormatter* formatter);
    virtual ~CAbstractLogAppender();

    CAbstractLogAppender(const CAbstractLogAppender&) = delete;
    CAbstractLogAppender& operator=(const CAbstractLogAppender&) = delete;

    virtual void doWrite(const CLogMessage* logMessage) = 0;

protected:
    const CAbstractLogFormatter* formatter() const { return m_formatter.get(); }

private:
    std::unique_ptr<CAbstractLogFormatter> m_formatter;
};

} // namespace TLV_Common
