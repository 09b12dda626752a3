/*
 * Builds the single application log and ties its end to that of the Qt application. The first
 * instance() call creates it with a file and a debug appender and registers release() as a post
 * routine, which QCoreApplication runs while being destroyed. Both ways out, release() and the
 * destructor, finish the writing while the appenders still exist.
 */
#include "TLV_Common/log/ApplicationLog.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/log/DateTimeFormatter.h"
#include "TLV_Common/log/DebugMessageAppender.h"
#include "TLV_Common/log/FileAppender.h"
#include "TLV_Common/log/PlainTextFormatter.h"

#include <QCoreApplication>

namespace TLV_Common {

CApplicationLog* CApplicationLog::g_Instance = nullptr;

CApplicationLog::CApplicationLog()
    : CLog(nullptr)
{
    // The parts are joined without a separator, so logPath() has to end with one; setFilePath()
    // adds it itself.
    const QString file = CApplicationEnvironment().logPath() + fileName();
    m_fileAppender = std::make_unique<CFileAppender>(file, new CDateTimeFormatter());
    // The log is given a plain pointer, while the unique_ptr member keeps ownership.
    addLogAppender(m_fileAppender.get());
    m_debugAppender = std::make_unique<CDebugMessageAppender>(new CPlainTextFormatter());
    addLogAppender(m_debugAppender.get());
}

CApplicationLog::~CApplicationLog()
{
    // The appenders die with this object, before the base would drain.
    finishWriting();
}

CApplicationLog* CApplicationLog::instance()
{
    if (!g_Instance) {
        g_Instance = new CApplicationLog();
        qAddPostRoutine(&CApplicationLog::release);
    }
    return g_Instance;
}

void CApplicationLog::release()
{
    if (g_Instance) {
        // No event loop may run after this: write what is queued now.
        g_Instance->finishWriting();
        g_Instance->deleteLater();
        // Clearing the pointer means a later instance() call builds a new log instead of returning
        // the one about to be deleted.
        g_Instance = nullptr;
    }
}

QString CApplicationLog::fileName()
{
    return QStringLiteral("application.log");
}

void CApplicationLog::setFilePath(const QString& folder)
{
    if (m_fileAppender)
        m_fileAppender->setFileName(CApplicationEnvironment::includeTrailingPathSeparator(folder)
                                    + fileName());
}

} // namespace TLV_Common
