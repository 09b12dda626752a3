/*
 * Checks the shader programs handed out by the manager against the shader sources in the
 * resources, and compiles those sources with an external GLSL compiler. A table pairs each factory
 * function with the object name, source name and stages expected of it, and one test walks that
 * table. Other tests cover the single manager object, its reporting of shader logs through the
 * application's message handler, and a program variant whose geometry stage gets an extra define.
 * Tests that read sources call initResources() first, because the resource paths must be
 * registered before they are opened.
 */
#include "Veltrano3/editor/ShaderManager.h"

#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DRender/QShaderProgram>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Factory = Qt3DRender::QShaderProgram* (*)();

// One expected result per factory. The geometryStage flag decides whether the program must carry
// geometry code or must have none.
struct ProgramRow
{
    Factory factory;
    const char* objectName;
    const char* source;
    bool geometryStage;
};

// The lines-and-dots variant has no row here: its geometry code differs from the resource text by
// one line, so the direct comparison would fail. It has its own test at the end.
const ProgramRow Programs[] = {
    {&CShaderManager::coordinateAxesProgram, "coordinateAxesShader", "coordinateAxes", false},
    {&CShaderManager::extendedFlatColorProgram, "extendedFlatColorShader", "extendedFlatColor", false},
    {&CShaderManager::flatTextureProgram, "flatTextureShader", "flatTexture", false},
    {&CShaderManager::gradientLegendProgram, "gradientLegendShader", "gradientLegend", false},
    {&CShaderManager::graphicNodeProgram, "graphicNodeShader", "graphicNode", true},
    {&CShaderManager::previewNodeProgram, "previewNodeShader", "previewNode", true},
    {&CShaderManager::scanfieldCorrectionPointProgram, "scanfieldCorrectionPointShader", "scanfieldCorrectionPoint", true},
    {&CShaderManager::scanfieldCorrectionSolidProgram, "scanfieldCorrectionSolidShader", "scanfieldCorrectionSolid", false},
    {&CShaderManager::scanfieldCorrectionWireframeProgram, "scanfieldCorrectionWireframeShader",
     "scanfieldCorrectionWireframe", true},
    {&CShaderManager::tssCartesianSampleMaterialProgram, "tssCartesianSampleMaterialShader",
     "tssCartesianSampleMaterial", false},
    {&CShaderManager::tssDigitalAxisOverCartesianSampleMaterialProgram,
     "tssDigitalAxisOverCartesianSampleMaterialShader", "tssDigitalAxisOverCartesianSampleMaterial", true},
    {&CShaderManager::tssTemperatureOverCartesianSampleMaterialProgram,
     "tssTemperatureOverCartesianSampleMaterialShader", "tssTemperatureOverCartesianSampleMaterial", false},
    {&CShaderManager::qmdTopologyMaterialProgram, "qmdTopologyMaterialShader", "qmdTopologyMaterial", false},
};

