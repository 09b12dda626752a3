/*
 * Sends the formatted text of a record to Qt's debug output.
 */
#include "TLV_Common/log/DebugMessageAppender.h"

#include "TLV_Common/log/AbstractLogFormatter.h"

#include <QDebug>

namespace TLV_Common {

CDebugMessageAppender::CDebugMessageAppender(CAbstractLogFormatter* formatter)
    : CAbstractLogAppender(formatter)
{
}

void CDebugMessageAppender::doWrite(const CLogMessage* logMessage)
{
    if (!logMessage || !formatter())
        return;
    // The text is an argument of "%s", so percent signs in it are printed as they are.
    QMessageLogger().debug("%s", formatter()->format(logMessage).toLocal8Bit().constData());
}

} // namespace TLV_Common
