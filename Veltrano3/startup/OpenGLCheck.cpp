/*
 * Finds out which OpenGL version and profile the driver really grants, and turns that and the
 * driver's limits into report texts. A probe makes a context current, stores its version and
 * profile in process-wide atomics and runs a callback while the context can still be queried. The
 * entry's probe uses that callback to keep a full report for later readers. The version check and
 * the "used version" text read only the stored values and need no context, whereas the feature,
 * version-list and point-size texts ask the current context and fall back to zeros or "None"
 * without one.
 */
#include "Veltrano3/startup/OpenGLCheck.h"

#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QAtomicInt>
#include <QCommandLineParser>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>

#include <memory>
#include <utility>

#ifndef GL_MAX_COMPUTE_UNIFORM_COMPONENTS
// These fallbacks serve OpenGL headers that lack the names; the numbers are the enum values sent
// to the driver.
#define GL_MAX_COMPUTE_UNIFORM_COMPONENTS 0x8263
#endif
#ifndef GL_MAX_GEOMETRY_UNIFORM_COMPONENTS
#define GL_MAX_GEOMETRY_UNIFORM_COMPONENTS 0x8DDF
#endif
#ifndef GL_MAX_VARYING_FLOATS
#define GL_MAX_VARYING_FLOATS 0x8B4B
#endif
#ifndef GL_POINT_SIZE_RANGE
#define GL_POINT_SIZE_RANGE 0x0B12
#endif

namespace {

// Version 0.0 stands both for "not probed yet" and for a failed probe, so the sufficiency check
// fails in either case. The getters' acquire loads pair with the setters' release stores, which
// lets other threads read the values.
QAtomicInt g_MajorVersion(0);
QAtomicInt g_MinorVersion(0);
QAtomicInt g_Profile(QSurfaceFormat::NoProfile);
// Written and read on the GUI thread only.
bool g_ReportProbed = false;
// Meaningful only while g_ReportProbed is true: a later failed probe clears the flag but leaves
// the old texts in here.
COpenGLReport g_ProbedReport;

} // namespace

QSurfaceFormat getProcessSurfaceFormat()
{
    QSurfaceFormat format;
    // The same 3.2 core that the getRequired functions and the required-version text state; a
    // change here has to be made there too.
    format.setVersion(3, 2);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setStencilBufferSize(8);
    format.setSamples(4);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    return format;
}

QSurfaceFormat getDefaultSurfaceFormat()
{
    QSurfaceFormat format = getProcessSurfaceFormat();
    CCommandLineOptions* options = CVeltranoLifetimeManager::getCommandLineOptions();
    QCommandLineParser* parser = CVeltranoLifetimeManager::getCommandLineParser();
    // The parser may be asked only after parsing, since QCommandLineParser warns about an earlier
    // isSet(). Until then, or without either object, the result equals the process format.
    if (options && parser && options->isParsed()
        && parser->isSet(options->getDebugContextOption()))
        format.setOption(QSurfaceFormat::DebugContext);
    return format;
}

namespace {

// Expects the format read back from a created context, not the requested one, because the version
// check relies on these values.
void storeProbedFormat(const QSurfaceFormat& actual)
{
    setOpenGLMajorVersion(actual.majorVersion());
    setOpenGLMinorVersion(actual.minorVersion());
    setOpenGLProfile(actual.profile());
}

// The context Qt made with the application has the program's format and
// already paid for loading the driver: asking it spares a second context at
// start. A debug context is asked for on its own, as before.
bool probeSharedContext(const std::function<void()>& whileCurrent)
{
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    // The current-context test keeps this path from displacing a context the caller is using.
    // Every return of false comes before anything is stored or the callback has run, so the caller
    // can go on to the window path and the callback still runs at most once per probe.
    if (!shared || !shared->isValid() || getDefaultSurfaceFormat().testOption(QSurfaceFormat::DebugContext)
        || QOpenGLContext::currentContext())
        return false;
    // Takes the shared context's own screen and format, because a context can be made current only
    // on a surface compatible with it.
    QOffscreenSurface surface(shared->screen());
    surface.setFormat(shared->format());
    surface.create();
    if (!surface.isValid() || !shared->makeCurrent(&surface))
        return false;
    storeProbedFormat(shared->format());
    // An empty function is allowed; calling it unchecked would throw std::bad_function_call.
    if (whileCurrent)
        whileCurrent();
    // Released before the surface goes out of scope, so the context is never current on a
    // destroyed surface.
    shared->doneCurrent();
    return true;
}

} // namespace

