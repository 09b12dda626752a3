// The job-line material's parameters, compare-and-set writes, render states,
// debug dump and its following of the program's option set.
#include "Veltrano3/scene/GraphicNodesMaterial.h"

#include "support/CapturedDebugOutput.h"
#include "support/StartupScenario.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/IntegerVectorOption.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QLineWidth>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QPointSize>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One copy of the value for each pen, so the list index is the pen number. Two such tables compare
// equal element by element, which the setter test relies on for its unchanged values.
QVariantList table(const QVariant& value)
{
    QVariantList list;
    for (int pen = 0; pen < StandardPenCount; ++pen)
        list << value;
    return list;
}

QVariantList colourTable()
{
    QVariantList list;
    for (const QColor& colour : defaultPenColors())
        list << colour;
    return list;
}

// The parameters are direct children of the material in the order they were created, so this works
// before initTechnique, when there is no effect yet to ask. Children of children are left out.
QList<Qt3DRender::QParameter*> parametersOf(CGraphicNodesMaterial& material)
{
    return material.findChildren<Qt3DRender::QParameter*>(QString(), Qt::FindDirectChildrenOnly);
}

// Pen tables have to be asked for with their "[0]" suffix; an unknown name gives null.
Qt3DRender::QParameter* parameterNamed(CGraphicNodesMaterial& material, const QString& name)
{
    for (Qt3DRender::QParameter* parameter : parametersOf(material))
        if (parameter->name() == name)
            return parameter;
    return nullptr;
}

bool sameColour(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1 && a.alpha() == b.alpha();
}

// A fresh material has to report each value twice: in the shader parameter and through the Qt
// property. The position in the table is compared too, so a parameter inserted in the middle of
// the material needs a row at the same place here.
TEST(GraphicNodesMaterialTest, ParametersInTableOrderWithTheirDefaults)
{
    CGraphicNodesMaterial material;
    const QColor marker = QColor::fromRgbF(0.6, 0.85, 0.92);
    struct Expected
    {
        const char* property;
        // Differs from the property name only for the pen tables, which carry "[0]", the form
        // OpenGL reports for a uniform array.
        const char* parameter;
        QVariant value;
    };
    const std::vector<Expected> expected = {
        {"joblinesModelViewProjection", "joblinesModelViewProjection", QMatrix4x4()},
        {"joblinesModelView", "joblinesModelView", QMatrix4x4()},
        {"color", "color", QColor::fromRgbF(0.1, 0.1, 0.9)},
        {"inactiveColor", "inactiveColor", QColor::fromRgbF(0.5, 0.5, 0.5)},
        {"highlightedColor", "highlightedColor", QColor::fromRgbF(0.9, 0.6, 0.0)},
        {"useHighlightedColor", "useHighlightedColor", false},
        {"selectedColor", "selectedColor", QColor(255, 0, 0)},
        {"useSelectedColor", "useSelectedColor", false},
        {"extraTransformation", "extraTransformation", QMatrix4x4()},
        {"useExtraTransformation", "useExtraTransformation", false},
        {"superiorPenColor", "superiorPenColor", QColor(0, 0, 0)},
        {"useSuperiorPenColor", "useSuperiorPenColor", false},
        {"lastVisibleVertex", "lastVisibleVertex", -1},
        {"showGripHandles", "showGripHandles", false},
        {"lineStartPointsColor", "lineStartPointsColor", marker},
        {"lineStartPointsShow", "lineStartPointsShow", false},
        {"lineStartPointsSize", "lineStartPointsSize", 5},
        {"lineEndPointArrowsColor", "lineEndPointArrowsColor", marker},
        {"lineEndPointArrowsShow", "lineEndPointArrowsShow", false},
        {"lineEndPointArrowsLength", "lineEndPointArrowsLength", 8},
        {"lineEndPointArrowsWidth", "lineEndPointArrowsWidth", 3},
        {"standardPenColors", "standardPenColors[0]", colourTable()},
        {"standardPenSizes", "standardPenSizes[0]", table(0.1)},
        {"standardPenUnits", "standardPenUnits[0]", table(0)},
        {"standardPenShow", "standardPenShow[0]", table(1)},
        {"superiorPenMapColors", "superiorPenMapColors[0]", colourTable()},
        {"superiorPenMapSizes", "superiorPenMapSizes[0]", table(0.1)},
        {"superiorPenMapUnits", "superiorPenMapUnits[0]", table(0)},
        {"superiorPenMapUse", "superiorPenMapUse[0]", table(1)},
    };
    const QList<Qt3DRender::QParameter*> parameters = parametersOf(material);
    ASSERT_EQ(expected.size(), size_t(parameters.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].property);
        EXPECT_EQ(QString::fromLatin1(expected[i].parameter), parameters.at(int(i))->name());
        EXPECT_EQ(expected[i].value, parameters.at(int(i))->value());
        EXPECT_EQ(expected[i].value, material.property(expected[i].property));
    }
    EXPECT_EQ(QColor("mediumblue"), material.standardPenColors().at(1).value<QColor>());
    EXPECT_EQ(QColor("black"), material.standardPenColors().at(32).value<QColor>());
    EXPECT_EQ(nullptr, material.effect()) << "nothing is attached before initialisation";
}

