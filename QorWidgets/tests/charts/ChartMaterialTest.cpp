/*
 * Checks the chart materials through what other code relies on: the interfaces they answer to,
 * their default values, the signals their setters emit and the text they print about themselves.
 * The plot materials are initialised before their defaults are read, while the sliders material is
 * read straight after construction. Printed text is caught by a temporary Qt message handler that
 * gathers lines in a shared list.
 */
#include "QorWidgets/charts/ChartPlotMaterial.h"
#include "QorWidgets/charts/ChartSlidersMaterial.h"
#include "QorWidgets/charts/FastChartPlotMaterial.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Global because a Qt message handler is a plain function and cannot carry a pointer to its own
// storage.
QStringList g_lines;

void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_lines.append(text);
}

// Runs the action and returns the messages it logged, one entry per message and of any severity.
// The list is cleared first so that calls do not mix, and the earlier handler is put back so that
// later messages go where they went before.
QStringList debugLines(const std::function<void()>& action)
{
    g_lines.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    action();
    qInstallMessageHandler(previous);
    return g_lines;
}

} // namespace

TEST(ChartMaterialTest, InterfacesAnswered)
{
    CChartPlotMaterial standard;
    CFastChartPlotMaterial fast;
    // qt_metacast looks an interface up by its identifier string and returns null when the class
    // does not declare it. The strings must therefore match the declared identifiers exactly,
    // version included.
    EXPECT_NE(standard.qt_metacast("telvor.widgets.IMaterialInfo/1.0"), nullptr);
    EXPECT_NE(standard.qt_metacast("telvor.widgets.IChartMaterialProperties/1.0"), nullptr);
    EXPECT_NE(standard.qt_metacast("telvor.widgets.IExtendedChartMaterialProperties/1.0"), nullptr);
    EXPECT_NE(fast.qt_metacast("telvor.widgets.IMaterialInfo/1.0"), nullptr);
    EXPECT_NE(fast.qt_metacast("telvor.widgets.IChartMaterialProperties/1.0"), nullptr);
    // The fast material offers no extended properties, and callers can tell the two kinds apart by
    // this null.
    EXPECT_EQ(fast.qt_metacast("telvor.widgets.IExtendedChartMaterialProperties/1.0"), nullptr);
    // Setting through the interface reaches the parameter.
    qobject_cast<IChartMaterialProperties*>(static_cast<QObject*>(&fast))->setChannelMask(6u);
    EXPECT_EQ(fast.channelMask(), 6u);
    // A lookup by name succeeds only for a registered type; queued signals that carry the enum
    // depend on that.
    EXPECT_EQ(QMetaType::type("CChartPlotMaterial::ESampleStyle") != QMetaType::UnknownType, true);
}

TEST(ChartMaterialTest, Defaults)
{
    CChartPlotMaterial material;
    material.init();
    EXPECT_FLOAT_EQ(material.symbolRadius(), 3.0f);
    EXPECT_EQ(material.channelMask(), 1u);
    // QColor stores 16 bits per channel and compares them all, so the expected colours are built
    // from fractions and not from rounded 8-bit values.
    EXPECT_EQ(material.channel1Color(), QColor::fromRgbF(0.035, 0.239, 0.561, 1.0));
    EXPECT_EQ(material.channel2Color(), QColor::fromRgbF(0.149, 0.714, 0.0, 1.0));
    EXPECT_EQ(material.channel3Color(), QColor::fromRgbF(0.847, 0.702, 0.0, 1.0));
    EXPECT_EQ(material.channel1Style(), 0);
    EXPECT_EQ(material.channel2Style(), 0);
    EXPECT_EQ(material.channel3Style(), 0);
    EXPECT_TRUE(material.lineSmooth());
    EXPECT_FLOAT_EQ(material.lineWidth(), 1.0f);
    CFastChartPlotMaterial fast;
    fast.init();
    EXPECT_EQ(fast.channelMask(), 1u);
    EXPECT_EQ(fast.channel3Color(), material.channel3Color());
    CChartSlidersMaterial sliders;
    EXPECT_EQ(sliders.selectedColor(), QColor::fromRgbF(0.8, 0.0, 0.0, 1.0));
}

TEST(ChartMaterialTest, ChangeSignals)
{
    CChartPlotMaterial material;
    material.init();
    QSignalSpy style(&material, &CChartPlotMaterial::channel2StyleChanged);
    QSignalSpy radius(&material, &CChartPlotMaterial::symbolRadiusChanged);
    QSignalSpy colour(&material, &CChartPlotMaterial::channel1ColorChanged);
    QSignalSpy mask(&material, &CChartPlotMaterial::channelMaskChanged);

    material.setChannel2Style(CChartPlotMaterial::Square);
    // One change is expected to emit the style signal twice, and Square arrives as the integer 3.
    // Setting the same style again adds nothing to the count.
    EXPECT_EQ(style.count(), 2);
    EXPECT_EQ(style.at(0).at(0).toInt(), 3);
    material.setChannel2Style(CChartPlotMaterial::Square);
    EXPECT_EQ(style.count(), 2);

    material.setSymbolRadius(1.0f);
    EXPECT_EQ(radius.count(), 2);
    material.setChannel1Color(Qt::red);
    material.setChannel1Color(Qt::red);
    // The colour signal comes once per change, unlike style and radius, and the repeated red is
    // silent.
    EXPECT_EQ(colour.count(), 1);
    EXPECT_EQ(colour.at(0).at(0).value<QColor>(), QColor(Qt::red));
    material.setChannelMask(6u);
    EXPECT_EQ(mask.count(), 1);
    // Nothing limits a style: 9 is stored and drawn as a line.
    material.setChannel1Style(9);
    EXPECT_EQ(material.channel1Style(), 9);
}

TEST(ChartMaterialTest, MaterialInfoLines)
{
    CChartPlotMaterial material;
    material.init();
    material.setObjectName("layer");
    material.setChannel1Color(QColor("#0a1b2c"));
    material.setChannel3Style(6);
    material.setSymbolRadius(2.5f);
    // Each entry is one logged message, so the empty strings are blank lines. Colours are expected
    // in upper-case hex, and values not set above are the defaults from init.
    const QStringList expected = {"-------------------------", "layer:", "-------------------------", "",
                                  "  channelMask   : 1", "  channel1Color : #0A1B2C",
                                  "  channel2Color : " + material.channel2Color().name().toUpper(),
                                  "  channel3Color : " + material.channel3Color().name().toUpper(),
                                  "  channel1Style : 0", "  channel2Style : 0", "  channel3Style : 6",
                                  "  symbolRadius  : 2.5", ""};
    EXPECT_EQ(debugLines([&] { material.showMaterialInfo(); }), expected);

    CChartSlidersMaterial sliders;
    sliders.setObjectName("s");
    // The default red of 0.8 prints as CC, since 0.8 of 255 is 204.
    EXPECT_EQ(debugLines([&] { sliders.showMaterialInfo(); }),
              QStringList({"-------------------------", "s:", "-------------------------", "",
                           "  selectedColor : #CC0000", ""}));
}
