// The full start under Xvfb: the real OpenGL probe and the start-up report.
#include "support/StartupScenario.h"
#include "TestSupport/WaitBounds.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/graphics3d/GpuInfo.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/util/StringUtil.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/OpenGLDebugLog.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>

#include <memory>

using Manager = CVeltranoLifetimeManager;
using testing::HasSubstr;

namespace {

// A current context of the program's format in this process.
class OwnContext
{
public:
    OwnContext()
    {
        // The surface type and format have to be set before create(), which makes the native
        // window from them. Window and context get the same format so that the context can be made
        // current on it.
        m_Window.setSurfaceType(QSurface::OpenGLSurface);
        m_Window.setFormat(getDefaultSurfaceFormat());
        m_Window.create();
        m_Context.setFormat(getDefaultSurfaceFormat());
        // makeCurrent() is tried only after a successful create(). The result is kept in a flag
        // because a constructor cannot return it; users assert isCurrent() before they query
        // anything.
        m_Current = m_Context.create() && m_Context.makeCurrent(&m_Window);
    }
    // Releases the context while the window still exists. The members are then destroyed in
    // reverse order, context first, so the window outlives it.
    ~OwnContext() { m_Context.doneCurrent(); }
    bool isCurrent() const { return m_Current; }
    // Needs the context to be current, as do the other GL queries; the driver's string is copied
    // into the QString.
    QString text(GLenum name) { return QString::fromLatin1(reinterpret_cast<const char*>(m_Context.functions()->glGetString(name))); }
    GLint integer(GLenum name)
    {
        // Stays 0 when the driver does not accept the name, since glGetIntegerv then leaves the
        // variable untouched.
        GLint value = 0;
        m_Context.functions()->glGetIntegerv(name, &value);
        return value;
    }

private:
    QWindow m_Window;
    QOpenGLContext m_Context;
    bool m_Current = false;
};

using StartupScenario::text;

} // namespace

// Started by name from the FreshStartCreatesTheOptionFilesAndReportsTheSystemInOrder test below,
// which then checks the exit code and the files and log left in the home folder.
STARTUP_SCENARIO(FreshStart)
{
    int notFound = 0;
    QObject context;
    // Connected before initPrepare(), so messages from the first step on are seen. The direct
    // connection counts at the moment of emission without an event loop, and `context` ends the
    // connection before `notFound` goes out of scope.
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &context,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString, auto) {
                         // The comparison adds 0 or 1, so this counts the messages with that
                         // identifier.
                         notFound += identifier == QLatin1String("VT_FileNotFound");
                     },
                     Qt::DirectConnection);
    Manager* manager = Manager::instance();
    // The three steps run in this order, and the main window and the manager's objects are checked
    // after the last one.
    manager->initPrepare();
    manager->showGUI();
    manager->initComplete();
    ASSERT_NE(manager->getMainWindow(), nullptr);
    EXPECT_TRUE(manager->getMainWindow()->isVisible());
    EXPECT_NE(Manager::getOptions(), nullptr);
    EXPECT_NE(Manager::getInputOptions(), nullptr);
    EXPECT_NE(Manager::getEnvironment(), nullptr);
    EXPECT_NE(Manager::getMessageManager(), nullptr);
    EXPECT_NE(Manager::getSystemControllerList(), nullptr);
    EXPECT_NE(Manager::getContextManager(), nullptr);
    EXPECT_NE(Manager::getUndoStack(), nullptr);
    EXPECT_EQ(notFound, 0);
    const auto& recent = manager->getMostRecentlyUsedActions();
    ASSERT_EQ(recent.size(), 4);
    // Object names count from 01 and the stored index from 0, so the last of four actions is "04"
    // with the data 3.
    EXPECT_EQ(recent.last()->objectName(), QStringLiteral("action_fileMostRecentlyUsed04"));
    EXPECT_EQ(recent.last()->data().toInt(), 3);
    // A value for the outer test to find: it reads 42 from Veltrano.ini after the exit, which
    // shows that a changed option reaches the file.
    Manager::getOptions()->getRequestLogMaxSizeInMB()->setValue(42);

    // Plays the part of the closing main window. Afterwards the getters must return null instead
    // of pointers to destroyed objects.
    manager->process_mainWindowDestroying(manager->getMainWindow());
    EXPECT_EQ(manager->getMainWindow(), nullptr);
    EXPECT_EQ(Manager::getOptions(), nullptr);
    EXPECT_EQ(Manager::getInputOptions(), nullptr);
    EXPECT_EQ(Manager::getGlobalOptions(), nullptr);
    EXPECT_EQ(Manager::getEnvironment(), nullptr);
    EXPECT_EQ(Manager::getMessageManager(), nullptr);
    EXPECT_EQ(Manager::getSystemControllerList(), nullptr);
    EXPECT_EQ(Manager::getContextManager(), nullptr);
    EXPECT_EQ(Manager::getUndoStack(), nullptr);
}

