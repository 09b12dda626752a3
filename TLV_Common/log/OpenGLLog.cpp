/*
 * Turns the messages of Qt's OpenGL debug logger into plain records of the base log, which go to a
 * file and to the debug output. The appenders are attached at construction, but messages arrive
 * only after initialize() with a current context and startLogging(). Each message then reaches
 * on_messageLogged(), which formats it and adds it as one record. The remembered context lets
 * initialize() tell a new context from the one already set up.
 */
#include "TLV_Common/log/OpenGLLog.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/log/DateTimeFormatter.h"
#include "TLV_Common/log/DebugMessageAppender.h"
#include "TLV_Common/log/FileAppender.h"
#include "TLV_Common/log/PlainTextFormatter.h"

#include <QOpenGLContext>
#include <QStringList>

namespace TLV_Common {

COpenGLLog::COpenGLLog(QObject* parent)
    : CLog(parent)
{
    const QString file = CApplicationEnvironment().logPath() + QStringLiteral("OpenGL.log");
    m_fileAppender = std::make_unique<CFileAppender>(file, new CDateTimeFormatter());
    addLogAppender(m_fileAppender.get());
    m_debugAppender = std::make_unique<CDebugMessageAppender>(new CPlainTextFormatter());
    addLogAppender(m_debugAppender.get());

    m_debugLogger = new QOpenGLDebugLogger();
    // The driver may report asynchronously from a thread of its own; the automatic connection then
    // queues the message to this object's thread.
    connect(m_debugLogger, &QOpenGLDebugLogger::messageLogged, this, &COpenGLLog::on_messageLogged,
            Qt::AutoConnection);
}

COpenGLLog::~COpenGLLog()
{
    if (m_debugLogger) {
        // Stopping talks to the context, so it is only possible while one is current.
        if (m_debugLogger->isLogging() && QOpenGLContext::currentContext())
            m_debugLogger->stopLogging();
        // The source of records goes first, so that it adds none while the queue drains below.
        disconnect(m_debugLogger, nullptr, this, nullptr);
        delete m_debugLogger;
        m_debugLogger = nullptr;
    }
    // The appenders die with this object, before the base would drain.
    finishWriting();
}

bool COpenGLLog::initialize()
{
    if (!m_debugLogger)
        return false;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // The same context again, or no context on a first call, ends here with false, so false
    // doesn't always mean a failure of the logger.
    if (context == m_debugContext)
        return false;
    m_debugContext = context;
    // Qt's logger has to be stopped before it can be initialized again. It isn't restarted here,
    // so the caller has to call startLogging() after a change of context.
    if (m_debugLogger->isLogging())
        m_debugLogger->stopLogging();
    return m_debugLogger->initialize();
}

void COpenGLLog::startLogging()
{
    // Without a successful initialize() before, Qt's logger only prints a warning and logs
    // nothing.
    if (m_debugLogger)
        m_debugLogger->startLogging(m_loggingMode);
}

void COpenGLLog::stopLogging()
{
    if (m_debugLogger)
        m_debugLogger->stopLogging();
}

bool COpenGLLog::isLogging() const
{
    return m_debugLogger && m_debugLogger->isLogging();
}

void COpenGLLog::setLoggingMode(QOpenGLDebugLogger::LoggingMode mode)
{
    if (mode == m_loggingMode)
        return;
    // Qt takes the mode only when logging starts, so a running logger is stopped and started
    // again: a switch from asynchronous to synchronous while logging stops it, stores the new mode
    // and restarts with that. When idle, the mode is just kept for the next start.
    const bool wasLogging = m_debugLogger && m_debugLogger->isLogging();
    if (wasLogging)
        m_debugLogger->stopLogging();
    m_loggingMode = mode;
    if (wasLogging)
        m_debugLogger->startLogging(m_loggingMode);
}

QOpenGLDebugLogger::LoggingMode COpenGLLog::getLoggingMode() const
{
    return m_loggingMode;
}

QOpenGLContext* COpenGLLog::getDebugContext() const
{
    return m_debugContext;
}

void COpenGLLog::cleanup()
{
}

// A value that matches no enumerator, such as a combination of flags, leaves the switch and gives
// "unknown". The texts aren't translated.
QString COpenGLLog::debugMessageSourceAsString(QOpenGLDebugMessage::Source source)
{
    switch (source) {
    case QOpenGLDebugMessage::AnySource:
        return QStringLiteral("any");
    case QOpenGLDebugMessage::InvalidSource:
        return QStringLiteral("invalid");
    case QOpenGLDebugMessage::APISource:
        return QStringLiteral("OpenGL API");
    case QOpenGLDebugMessage::WindowSystemSource:
        return QStringLiteral("window system");
    case QOpenGLDebugMessage::ShaderCompilerSource:
        return QStringLiteral("shader compiler");
    case QOpenGLDebugMessage::ThirdPartySource:
        return QStringLiteral("third party");
    case QOpenGLDebugMessage::ApplicationSource:
        return QStringLiteral("application");
    case QOpenGLDebugMessage::OtherSource:
        return QStringLiteral("other");
    }
    return QStringLiteral("unknown");
}

QString COpenGLLog::debugMessageSeverityAsString(QOpenGLDebugMessage::Severity severity)
{
    switch (severity) {
    case QOpenGLDebugMessage::AnySeverity:
        return QStringLiteral("any");
    case QOpenGLDebugMessage::InvalidSeverity:
        return QStringLiteral("invalid");
    case QOpenGLDebugMessage::HighSeverity:
        return QStringLiteral("high");
    case QOpenGLDebugMessage::MediumSeverity:
        return QStringLiteral("medium");
    case QOpenGLDebugMessage::LowSeverity:
        return QStringLiteral("low");
    case QOpenGLDebugMessage::NotificationSeverity:
        return QStringLiteral("notification");
    }
    return QStringLiteral("unknown");
}

QString COpenGLLog::debugMessageTypeAsString(QOpenGLDebugMessage::Type type)
{
    switch (type) {
    case QOpenGLDebugMessage::AnyType:
        return QStringLiteral("any");
    case QOpenGLDebugMessage::InvalidType:
        return QStringLiteral("invalid");
    case QOpenGLDebugMessage::ErrorType:
        return QStringLiteral("error");
    case QOpenGLDebugMessage::DeprecatedBehaviorType:
        return QStringLiteral("usage of deprecated behavior");
    case QOpenGLDebugMessage::UndefinedBehaviorType:
        return QStringLiteral("usage of undefined behavior");
    case QOpenGLDebugMessage::PortabilityType:
        return QStringLiteral(
            "usage of vendor-specific behavior, that might pose portability concerns");
    case QOpenGLDebugMessage::PerformanceType:
        return QStringLiteral("performance issue");
    case QOpenGLDebugMessage::OtherType:
        return QStringLiteral("other");
    case QOpenGLDebugMessage::MarkerType:
        return QStringLiteral("marker");
    case QOpenGLDebugMessage::GroupPushType:
        return QStringLiteral("group push operation");
    case QOpenGLDebugMessage::GroupPopType:
        return QStringLiteral("group pop operation");
    }
    return QStringLiteral("unknown");
}

void COpenGLLog::on_messageLogged(const QOpenGLDebugMessage& debugMessage)
{
    // The four lines form one record, so records from other threads can't come between them. A
    // high-severity API error, for example, gives "Source  : OpenGL API", "Severity: high" and
    // "Type    : error", followed by the message text.
    const QStringList lines = {
        QStringLiteral("   Source  : %1").arg(debugMessageSourceAsString(debugMessage.source())),
        QStringLiteral("   Severity: %1").arg(debugMessageSeverityAsString(debugMessage.severity())),
        QStringLiteral("   Type    : %1").arg(debugMessageTypeAsString(debugMessage.type())),
        QStringLiteral("   Message : %1").arg(debugMessage.message())};
    add(lines.join(QLatin1Char('\n')), QString());
}

} // namespace TLV_Common