void probeOpenGLVersion(const std::function<void()>& whileCurrent)
{
    if (probeSharedContext(whileCurrent))
        return;
    // The cast picks the QScreen constructor, as a bare nullptr would be ambiguous with the one
    // taking a parent window. A null screen means the primary one.
    auto window = std::make_unique<QWindow>(static_cast<QScreen*>(nullptr));
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->setGeometry(-1, -1, 1, 1);
    // Creates the native window without showing it; makeCurrent() needs that native surface.
    window->create();
    auto* context = new QOpenGLContext(window.get());
    context->setFormat(getDefaultSurfaceFormat());
    // create() comes first, and its failure skips makeCurrent(). Only after it does format()
    // describe what the driver granted.
    if (context->create() && context->makeCurrent(window.get())) {
        storeProbedFormat(context->format());
        if (whileCurrent)
            whileCurrent();
        context->doneCurrent();
    } else {
        // Overwrites the result of any earlier probe, so a failure cannot leave an old sufficient
        // version behind.
        setOpenGLMajorVersion(0);
        setOpenGLMinorVersion(0);
        setOpenGLProfile(QSurfaceFormat::NoProfile);
    }
    // The context is a child of the window, but it is deleted by hand so that it goes before the
    // native surface it was used with. Deleting it also removes it from the window's children, so
    // the window does not delete it again.
    delete context;
    window->destroy();
}

void probeOpenGLVersion()
{
    // Cleared first, because the callback that sets it does not run when no context can be made
    // current. The callback runs before the probe returns, so the flag is final by then.
    g_ReportProbed = false;
    probeOpenGLVersion([] {
        g_ProbedReport = currentOpenGLReport();
        g_ReportProbed = true;
    });
}

COpenGLReport currentOpenGLReport()
{
    COpenGLReport report;
    // Without a current context the three driver strings stay null, while the details are still
    // filled with their fallback texts.
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        QOpenGLFunctions* functions = context->functions();
        const auto glText = [functions](GLenum name) {
            const auto* value = reinterpret_cast<const char*>(functions->glGetString(name));
            // glGetString returns null on an error, which becomes a null QString here.
            return value ? QString::fromLatin1(value) : QString();
        };
        report.vendor = glText(GL_VENDOR);
        report.renderer = glText(GL_RENDERER);
        report.version = glText(GL_VERSION);
    }
    report.details = getSupportedOpenGLVersionsText() + QStringLiteral("\n") + getOpenGLFeaturesText()
        + QStringLiteral("\n") + getOpenGLPointSizeText() + QStringLiteral("\n");
    return report;
}

bool probedOpenGLReport(COpenGLReport& report)
{
    // On false the caller's report is left untouched.
    if (g_ReportProbed)
        report = g_ProbedReport;
    return g_ReportProbed;
}

int getOpenGLMajorVersion()
{
    return g_MajorVersion.loadAcquire();
}

int getOpenGLMinorVersion()
{
    return g_MinorVersion.loadAcquire();
}

QSurfaceFormat::OpenGLContextProfile getOpenGLProfile()
{
    return static_cast<QSurfaceFormat::OpenGLContextProfile>(g_Profile.loadAcquire());
}

void setOpenGLMajorVersion(int major)
{
    g_MajorVersion.storeRelease(major);
}