TEST(StartUp, FreshStartCreatesTheOptionFilesAndReportsTheSystemInOrder)
{
    QTemporaryDir home;
    // A made-up graphics adapter.
    const QString device = home.filePath(QStringLiteral("sys/class/drm/card0/device/"));
    ASSERT_TRUE(QDir().mkpath(device));
    // One file per property, each value ending in a newline as sysfs writes it. The memory size is
    // in bytes: 17163091968 / 1048576 = 16368 MiB.
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"vendor", "0x1002\n"},
                                      {"device", "0x73bf\n"},
                                      {"mem_info_vram_total", "17163091968\n"}}) {
        QFile file(device + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value);
    }
    StartupScenario::Options options;
    // Points the started scenario at the made-up adapter. CGpuInfo below reads the same folder, so
    // the expected texts and the log rest on the same data whatever hardware the machine has.
    options.gpuRoot = home.filePath(QStringLiteral("sys"));
    const auto result = StartupScenario::run("FreshStart", home.path(), options);
    ASSERT_EQ(result.exitCode, 0) << text(result.output);

    const QString config = StartupScenario::documents(home.path()) + QStringLiteral("Config/");
    EXPECT_TRUE(QFile::exists(StartupScenario::globalConfig(home.path()) + QStringLiteral("GlobalSettings.ini")));
    EXPECT_TRUE(QFile::exists(config + QStringLiteral("InputOptions.ini")));
    const QSettings options_(config + QStringLiteral("Veltrano.ini"), QSettings::IniFormat);
    EXPECT_EQ(options_.value(QStringLiteral("Preferences/Language")).toString(), QStringLiteral("en"));
    // The number set by the scenario before it closed, read back from the file.
    EXPECT_EQ(options_.value(QStringLiteral("RequestLog/MaxSizeInMB")).toInt(), 42);

    // The driver's strings and limits differ between machines, so they are queried here from a
    // context of the same format and put into the expected texts.
    OwnContext own;
    ASSERT_TRUE(own.isCurrent());
    const CGpuInfo gpus(home.filePath(QStringLiteral("sys")));
    ASSERT_EQ(gpus.numberOfGPUs(), 1);
    const QString log = StartupScenario::readText(StartupScenario::documents(home.path()) + QStringLiteral("Log/application.log"));
    // The sequence matters: each entry is searched for behind the one before it. Texts that vary
    // by machine are cut off before the varying part or filled in from the queries above.
    const QString expectedInOrder[] = {
        QString(65, QLatin1Char('=')) + QStringLiteral(" "),
        QStringLiteral(" Quorvale Veltrano, version 5.0.1.65 "),
        QStringLiteral("Veltrano is running on"),
        QStringLiteral("OpenGL versions supported by this system:"),
        QStringLiteral("OpenGL features supported by this system:"),
        QStringLiteral("   maxTextureSize - %1").arg(own.integer(GL_MAX_TEXTURE_SIZE)),
        QStringLiteral("OpenGL point size minimum = "),
        QStringLiteral("Required OpenGL version: 3.2 Core Profile"),
        QStringLiteral("Used OpenGL version: "),
        QStringLiteral("OpenGL driver vendor: %1 %2, version %3")
            .arg(own.text(GL_VENDOR), own.text(GL_RENDERER), own.text(GL_VERSION)),
        QStringLiteral("   GPU 1: "),
        QStringLiteral("      Device description    : %1 ").arg(gpus.deviceDescription(0)),
        QStringLiteral("      Dedicated video memory: %1 ")
            .arg(TLV_Common::CStringUtil::fileSizeToString(gpus.dedicatedVideoMemory(0), 2, false, QLocale::c())),
        QStringLiteral("Available screens: "),
        QStringLiteral("Parsing command line"),
        QStringLiteral("Loading global options from %1GlobalSettings.ini.")
            .arg(QDir::toNativeSeparators(StartupScenario::globalConfig(home.path()))),
        QStringLiteral("Loading Veltrano3 options from %1Veltrano.ini.").arg(config),
        QStringLiteral("Loading Veltrano3 input options from %1InputOptions.ini.").arg(config),
        QStringLiteral("Storing temporary Veltrano3 files in"),
        QStringLiteral("Loading Qt plugins from"),
        QStringLiteral("Loading custom ui widgets from"),
        QStringLiteral("   Style = \""),
        QStringLiteral("Loading en messages from"),
        QStringLiteral("   Message database has "),
    };
    int at = 0;
    for (const QString& expected : expectedInOrder) {
        // Searches from the end of the last hit. A text of 20 characters found at 100 moves the
        // start to 120, so an entry that occurs just earlier in the log counts as missing.
        const int found = log.indexOf(expected, at);
        EXPECT_GE(found, 0) << "missing after position " << at << ": " << text(expected) << "\n" << text(log);
        // After a miss the position stays where it was, so one absent line does not make the lines
        // after it fail as well.
        if (found >= 0)
            at = found + expected.size();
    }
    const QRegularExpression used(QStringLiteral("Used OpenGL version: (\\d+)\\.(\\d+) Core Profile"));
    const auto match = used.match(log);
    ASSERT_TRUE(match.hasMatch()) << text(log);
    // Major and minor become one number, so 3.2 is 32 and 4.6 is 46, and a single comparison
    // covers the required 3.2.
    EXPECT_GE(match.captured(1).toInt() * 10 + match.captured(2).toInt(), 32);
    // The first digit must not be 0, so an empty message database fails although its line is
    // present.
    EXPECT_THAT(text(log), testing::ContainsRegex("Message database has [1-9][0-9]* entries\\."));
}

