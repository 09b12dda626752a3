/*
 * Builds the Qt3D shader programs from GLSL sources in the Qt resources and reports what is logged
 * when they are loaded. Each public factory passes an object name, a source name and a geometry
 * flag to createProgram(), which registers the resources, loads the stages and connects the
 * program's log signal to the one manager object. The slot there turns a log into a message. The
 * object name is also the key that suppresses repeats, so programs sharing a name share one
 * report.
 */
#include "Veltrano3/editor/ShaderManager.h"

#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DRender/QShaderProgram>

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

#include <mutex>

// Stays at global scope: Q_INIT_RESOURCE declares the collection's initialiser as an external
// function, and within a namespace that declaration would name a different symbol and fail to
// link.
static void initialiseShaderResources()
{
    Q_INIT_RESOURCE(Veltrano3Shaders);
}

namespace {

// A QPointer, because the application object deletes the manager as its child; the pointer then
// reads null instead of dangling.
QPointer<CShaderManager>& theInstance()
{
    static QPointer<CShaderManager> manager;
    return manager;
}

QByteArray loadStage(const QString& sourceName, const char* extension)
{
    // For example, "graphicNode" with ".vert" gives "qrc:/Shaders/graphicNodeGL32Shader.vert".
    const QUrl url(QStringLiteral("qrc:/Shaders/") + sourceName + QStringLiteral("GL32Shader") +
                       QLatin1String(extension),
                   QUrl::TolerantMode);
    return Qt3DRender::QShaderProgram::loadSource(url);
}

// The source with a definition after its "#version" line, which must come first.
QByteArray withDefinition(QByteArray source, const QByteArray& name)
{
    // With "#version 150\n" at the start, the line end is at index 12 and the definition goes in
    // at 13, ahead of all code that tests it.
    const int lineEnd = source.indexOf('\n');
    source.insert(lineEnd < 0 ? source.size() : lineEnd + 1, "#define " + name + '\n');
    return source;
}

} // namespace

CShaderManager::CShaderManager(QObject* parent)
    : QObject(parent)
{
}

CShaderManager* CShaderManager::instance()
{
    QPointer<CShaderManager>& manager = theInstance();
    if (!manager) {
        manager = new CShaderManager();
        if (QCoreApplication* application = QCoreApplication::instance()) {
            // The move comes before setParent(), since Qt refuses a parent living in another
            // thread. It also makes the log slot run in the application's thread when a program
            // emits from elsewhere.
            manager->moveToThread(application->thread());
            manager->setParent(application);
        }
    }
    return manager;
}

void CShaderManager::initResources()
{
    static std::once_flag once;
    // Every createProgram() call passes here; call_once makes the later ones cheap and lets
    // concurrent first calls wait until the registration is complete.
    std::call_once(once, [] { initialiseShaderResources(); });
}

Qt3DRender::QShaderProgram* CShaderManager::createProgram(const QString& objectName, const QString& sourceName,
                                                           bool withGeometryStage)
{
    initResources();
    auto* program = new Qt3DRender::QShaderProgram();
    program->setObjectName(objectName);
    program->setVertexShaderCode(loadStage(sourceName, ".vert"));
    if (withGeometryStage)
        program->setGeometryShaderCode(loadStage(sourceName, ".geom"));
    program->setFragmentShaderCode(loadStage(sourceName, ".frag"));
    // The name is set before connecting, as the slot reads it both for its message and for its
    // duplicate check.
    connect(program, &Qt3DRender::QShaderProgram::logChanged, instance(), &CShaderManager::onShaderProgramLogChanged);
    return program;
}

Qt3DRender::QShaderProgram* CShaderManager::coordinateAxesProgram()
{
    return createProgram(QStringLiteral("coordinateAxesShader"), QStringLiteral("coordinateAxes"), false);
}

Qt3DRender::QShaderProgram* CShaderManager::extendedFlatColorProgram()
{
    return createProgram(QStringLiteral("extendedFlatColorShader"), QStringLiteral("extendedFlatColor"), false);
}

Qt3DRender::QShaderProgram* CShaderManager::flatTextureProgram()
{
    return createProgram(QStringLiteral("flatTextureShader"), QStringLiteral("flatTexture"), false);
}

