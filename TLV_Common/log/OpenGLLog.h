#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/log/Log.h"

#include <QOpenGLDebugLogger>
#include <QOpenGLDebugMessage>

#include <memory>

class QOpenGLContext;

namespace TLV_Common {

class CDebugMessageAppender;
class CFileAppender;

// Records the OpenGL debug output of a debug context into "OpenGL.log" in
// the log folder. Call initialize() with the context current, then
// startLogging(); call initialize() again after another context became
// current.
class TLV_COMMON_EXPORT COpenGLLog : public CLog
{
    Q_OBJECT

public:
    explicit COpenGLLog(QObject* parent = nullptr);
    ~COpenGLLog() override;

    bool initialize();
    void startLogging();
    void stopLogging();
    bool isLogging() const;
    void setLoggingMode(QOpenGLDebugLogger::LoggingMode mode);
    QOpenGLDebugLogger::LoggingMode getLoggingMode() const;
    QOpenGLContext* getDebugContext() const;
    void cleanup();

    static QString debugMessageSourceAsString(QOpenGLDebugMessage::Source source);
    static QString debugMessageSeverityAsString(QOpenGLDebugMessage::Severity severity);
    static QString debugMessageTypeAsString(QOpenGLDebugMessage::Type type);

public slots:
    void on_messageLogged(const QOpenGLDebugMessage& debugMessage);

private:
    std::unique_ptr<CFileAppender> m_fileAppender;
    std::unique_ptr<CDebugMessageAppender> m_debugAppender;
    QOpenGLDebugLogger* m_debugLogger = nullptr;
    QOpenGLContext* m_debugContext = nullptr;
    QOpenGLDebugLogger::LoggingMode m_loggingMode = QOpenGLDebugLogger::AsynchronousLogging;
};

} // namespace TLV_Common