TEST(OpenGLProbe, FindsTheGrantedVersionAndFeaturesOfTheCurrentContext)
{
    setOpenGLMajorVersion(0);
    // The probe has to run before the questions that follow, which report what it found.
    probeOpenGLVersion();
    EXPECT_TRUE(isOpenGLVersionSufficient()) << text(getUsedOpenGLVersionText());
    EXPECT_EQ(getOpenGLProfile(), QSurfaceFormat::CoreProfile);

    // A second context of the program's default format supplies the limits to compare with; it
    // stays current until the end of the test, as the queries need it.
    OwnContext own;
    ASSERT_TRUE(own.isCurrent());
    const QString features = getOpenGLFeaturesText();
    const std::pair<const char*, GLenum> queried[] = {
        {"maxVertexUniformComponents", GL_MAX_VERTEX_UNIFORM_COMPONENTS},
        {"maxFragmentUniformComponents", GL_MAX_FRAGMENT_UNIFORM_COMPONENTS},
        {"maxElementsVertices", GL_MAX_ELEMENTS_VERTICES},
        {"maxElementsIndices", GL_MAX_ELEMENTS_INDICES},
        {"maxVertexAttribs", GL_MAX_VERTEX_ATTRIBS},
        {"maxDrawBuffers", GL_MAX_DRAW_BUFFERS},
        {"maxTextureSize", GL_MAX_TEXTURE_SIZE},
        {"max3DTextureSize", GL_MAX_3D_TEXTURE_SIZE},
    };
    // The expected text begins with a line break and three spaces, so the name has to start its
    // line and cannot match inside a longer one.
    for (const auto& feature : queried)
        EXPECT_THAT(text(features),
                    HasSubstr(text(QStringLiteral("\n   %1 - %2").arg(QLatin1String(feature.first)).arg(own.integer(feature.second)))));
    EXPECT_THAT(text(features), HasSubstr("OpenGLDebugLogger - "));

    // The entry's probe keeps the driver's report for the start-up report.
    COpenGLReport report;
    // The report is filled through the reference; the fields compared below mean something only
    // when this returns true.
    ASSERT_TRUE(probedOpenGLReport(report));
    EXPECT_EQ(report.vendor, own.text(GL_VENDOR));
    EXPECT_EQ(report.renderer, own.text(GL_RENDERER));
    EXPECT_THAT(text(report.details), HasSubstr("   maxTextureSize - " + std::to_string(own.integer(GL_MAX_TEXTURE_SIZE))));
    EXPECT_THAT(text(report.details), HasSubstr("OpenGL point size minimum = "));
}