void setOpenGLMinorVersion(int minor)
{
    g_MinorVersion.storeRelease(minor);
}

void setOpenGLProfile(QSurfaceFormat::OpenGLContextProfile profile)
{
    g_Profile.storeRelease(profile);
}

int getRequiredOpenGLMajorVersion()
{
    return 3;
}

int getRequiredOpenGLMinorVersion()
{
    return 2;
}

bool isOpenGLVersionSufficient()
{
    // Folds the version into one number, which orders correctly while minor versions stay below
    // 10: 3.1 gives 31 and fails against 32, 4.0 gives 40 and passes. The profile takes no part.
    return getOpenGLMajorVersion() * 10 + getOpenGLMinorVersion()
        >= getRequiredOpenGLMajorVersion() * 10 + getRequiredOpenGLMinorVersion();
}

QString getOpenGLProfileName(QSurfaceFormat::OpenGLContextProfile profile)
{
    switch (profile) {
    case QSurfaceFormat::CoreProfile:
        return QStringLiteral("Core Profile");
    case QSurfaceFormat::CompatibilityProfile:
        return QStringLiteral("Compatibility Profile");
    default:
        return QString();
    }
}

QString getSupportedText(bool supported)
{
    return supported ? QStringLiteral("supported") : QStringLiteral("not supported");
}

QString getUsedOpenGLVersionText()
{
    return QStringLiteral("Used OpenGL version: %1.%2 %3")
        .arg(getOpenGLMajorVersion())
        .arg(getOpenGLMinorVersion())
        .arg(getOpenGLProfileName(getOpenGLProfile()));
}

QString getRequiredOpenGLVersionText()
{
    return QStringLiteral("Required OpenGL version: %1.%2 %3")
        .arg(getRequiredOpenGLMajorVersion())
        .arg(getRequiredOpenGLMinorVersion())
        .arg(getOpenGLProfileName(QSurfaceFormat::CoreProfile));
}

QString getOpenGLFeaturesText()
{
    // The table order is the line order of the report; a further limit that yields a single
    // integer needs only a new row.
    static const std::pair<const char*, GLenum> features[] = {
        {"maxVertexUniformComponents", GL_MAX_VERTEX_UNIFORM_COMPONENTS},
        {"maxGeometryUniformComponents", GL_MAX_GEOMETRY_UNIFORM_COMPONENTS},
        {"maxFragmentUniformComponents", GL_MAX_FRAGMENT_UNIFORM_COMPONENTS},
        {"maxComputeUniformComponents", GL_MAX_COMPUTE_UNIFORM_COMPONENTS},
        {"maxElementsVertices", GL_MAX_ELEMENTS_VERTICES},
        {"maxElementsIndices", GL_MAX_ELEMENTS_INDICES},
        {"maxVertexAttribs", GL_MAX_VERTEX_ATTRIBS},
        {"maxVaryingFloats", GL_MAX_VARYING_FLOATS},
        {"maxDrawBuffers", GL_MAX_DRAW_BUFFERS},
        {"maxTextureSize", GL_MAX_TEXTURE_SIZE},
        {"max3DTextureSize", GL_MAX_3D_TEXTURE_SIZE},
    };
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const auto entry = [](const QString& name, const QString& value) {
        // The two-argument arg() fills both places in one pass, so a "%" sequence inside the name
        // is not taken for a marker.
        return QStringLiteral("\n   %1 - %2").arg(name, value);
    };
    QString text = QStringLiteral("OpenGL features supported by this system:");
    text += entry(QStringLiteral("OpenGLDebugLogger"),
                  getSupportedText(context && context->hasExtension(debugExtensionName())));
    // Without a context the list keeps its full length: the logger reads "not supported" and each
    // limit reads 0.
    QOpenGLFunctions* functions = context ? context->functions() : nullptr;
    for (const auto& feature : features) {
        // A query the profile does not know leaves the value alone: 0.
        GLint value = 0;
        if (functions)
            functions->glGetIntegerv(feature.second, &value);
        text += entry(QString::fromLatin1(feature.first), QString::number(value));
    }
    return text;
}

