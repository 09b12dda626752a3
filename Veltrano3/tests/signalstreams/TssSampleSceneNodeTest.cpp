// The signal-stream sample nodes and their materials without a controller:
// names, display settings, debug dumps and change signals.
#include "support/CapturedDebugOutput.h"

#include "Veltrano3/signalstreams/TssCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleSceneNode.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A settings file of its own per test.
class SettingsFile
{
public:
    // The path comes from the folder member, which has to be declared before the settings so that
    // it exists by then. On destruction the order reverses: the settings write their file while
    // the folder is still there.
    SettingsFile() : settings(folder.filePath(QStringLiteral("options.ini")), QSettings::IniFormat) {}
    QTemporaryDir folder;
    QSettings settings;
};

// Builds a node of the given type with null for its three pointer arguments, so there is no
// controller behind it. The caller owns the node.
template <typename Node>
std::unique_ptr<Node> makeNode(const QString& channelName)
{
    return std::make_unique<Node>(nullptr, nullptr, nullptr, 3u, channelName, QString());
}

// Keeps the effect's own order, so a comparison also fixes the order in which a material adds its
// parameters.
QStringList parameterNames(Qt3DRender::QMaterial* material)
{
    QStringList names;
    for (Qt3DRender::QParameter* parameter : material->effect()->parameters())
        names << parameter->name();
    return names;
}

TEST(TssSampleSceneNode, OnlyTheNodesOwnNameKeepsTheUnderscores)
{
    struct Row
    {
        // Returns a raw pointer whose ownership passes to the caller; the loop puts it into a
        // unique_ptr at once.
        std::function<CTssSampleSceneNode*(const QString&)> make;
        // Object name of the shader program expected in the single render pass.
        QString program;
        QStringList parameters;
    };
    const Row rows[] = {
        {[](const QString& name) { return makeNode<CTssCartesianSampleSceneNode>(name).release(); },
         QStringLiteral("tssCartesianSampleMaterialShader"), {QStringLiteral("color")}},
        {[](const QString& name) { return makeNode<CTssDigitalAxisOverCartesianSampleSceneNode>(name).release(); },
         QStringLiteral("tssDigitalAxisOverCartesianSampleMaterialShader"),
         {QStringLiteral("color"), QStringLiteral("symbolRadius")}},
        {[](const QString& name) { return makeNode<CTssTemperatureOverCartesianSampleSceneNode>(name).release(); },
         QStringLiteral("tssTemperatureOverCartesianSampleMaterialShader"),
         {QStringLiteral("startTemperature"), QStringLiteral("endTemperature"), QStringLiteral("startColor"),
          QStringLiteral("endColor")}},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CTssSampleSceneNode> node(row.make(QStringLiteral("Spot_Position_XYZ")));
        // The rows carry no label, so the class name identifies the failing one.
        SCOPED_TRACE(node->metaObject()->className());
        EXPECT_EQ(QStringLiteral("Spot_Position_XYZ"), node->objectName());
        EXPECT_EQ(QStringLiteral("Spot_Position_XYZ"), node->channelName());
        // Underscores become spaces for display, while the object name and the channel name keep
        // them. The material's name below is built from the display form.
        EXPECT_EQ(QStringLiteral("Spot Position XYZ"), node->displayName());
        EXPECT_FALSE(node->isEnabled());
        EXPECT_FALSE(node->hasData()) << "no controller, no data";
        EXPECT_EQ(nullptr, node->firstPartContainer());
        EXPECT_EQ(nullptr, node->secondPartRenderer());

        // Restricted to direct children: the material must belong to the node itself and not to
        // something deeper in its tree.
        auto* material = node->findChild<Qt3DRender::QMaterial*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(nullptr, material);
        EXPECT_EQ(QStringLiteral("material of Spot Position XYZ"), material->objectName());
        EXPECT_NE(nullptr, qobject_cast<IMaterialInfo*>(material));
        EXPECT_EQ(row.parameters, parameterNames(material));
        // Asserted, because first() is called on this list next; the same holds for the render
        // passes.
        ASSERT_EQ(1, material->effect()->techniques().size());
        Qt3DRender::QTechnique* technique = material->effect()->techniques().first();
        // The technique asks for OpenGL 3.2 in the core profile.
        EXPECT_EQ(3, technique->graphicsApiFilter()->majorVersion());
        EXPECT_EQ(2, technique->graphicsApiFilter()->minorVersion());
        EXPECT_EQ(Qt3DRender::QGraphicsApiFilter::CoreProfile, technique->graphicsApiFilter()->profile());
        ASSERT_EQ(1, technique->renderPasses().size());
        EXPECT_EQ(row.program, technique->renderPasses().first()->shaderProgram()->objectName());
        // Casting to an interface this way works only if the class declares it with Q_INTERFACES,
        // so this guards that declaration as well.
        EXPECT_NE(nullptr, qobject_cast<IMaterialPropertiesStorage*>(node.get()));
        EXPECT_NE(nullptr, qobject_cast<IGeometryInfo*>(node.get()));
        // Without a controller enabling asks for nothing and builds nothing.
        node->setEnabled(true);
        EXPECT_EQ(nullptr, node->firstPartContainer());
    }
}

