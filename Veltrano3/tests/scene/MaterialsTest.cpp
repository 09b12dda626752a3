/*
 * Checks four scene materials without drawing anything, by reading the Qt3D objects they build and
 * the signals they send. A material is created, initTechnique() wires its effect, and only then
 * are the parameters, blending state and setters inspected. Two shared helpers check the technique
 * and the blending, so each test adds just its own program name, parameter list and initial
 * values. The setter checks first assign the current value and expect silence, then assign a
 * different one and expect one signal carrying it.
 */
#include "Veltrano3/scene/ExtendedFlatColorMaterial.h"
#include "Veltrano3/scene/FlatTextureMaterial.h"
#include "Veltrano3/scene/GradientLegendMaterial.h"
#include "Veltrano3/scene/PreviewNodesMaterial.h"

#include "support/CapturedDebugOutput.h"

#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>
#include <Qt3DRender/QTexture>
#include <Qt3DRender/QTextureImage>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Returns the names in the order in which the effect holds its parameters, and the tests compare
// that order too. The effect must exist, so initTechnique() has to come first.
QStringList parameterNames(Qt3DRender::QMaterial& material)
{
    QStringList names;
    for (Qt3DRender::QParameter* parameter : material.effect()->parameters())
        names << parameter->name();
    return names;
}

// One OpenGL 3.2 core technique chosen by the forward renderer, with one pass
// running the named program.
void expectForwardTechnique(Qt3DRender::QMaterial& material, const QString& programName)
{
    // The ASSERT lines guard the dereferences that follow, as first() on an empty list is not
    // allowed. They leave only this helper, so a caller carries on after a failure.
    ASSERT_NE(nullptr, material.effect());
    ASSERT_EQ(1, material.effect()->techniques().size());
    Qt3DRender::QTechnique* technique = material.effect()->techniques().first();
    const auto* api = technique->graphicsApiFilter();
    EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::OpenGL, api->api());
    EXPECT_EQ(3, api->majorVersion());
    EXPECT_EQ(2, api->minorVersion());
    EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::CoreProfile, api->profile());
    ASSERT_EQ(1, technique->filterKeys().size());
    EXPECT_EQ(QStringLiteral("renderingStyle"), technique->filterKeys().first()->name());
    EXPECT_EQ(QVariant(QStringLiteral("forward")), technique->filterKeys().first()->value());
    ASSERT_EQ(1, technique->renderPasses().size());
    ASSERT_NE(nullptr, technique->renderPasses().first()->shaderProgram());
    EXPECT_EQ(programName, technique->renderPasses().first()->shaderProgram()->objectName());
    // The parameters belong to the effect alone. A second copy on the technique or the material
    // would give the same shader input two sources.
    EXPECT_TRUE(technique->parameters().isEmpty());
    EXPECT_TRUE(material.parameters().isEmpty());
}

// Expects source times alpha plus destination times (1 - alpha): with alpha 0.25, a quarter of the
// new colour and three quarters of the old. It reads the first pass without checks of its own, so
// it runs after expectForwardTechnique().
void expectAlphaBlending(Qt3DRender::QMaterial& material)
{
    const auto states = material.effect()->techniques().first()->renderPasses().first()->renderStates();
    ASSERT_EQ(1, states.size());
    auto* arguments = qobject_cast<Qt3DRender::QBlendEquationArguments*>(states.first());
    ASSERT_NE(nullptr, arguments);
    // A negative index applies the blending to all draw buffers.
    EXPECT_EQ(-1, arguments->bufferIndex());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::SourceAlpha, arguments->sourceRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::SourceAlpha, arguments->sourceAlpha());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha, arguments->destinationRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha, arguments->destinationAlpha());
}

TEST(ExtendedFlatColorMaterialTest, TechniqueParametersAndCompareAndSetSetters)
{
    CExtendedFlatColorMaterial material;
    EXPECT_EQ(nullptr, material.effect()) << "nothing is wired before initTechnique";
    material.initTechnique();
    expectForwardTechnique(material, QStringLiteral("extendedFlatColorShader"));
    // The order matters beyond this comparison: the test later reaches the colour parameter as
    // number 1 in the list.
    EXPECT_EQ(QStringList({"joblinesModelViewProjection", "color"}), parameterNames(material));
    EXPECT_TRUE(material.effect()->techniques().first()->renderPasses().first()->renderStates().isEmpty());
    EXPECT_EQ(QColor::fromRgbF(0.1, 0.9, 0.1, 0.5), material.color());
    EXPECT_TRUE(material.joblinesModelViewProjection().isIdentity());
    // The interface must be found by a cast, by its class name and by its identifier. Each of
    // these depends on the class declaring the interface to Qt.
    EXPECT_NE(nullptr, qobject_cast<IMaterialInfo*>(&material));
    EXPECT_NE(nullptr, material.qt_metacast("IMaterialInfo"));
    EXPECT_NE(nullptr, material.qt_metacast(IMaterialInfo_iid));

    QSignalSpy colours(&material, &CExtendedFlatColorMaterial::colorChanged);
    QSignalSpy matrices(&material, &CExtendedFlatColorMaterial::joblinesModelViewProjectionChanged);
    // Both setters get the value they already hold, the identity matrix in the second case, and
    // must stay silent.
    material.setColor(material.color());
    material.setJoblinesModelViewProjection(QMatrix4x4());
    EXPECT_EQ(0, colours.count());
    EXPECT_EQ(0, matrices.count());
    material.setColor(Qt::magenta);
    ASSERT_EQ(1, colours.count());
    EXPECT_EQ(QColor(Qt::magenta), colours.at(0).at(0).value<QColor>());
    QMatrix4x4 scale;
    scale.scale(2.0f);
    material.setJoblinesModelViewProjection(scale);
    ASSERT_EQ(1, matrices.count());
    EXPECT_EQ(scale, matrices.at(0).at(0).value<QMatrix4x4>());
    // Outside code changing the parameter is heard as well.
    material.effect()->parameters().at(1)->setValue(QColor(Qt::cyan));
    // The count rises from 1 to 2 although setColor() was not called: the material listens to its
    // own parameter and passes the change on.
    EXPECT_EQ(2, colours.count());
    EXPECT_EQ(QColor(Qt::cyan), material.property("color").value<QColor>());
}

