// The Qmd height map's node, material and legend without a controller:
// names, parameters, paint mode, display settings and debug dump.
#include "support/CapturedDebugOutput.h"

#include "Veltrano3/scene/GradientLegendTextureImage.h"
#include "Veltrano3/signalstreams/QmdTopologyLegendSceneNode.h"
#include "Veltrano3/signalstreams/QmdTopologyMaterial.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"

#include "TLV_Common/util/PaletteManager.h"

#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QNoDepthMask>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QPointSize>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Hands the caller a node of its own, built with null for the first three arguments and 5 as the
// channel id, which the first test reads back.
std::unique_ptr<CQmdTopologySceneNode> topologyNode()
{
    return std::make_unique<CQmdTopologySceneNode>(nullptr, nullptr, nullptr, 5u, CQmdTopologySceneNode::StaticName,
                                                   QString());
}

// Looks for the material's own mask object by pointer, so another QNoDepthMask in the pass would
// not count. The pass is used unchecked, so the material must already have its technique.
bool drawsWithoutDepthWrites(CQmdTopologyMaterial* material)
{
    return material->renderPass()->renderStates().contains(material->noDepthMask());
}

TEST(QmdTopologySceneNode, StartsDisabledWithItsNamesParametersAndSizeEight)
{
    auto node = topologyNode();
    EXPECT_EQ(QStringLiteral("QmdTopology scene node"), node->objectName());
    EXPECT_EQ(QStringLiteral("QMD_Topology"), node->channelName());
    EXPECT_EQ(QStringLiteral("QMD Topology"), node->displayName());
    EXPECT_EQ(5u, node->channelId());
    EXPECT_FALSE(node->isEnabled());
    EXPECT_FALSE(node->hasData());
    // qobject_cast finds an interface only if the class also names it in Q_INTERFACES; inheriting
    // from it is not enough, and the cast would give null.
    EXPECT_NE(nullptr, qobject_cast<IMaterialPropertiesStorage*>(node.get()));
    EXPECT_NE(nullptr, qobject_cast<IGeometryInfo*>(node.get()));

    CQmdTopologyMaterial* material = node->material();
    EXPECT_EQ(QStringLiteral("QmdTopology material"), material->objectName());
    EXPECT_TRUE(material->isShareable());
    EXPECT_EQ(8.0f, material->size()) << "until the display settings are loaded";
    EXPECT_NE(nullptr, qobject_cast<IPaintMode*>(material));
    EXPECT_NE(nullptr, qobject_cast<IMaterialInfo*>(material));

    QStringList names;
    QVariantList values;
    // Names and values are gathered in the effect's own order, so the comparisons below fix the
    // order of the parameters as well as their content.
    for (Qt3DRender::QParameter* parameter : material->effect()->parameters()) {
        names << parameter->name();
        values << parameter->value();
    }
    EXPECT_EQ(QStringList({"manualScaling", "zMin", "zMax", "mMin", "mMax"}), names);
    EXPECT_EQ(QVariantList({false, 0.0f, 1.0f, 0.0f, 1.0f}), values);

    // Fatal checks, because first() must not be called on an empty list.
    ASSERT_EQ(1, material->effect()->techniques().size());
    Qt3DRender::QTechnique* technique = material->effect()->techniques().first();
    ASSERT_EQ(1, technique->renderPasses().size());
    Qt3DRender::QRenderPass* pass = technique->renderPasses().first();
    EXPECT_EQ(QStringLiteral("qmdTopologyMaterialShader"), pass->shaderProgram()->objectName());
    // The states are picked by index below, so both their number and their order matter: point
    // size, depth mask, blend equation, blend arguments.
    const QVector<Qt3DRender::QRenderState*> states = pass->renderStates();
    ASSERT_EQ(4, states.size()) << "no option set: paint mode 0 keeps the no-depth-mask state";
    EXPECT_NE(nullptr, qobject_cast<Qt3DRender::QPointSize*>(states[0]));
    EXPECT_NE(nullptr, qobject_cast<Qt3DRender::QNoDepthMask*>(states[1]));
    EXPECT_NE(nullptr, qobject_cast<Qt3DRender::QBlendEquation*>(states[2]));
    auto* arguments = qobject_cast<Qt3DRender::QBlendEquationArguments*>(states[3]);
    ASSERT_NE(nullptr, arguments);
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::SourceAlpha, arguments->sourceRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha, arguments->destinationAlpha());
    EXPECT_EQ(0, material->paintMode());

    // Without a controller enabling builds nothing.
    node->setEnabled(true);
    // The node was built without a controller, so even when enabled it has no part to show.
    EXPECT_EQ(nullptr, node->firstPartContainer());
}