// The resource's text, or empty when the source does not ship (yet).
QByteArray resourceText(const char* source, const char* extension)
{
    // For example, "flatTexture" with ".vert" gives ":/Shaders/flatTextureGL32Shader.vert".
    QFile file(QStringLiteral(":/Shaders/%1GL32Shader%2").arg(QLatin1String(source), QLatin1String(extension)));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A source that does not ship reads as empty here, and the program's code must then be empty as
// well, so such a row still passes. The count of shipped sources keeps the whole table from
// passing that way.
TEST(ShaderManagerTest, EveryOperationBuildsANewProgramFromItsResources)
{
    CShaderManager::initResources();
    int shipped = 0;
    for (const ProgramRow& row : Programs) {
        SCOPED_TRACE(row.objectName);
        // The factory returns a program without a parent, so the caller owns it and the smart
        // pointer must delete it.
        std::unique_ptr<Qt3DRender::QShaderProgram> first(row.factory());
        std::unique_ptr<Qt3DRender::QShaderProgram> second(row.factory());
        ASSERT_TRUE(first && second);
        // Both programs are alive at this point, so different addresses prove that the factory
        // does not hand out a shared object.
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(nullptr, first->parent());
        EXPECT_EQ(row.objectName, first->objectName().toStdString());
        EXPECT_EQ(row.objectName, second->objectName().toStdString());
        EXPECT_EQ(resourceText(row.source, ".vert"), first->vertexShaderCode());
        EXPECT_EQ(resourceText(row.source, ".frag"), first->fragmentShaderCode());
        // A row without a geometry stage is compared with an empty array, so a geometry source
        // attached by mistake fails even if its file exists.
        EXPECT_EQ(row.geometryStage ? resourceText(row.source, ".geom") : QByteArray(), first->geometryShaderCode());
        EXPECT_TRUE(first->tessellationControlShaderCode().isEmpty());
        if (!first->vertexShaderCode().isEmpty())
            ++shipped;
    }
    // Extended flat colour, flat texture, gradient legend and preview node.
    EXPECT_GE(shipped, 4);
    // The geometry comparison in the loop would also hold for two empty texts, so one geometry
    // source is required to be present.
    EXPECT_FALSE(resourceText("previewNode", ".geom").isEmpty());
}

TEST(ShaderManagerTest, TheManagerIsOneChildOfTheApplication)
{
    CShaderManager* manager = CShaderManager::instance();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, CShaderManager::instance());
    EXPECT_EQ(QCoreApplication::instance(), manager->parent());
}

// Logs are raised by emitting logChanged by hand, so no rendering or real compile failure is
// needed. Of the three logs under one name, just the first may be reported.
TEST(ShaderManagerTest, ALogIsReportedOncePerProgramName)
{
    QList<TLV_Common::TMessageParameters> reports;
    QStringList places;
    CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
    // The lambda holds references to the local lists, while the handler outlives this test. The
    // connection must therefore be cut before the function returns.
    const auto connection = QObject::connect(
        handler, &TLV_Common::CGenericMessageHandler::newMessage, handler,
        [&](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString symbolicName, QString caller,
            TLV_Common::TMessageParameters parameters) {
            // The handler may carry other messages too; they must not count towards the single
            // expected report.
            if (symbolicName != QLatin1String("VT_OperationFailed"))
                return;
            EXPECT_EQ(nullptr, sender);
            places << caller;
            reports << parameters;
        });

    // Two programs of one name, as two materials of one kind hold them.
    std::unique_ptr<Qt3DRender::QShaderProgram> first(CShaderManager::scanfieldCorrectionSolidProgram());
    std::unique_ptr<Qt3DRender::QShaderProgram> second(CShaderManager::scanfieldCorrectionSolidProgram());
    emit first->logChanged(QStringLiteral("ERROR: no vertex shader"));
    emit second->logChanged(QStringLiteral("ERROR: no vertex shader"));
    // A different text under the same name must stay silent too, which shows that the name decides
    // and not the log's content.
    emit first->logChanged(QStringLiteral("another log"));
    // A log signal from something that is no program reports nothing.
    QMetaObject::invokeMethod(CShaderManager::instance(), "onShaderProgramLogChanged", Qt::DirectConnection,
                              Q_ARG(QString, QStringLiteral("stray")));
    // Disconnecting comes before the ASSERT below, since a failing ASSERT returns at once and
    // would leave the handler calling into dead locals.
    QObject::disconnect(connection);

    // This has to stop the test on a wrong count, because first() must not be called on an empty
    // list.
    ASSERT_EQ(1, reports.size());
    EXPECT_EQ(QStringLiteral("CShaderManager::onShaderProgramLogChanged()"), places.first());
    EXPECT_EQ(QStringLiteral("Loading the scanfieldCorrectionSolidShader"), reports.first().value(QStringLiteral("OPERATION")).toString());
    EXPECT_EQ(QStringLiteral("ERROR: no vertex shader"), reports.first().value(QStringLiteral("CAUSE")).toString());
    EXPECT_TRUE(reports.first().value(QStringLiteral("REMEDY")).toString().isEmpty());
}