TEST(GraphicNodesMaterialTest, OneCorePassWithFixedStatesAndNoFilterKey)
{
    CGraphicNodesMaterial material;
    // Creates the effect with its technique and pass; before this call effect() is null. The 29
    // parameters counted next are as many as the rows of the defaults table above.
    material.initTechnique();
    ASSERT_NE(nullptr, material.effect());
    EXPECT_EQ(29, material.effect()->parameters().size());
    ASSERT_EQ(1, material.effect()->techniques().size());
    Qt3DRender::QTechnique* technique = material.effect()->techniques().first();
    const auto* api = technique->graphicsApiFilter();
    EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::OpenGL, api->api());
    EXPECT_EQ(3, api->majorVersion());
    EXPECT_EQ(2, api->minorVersion());
    EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::CoreProfile, api->profile());
    EXPECT_TRUE(technique->filterKeys().isEmpty());
    ASSERT_EQ(1, technique->renderPasses().size());
    Qt3DRender::QRenderPass* pass = technique->renderPasses().first();
    ASSERT_NE(nullptr, pass->shaderProgram());
    // No marker shows: the program without them; a marker shown takes the other.
    EXPECT_EQ(QStringLiteral("graphicNodeLinesAndDotsShader"), pass->shaderProgram()->objectName());
    EXPECT_FALSE(pass->shaderProgram()->geometryShaderCode().isEmpty());
    // Arrows or start points, either one alone, switch the pass to graphicNodeShader, and the
    // other program returns only when both are off. The pass object stays and takes another
    // program, so the pointer fetched above remains usable.
    material.setLineEndPointArrowsShow(true);
    EXPECT_EQ(QStringLiteral("graphicNodeShader"), pass->shaderProgram()->objectName());
    material.setLineEndPointArrowsShow(false);
    material.setLineStartPointsShow(true);
    EXPECT_EQ(QStringLiteral("graphicNodeShader"), pass->shaderProgram()->objectName());
    material.setLineStartPointsShow(false);
    EXPECT_EQ(QStringLiteral("graphicNodeLinesAndDotsShader"), pass->shaderProgram()->objectName());

    const QVector<Qt3DRender::QRenderState*> states = pass->renderStates();
    // The casts below go by position: point size, line width, then blending.
    ASSERT_EQ(3, states.size());
    auto* pointSize = qobject_cast<Qt3DRender::QPointSize*>(states.at(0));
    auto* lineWidth = qobject_cast<Qt3DRender::QLineWidth*>(states.at(1));
    auto* blend = qobject_cast<Qt3DRender::QBlendEquationArguments*>(states.at(2));
    ASSERT_NE(nullptr, pointSize);
    ASSERT_NE(nullptr, lineWidth);
    ASSERT_NE(nullptr, blend);
    EXPECT_EQ(Qt3DRender::QPointSize::Fixed, pointSize->sizeMode());
    EXPECT_FLOAT_EQ(1.0f, pointSize->value());
    EXPECT_FLOAT_EQ(1.0f, lineWidth->value());
    // An index of -1 applies the arguments to all draw buffers. One for the source and Zero for
    // the destination give 1 x source + 0 x destination, so a fragment replaces what is there and
    // its alpha does not mix colours.
    EXPECT_EQ(-1, blend->bufferIndex());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::One, blend->sourceRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::One, blend->sourceAlpha());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::Zero, blend->destinationRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::Zero, blend->destinationAlpha());

    QSignalSpy widthChanged(lineWidth, &Qt3DRender::QLineWidth::valueChanged);
    material.setLineWidth(1.0f);
    // Setting the width it already has must not emit; only the step from 1 to 2 does.
    EXPECT_EQ(0, widthChanged.count());
    material.setLineWidth(2.0f);
    EXPECT_EQ(1, widthChanged.count());
    EXPECT_FLOAT_EQ(2.0f, lineWidth->value());
    QSignalSpy sizeChanged(pointSize, &Qt3DRender::QPointSize::valueChanged);
    material.setPointSize(1.0f);
    material.setPointSize(3.0f);
    EXPECT_EQ(1, sizeChanged.count());

    // The key exists for callers that ask for it; it never joins the technique.
    material.initFilterKey();
    auto* key = material.findChild<Qt3DRender::QFilterKey*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(QStringLiteral("renderingStyle"), key->name());
    EXPECT_EQ(QVariant(QStringLiteral("forward")), key->value());
    EXPECT_TRUE(technique->filterKeys().isEmpty());
}