// One material goes through all the steps, so each row starts from the state the row before left
// behind. That is what shows whether a repeated mode adds or removes the mask a second time.
TEST(QmdTopologyMaterial, PaintModeIsClampedAndSwitchesTheDepthWrites)
{
    CQmdTopologyMaterial material;
    // A material made on its own needs this call before its pass is used; the one from a node
    // already has its technique.
    material.initTechnique();
    struct Step
    {
        int requested;
        int mode;
    };
    // Requests outside 0 to 1 go to the nearer end: 7 becomes 1 and -4 becomes 0. Here 7 follows 1
    // and -4 follows 0, so the clamped value equals the current mode and the states must stay as
    // they are. The closing pair of zeros repeats a mode without clamping.
    const Step steps[] = {{1, 1}, {7, 1}, {0, 0}, {-4, 0}, {1, 1}, {0, 0}, {0, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.requested);
        material.setPaintModeIndex(step.requested);
        EXPECT_EQ(step.mode, material.paintMode());
        EXPECT_EQ(step.mode == 0, drawsWithoutDepthWrites(&material));
        // Mode 0 has four states and mode 1 has three. A mask added twice would give 5, and one
        // left behind would keep 4 in mode 1.
        EXPECT_EQ(step.mode == 0 ? 4 : 3, material.renderPass()->renderStates().size()) << "added or removed once";
    }
}

TEST(QmdTopologyMaterial, OnlyTheRangeSettersSignalAndEquallyValuesChangeNothing)
{
    CQmdTopologyMaterial material;
    // The spies are in place before the first setter runs, so their counts cover all changes made
    // in this test.
    QSignalSpy zMin(&material, &CQmdTopologyMaterial::zMinChanged);
    QSignalSpy zMax(&material, &CQmdTopologyMaterial::zMaxChanged);
    QSignalSpy mMin(&material, &CQmdTopologyMaterial::mMinChanged);
    QSignalSpy mMax(&material, &CQmdTopologyMaterial::mMaxChanged);
    QSignalSpy size(&material, &CQmdTopologyMaterial::sizeChanged);
    QSignalSpy scaling(&material, &CQmdTopologyMaterial::manualScalingChanged);

    material.setZMin(0.0f);
    material.setZMax(1.0f);
    material.setMMin(0.0f);
    material.setMMax(1.0f);
    // Sizes cannot be negative, so a sum of 0 means that none of the four signals was sent.
    EXPECT_EQ(0, zMin.size() + zMax.size() + mMin.size() + mMax.size()) << "the construction values";

    material.setZMin(-2.5f);
    material.setZMax(3.5f);
    material.setMMin(-1.0f);
    material.setMMax(9.0f);
    // Repeats the value set four lines earlier; the count of 1 for zMin below holds only if an
    // equal value stays silent.
    material.setZMin(-2.5f);
    material.setSize(4.0f);
    material.setManualScaling(true);
    EXPECT_EQ(1, zMin.size());
    // The signal carries the new value as its first argument.
    EXPECT_EQ(-2.5f, zMin.first().first().toFloat());
    EXPECT_EQ(1, zMax.size());
    EXPECT_EQ(1, mMin.size());
    EXPECT_EQ(1, mMax.size());
    // Size and manual scaling do change, as the getters below show, but nobody is told: code that
    // waits for these two signals would not hear of a change made through the setters.
    EXPECT_EQ(0, size.size());
    EXPECT_EQ(0, scaling.size());
    EXPECT_EQ(4.0f, material.size());
    EXPECT_TRUE(material.manualScaling());
    EXPECT_EQ(9.0f, material.mMax());
}

TEST(QmdTopologyMaterial, TheDumpListsItsValues)
{
    CQmdTopologyMaterial material;
    material.initTechnique();
    material.setSize(6.0f);
    material.setManualScaling(true);
    material.setZMin(-0.125f);
    material.setZMax(12.5f);
    material.setMMax(100.0f);
    CapturedDebugOutput output;
    material.showMaterialInfo();
    const QStringList lines = CapturedDebugOutput::lines();
    // mMin is never set here and prints its construction value 0; the flag prints as 1. The
    // fractions chosen are exact in a float, so no rounding shows in the text.
    const QStringList expected = {"  sampleSize    : 6", "  manualScaling : 1", "  zMin          : -0.125",
                                  "  zMax          : 12.5", "  mMin          : 0", "  mMax          : 100", ""};
    // Only the last seven lines are compared, whatever the dump prints ahead of them. With nine
    // captured lines the comparison starts at index 2; with fewer than seven the start would be
    // negative.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(expected, lines.mid(lines.size() - expected.size()));
}

