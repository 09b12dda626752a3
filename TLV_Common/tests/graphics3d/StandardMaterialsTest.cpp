/*
 * Checks the two standard materials without rendering: the effect tree that init() builds, the
 * colour property with its change signal, and the blend states. Two helpers fetch the single
 * technique and verify the parts both materials share. A last test runs the GLSL sources from the
 * Qt resources through an external validator, since a syntax error would otherwise show only once
 * a graphics driver compiles them.
 */
#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "TLV_Common/graphics3d/StandardPerVertexColorMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"

#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns null both before init(), when there is no effect, and when the number of techniques is
// not exactly one; expectForwardGL32Core() turns that null into a test failure.
Qt3DRender::QTechnique* onlyTechnique(Qt3DRender::QMaterial& material)
{
    if (!material.effect() || material.effect()->techniques().size() != 1)
        return nullptr;
    return material.effect()->techniques().first();
}

// Returns void because gtest's ASSERT macros leave the function with a plain return; the outcome
// is reported through gtest alone.
void expectForwardGL32Core(Qt3DRender::QTechnique* technique)
{
    ASSERT_NE(nullptr, technique);
    const auto* api = technique->graphicsApiFilter();
    EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::OpenGL, api->api());
    EXPECT_EQ(3, api->majorVersion());
    EXPECT_EQ(2, api->minorVersion());
    EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::CoreProfile, api->profile());
    // Qt 3D's forward renderer selects techniques by this filter key. With another name or value
    // the material would not be drawn by it.
    ASSERT_EQ(1, technique->filterKeys().size());
    EXPECT_EQ("renderingStyle", technique->filterKeys().first()->name());
    EXPECT_EQ(QVariant(QStringLiteral("forward")), technique->filterKeys().first()->value());
    ASSERT_EQ(1, technique->renderPasses().size());
    ASSERT_NE(nullptr, technique->renderPasses().first()->shaderProgram());
}

TEST(StandardMaterialsTest, FlatColourDefaultsAndChangeSignal)
{
    CStandardFlatColorMaterial material;
    EXPECT_EQ(nullptr, material.effect());
    const QColor fresh = material.color();
    // QColor keeps its channels as 16-bit integers, so 0.1 does not come back exactly and the
    // comparison needs a tolerance.
    EXPECT_NEAR(0.1, fresh.redF(), 1e-3);
    EXPECT_NEAR(0.9, fresh.greenF(), 1e-3);
    EXPECT_NEAR(0.1, fresh.blueF(), 1e-3);
    EXPECT_NEAR(0.5, fresh.alphaF(), 1e-3);

    QSignalSpy changes(&material, &CStandardFlatColorMaterial::colorChanged);
    material.setColor(Qt::blue);
    // Before init() the colour is stored but not announced. The value set here has to survive
    // init(), which the next step relies on.
    EXPECT_EQ(0, changes.count()) << "no signal before init()";
    EXPECT_EQ(QColor(Qt::blue), material.color());

    material.init();
    // Blue is already the current colour, so this verifies that init() kept it and that setting an
    // equal value stays silent.
    material.setColor(Qt::blue);
    EXPECT_EQ(0, changes.count()) << "the same colour changes nothing";
    material.setColor(Qt::red);
    ASSERT_EQ(1, changes.count());
    // The signal carries the new colour as its first argument, and the same value is readable
    // through the meta-object property.
    EXPECT_EQ(QColor(Qt::red), changes.at(0).at(0).value<QColor>());
    EXPECT_EQ(QColor(Qt::red), material.property("color").value<QColor>());

    auto* technique = onlyTechnique(material);
    expectForwardGL32Core(technique);
    ASSERT_EQ(1, material.effect()->parameters().size()) << "the colour lives on the effect";
    EXPECT_EQ("color", material.effect()->parameters().first()->name());
    EXPECT_TRUE(material.parameters().isEmpty());
    // No render states means the flat material sets up no blending of its own, in contrast to the
    // per-vertex one.
    EXPECT_TRUE(technique->renderPasses().first()->renderStates().isEmpty());
    EXPECT_TRUE(technique->renderPasses().first()->shaderProgram()->vertexShaderCode().contains("modelViewProjection"));
}

TEST(StandardMaterialsTest, PerVertexColourBlendsBySourceAlpha)
{
    CStandardPerVertexColorMaterial unused; // destroyed before init(): must not leak or crash
    CStandardPerVertexColorMaterial material;
    material.init();
    auto* technique = onlyTechnique(material);
    expectForwardGL32Core(technique);
    EXPECT_TRUE(material.effect()->parameters().isEmpty());

    const auto states = technique->renderPasses().first()->renderStates();
    ASSERT_EQ(2, states.size());
    // The order matters here: the blend equation is added first, its arguments second. A cast to
    // the wrong type gives null, which the assertion below catches before either pointer is used.
    auto* equation = qobject_cast<Qt3DRender::QBlendEquation*>(states.at(0));
    auto* arguments = qobject_cast<Qt3DRender::QBlendEquationArguments*>(states.at(1));
    ASSERT_TRUE(equation && arguments);
    EXPECT_EQ(Qt3DRender::QBlendEquation::Add, equation->blendFunction());
    // A negative index applies the arguments to every draw buffer instead of a single one.
    EXPECT_EQ(-1, arguments->bufferIndex());
    // Together with the Add equation this gives source * a + destination * (1 - a), for colour and
    // alpha alike. Alpha is weighted by itself too: a source alpha of 0.5 over a destination alpha
    // of 1 gives 0.5 * 0.5 + 1 * 0.5 = 0.75.
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::SourceAlpha, arguments->sourceRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::SourceAlpha, arguments->sourceAlpha());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha, arguments->destinationRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha, arguments->destinationAlpha());
}

TEST(StandardMaterialsTest, ShaderResourcesCompileAsGlsl150)
{
    const QString validator = QStandardPaths::findExecutable("glslangValidator");
    // A machine without the validator fails this test rather than skipping it.
    ASSERT_FALSE(validator.isEmpty()) << "glslang-tools is installed by scripts/install-deps.sh";
    // Has to come before the first :/shaders/ path is opened below.
    initShaderResources();
    QTemporaryDir folder;
    const char* names[] = {"standardFlatColorGL32Shader.vert", "standardFlatColorGL32Shader.frag",
                           "standardPerVertexColorGL32Shader.vert", "standardPerVertexColorGL32Shader.frag"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QFile resource(QStringLiteral(":/shaders/") + name);
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        const QByteArray source = resource.readAll();
        // GLSL requires the version directive ahead of any other code, so the source is expected
        // to start with it.
        EXPECT_TRUE(source.startsWith("#version 150 core"));
        // The validator picks the stage from the extension.
        const QString copy = folder.filePath(QString::fromLatin1(name));
        // A separate process cannot read Qt resource paths, so the source is copied into a real
        // file. The temporary folder removes itself at the end of the test.
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
        // Closing flushes the buffered data; the validator might otherwise read an incomplete
        // file.
        file.close();
        QProcess process;
        process.start(validator, {copy});
        ASSERT_TRUE(process.waitForFinished(30000));
        // The exit code means something only after waitForFinished() has succeeded. The
        // validator's output is attached to make a compile error readable in the test log.
        EXPECT_EQ(0, process.exitCode()) << process.readAllStandardOutput().toStdString();
    }
}

} // namespace
