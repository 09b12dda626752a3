/*
 * Settles the formatter once, at construction, and defines the destructor where the formatter's
 * type is complete, as unique_ptr needs.
 */
#include "TLV_Common/log/AbstractLogAppender.h"

#include "TLV_Common/log/PlainTextFormatter.h"

namespace TLV_Common {

CAbstractLogAppender::CAbstractLogAppender(CAbstractLogFormatter* formatter)
    : m_formatter(formatter ? formatter : new CPlainTextFormatter())
{
}

CAbstractLogAppender::~CAbstractLogAppender() = default;

} // namespace TLV_Common
