/*
 * Checks the OpenGL start-up helpers through the texts and the surface format they return. The
 * version and profile passed to the setters stay stored between calls, and the sufficiency check
 * and the "used version" text both read them, so each case sets all three values before it looks
 * at a result. The debug context flag instead follows the command line options held by
 * CVeltranoLifetimeManager, which the last test changes by parsing.
 */
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

TEST(OpenGLCheck, VersionIsSufficientFrom32AndNamesTheGrantedProfile)
{
    struct Case
    {
        int major;
        int minor;
        QSurfaceFormat::OpenGLContextProfile profile;
        bool sufficient;
        QString usedText;
    };
    // The rows surround the 3.2 limit. 4.0 has a smaller minor number than 3.2 and must still
    // pass, so major and minor can't be compared separately. The 4.6 row shows that a
    // compatibility profile doesn't make a version insufficient. NoProfile adds no name, but the
    // space after "0.0" stays.
    const Case cases[] = {
        {3, 1, QSurfaceFormat::CoreProfile, false, QStringLiteral("Used OpenGL version: 3.1 Core Profile")},
        {3, 2, QSurfaceFormat::CoreProfile, true, QStringLiteral("Used OpenGL version: 3.2 Core Profile")},
        {4, 0, QSurfaceFormat::CoreProfile, true, QStringLiteral("Used OpenGL version: 4.0 Core Profile")},
        {4, 6, QSurfaceFormat::CompatibilityProfile, true,
         QStringLiteral("Used OpenGL version: 4.6 Compatibility Profile")},
        {0, 0, QSurfaceFormat::NoProfile, false, QStringLiteral("Used OpenGL version: 0.0 ")},
    };
    for (const Case& testCase : cases) {
        setOpenGLMajorVersion(testCase.major);
        setOpenGLMinorVersion(testCase.minor);
        setOpenGLProfile(testCase.profile);
        EXPECT_EQ(isOpenGLVersionSufficient(), testCase.sufficient) << testCase.major << "." << testCase.minor;
        EXPECT_EQ(getUsedOpenGLVersionText(), testCase.usedText);
    }
    EXPECT_EQ(getRequiredOpenGLVersionText(), QStringLiteral("Required OpenGL version: 3.2 Core Profile"));
}

TEST(OpenGLCheck, ReportsWithoutContextAndWithoutVersionFlags)
{
    // Only the start is compared, so the features listed after the first one may vary.
    EXPECT_THAT(getOpenGLFeaturesText().toStdString(),
                testing::StartsWith("OpenGL features supported by this system:\n   OpenGLDebugLogger - not supported\n"));
    EXPECT_EQ(getSupportedOpenGLVersionsText(QGLFormat::OpenGLVersionFlags()),
              QStringLiteral("OpenGL versions supported by this system:\n   None"));
    // Two separate flags give exactly two lines: versions between 1.1 and 3.2 aren't filled in.
    EXPECT_EQ(getSupportedOpenGLVersionsText(QGLFormat::OpenGL_Version_1_1 | QGLFormat::OpenGL_Version_3_2),
              QStringLiteral("OpenGL versions supported by this system:\n   OpenGL version 1.1\n   OpenGL version 3.2"));
}

TEST(OpenGLCheck, DebugContextOnlyAfterTheOptionWasParsed)
{
    // Must be taken before the parse below, because the options are shared and the flag would
    // already be set afterwards.
    const QSurfaceFormat before = getDefaultSurfaceFormat();
    EXPECT_FALSE(before.testOption(QSurfaceFormat::DebugContext));
    EXPECT_EQ(before.version(), qMakePair(3, 2));
    EXPECT_EQ(before.profile(), QSurfaceFormat::CoreProfile);
    EXPECT_EQ(before.samples(), 4);
    EXPECT_EQ(before.stencilBufferSize(), 8);
    EXPECT_EQ(before.depthBufferSize(), 24);
    QString error;
    // Qt by default reads a single dash as a group of one-letter options, so -debugContext would
    // be split into d, e, b and so on.
    CVeltranoLifetimeManager::getCommandLineParser()->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    ASSERT_EQ(CVeltranoLifetimeManager::getCommandLineOptions()->parse(
                  {QCoreApplication::applicationFilePath(), QStringLiteral("-debugContext")}, error),
              CCommandLineOptions::Continue);
    // A new format has to be requested here, since the earlier one is a separate value that
    // parsing doesn't alter.
    EXPECT_TRUE(getDefaultSurfaceFormat().testOption(QSurfaceFormat::DebugContext));
}
