// The start-up probe asks Qt's shared context, made with the application,
// instead of making a context of its own: run in a child process, which sets
// the attribute before its application exists as the program does.
#include "Veltrano3/startup/OpenGLCheck.h"

#include "TestSupport/ProcessEntry.h"
#include "TestSupport/WaitBounds.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QWindow>

#include <gmock/gmock.h>

#include <cstdio>

namespace {

int probeBesideTheSharedContext(int argc, char** argv)
{
    // Attribute and default format must both precede the QApplication, whose constructor makes the
    // shared context from them. Set later, they would not shape that context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());
    QApplication application(argc, argv);
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    // Probed before this function makes a context of its own, so the report owes nothing to that
    // one.
    probeOpenGLVersion();
    COpenGLReport report;
    const bool probed = probedOpenGLReport(report);
    const int probedMajor = getOpenGLMajorVersion();
    const int probedMinor = getOpenGLMinorVersion();
    const bool core = getOpenGLProfile() == QSurfaceFormat::CoreProfile;
    // Must be read before own is made current below, or it would be true whatever the probe left
    // behind.
    const bool leftCurrent = QOpenGLContext::currentContext() != nullptr;

    // What a context of the program's own reads on the same driver.
    QWindow window;
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.setGeometry(-1, -1, 1, 1);
    // Creates the native window without showing it; makeCurrent needs such a surface.
    window.create();
    QOpenGLContext own;
    own.setFormat(getProcessSurfaceFormat());
    const bool ownCurrent = own.create() && own.makeCurrent(&window);
    // Size and vendor stay 0 and empty if the own context cannot be made current; the parent then
    // fails on the empty vendor.
    GLint textureSize = 0;
    QString vendor;
    if (ownCurrent) {
        own.functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
        vendor = QString::fromLatin1(reinterpret_cast<const char*>(own.functions()->glGetString(GL_VENDOR)));
    }
    // The parent finds the fields by name. The version fields end at a space, but a vendor text
    // may hold spaces, so ownvendor ends where " vendor=" begins and vendor ends at the line
    // break.
    std::printf("shared=%d probed=%d version=%d.%d ownversion=%d.%d core=%d leftcurrent=%d ownvendor=%s vendor=%s\n"
                "%s",
                shared && shared->isValid() ? 1 : 0, probed ? 1 : 0, probedMajor, probedMinor,
                own.format().majorVersion(), own.format().minorVersion(), core ? 1 : 0, leftCurrent ? 1 : 0,
                vendor.toLocal8Bit().constData(), report.vendor.toLocal8Bit().constData(),
                report.details.toLocal8Bit().constData());
    // Printed on a line of its own after the report's details, under a name that cannot be taken
    // for their maxTextureSize line.
    std::printf("owntexturesize=%d\n", int(textureSize));
    std::fflush(stdout);
    return 0;
}

const TestSupport::ProcessEntryRegistrar g_SharedProbe("ProbeBesideTheSharedContext", &probeBesideTheSharedContext);

} // namespace

TEST(OpenGLProbe, ReadsQtsSharedContextLikeAContextOfItsOwn)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESTSUPPORT_PROCESS_ENTRY"), QStringLiteral("ProbeBesideTheSharedContext"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(child.waitForFinished(TestSupport::ProcessWaitBoundMs));
    const std::string output = QString::fromLocal8Bit(child.readAllStandardOutput()).toStdString();
    ASSERT_EQ(child.exitCode(), 0) << output;
    // The trailing space closes the last value, so probed=1 cannot match a longer number.
    EXPECT_THAT(output, testing::HasSubstr("shared=1 probed=1 "));
    EXPECT_THAT(output, testing::HasSubstr(" core=1 leftcurrent=0 "));
    // The version Qt's context was granted is the one a context of the
    // program's format gets, and the driver's texts come from it.
    const auto at = output.find(" version=") + 1;
    // The search for " version=" above includes the space, which keeps it from matching inside
    // "ownversion="; adding 1 steps over that space.
    const auto ownAt = output.find("ownversion=");
    ASSERT_NE(ownAt, std::string::npos) << output;
    // Skips the 8 characters of "version=" and stops at the next space: "version=4.5 own" gives
    // "4.5". The next line does the same with the 11 characters of "ownversion=".
    const std::string probed = output.substr(at + 8, output.find(' ', at) - at - 8);
    const std::string own = output.substr(ownAt + 11, output.find(' ', ownAt) - ownAt - 11);
    EXPECT_EQ(probed, own) << output;
    const auto vendorAt = output.find("ownvendor=");
    const auto vendorEnd = output.find(" vendor=", vendorAt);
    // Cut at " vendor=" instead of the first space, so a vendor of several words is kept whole.
    const std::string ownVendor = output.substr(vendorAt + 10, vendorEnd - vendorAt - 10);
    EXPECT_FALSE(ownVendor.empty()) << output;
    EXPECT_THAT(output, testing::HasSubstr(" vendor=" + ownVendor + "\n")) << output;
    const auto sizeAt = output.find("owntexturesize=");
    ASSERT_NE(sizeAt, std::string::npos) << output;
    const std::string size = output.substr(sizeAt + 15, output.find('\n', sizeAt) - sizeAt - 15);
    // The number sits between fixed text and a line break, so 1638 would not match a reported
    // 16384. The detail line thus has to agree exactly with what the own context read.
    EXPECT_THAT(output, testing::HasSubstr("   maxTextureSize - " + size + "\n")) << output;
}