TEST(ExtendedFlatColorMaterialTest, InfoDumpStartsWithTheHeader)
{
    CExtendedFlatColorMaterial material;
    material.setObjectName(QStringLiteral("clone material"));
    material.initTechnique();
    material.setColor(QColor(0xab, 0xcd, 0xef));
    QMatrix4x4 matrix;
    // A translation fills the last column of the matrix, so the rows of the dump end in 1.5, -2
    // and 0.25, followed by 1 in the bottom row.
    matrix.translate(1.5f, -2.0f, 0.25f);
    material.setJoblinesModelViewProjection(matrix);
    // Created after the setup calls, right before the dump, because the list is compared as a
    // whole and one extra line would fail the test.
    CapturedDebugOutput output;
    material.showMaterialInfo();
    const QStringList expected = {"-------------------------",
                                  "clone material:",
                                  "-------------------------",
                                  "",
                                  "  color         : #ABCDEF",
                                  "  modelViewProjection : ",
                                  "     row 0 = 1 0 0 1.5",
                                  "     row 1 = 0 1 0 -2",
                                  "     row 2 = 0 0 1 0.25",
                                  "     row 3 = 0 0 0 1",
                                  ""};
    EXPECT_EQ(expected, CapturedDebugOutput::lines());
}

TEST(FlatTextureMaterialTest, TechniqueBlendingAndOneTextureImage)
{
    CFlatTextureMaterial material;
    // No image exists until a source is set; initTechnique() alone creates the texture.
    EXPECT_EQ(nullptr, material.textureImage());
    material.initTechnique();
    expectForwardTechnique(material, QStringLiteral("flatTextureShader"));
    EXPECT_EQ(QStringList({"tex"}), parameterNames(material));
    expectAlphaBlending(material);
    Qt3DRender::QAbstractTexture* texture = material.texture();
    ASSERT_NE(nullptr, qobject_cast<Qt3DRender::QTexture2D*>(texture));

    material.setTextureSource(QUrl(QStringLiteral("qrc:/first.png")));
    Qt3DRender::QTextureImage* image = material.textureImage();
    ASSERT_NE(nullptr, image);
    // A second source must reuse the image object. Adding a new one each time would leave two
    // images on the texture, which the count of 1 below rules out.
    material.setTextureSource(QUrl(QStringLiteral("qrc:/second.png")));
    EXPECT_EQ(image, material.textureImage());
    EXPECT_EQ(QUrl(QStringLiteral("qrc:/second.png")), image->source());
    EXPECT_EQ(1, texture->textureImages().size());

    QSignalSpy textures(&material, &CFlatTextureMaterial::textureChanged);
    Qt3DRender::QTexture2D other;
    material.setTexture(&other);
    ASSERT_EQ(1, textures.count());
    EXPECT_EQ(&other, textures.at(0).at(0).value<Qt3DRender::QAbstractTexture*>());
    EXPECT_EQ(&other, material.texture());
    // `other` was declared after the material and is therefore destroyed before it. Clearing the
    // texture keeps the material from holding a pointer to a dead object.
    material.setTexture(nullptr);
}

TEST(FlatTextureMaterialTest, DestroyingAfterTheImageLeftTheTextureLeavesTheTexture)
{
    auto material = std::make_unique<CFlatTextureMaterial>();
    material->initTechnique();
    material->setTextureSource(QUrl(QStringLiteral("qrc:/first.png")));
    Qt3DRender::QAbstractTexture* texture = material->texture();
    // Takes the image off the texture behind the material's back. The material still returns it
    // from textureImage(), as the next line relies on.
    texture->removeTextureImage(material->textureImage());
    QSignalSpy gone(material->textureImage(), &QObject::destroyed);
    material.reset();
    // The image goes away exactly once together with the material, even though the texture no
    // longer lists it.
    EXPECT_EQ(1, gone.count());
}