// Each case makes three writes on a fresh material: the default again, a different value, and that
// value once more. The parameter may signal a change once, at the second write.
TEST(GraphicNodesMaterialTest, SettersWriteOnlyRealChanges)
{
    QMatrix4x4 moved;
    moved.translate(1.0f, 2.0f, 0.0f);
    QVariantList oneHidden = table(1);
    // Only pen 3 differs, so a comparison that looked at the list size or its first entry would
    // not notice the change.
    oneHidden[3] = 0;
    QVariantList oneColourChanged;
    for (const QColor& colour : defaultPenColors())
        oneColourChanged << colour;
    oneColourChanged[7] = QColor(Qt::cyan);
    struct Case
    {
        const char* property;
        QVariant same;
        QVariant other;
    };
    // "same" equals the default (pen tables as fresh copies, element by element).
    const std::vector<Case> cases = {
        {"joblinesModelViewProjection", QMatrix4x4(), moved},
        {"joblinesModelView", QMatrix4x4(), moved},
        {"color", QColor::fromRgbF(0.1, 0.1, 0.9), QColor(Qt::green)},
        {"selectedColor", QColor(255, 0, 0), QColor(Qt::blue)},
        {"useHighlightedColor", false, true},
        {"extraTransformation", QMatrix4x4(), moved},
        {"lastVisibleVertex", -1, 10},
        {"lineStartPointsSize", 5, 7},
        {"lineEndPointArrowsWidth", 3, 4},
        {"standardPenShow", table(1), oneHidden},
        {"standardPenSizes", table(0.1), table(0.2)},
        {"superiorPenMapColors", colourTable(), oneColourChanged},
        {"superiorPenMapUse", table(1), table(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        CGraphicNodesMaterial material;
        material.initTechnique();
        const int index = material.metaObject()->indexOfProperty(c.property);
        ASSERT_GE(index, 0);
        const QMetaProperty property = material.metaObject()->property(index);
        // The list property "standardPenShow" becomes "standardPenShow[0]", while "color" stays as
        // it is.
        const QString parameterName = QString::fromLatin1(c.property) +
                                      (property.type() == QVariant::List ? QStringLiteral("[0]") : QString());
        Qt3DRender::QParameter* parameter = parameterNamed(material, parameterName);
        ASSERT_NE(nullptr, parameter);
        QSignalSpy changed(parameter, &Qt3DRender::QParameter::valueChanged);
        // Through the slot, as callers and queued connections reach it.
        const QByteArray slot = "set" + QByteArray(c.property).left(1).toUpper() + QByteArray(c.property).mid(1);
        const int slotIndex = material.metaObject()->indexOfMethod(
            QMetaObject::normalizedSignature(slot + "(" + property.typeName() + ")"));
        ASSERT_GE(slotIndex, 0) << slot.constData();
        const QMetaMethod setter = material.metaObject()->method(slotIndex);
        // The call gets only a pointer to the variant's data, so the variant has to live until it
        // returns and must hold exactly the slot's type, such as int for lastVisibleVertex. The
        // direct connection runs the slot before the next line counts signals.
        QVariant same = c.same;
        ASSERT_TRUE(setter.invoke(&material, Qt::DirectConnection, QGenericArgument(same.typeName(), same.constData())));
        EXPECT_EQ(0, changed.count());
        QVariant other = c.other;
        ASSERT_TRUE(
            setter.invoke(&material, Qt::DirectConnection, QGenericArgument(other.typeName(), other.constData())));
        EXPECT_EQ(1, changed.count());
        EXPECT_EQ(c.other, material.property(c.property));
        ASSERT_TRUE(
            setter.invoke(&material, Qt::DirectConnection, QGenericArgument(other.typeName(), other.constData())));
        EXPECT_EQ(1, changed.count()) << "a second equal write is dropped";
    }
}

TEST(GraphicNodesMaterialTest, InfoDumpOfAFreshMaterial)
{
    CGraphicNodesMaterial material;
    material.setObjectName(QStringLiteral("job lines"));
    // Start points and arrows share a default colour; changing one shows that the dump reads each
    // from its own parameter.
    material.setLineStartPointsColor(QColor(0xab, 0xcd, 0xef));
    CapturedDebugOutput output;
    material.showMaterialInfo();
    // Lines are compared as exact text, spacing included. A colour channel is the fraction times
    // 255, rounded: 0.1 gives 25.5 and prints as 1A, which is 26. Switches print as 0 or 1, and
    // the matrices and pen tables do not appear.
    const QStringList expected = {"-------------------------",
                                  "job lines:",
                                  "-------------------------",
                                  "",
                                  "  color         : #1A1AE6",
                                  "  inactiveColor : #808080",
                                  "  highlightedColor : #E69900",
                                  "  useHighlightedColor : 0",
                                  "  selectedColor : #FF0000",
                                  "  useSelectedColor : 0",
                                  "  superiorPenColor : #000000",
                                  "  useSuperiorPenColor : 0",
                                  "  lastVisibleVertex : -1",
                                  "  showGripHandles : 0",
                                  "  lineStartPointsColor : #ABCDEF",
                                  "  lineStartPointsShow : 0",
                                  "  lineStartPointsSize : 5",
                                  "  lineEndPointArrowsColor : #99D9EB",
                                  "  lineEndPointArrowsShow : 0",
                                  "  lineEndPointArrowsLength : 8",
                                  "  lineEndPointArrowsWidth : 3",
                                  ""};
    EXPECT_EQ(expected, CapturedDebugOutput::lines());
}

} // namespace

// Run by name from the last test, which judges it by its exit code. It prepares the program's
// option set, lets a material take its values from there, changes options one at a time and counts
// the parameter writes. The counts add up over the scenario, since the spies are not cleared in
// between.
STARTUP_SCENARIO(JobLineMaterialFollowsTheOptions)
{
    // The option set has to be prepared before it is asked for and before the material is built.
    CVeltranoLifetimeManager::instance()->initPrepare();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    ASSERT_NE(nullptr, options);

    auto material = std::make_unique<CGraphicNodesMaterial>();
    material->initTechnique();
    // With the options present the selected colour comes from them, not from the built-in (255, 0,
    // 0): 0.8 x 255 is a red of 204.
    EXPECT_TRUE(sameColour(QColor::fromRgbF(0.8, 0.0, 0.0), material->selectedColor()))
        << material->selectedColor().name().toStdString();
    EXPECT_TRUE(sameColour(QColor::fromRgbF(1.0, 0.541, 0.035), material->highlightedColor()))
        << material->highlightedColor().name().toStdString();
    // The single colour is pen 1's entry of the option table.
    EXPECT_EQ(options->getStandardPenColors()->getValueAt(1), material->color());

    // The spies go on the heap because a QSignalSpy cannot be copied, and so that they can be
    // dropped before the material. Array parameters need their "[0]" here too.
    auto spyOn = [&material](const char* name) {
        return std::make_unique<QSignalSpy>(parameterNamed(*material, QString::fromLatin1(name)),
                                            &Qt3DRender::QParameter::valueChanged);
    };
    // Made after initTechnique, so the writes that brought in the option values are not counted.
    auto colour = spyOn("color");
    auto colours = spyOn("standardPenColors[0]");
    auto show = spyOn("standardPenShow[0]");
    auto highlighted = spyOn("highlightedColor");

    options->getStandardPenColors()->setValueAt(2, QColor(1, 2, 3));
    EXPECT_EQ(0, colour->count()) << "pen 2 is not the default pen";
    EXPECT_EQ(1, colours->count());
    EXPECT_EQ(QColor(1, 2, 3), material->standardPenColors().at(2).value<QColor>());
    // Pen 1 feeds two parameters: the single colour gets its first write, the table its second
    // after the one for pen 2.
    options->getStandardPenColors()->setValueAt(1, QColor(4, 5, 6));
    EXPECT_EQ(1, colour->count());
    EXPECT_EQ(QColor(4, 5, 6), material->color());
    EXPECT_EQ(2, colours->count());
    EXPECT_EQ(QColor(4, 5, 6), material->standardPenColors().at(1).value<QColor>());

    options->getStandardPenShowFlags()->setValueAt(3, 0);
    // Sent by hand. Whether or not setValueAt notifies as well, the count may only reach 1,
    // because an equal table is not written again.
    emit options->getStandardPenShowFlags()->valueChanged(nullptr);
    EXPECT_EQ(1, show->count());
    EXPECT_EQ(0, material->standardPenShow().at(3).toInt());
    // The same flags once more write nothing.
    emit options->getStandardPenShowFlags()->valueChanged(nullptr);
    EXPECT_EQ(1, show->count());

    // Turning this option over must neither write the highlight colour nor switch highlighting on.
    options->getVectorEditorObjectsHighlightedShow()->setValue(
        !options->getVectorEditorObjectsHighlightedShow()->getValue());
    EXPECT_EQ(0, highlighted->count());
    EXPECT_FALSE(material->useHighlightedColor()) << "highlighting is the caller's switch";
    options->getVectorEditorObjectsSelectedColor()->setValue(QColor(7, 8, 9));
    EXPECT_EQ(QColor(7, 8, 9), material->selectedColor());

    // A destroyed material no longer listens.
    colour.reset();
    colours.reset();
    show.reset();
    highlighted.reset();
    material.reset();
    // The options get new values, so a connection left over would have something to write into the
    // destroyed material. No check follows: reaching the end is the result.
    options->getStandardPenColors()->setValueAt(1, QColor(10, 11, 12));
    options->getVectorEditorObjectsSelectedColor()->setValue(QColor(Qt::darkGreen));
    options->getStandardPenShowFlags()->setValueAt(3, 1);
    emit options->getStandardPenShowFlags()->valueChanged(nullptr);
}

TEST(GraphicNodesMaterialTest, FollowsTheOptionSetAtOnce)
{
    // The scenario gets a new, empty directory as its home, which is removed when this test
    // returns.
    QTemporaryDir home;
    const auto result = StartupScenario::run("JobLineMaterialFollowsTheOptions", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