// The layer colour has an unusual alpha of 84, so a value taken from it cannot be confused with
// the built-in dark green.
std::unique_ptr<CTssSampleSceneNode> cartesianNode()
{
    auto node = makeNode<CTssCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ"));
    node->setLayerColor(QColor(10, 20, 30, 84));
    return node;
}

// An unchecked cast, as in the two helpers below: the make and check functions of a row must name
// the same node type. The material still belongs to the node.
CTssCartesianSampleMaterial* cartesian(CTssSampleSceneNode* node)
{
    return static_cast<CTssCartesianSampleSceneNode*>(node)->material();
}

CTssDigitalAxisOverCartesianSampleMaterial* digital(CTssSampleSceneNode* node)
{
    return static_cast<CTssDigitalAxisOverCartesianSampleSceneNode*>(node)->material();
}

CTssTemperatureOverCartesianSampleMaterial* temperature(CTssSampleSceneNode* node)
{
    return static_cast<CTssTemperatureOverCartesianSampleSceneNode*>(node)->material();
}

TEST(TssSampleSceneNode, LoadingAppliesTheStoredValuesOrTheDefaults)
{
    // Settings are grouped under the display name, with spaces where the channel name has
    // underscores.
    const QString group = QStringLiteral("Spot Position XYZ/");
    struct Row
    {
        const char* name;
        // A factory and not a finished node, so each row is built fresh inside the loop.
        std::function<std::unique_ptr<CTssSampleSceneNode>()> make;
        // Values written before loading; null: no settings at all.
        QVariantMap stored;
        // False passes a null pointer to loadMaterialProperties(), which differs from passing an
        // empty settings file.
        bool withSettings;
        std::function<void(CTssSampleSceneNode*)> check;
    };
    // Three situations are covered for each node type: stored values, values missing or unreadable
    // in a settings file, and, for two of the types, no settings file at all.
    const Row rows[] = {
        {"cartesian without a group: the layer colour and size 6", cartesianNode, {}, true,
         [](CTssSampleSceneNode* node) {
             EXPECT_EQ(QColor(10, 20, 30, 84), cartesian(node)->color());
             EXPECT_EQ(6.0f, cartesian(node)->size());
         }},
        {"cartesian stored", cartesianNode,
         {{QStringLiteral("sampleColor"), QStringLiteral("#ff8000c0")}, {QStringLiteral("sampleSize"), 9.5}}, true,
         [](CTssSampleSceneNode* node) {
             // Stored colours are read as red, green, blue, alpha: ff, 80, 00, c0 give 255, 128, 0
             // and 192. Qt's own reading of eight digits puts alpha first and would give another
             // colour.
             EXPECT_EQ(QColor(255, 128, 0, 192), cartesian(node)->color());
             EXPECT_EQ(9.5f, cartesian(node)->size());
         }},
        {"cartesian colour text that cannot be read", cartesianNode,
         {{QStringLiteral("sampleColor"), QStringLiteral("dark green")}, {QStringLiteral("sampleSize"), QStringLiteral("big")}},
         true,
         [](CTssSampleSceneNode* node) {
             // Unreadable text counts as missing: the colour falls back to the layer colour and
             // the size to 6.
             EXPECT_EQ(QColor(10, 20, 30, 84), cartesian(node)->color());
             EXPECT_EQ(6.0f, cartesian(node)->size());
         }},
        {"cartesian without settings", cartesianNode, {}, false,
         [](CTssSampleSceneNode* node) {
             // Without settings the layer colour is not used, although cartesianNode() has set
             // one.
             EXPECT_EQ(QColor(Qt::darkGreen), cartesian(node)->color());
             EXPECT_EQ(6.0f, cartesian(node)->size());
         }},
        {"digital axis without a group: the layer colour, radius 7, lines 3 wide and rough",
         [] {
             auto node = makeNode<CTssDigitalAxisOverCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ"));
             node->setLayerColor(QColor(1, 2, 3));
             return std::unique_ptr<CTssSampleSceneNode>(node.release());
         },
         {}, true,
         [](CTssSampleSceneNode* node) {
             EXPECT_EQ(QColor(1, 2, 3), digital(node)->color());
             EXPECT_EQ(7.0f, digital(node)->symbolRadius());
             EXPECT_EQ(3.0f, digital(node)->lineWidth());
             EXPECT_FALSE(digital(node)->lineSmooth());
         }},
        {"digital axis stored",
         [] {
             return std::unique_ptr<CTssSampleSceneNode>(
                 makeNode<CTssDigitalAxisOverCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ")).release());
         },
         {{QStringLiteral("symbolColor"), QStringLiteral("#00ff00ff")}, {QStringLiteral("symbolRadius"), 4.0}}, true,
         [](CTssSampleSceneNode* node) {
             // Green with full alpha in the stored order. Read with alpha first, the same text
             // would be a fully transparent magenta.
             EXPECT_EQ(QColor(Qt::green), digital(node)->color());
             EXPECT_EQ(4.0f, digital(node)->symbolRadius());
             // Nothing is stored for the line width, so it takes its default beside the stored
             // values.
             EXPECT_EQ(3.0f, digital(node)->lineWidth());
         }},
        {"digital axis without settings",
         [] {
             return std::unique_ptr<CTssSampleSceneNode>(
                 makeNode<CTssDigitalAxisOverCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ")).release());
         },
         {}, false,
         [](CTssSampleSceneNode* node) {
             // Red is set by loading with a null pointer; a material that was not loaded has
             // another colour, as the dump test shows.
             EXPECT_EQ(QColor(Qt::red), digital(node)->color());
             EXPECT_EQ(7.0f, digital(node)->symbolRadius());
             EXPECT_EQ(3.0f, digital(node)->lineWidth());
             EXPECT_FALSE(digital(node)->lineSmooth());
         }},
        {"temperature without a group",
         [] {
             return std::unique_ptr<CTssSampleSceneNode>(
                 makeNode<CTssTemperatureOverCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ")).release());
         },
         {{QStringLiteral("startColor"), QStringLiteral("#12")}}, true,
         [](CTssSampleSceneNode* node) {
             // These defaults come from loading and differ from the material's initial values: an
             // end temperature of 360 here, against 100 in a node that was not loaded.
             EXPECT_EQ(120.0f, temperature(node)->startTemperature());
             EXPECT_EQ(360.0f, temperature(node)->endTemperature());
             // "#12" is no complete colour, so the start colour falls back to blue.
             EXPECT_EQ(QColor(Qt::blue), temperature(node)->startColor());
             EXPECT_EQ(QColor(Qt::red), temperature(node)->endColor());
             EXPECT_EQ(8.0f, temperature(node)->pointSize());
         }},
        {"temperature stored",
         [] {
             return std::unique_ptr<CTssSampleSceneNode>(
                 makeNode<CTssTemperatureOverCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ")).release());
         },
         {{QStringLiteral("startTemperature"), 500.0}, {QStringLiteral("endTemperature"), -20.5},
          {QStringLiteral("startColor"), QStringLiteral("#01020304")}, {QStringLiteral("endColor"), QStringLiteral("#a0b0c0d0")},
          {QStringLiteral("pointSize"), 3.0}},
         true,
         [](CTssSampleSceneNode* node) {
             // A start above the end is taken as stored; loading neither swaps nor limits the two.
             EXPECT_EQ(500.0f, temperature(node)->startTemperature());
             EXPECT_EQ(-20.5f, temperature(node)->endTemperature());
             // Four different small values show up any mix-up in the order of the channels; the
             // last one is alpha.
             EXPECT_EQ(QColor(1, 2, 3, 4), temperature(node)->startColor());
             EXPECT_EQ(QColor(0xa0, 0xb0, 0xc0, 0xd0), temperature(node)->endColor());
             EXPECT_EQ(3.0f, temperature(node)->pointSize());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new file for each row, so no row can read what an earlier one stored.
        SettingsFile file;
        for (auto it = row.stored.cbegin(); it != row.stored.cend(); ++it)
            file.settings.setValue(group + it.key(), it.value());
        std::unique_ptr<CTssSampleSceneNode> node = row.make();
        node->loadMaterialProperties(row.withSettings ? &file.settings : nullptr);
        row.check(node.get());
    }
}

TEST(TssSampleSceneNode, SavedSettingsLoadIntoANewNodeUnderTheDisplayName)
{
    SettingsFile file;
    {
        // The nodes of this block are gone before anything is read back, so the values can come
        // only from the settings.
        auto node = makeNode<CTssCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ"));
        node->material()->setColor(QColor(255, 0, 0, 128));
        node->material()->setSize(4.5f);
        node->saveMaterialProperties(&file.settings);
        // Saving to a null pointer has to be tolerated and must leave the values just stored as
        // they are.
        node->saveMaterialProperties(nullptr);
        // "@" stays in the group name; just the underscore is replaced.
        auto digitalNode = makeNode<CTssDigitalAxisOverCartesianSampleSceneNode>(QStringLiteral("Gate_A@Spot"));
        digitalNode->material()->setColor(QColor(0, 0, 255));
        digitalNode->material()->setSymbolRadius(2.5f);
        digitalNode->saveMaterialProperties(&file.settings);
        auto temperatureNode = makeNode<CTssTemperatureOverCartesianSampleSceneNode>(QStringLiteral("Heat_B@Spot"));
        // Two of the five values are changed, yet all five keys must be written.
        temperatureNode->material()->setStartTemperature(10.0f);
        temperatureNode->material()->setEndColor(QColor(0, 255, 0));
        temperatureNode->saveMaterialProperties(&file.settings);
    }
    file.settings.sync();
    // Alpha is written last: 255, 0, 0, 128 becomes "#ff000080".
    EXPECT_EQ(QStringLiteral("#ff000080"), file.settings.value(QStringLiteral("Spot Position XYZ/sampleColor")).toString());
    EXPECT_EQ(4.5, file.settings.value(QStringLiteral("Spot Position XYZ/sampleSize")).toDouble());
    EXPECT_EQ(QStringLiteral("#0000ffff"), file.settings.value(QStringLiteral("Gate A@Spot/symbolColor")).toString());
    EXPECT_EQ(2.5, file.settings.value(QStringLiteral("Gate A@Spot/symbolRadius")).toDouble());
    EXPECT_EQ(QStringList({QStringLiteral("endColor"), QStringLiteral("endTemperature"), QStringLiteral("pointSize"),
                           QStringLiteral("startColor"), QStringLiteral("startTemperature")}),
              [&] {
                  // The group must be closed again before the lambda returns, or the lookups after
                  // it would be resolved inside "Heat B@Spot".
                  file.settings.beginGroup(QStringLiteral("Heat B@Spot"));
                  QStringList keys = file.settings.childKeys();
                  file.settings.endGroup();
                  // Sorted so that the comparison does not depend on the order in which the keys
                  // are returned.
                  keys.sort();
                  return keys;
              }());
    // The name with underscores must not appear as a second group.
    EXPECT_FALSE(file.settings.childGroups().contains(QStringLiteral("Spot_Position_XYZ")));

    auto again = makeNode<CTssCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ"));
    again->loadMaterialProperties(&file.settings);
    EXPECT_EQ(QColor(255, 0, 0, 128), again->material()->color());
    EXPECT_EQ(4.5f, again->material()->size());
    auto temperatureAgain = makeNode<CTssTemperatureOverCartesianSampleSceneNode>(QStringLiteral("Heat_B@Spot"));
    temperatureAgain->loadMaterialProperties(&file.settings);
    EXPECT_EQ(10.0f, temperatureAgain->material()->startTemperature());
    // Loading would supply 360 for a missing key. 100 is the material's initial value, written by
    // the save although the test did not set it.
    EXPECT_EQ(100.0f, temperatureAgain->material()->endTemperature()) << "the material's own value was saved";
    EXPECT_EQ(QColor(0, 255, 0), temperatureAgain->material()->endColor());
}

TEST(TssSampleSceneNode, DebugDumpsListEveryValue)
{
    auto cartesianNode = makeNode<CTssCartesianSampleSceneNode>(QStringLiteral("Spot_Position_XYZ"));
    cartesianNode->material()->setColor(QColor(0x12, 0xab, 0xef));
    cartesianNode->material()->setSize(6.25f);
    auto digitalNode = makeNode<CTssDigitalAxisOverCartesianSampleSceneNode>(QStringLiteral("Gate"));
    // Large enough to show the number format: six significant digits, then an exponent, hence
    // 1.23457e+06.
    digitalNode->material()->setSymbolRadius(1234567.0f);
    auto temperatureNode = makeNode<CTssTemperatureOverCartesianSampleSceneNode>(QStringLiteral("Heat"));
    temperatureNode->material()->setStartTemperature(-0.5f);

    struct Row
    {
        IMaterialInfo* material;
        // The value lines in order, compared as whole text including the padding. Values the test
        // did not set appear with the material's initial ones.
        QStringList lines;
    };
    const Row rows[] = {
        {cartesianNode->material(), {QStringLiteral("  sampleSolor   : #12ABEF"), QStringLiteral("  sampleSize    : 6.25")}},
        {digitalNode->material(), {QStringLiteral("  color         : #1A1AE6"), QStringLiteral("  symbolRadius  : 1.23457e+06")}},
        {temperatureNode->material(),
         {QStringLiteral("  startTemperature : -0.5"), QStringLiteral("  endTemperature   : 100"),
          QStringLiteral("  startColor       : #1A1AE6"), QStringLiteral("  endColor         : #E61A1A"),
          QStringLiteral("  pointSize        : 1")}},
    };
    for (const Row& row : rows) {
        // Created anew for each row, before the dump it is to capture.
        CapturedDebugOutput output;
        row.material->showMaterialInfo();
        const QStringList lines = CapturedDebugOutput::lines();
        // One line more than the values, for the empty line that closes the dump; this also keeps
        // the start index below from going negative.
        ASSERT_GE(lines.size(), row.lines.size() + 1);
        EXPECT_EQ(row.lines, lines.mid(lines.size() - row.lines.size() - 1, row.lines.size()));
        EXPECT_TRUE(lines.last().isEmpty());
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("material of ")));
    }
}

TEST(TssSampleSceneNode, OnlyTheDocumentedSettersSignalAndNoneForAnUnchangedValue)
{
    // The materials stand alone without a node, and each gets its technique before any setter is
    // called.
    CTssCartesianSampleMaterial cartesianMaterial;
    cartesianMaterial.initTechnique();
    CTssDigitalAxisOverCartesianSampleMaterial digitalMaterial;
    digitalMaterial.initTechnique();
    CTssTemperatureOverCartesianSampleMaterial temperatureMaterial;
    temperatureMaterial.initTechnique();

    struct Row
    {
        const char* name;
        QObject* material;
        // Given as text through SIGNAL(), so one table can hold signals of three different
        // classes.
        const char* signal;
        std::function<void()> change;
        // Total over two identical calls: 1 for a setter that signals a change, 0 for one that
        // does not signal.
        int emitted;
    };
    // Both cartesian setters and the digital colour change their value silently. A listener on
    // those signals would not hear of it, whereas the other setters do signal.
    const Row rows[] = {
        {"cartesian colour", &cartesianMaterial, SIGNAL(colorChanged(QColor)),
         [&] { cartesianMaterial.setColor(Qt::yellow); }, 0},
        {"cartesian size", &cartesianMaterial, SIGNAL(sizeChanged(float)), [&] { cartesianMaterial.setSize(3.0f); }, 0},
        {"digital colour", &digitalMaterial, SIGNAL(colorChanged(QColor)), [&] { digitalMaterial.setColor(Qt::yellow); },
         0},
        {"symbol radius", &digitalMaterial, SIGNAL(symbolRadiusChanged(float)),
         [&] { digitalMaterial.setSymbolRadius(5.0f); }, 1},
        {"start temperature", &temperatureMaterial, SIGNAL(startTemperatureChanged(float)),
         [&] { temperatureMaterial.setStartTemperature(5.0f); }, 1},
        {"end temperature", &temperatureMaterial, SIGNAL(endTemperatureChanged(float)),
         [&] { temperatureMaterial.setEndTemperature(50.0f); }, 1},
        {"start colour", &temperatureMaterial, SIGNAL(startColorChanged(QColor)),
         [&] { temperatureMaterial.setStartColor(Qt::cyan); }, 1},
        {"end colour", &temperatureMaterial, SIGNAL(endColorChanged(QColor)),
         [&] { temperatureMaterial.setEndColor(Qt::magenta); }, 1},
        {"point size", &temperatureMaterial, SIGNAL(pointSizeChanged(float)),
         [&] { temperatureMaterial.setPointSize(4.0f); }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy spy(row.material, row.signal);
        // The first call changes the value and the second repeats it, so a setter that signalled
        // without comparing would be counted twice.
        row.change();
        row.change();
        EXPECT_EQ(row.emitted, spy.count()) << "the second call changes nothing";
    }
    // The setters without a signal must still have stored their values.
    EXPECT_EQ(QColor(Qt::yellow), cartesianMaterial.color());
    EXPECT_EQ(3.0f, cartesianMaterial.size());
    EXPECT_EQ(5.0f, digitalMaterial.symbolRadius());
    EXPECT_EQ(QColor(Qt::magenta), temperatureMaterial.endColor());
}

} // namespace