QString getSupportedOpenGLVersionsText()
{
    // Qt's query needs a current context and crashes without one.
    if (!QOpenGLContext::currentContext())
        return getSupportedOpenGLVersionsText(QGLFormat::OpenGLVersionFlags());
    return getSupportedOpenGLVersionsText(QGLFormat::openGLVersionFlags());
}

// Depends only on the flags passed in, so it needs no context. Several flags may be set at once:
// 1.1 and 2.0 together give two lines, in table order.
QString getSupportedOpenGLVersionsText(QGLFormat::OpenGLVersionFlags flags)
{
    static const std::pair<QGLFormat::OpenGLVersionFlag, const char*> versions[] = {
        {QGLFormat::OpenGL_Version_1_1, "OpenGL version 1.1"},
        {QGLFormat::OpenGL_Version_1_2, "OpenGL version 1.2"},
        {QGLFormat::OpenGL_Version_1_3, "OpenGL version 1.3"},
        {QGLFormat::OpenGL_Version_1_4, "OpenGL version 1.4"},
        {QGLFormat::OpenGL_Version_1_5, "OpenGL version 1.5"},
        {QGLFormat::OpenGL_Version_2_0, "OpenGL version 2.0"},
        {QGLFormat::OpenGL_Version_2_1, "OpenGL version 2.1"},
        {QGLFormat::OpenGL_Version_3_0, "OpenGL version 3.0"},
        {QGLFormat::OpenGL_Version_3_1, "OpenGL version 3.1"},
        {QGLFormat::OpenGL_Version_3_2, "OpenGL version 3.2"},
        {QGLFormat::OpenGL_Version_3_3, "OpenGL version 3.3"},
        {QGLFormat::OpenGL_Version_4_0, "OpenGL version 4.0"},
        {QGLFormat::OpenGL_Version_4_1, "OpenGL version 4.1"},
        {QGLFormat::OpenGL_Version_4_2, "OpenGL version 4.2"},
        {QGLFormat::OpenGL_Version_4_3, "OpenGL version 4.3"},
        {QGLFormat::OpenGL_ES_CommonLite_Version_1_0, "OpenGL ES version 1.0 Common Lite"},
        {QGLFormat::OpenGL_ES_Common_Version_1_0, "OpenGL ES version 1.0 Common"},
        {QGLFormat::OpenGL_ES_CommonLite_Version_1_1, "OpenGL ES version 1.1 Common Lite"},
        {QGLFormat::OpenGL_ES_Common_Version_1_1, "OpenGL ES version 1.1 Common"},
        {QGLFormat::OpenGL_ES_Version_2_0, "OpenGL ES version 2.0"},
    };
    QString text = QStringLiteral("OpenGL versions supported by this system:");
    bool any = false;
    for (const auto& version : versions) {
        if (flags.testFlag(version.first)) {
            text += QStringLiteral("\n   %1").arg(QString::fromLatin1(version.second));
            any = true;
        }
    }
    // Keeps the heading from standing alone when no listed flag is set, which includes the empty
    // flags passed when there is no context.
    if (!any)
        text += QStringLiteral("\n   None");
    return text;
}

QString getOpenGLPointSizeText()
{
    // This query writes two floats, minimum then maximum. Without a context both remain 0.
    GLfloat range[2] = {0.0f, 0.0f};
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->functions()->glGetFloatv(GL_POINT_SIZE_RANGE, range);
    return QStringLiteral("OpenGL point size minimum = %1, maximum = %2")
        .arg(static_cast<double>(range[0]))
        .arg(static_cast<double>(range[1]));
}

const QByteArray& debugExtensionName()
{
    // Held in a static, so the returned reference stays valid after the call. hasExtension()
    // compares the whole name, case included.
    static const QByteArray name("GL_KHR_debug");
    return name;
}
