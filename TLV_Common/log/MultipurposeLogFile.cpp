/*
 * Builds a log from a configurable folder and file name by attaching appenders to the base log.
 * The setters only store values; initialize() reads them and joins folder and name into the file
 * path, and the logging methods pass straight on to the base class.
 */
#include "TLV_Common/log/MultipurposeLogFile.h"

#include "TLV_Common/log/DateTimeFormatter.h"
#include "TLV_Common/log/DebugMessageAppender.h"
#include "TLV_Common/log/FileAppender.h"
#include "TLV_Common/log/PlainTextFormatter.h"

#include <QDir>

namespace TLV_Common {

CMultipurposeLogFile::CMultipurposeLogFile(QObject* parent)
    : CLog(parent)
{
}

CMultipurposeLogFile::~CMultipurposeLogFile()
{
    // The appenders die with this object, before the base would drain.
    finishWriting();
}

void CMultipurposeLogFile::setFilePath(const QString& folder)
{
    QString path = QDir::toNativeSeparators(folder);
    if (path == m_filePath)
        return;
    // The stored folder ends with a separator, as the name is appended directly: on Linux
    // "/tmp/logs" becomes "/tmp/logs/". An empty folder stays empty, and the file name is then
    // used alone.
    if (!path.isEmpty() && path.lastIndexOf(QDir::separator()) != path.size() - 1)
        path += QDir::separator();
    m_filePath = path;
}

QString CMultipurposeLogFile::filePath() const
{
    return m_filePath;
}

void CMultipurposeLogFile::setFileName(const QString& fileName)
{
    if (m_fileName != fileName)
        m_fileName = fileName;
}

QString CMultipurposeLogFile::fileName() const
{
    return m_fileName;
}

void CMultipurposeLogFile::setShowAsDebugMessage(bool show)
{
    m_showAsDebugMessage = show;
}

bool CMultipurposeLogFile::showAsDebugMessage() const
{
    return m_showAsDebugMessage;
}

void CMultipurposeLogFile::initialize()
{
    // Repeated calls add no second file appender, and a folder or name set after the first call no
    // longer reaches it.
    if (!m_fileAppender) {
        m_fileAppender =
            std::make_unique<CFileAppender>(m_filePath + m_fileName, new CDateTimeFormatter());
        addLogAppender(m_fileAppender.get());
    }
    // Checked separately, so the echo can still be switched on by setting the flag and calling
    // initialize() again; clearing the flag doesn't remove it.
    if (!m_debugAppender && m_showAsDebugMessage) {
        m_debugAppender = std::make_unique<CDebugMessageAppender>(new CPlainTextFormatter());
        addLogAppender(m_debugAppender.get());
    }
}

bool CMultipurposeLogFile::isInitialized() const
{
    return m_fileAppender != nullptr;
}

void CMultipurposeLogFile::add(const QString& message, const QString& caller)
{
    CLog::add(message, caller);
}

void CMultipurposeLogFile::info(const QString& message, const QString& caller)
{
    CLog::info(message, caller);
}

void CMultipurposeLogFile::warn(const QString& message, const QString& caller)
{
    CLog::warn(message, caller);
}

void CMultipurposeLogFile::error(const QString& message, const QString& caller)
{
    CLog::error(message, caller);
}

} // namespace TLV_Common
