#pragma once

#include <QObject>
#include <QSurfaceFormat>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

namespace TLV_Common {
class COpenGLLog;
}

// The program's OpenGL debug log ("OpenGL.log" in the log folder), asked for
// with the debug-context option: an OpenGL context of the main window, made
// with the debug format and sharing its resources with the windows' contexts,
// whose debug messages the log records. Its first entry names the driver.
class COpenGLDebugLog : public QObject
{
    Q_OBJECT

public:
    explicit COpenGLDebugLog(QObject* parent = nullptr);
    ~COpenGLDebugLog() override;

    // Makes the context and starts logging; false when the driver gives no
    // context or no debug output (the log then says so).
    bool start(const QSurfaceFormat& format);

    QOpenGLContext* context() const { return m_context.get(); }
    QOffscreenSurface* surface() const { return m_surface.get(); }
    bool isLogging() const;

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<TLV_Common::COpenGLLog> m_log;
};