TEST(PreviewNodesMaterialTest, WithoutOptionSetTheParametersKeepTheirInitialValues)
{
    CPreviewNodesMaterial material;
    material.initTechnique();
    expectForwardTechnique(material, QStringLiteral("previewNodeShader"));
    // Seven parameters in a fixed order: four line colours first, then the three values for the
    // arrows at line ends.
    EXPECT_EQ(QStringList({"headLinesColor", "tailLinesColor", "jumpLinesColor", "bodyLinesColor",
                           "lineEndPointArrowsShow", "lineEndPointArrowsLength", "lineEndPointArrowsWidth"}),
              parameterNames(material));
    EXPECT_TRUE(material.effect()->techniques().first()->renderPasses().first()->renderStates().isEmpty());
    EXPECT_EQ(QColor::fromRgbF(0.0, 0.0, 0.9, 1.0), material.headLinesColor());
    EXPECT_EQ(QColor::fromRgbF(0.9, 0.0, 0.0, 1.0), material.tailLinesColor());
    EXPECT_EQ(QColor::fromRgbF(0.9, 0.9, 0.0, 1.0), material.jumpLinesColor());
    EXPECT_EQ(QColor::fromRgbF(0.0, 0.0, 0.0, 1.0), material.bodyLinesColor());
    EXPECT_FALSE(material.lineEndPointArrowsShow());
    EXPECT_EQ(8, material.lineEndPointArrowsLength());
    EXPECT_EQ(3, material.lineEndPointArrowsWidth());

    // The option handlers change nothing without an option set.
    QSignalSpy head(&material, &CPreviewNodesMaterial::headLinesColorChanged);
    // Called directly, as a change of the option would do. With no option to read, the handler has
    // to keep the present value and emit nothing.
    material.process_veltranoOptionsVePreviewHeadLinesColorChanged();
    material.process_veltranoOptionsVeLineEndPointArrowsShowChanged();
    EXPECT_EQ(0, head.count());
}

TEST(PreviewNodesMaterialTest, SettersEmitOnlyOnChange)
{
    CPreviewNodesMaterial material;
    material.initTechnique();
    QSignalSpy body(&material, &CPreviewNodesMaterial::bodyLinesColorChanged);
    QSignalSpy show(&material, &CPreviewNodesMaterial::lineEndPointArrowsShowChanged);
    QSignalSpy length(&material, &CPreviewNodesMaterial::lineEndPointArrowsLengthChanged);
    QSignalSpy width(&material, &CPreviewNodesMaterial::lineEndPointArrowsWidthChanged);
    material.setBodyLinesColor(material.bodyLinesColor());
    material.setLineEndPointArrowsShow(false);
    material.setLineEndPointArrowsLength(8);
    material.setLineEndPointArrowsWidth(3);
    // Counts cannot be negative, so a sum of 0 proves that none of the four signals was sent.
    EXPECT_EQ(0, body.count() + show.count() + length.count() + width.count());
    material.setBodyLinesColor(Qt::green);
    material.setLineEndPointArrowsShow(true);
    material.setLineEndPointArrowsLength(12);
    // Goes through Qt's property system instead of the setter, which shows that the property is
    // writable by this name and emits the same signal.
    material.setProperty("lineEndPointArrowsWidth", 5);
    ASSERT_EQ(1, body.count());
    EXPECT_EQ(QColor(Qt::green), body.at(0).at(0).value<QColor>());
    ASSERT_EQ(1, show.count());
    EXPECT_TRUE(show.at(0).at(0).toBool());
    ASSERT_EQ(1, length.count());
    EXPECT_EQ(12, length.at(0).at(0).toInt());
    ASSERT_EQ(1, width.count());
    EXPECT_EQ(5, width.at(0).at(0).toInt());
}

TEST(GradientLegendMaterialTest, TechniqueParametersAndSignals)
{
    CGradientLegendMaterial material;
    material.initTechnique();
    expectForwardTechnique(material, QStringLiteral("gradientLegendShader"));
    EXPECT_EQ(QStringList({"imageWidth", "imageHeight", "imagePosition", "tex"}), parameterNames(material));
    expectAlphaBlending(material);
    EXPECT_EQ(200, material.imageWidth());
    EXPECT_EQ(150, material.imageHeight());
    EXPECT_EQ(4, material.imagePosition());
    // Two accessors, one object: the legend image is the texture that the shader parameter "tex"
    // carries.
    EXPECT_EQ(material.legendTexture(), material.texture());

    QSignalSpy positions(&material, &CGradientLegendMaterial::imagePositionChanged);
    QSignalSpy widths(&material, &CGradientLegendMaterial::imageWidthChanged);
    // Position 4 is the initial value, so this call must not emit; the following 2 must.
    material.setImagePosition(4);
    EXPECT_EQ(0, positions.count());
    material.setImagePosition(2);
    material.setImageWidth(186);
    ASSERT_EQ(1, positions.count());
    // Positions and sizes travel as float in the signals, although they are set here from whole
    // numbers.
    EXPECT_EQ(2.0f, positions.at(0).at(0).toFloat());
    ASSERT_EQ(1, widths.count());
    EXPECT_EQ(186.0f, widths.at(0).at(0).toFloat());
}

} // namespace