// Every stage under the resource folder compiles as GLSL 1.50 core offline;
// sources added later are checked the same way.
TEST(ShaderManagerTest, EveryShippedStageCompilesWithGlslang)
{
    // findExecutable() returns an empty string when the tool is not on the search path; the test
    // then fails instead of being skipped.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("glslangValidator"));
    ASSERT_FALSE(validator.isEmpty()) << "glslang-tools is installed by scripts/install-deps.sh";
    CShaderManager::initResources();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList names = QDir(QStringLiteral(":/Shaders")).entryList(QDir::Files, QDir::Name);
    // The loop further down would pass on an empty folder, so these names must be present first.
    for (const char* expected :
         {"extendedFlatColorGL32Shader.vert", "flatTextureGL32Shader.frag", "gradientLegendGL32Shader.vert",
          "previewNodeGL32Shader.geom", "scanfieldCorrectionPointGL32Shader.vert",
          "scanfieldCorrectionPointGL32Shader.geom", "scanfieldCorrectionPointGL32Shader.frag",
          "scanfieldCorrectionWireframeGL32Shader.vert", "scanfieldCorrectionWireframeGL32Shader.geom",
          "scanfieldCorrectionWireframeGL32Shader.frag", "scanfieldCorrectionSolidGL32Shader.vert",
          "scanfieldCorrectionSolidGL32Shader.frag"})
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile resource(QStringLiteral(":/Shaders/") + name);
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        const QByteArray source = resource.readAll();
        EXPECT_TRUE(source.startsWith("#version 150 core"));
        // The validator picks the stage from the extension.
        QFile copy(folder.filePath(name));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(source);
        // The file is closed so that buffered text reaches the disk before the other process reads
        // it.
        copy.close();
        QProcess process;
        process.start(validator, {copy.fileName()});
        // This is false if the tool cannot start or runs longer than 60 seconds, so the exit code
        // is read only after a finished run.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(0, process.exitCode()) << process.readAllStandardOutput().toStdString();
    }
}

// The job lines' program without markers is the same program with the
// markers compiled out of its geometry stage, and it compiles as it is.
TEST(ShaderManagerTest, TheLinesAndDotsProgramIsTheGraphicNodeProgramWithoutMarkers)
{
    CShaderManager::initResources();
    std::unique_ptr<Qt3DRender::QShaderProgram> full(CShaderManager::graphicNodeProgram());
    std::unique_ptr<Qt3DRender::QShaderProgram> lines(CShaderManager::graphicNodeLinesAndDotsProgram());
    EXPECT_EQ("graphicNodeLinesAndDotsShader", lines->objectName().toStdString());
    EXPECT_EQ(nullptr, lines->parent());
    EXPECT_EQ(full->vertexShaderCode(), lines->vertexShaderCode());
    EXPECT_EQ(full->fragmentShaderCode(), lines->fragmentShaderCode());
    QByteArray expected = full->geometryShaderCode();
    const int lineEnd = expected.indexOf('\n');
    // The define goes after the first line because #version must precede other directives. With
    // "#version 150 core" the line break is at index 17, so the text is inserted at 18.
    expected.insert(lineEnd + 1, "#define LINES_AND_DOTS_ONLY\n");
    EXPECT_EQ(expected, lines->geometryShaderCode());

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("glslangValidator"));
    ASSERT_FALSE(validator.isEmpty()) << "glslang-tools is installed by scripts/install-deps.sh";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The name is free, but the .geom extension is needed for the validator to treat the text as a
    // geometry stage.
    QFile copy(folder.filePath(QStringLiteral("linesAndDots.geom")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(lines->geometryShaderCode());
    copy.close();
    QProcess process;
    process.start(validator, {copy.fileName()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(0, process.exitCode()) << process.readAllStandardOutput().toStdString();
}

} // namespace
