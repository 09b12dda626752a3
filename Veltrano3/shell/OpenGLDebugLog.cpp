/*
 * Runs an OpenGL debug log on an offscreen context of its own. Starting builds the log, surface
 * and context in turn, then makes the context current while the logger is set up and the driver's
 * strings are read. The destructor makes it current once more to stop the logger.
 */
#include "Veltrano3/shell/OpenGLDebugLog.h"

#include "TLV_Common/log/OpenGLLog.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

COpenGLDebugLog::COpenGLDebugLog(QObject* parent) : QObject(parent) { }

COpenGLDebugLog::~COpenGLDebugLog()
{
    // The logger stops only with its context current.
    if (m_context && m_surface && m_context->makeCurrent(m_surface.get())) {
        m_log.reset();
        m_context->doneCurrent();
    }
    // Covers the case where the context couldn't be made current; after the branch above it does
    // nothing.
    m_log.reset();
}

bool COpenGLDebugLog::start(const QSurfaceFormat& format)
{
    // A repeated call only reports the state; after a failed start it doesn't try again.
    if (m_log)
        return m_log->isLogging();
    // Created before the context, so that a failure to make one can still be logged.
    m_log = std::make_unique<TLV_Common::COpenGLLog>();
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(format);
    m_surface->create();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(format);
    // Textures and buffers of the windows' contexts are visible here too.
    m_context->setShareContext(QOpenGLContext::globalShareContext());
    if (!m_context->create() || !m_context->makeCurrent(m_surface.get())) {
        m_log->add(QStringLiteral("OpenGL debug output: no OpenGL context could be made."));
        return false;
    }
    QOpenGLFunctions* functions = m_context->functions();
    const auto text = [functions](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(functions->glGetString(name));
        return value ? QString::fromLatin1(value) : QString();
    };
    // Asks the created context, since the driver may not grant the debug option that was
    // requested.
    const bool debugContext = m_context->format().testOption(QSurfaceFormat::DebugContext);
    const bool started = m_log->initialize();
    if (started)
        m_log->startLogging();
    // Written even when logging didn't start, and before the context is released, because
    // glGetString needs a current one.
    m_log->add(QStringLiteral("OpenGL debug output of %1 %2, OpenGL %3\n   Debug context: %4\n   Logging: %5")
                   .arg(text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION),
                        debugContext ? QStringLiteral("yes") : QStringLiteral("no"),
                        started ? QStringLiteral("started") : QStringLiteral("not available")));
    m_context->doneCurrent();
    return started;
}

bool COpenGLDebugLog::isLogging() const
{
    return m_log && m_log->isLogging();
}