// The OpenGL debug log: a debug context of its own whose driver messages land
// in "OpenGL.log" of the log folder.
namespace {

QString writtenOpenGLLog()
{
    // Reads the file from disk at each call. A file that cannot be opened yet gives an empty text,
    // so callers can poll for a line before the log exists.
    QFile file(TLV_Common::CApplicationEnvironment().logPath() + QStringLiteral("OpenGL.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Run by name from the test at the end, with a temporary home folder of its own.
STARTUP_SCENARIO(OpenGLDebugLogRecordsTheDriversMessages)
{
    // A copy of the default format with the debug flag added; OpenGL promises debug messages only
    // for a context created with it.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setOption(QSurfaceFormat::DebugContext);
    COpenGLDebugLog log;
    ASSERT_TRUE(log.start(format)) << writtenOpenGLLog().toStdString();
    EXPECT_TRUE(log.isLogging());
    // The file is polled rather than read once, since the line need not be there when start()
    // returns. qWaitFor() processes events meanwhile and stops at the first success.
    ASSERT_TRUE(QTest::qWaitFor([] { return writtenOpenGLLog().contains(QLatin1String("Debug context: yes")); },
                                TestSupport::WaitBoundMs))
        << writtenOpenGLLog().toStdString();
    EXPECT_TRUE(writtenOpenGLLog().contains(QLatin1String("OpenGL debug output of "))) << writtenOpenGLLog().toStdString();

    // A call the driver refuses is reported through the context's debug output.
    ASSERT_TRUE(log.context()->makeCurrent(log.surface()));
    log.context()->functions()->glEnable(0x1234);
    // Fetching the error clears it, so it does not remain set in the log's context.
    log.context()->functions()->glGetError();
    log.context()->doneCurrent();
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            // One read serves both searches, so the two lines are looked for in the same state of
            // the file.
            const QString text = writtenOpenGLLog();
            return text.contains(QLatin1String("Source  : OpenGL API")) &&
                   text.contains(QLatin1String("Type    : error"));
        },
        TestSupport::WaitBoundMs))
        << writtenOpenGLLog().toStdString();
}

TEST(OpenGLDebugLog, RecordsTheDriversMessagesOfItsDebugContext)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("OpenGLDebugLogRecordsTheDriversMessages", home.path());
    // Checked before the exit code, which says nothing about a scenario that did not come to its
    // end.
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}
