/*
 * Opens the images, vector graphics and shaders built into the library through their resource
 * paths and checks that each is usable. Raster images must have the expected size and be square,
 * vector images must parse, and shaders must pass the external glslangValidator program, which
 * therefore has to be installed where the tests run.
 */
#include "TestSupport/TemporaryFolder.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>

#include <gtest/gtest.h>

// These tests create no widget: the trees are there once the library is loaded.

TEST(ResourceTreesTest, LogoLoadsBeforeAnyWidgetExists)
{
    const QImage logo(":/logo_off.png");
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(128, 128));
}

TEST(ResourceTreesTest, EveryImageHasItsSize)
{
    const struct
    {
        // Each row gives the names and the inclusive range allowed for their width; the height is
        // checked against the width.
        QStringList names;
        int minimum;
        int maximum;
    } rows[] = {
        {{"LED_green", "LED_grey", "LED_red", "LED_yellow", "devices", "laser"}, 32, 32},
        {{"logo_off", "logo_on"}, 128, 128},
        {{"arrow_up", "arrow_up_hover", "arrow_up_pressed", "arrow_down", "arrow_down_hover",
          "arrow_down_pressed"},
         24, 24},
        {{"start_normal", "start_hover", "start_pressed", "pause_normal", "pause_hover", "pause_pressed",
          "abort_normal", "abort_hover", "abort_pressed"},
         62, 64},
    };
    int count = 0;
    const auto check = [&](const QString& name, int minimum, int maximum) {
        const QImage image(":/" + name + ".png");
        // This leaves only the lambda, so the loops carry on with the next image, and the missing
        // one also lowers the final count.
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GE(image.width(), minimum) << name.toStdString();
        EXPECT_LE(image.width(), maximum) << name.toStdString();
        EXPECT_EQ(image.width(), image.height()) << name.toStdString();
        ++count;
    };
    for (const auto& row : rows) {
        for (const QString& name : row.names)
            check(name, row.minimum, row.maximum);
    }
    // The kind comes first in the name, as in start_64x64_active.
    for (const char* state : {"active", "inactive", "over", "pressed"}) {
        for (const char* kind : {"start", "pause", "abort", "set"})
            check(QString("%1_64x64_%2").arg(kind, state), 64, 64);
        for (const char* kind : {"stop", "safe", "teach-in"})
            check(QString("%1_48x48_%2").arg(kind, state), 48, 48);
    }
    // The rows hold 6 + 2 + 6 + 9 = 23 names, and four states with 4 + 3 kinds add 28, which makes
    // 51. Adding an image above means raising this number.
    EXPECT_EQ(count, 51);
}

TEST(ResourceTreesTest, VectorImagesAreValidSvg)
{
    for (const char* path : {":/resources/images/JobStart.svg", ":/resources/images/JobAbort.svg",
                             ":/resources/images/RawLines/Dot.svg", ":/resources/images/RawLines/GroupOfDots.svg",
                             ":/resources/images/RawLines/GroupOfLines.svg", ":/resources/images/RawLines/LineStart.svg",
                             ":/resources/images/RawLines/LineJoin.svg", ":/resources/images/RawLines/LineEnd.svg"}) {
        QSvgRenderer renderer(QString::fromLatin1(path));
        EXPECT_TRUE(renderer.isValid()) << path;
    }
}

TEST(ResourceTreesTest, ShadersCompileForTheirStage)
{
    // The validator is a separate process and cannot read Qt resource paths, so each shader is
    // copied to a real file first.
    TestSupport::TemporaryFolder folder;
    const char* names[] = {"chartWidgetGL32Shader.vert", "chartWidgetGL32Shader.geom", "chartWidgetGL32Shader.frag",
                           "fastChartWidgetGL32Shader.vert", "fastChartWidgetGL32Shader.geom",
                           "fastChartWidgetGL32Shader.frag", "chartSlidersGL32Shader.vert",
                           "chartSlidersGL32Shader.geom", "chartSlidersGL32Shader.frag",
                           "cvMatPainterGL32Shader.vert", "cvMatPainterGL32Shader.frag"};
    for (const char* name : names) {
        QFile resource(QString(":/shaders/") + name);
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly)) << name;
        const std::string copy = folder.file(name);
        ASSERT_TRUE(TestSupport::writeFile(copy, resource.readAll().toStdString()));
        // The text after the last dot names the stage, for example geom, and is handed to the
        // validator explicitly.
        const QString stage = QString(name).section('.', -1);
        QProcess validator;
        validator.start("glslangValidator", {"-S", stage, QString::fromStdString(copy)});
        // This also fails when the validator could not be started, so a missing program stops the
        // test instead of passing unnoticed.
        ASSERT_TRUE(validator.waitForFinished(30000)) << name;
        EXPECT_EQ(validator.exitCode(), 0) << name << "\n" << validator.readAllStandardOutput().toStdString();
    }
}