Qt3DRender::QShaderProgram* CShaderManager::gradientLegendProgram()
{
    return createProgram(QStringLiteral("gradientLegendShader"), QStringLiteral("gradientLegend"), false);
}

Qt3DRender::QShaderProgram* CShaderManager::graphicNodeProgram()
{
    // True makes createProgram() load a ".geom" stage as well, so the flag has to agree with the
    // stages that exist under this source name.
    return createProgram(QStringLiteral("graphicNodeShader"), QStringLiteral("graphicNode"), true);
}

Qt3DRender::QShaderProgram* CShaderManager::graphicNodeLinesAndDotsProgram()
{
    // Loads the same sources as graphicNodeProgram() but under its own object name, so a log of
    // this variant is reported even after one of the full program.
    Qt3DRender::QShaderProgram* program = createProgram(QStringLiteral("graphicNodeLinesAndDotsShader"),
                                                        QStringLiteral("graphicNode"), true);
    // Only the geometry code held by this program is changed; the resource and programs built from
    // it elsewhere keep the full text.
    program->setGeometryShaderCode(withDefinition(program->geometryShaderCode(), "LINES_AND_DOTS_ONLY"));
    return program;
}

Qt3DRender::QShaderProgram* CShaderManager::previewNodeProgram()
{
    return createProgram(QStringLiteral("previewNodeShader"), QStringLiteral("previewNode"), true);
}

Qt3DRender::QShaderProgram* CShaderManager::scanfieldCorrectionPointProgram()
{
    return createProgram(QStringLiteral("scanfieldCorrectionPointShader"), QStringLiteral("scanfieldCorrectionPoint"),
                         true);
}

Qt3DRender::QShaderProgram* CShaderManager::scanfieldCorrectionSolidProgram()
{
    return createProgram(QStringLiteral("scanfieldCorrectionSolidShader"), QStringLiteral("scanfieldCorrectionSolid"),
                         false);
}

Qt3DRender::QShaderProgram* CShaderManager::scanfieldCorrectionWireframeProgram()
{
    return createProgram(QStringLiteral("scanfieldCorrectionWireframeShader"),
                         QStringLiteral("scanfieldCorrectionWireframe"), true);
}

Qt3DRender::QShaderProgram* CShaderManager::tssCartesianSampleMaterialProgram()
{
    return createProgram(QStringLiteral("tssCartesianSampleMaterialShader"),
                         QStringLiteral("tssCartesianSampleMaterial"), false);
}

Qt3DRender::QShaderProgram* CShaderManager::tssDigitalAxisOverCartesianSampleMaterialProgram()
{
    return createProgram(QStringLiteral("tssDigitalAxisOverCartesianSampleMaterialShader"),
                         QStringLiteral("tssDigitalAxisOverCartesianSampleMaterial"), true);
}

Qt3DRender::QShaderProgram* CShaderManager::tssTemperatureOverCartesianSampleMaterialProgram()
{
    return createProgram(QStringLiteral("tssTemperatureOverCartesianSampleMaterialShader"),
                         QStringLiteral("tssTemperatureOverCartesianSampleMaterial"), false);
}

Qt3DRender::QShaderProgram* CShaderManager::qmdTopologyMaterialProgram()
{
    return createProgram(QStringLiteral("qmdTopologyMaterialShader"), QStringLiteral("qmdTopologyMaterial"), false);
}

void CShaderManager::onShaderProgramLogChanged(const QString& log)
{
    // sender() is null when the slot is called directly rather than through a signal; the cast
    // then yields null too and nothing is reported.
    auto* program = qobject_cast<Qt3DRender::QShaderProgram*>(sender());
    if (!program)
        return;
    const QString name = program->objectName();
    if (m_reportedPrograms.contains(name))
        return;
    // Recorded before the message is appended, so a further log arriving meanwhile is already a
    // duplicate. Names stay for the manager's lifetime: a program rebuilt under a known name stays
    // silent.
    m_reportedPrograms.append(name);
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, nullptr, QStringLiteral("CShaderManager::onShaderProgramLogChanged()"),
        QStringLiteral("OPERATION"), tr("Loading the %1").arg(name), QStringLiteral("CAUSE"), log,
        QStringLiteral("REMEDY"), QString());
}