TEST(QmdTopologySceneNode, SettingsLiveInTheFixedGroupAndMissingOnesAreTheDefaults)
{
    struct Row
    {
        const char* name;
        QVariantMap stored;
        bool withSettings;
        float size;
        bool manualScaling;
        float mMin;
        float mMax;
    };
    // The defaults of loading differ from the construction values: size 6 instead of 8 and an
    // upper limit of 100 instead of 1. They apply even when a null pointer is passed. Text that is
    // no number, such as "big", also gives the default and not the 0 a failed conversion returns.
    const Row rows[] = {
        {"no settings", {}, false, 6.0f, false, 0.0f, 100.0f},
        {"no group", {}, true, 6.0f, false, 0.0f, 100.0f},
        {"stored",
         {{"sampleSize", 3.5}, {"manualScaling", true}, {"manualZMinValue", -20.0}, {"manualZMaxValue", 40.0}},
         true, 3.5f, true, -20.0f, 40.0f},
        {"numbers that are none", {{"sampleSize", "big"}, {"manualZMaxValue", "top"}}, true, 6.0f, false, 0.0f,
         100.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        // Each row has its own folder and file, so no value stored for one row can reach the next.
        QSettings settings(folder.filePath(QStringLiteral("options.ini")), QSettings::IniFormat);
        for (auto it = row.stored.cbegin(); it != row.stored.cend(); ++it)
            settings.setValue(QStringLiteral("QMD_Topology/") + it.key(), it.value());
        auto node = topologyNode();
        node->loadMaterialProperties(row.withSettings ? &settings : nullptr);
        EXPECT_EQ(row.size, node->material()->size());
        EXPECT_EQ(row.manualScaling, node->material()->manualScaling());
        // The stored keys speak of Z, but they fill the manual range: manualZMinValue goes to mMin
        // and manualZMaxValue to mMax, here -20 and 40. zMin and zMax keep their construction
        // values.
        EXPECT_EQ(row.mMin, node->material()->mMin());
        EXPECT_EQ(row.mMax, node->material()->mMax());
        EXPECT_EQ(0.0f, node->material()->zMin()) << "the automatic range is never loaded";
        EXPECT_EQ(1.0f, node->material()->zMax());
    }

    // Saved values come back in a new node; the automatic range stays out.
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("options.ini")), QSettings::IniFormat);
    {
        auto node = topologyNode();
        node->material()->setSize(2.0f);
        node->material()->setManualScaling(true);
        node->material()->setMMin(-5.0f);
        node->material()->setMMax(5.5f);
        // Set only to show that it is not stored: no key for it may appear below, and the new node
        // must still have 1.
        node->material()->setZMax(77.0f);
        // A null pointer must be accepted when saving too.
        node->saveMaterialProperties(nullptr);
        node->saveMaterialProperties(&settings);
    }
    settings.sync();
    // The whole key list is compared, so a fifth key, for example one for the automatic range,
    // would fail the test.
    EXPECT_EQ(QStringList({"QMD_Topology/manualScaling", "QMD_Topology/manualZMaxValue", "QMD_Topology/manualZMinValue",
                           "QMD_Topology/sampleSize"}),
              settings.allKeys());
    // A new node starts with size 8, no manual scaling and the range 0 to 1, so the values checked
    // below can only come from the settings.
    auto node = topologyNode();
    node->loadMaterialProperties(&settings);
    EXPECT_EQ(2.0f, node->material()->size());
    EXPECT_TRUE(node->material()->manualScaling());
    EXPECT_EQ(-5.0f, node->material()->mMin());
    EXPECT_EQ(5.5f, node->material()->mMax());
    EXPECT_EQ(1.0f, node->material()->zMax());
}

TEST(QmdTopologyLegendSceneNode, AJetLegendAtPlacementFourWithThreeDecimals)
{
    CQmdTopologyLegendSceneNode legend(nullptr, nullptr);
    EXPECT_EQ(QStringLiteral("QmdTopology legend scene node"), legend.objectName());
    EXPECT_EQ(QStringLiteral("QMD Topology Legend"), CQmdTopologyLegendSceneNode::displayName());
    EXPECT_FALSE(legend.isEnabled());
    EXPECT_EQ(TLV_Common::CPaletteManager::instance()->palette(QStringLiteral("Jet")), legend.textureImage()->palette());
    EXPECT_EQ(4, legend.textureImage()->legendPosition());
    EXPECT_EQ(3u, legend.textureImage()->decimals());
    EXPECT_EQ(4, legend.vertices().size()) << "the legend's quad";
    // The quad is already committed although the legend is still disabled and has no controller.
    EXPECT_EQ(CGraphicComponentSceneNode::Committed, legend.geometryState());
}

} // namespace
