/*
 * Checks three Qt3D materials against one table that lists how to build each, how to initialise it
 * and which parameters it should expose. The table-driven tests create the materials afresh, look
 * at their object trees before and after init(), then write each property and count the
 * notifications. A separate scenario, started by name from the last test, covers the point
 * material's link to a colour option. init() is the dividing step: before it the parts exist but
 * are unconnected, after it effect, technique, pass and shader program form a chain.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPointMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionSolidMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWireframeMaterial.h"

#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "support/StartupScenario.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// One shader parameter and the Qt property that fronts it. The two names are kept apart because
// they can differ, as with the uniform zmin and the property zMin.
struct ParameterRow
{
    const char* uniform;
    const char* property;
    // The stored type counts as well as the value: 100.0f makes a Float variant and 10 an Int one,
    // and both the type check and changed() depend on that.
    QVariant initial;
    // Plain signature without the digit that SIGNAL() puts in front, so it compares directly with
    // methodSignature().
    const char* notifySignal;
};

// The recipe for one material class. QMaterial has no init(), so that call goes through a function
// that knows the concrete class.
struct MaterialRow
{
    const char* name;
    std::function<Qt3DRender::QMaterial*()> create;
    // Casts down without a check, so it must be given an object that came from create of the same
    // row.
    std::function<void(Qt3DRender::QMaterial*)> init;
    const char* programName;
    // Listed in creation order: the tests match entry i to child 4 + i and compare the effect's
    // parameter names as an ordered list.
    QList<ParameterRow> parameters;
};

const QList<MaterialRow>& materialRows()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const QList<MaterialRow> rows = {
        {"point", [] { return new CScanfieldCorrectionPointMaterial(); },
         [](Qt3DRender::QMaterial* m) { static_cast<CScanfieldCorrectionPointMaterial*>(m)->init(); },
         "scanfieldCorrectionPointShader",
         {{"color", "color", QColor::fromRgbF(0.1, 0.1, 0.9, 1.0), "colorChanged(QColor)"},
          {"selectedColor", "selectedColor", QColor::fromRgbF(0.9, 0.1, 0.1, 1.0), "selectedColorChanged(QColor)"},
          {"xDim", "xDim", 10, "xDimChanged(int)"},
          {"yDim", "yDim", 10, "yDimChanged(int)"},
          {"xSelected", "xSelected", 10, "xSelectedChanged(int)"},
          {"ySelected", "ySelected", 10, "ySelectedChanged(int)"},
          {"sampleStyle", "sampleStyle", 0, "sampleStyleChanged(int)"}}},
        {"wireframe", [] { return new CScanfieldCorrectionWireframeMaterial(); },
         [](Qt3DRender::QMaterial* m) { static_cast<CScanfieldCorrectionWireframeMaterial*>(m)->init(); },
         "scanfieldCorrectionWireframeShader",
         {{"color", "color", QColor::fromRgbF(0.1, 0.1, 0.9, 1.0), "colorChanged(QColor)"},
          {"xDim", "xDim", 10, "xDimChanged(int)"},
          {"yDim", "yDim", 10, "yDimChanged(int)"}}},
        {"solid", [] { return new CScanfieldCorrectionSolidMaterial(); },
         [](Qt3DRender::QMaterial* m) { static_cast<CScanfieldCorrectionSolidMaterial*>(m)->init(); },
         "scanfieldCorrectionSolidShader",
         {{"zmin", "zMin", 0.0f, "zMinChanged(float)"}, {"zmax", "zMax", 100.0f, "zMaxChanged(float)"}}},
    };
    return rows;
}

// A value that differs from the parameter's initial one, of the same type.
QVariant changed(const QVariant& initial)
{
    // The colour 1, 2, 3 matches neither initial colour in the table. Among the numbers, 0.0f
    // becomes 7.5f, 100.0f becomes 107.5f, 10 becomes 13 and 0 becomes 3.
    if (initial.userType() == QMetaType::QColor)
        return QColor(1, 2, 3);
    if (initial.userType() == QMetaType::Float)
        return initial.toFloat() + 7.5f;
    // Reached by the int rows only; a parameter of another type needs its own branch above, or the
    // result would change type.
    return initial.toInt() + 3;
}

// Walks the children by index, so it fixes their creation order too: effect, technique, pass,
// filter key, then the parameters. The point material, with seven parameters, must have 11
// children, the wireframe one 7 and the solid one 6.
TEST(ScanfieldCorrectionMaterials, ChildrenParametersAndPropertiesAsBuilt)
{
    for (const MaterialRow& row : materialRows()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Qt3DRender::QMaterial> material(row.create());
        const QObjectList children = material->children();
        // Fatal, because the at() calls below would run past the end of a shorter list.
        ASSERT_EQ(4 + row.parameters.size(), children.size());
        auto* effect = qobject_cast<Qt3DRender::QEffect*>(children.at(0));
        auto* technique = qobject_cast<Qt3DRender::QTechnique*>(children.at(1));
        auto* pass = qobject_cast<Qt3DRender::QRenderPass*>(children.at(2));
        auto* key = qobject_cast<Qt3DRender::QFilterKey*>(children.at(3));
        ASSERT_TRUE(effect && technique && pass && key);
        for (int i = 0; i < row.parameters.size(); ++i) {
            const ParameterRow& expected = row.parameters.at(i);
            SCOPED_TRACE(expected.uniform);
            auto* parameter = qobject_cast<Qt3DRender::QParameter*>(children.at(4 + i));
            ASSERT_NE(nullptr, parameter);
            EXPECT_EQ(QString::fromLatin1(expected.uniform), parameter->name());
            EXPECT_EQ(expected.initial, parameter->value());
            // Checked apart from the value, since QVariant's comparison can convert between
            // numeric types and an int 0 could pass for 0.0f.
            EXPECT_EQ(expected.initial.userType(), parameter->value().userType());
            const QMetaObject* meta = material->metaObject();
            const QMetaProperty property = meta->property(meta->indexOfProperty(expected.property));
            // An unknown name gives index -1 and so an invalid property, which stops the test
            // before the reads below.
            ASSERT_TRUE(property.isValid());
            EXPECT_TRUE(property.isWritable());
            ASSERT_TRUE(property.hasNotifySignal());
            EXPECT_EQ(QByteArray(expected.notifySignal), property.notifySignal().methodSignature());
            EXPECT_EQ(expected.initial, property.read(material.get()));
        }
        // Nothing is wired before init.
        EXPECT_EQ(nullptr, material->effect());
        EXPECT_TRUE(technique->renderPasses().isEmpty());
        EXPECT_EQ(nullptr, pass->shaderProgram());

        row.init(material.get());
        // Pointers are compared because init() must connect the children found above, not new
        // ones.
        EXPECT_EQ(effect, material->effect());
        // Comparing with a one-element vector also rules out a second technique.
        EXPECT_EQ(QVector<Qt3DRender::QTechnique*>({technique}), effect->techniques());
        const Qt3DRender::QGraphicsApiFilter* api = technique->graphicsApiFilter();
        EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::OpenGL, api->api());
        EXPECT_EQ(3, api->majorVersion());
        EXPECT_EQ(2, api->minorVersion());
        EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::CoreProfile, api->profile());
        EXPECT_EQ(QVector<Qt3DRender::QFilterKey*>({key}), technique->filterKeys());
        // Qt3D's stock forward renderer filters techniques on renderingStyle = forward, so it
        // would not pick a technique without this key.
        EXPECT_EQ(QStringLiteral("renderingStyle"), key->name());
        EXPECT_EQ(QVariant(QStringLiteral("forward")), key->value());
        EXPECT_EQ(QVector<Qt3DRender::QRenderPass*>({pass}), technique->renderPasses());
        ASSERT_NE(nullptr, pass->shaderProgram());
        EXPECT_EQ(QString::fromLatin1(row.programName), pass->shaderProgram()->objectName());
        EXPECT_FALSE(pass->shaderProgram()->vertexShaderCode().isEmpty());
        EXPECT_TRUE(pass->renderStates().isEmpty()) << "the pass keeps Qt3D's default states";
        QStringList names;
        for (Qt3DRender::QParameter* parameter : effect->parameters())
            names << parameter->name();
        QStringList expectedNames;
        for (const ParameterRow& parameter : row.parameters)
            expectedNames << QString::fromLatin1(parameter.uniform);
        EXPECT_EQ(expectedNames, names);
        EXPECT_TRUE(material->parameters().isEmpty()) << "the parameters live on the effect";
    }
}

// Writes through the meta-object, which calls the property's setter. The current value must stay
// silent, a new one must be signalled with that value as argument, and repeating it must be silent
// again.
TEST(ScanfieldCorrectionMaterials, SettersNotifyOnlyRealChanges)
{
    for (const MaterialRow& row : materialRows()) {
        std::unique_ptr<Qt3DRender::QMaterial> material(row.create());
        row.init(material.get());
        const QMetaObject* meta = material->metaObject();
        for (const ParameterRow& parameter : row.parameters) {
            SCOPED_TRACE(std::string(row.name) + " " + parameter.property);
            const QMetaProperty property = meta->property(meta->indexOfProperty(parameter.property));
            // The "2" is the prefix that SIGNAL() puts before a signature; the string form of
            // QSignalSpy needs it to recognise a signal.
            QSignalSpy notified(material.get(), QByteArray("2") + parameter.notifySignal);
            ASSERT_TRUE(notified.isValid());
            // The current value writes nothing.
            property.write(material.get(), parameter.initial);
            // Holds only if init() left the parameter at its table value; for selectedColor that
            // means no differing option colour was taken over.
            EXPECT_EQ(0, notified.count());

            const QVariant value = changed(parameter.initial);
            property.write(material.get(), value);
            // The sample style is notified by the setter and by the parameter.
            const int expected = QByteArray(parameter.property) == "sampleStyle" ? 2 : 1;
            ASSERT_EQ(expected, notified.count());
            for (const QList<QVariant>& arguments : qAsConst(notified))
                EXPECT_EQ(value, arguments.at(0));
            EXPECT_EQ(value, property.read(material.get()));
            property.write(material.get(), value);
            EXPECT_EQ(expected, notified.count());
        }
    }
}

// NaN compares unequal to everything, itself included, so two NaN writes give two signals. The
// move to -100 makes the third and shows that the value can leave NaN again.
TEST(ScanfieldCorrectionMaterials, AnUnorderedHeightCountsAsAChange)
{
    CScanfieldCorrectionSolidMaterial material;
    material.init();
    QSignalSpy minimum(&material, &CScanfieldCorrectionSolidMaterial::zMinChanged);
    material.setZMin(std::nanf(""));
    material.setZMin(std::nanf(""));
    EXPECT_EQ(2, minimum.count());
    material.setZMin(-100.0f);
    EXPECT_EQ(3, minimum.count());
    EXPECT_EQ(-100.0f, material.zMin());
}

} // namespace

// initPrepare() comes before getOptions(), whose result must not be null here. The scenario's name
// is the string that the test at the end passes to StartupScenario::run().
STARTUP_SCENARIO(CorrectionPointMaterialFollowsTheSelectedColour)
{
    CVeltranoLifetimeManager::instance()->initPrepare();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    ASSERT_NE(nullptr, options);
    TLV_Common::CColorOption* option = options->getVectorEditorObjectsSelectedColor();

    auto material = std::make_unique<CScanfieldCorrectionPointMaterial>();
    // Before init the material keeps its own colour.
    EXPECT_EQ(QColor::fromRgbF(0.9, 0.1, 0.1, 1.0), material->selectedColor());
    material->init();
    // The option's 0.8, 0, 0 differs from the material's own 0.9, 0.1, 0.1, so the match shows
    // that init() took the option's value.
    EXPECT_EQ(option->getValue(), material->selectedColor());
    EXPECT_EQ(QColor::fromRgbF(0.8, 0.0, 0.0), material->selectedColor());

    // Created after init(), so the count of one covers the option change alone.
    QSignalSpy notified(material.get(), &CScanfieldCorrectionPointMaterial::selectedColorChanged);
    option->setValue(QColor(7, 8, 9));
    EXPECT_EQ(QColor(7, 8, 9), material->selectedColor());
    EXPECT_EQ(1, notified.count());

    // A destroyed material no longer listens.
    material.reset();
    // Nothing is left to compare; the step passes if this call gets through with the former
    // receiver gone.
    option->setValue(QColor(Qt::darkGreen));
}

namespace {

// Runs the scenario above with a temporary home directory, which is removed when home goes out of
// scope, and prints the scenario's output if the exit code is not 0.
TEST(ScanfieldCorrectionMaterials, PointMaterialFollowsTheSelectedColourOption)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("CorrectionPointMaterialFollowsTheSelectedColour", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

} // namespace
