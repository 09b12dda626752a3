/*
 * Injects a message into a real OpenGL debug context and checks how COpenGLLog records it, changes
 * mode, stops and is destroyed. The fixture makes an offscreen 3.2 core debug context current
 * before each test body, because initialize() takes no argument and works with the context that is
 * current at that moment. The written entry is read back from OpenGL.log under the log path of the
 * application environment.
 */
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/log/OpenGLLog.h"

#include "log/TemporaryHome.h"

#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <memory>

using TLV_Common::CApplicationEnvironment;
using TLV_Common::COpenGLLog;

namespace {

// KHR_debug constants, so that the test does not depend on a GL header.
constexpr unsigned DebugSourceApplication = 0x824A;
constexpr unsigned DebugTypeError = 0x824C;
constexpr unsigned DebugSeverityHigh = 0x9146;
using DebugMessageInsert = void (*)(unsigned source, unsigned type, unsigned id, unsigned severity,
                                    int length, const char* text);

class OpenGLLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSurfaceFormat format;
        format.setVersion(3, 2);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setOption(QSurfaceFormat::DebugContext);
        m_surface.setFormat(format);
        m_surface.create();
        m_context.setFormat(format);
        ASSERT_TRUE(m_context.create());
        ASSERT_TRUE(m_context.makeCurrent(&m_surface));
        // Message injection and Qt's debug logger both depend on this extension. A failed ASSERT
        // in SetUp() also keeps the test body from running.
        ASSERT_TRUE(m_context.hasExtension("GL_KHR_debug"));
    }

    void TearDown() override { m_context.doneCurrent(); }

    void inject(const char* text)
    {
        auto insert = reinterpret_cast<DebugMessageInsert>(
            m_context.getProcAddress("glDebugMessageInsert"));
        ASSERT_NE(nullptr, insert);
        // A length of -1 tells GL that the text ends at its null character.
        insert(DebugSourceApplication, DebugTypeError, 1, DebugSeverityHigh, -1, text);
    }

    static QStringList readLines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n');
    }

    TemporaryHome m_home;
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
};

} // namespace

TEST_F(OpenGLLogTest, InjectedDebugMessageGivesFourLineEntry)
{
    {
        COpenGLLog log;
        EXPECT_FALSE(log.isLogging());
        ASSERT_TRUE(log.initialize());
        EXPECT_EQ(&m_context, log.getDebugContext());
        // Synchronous mode delivers the message within the inserting GL call, so no event loop has
        // to run before the file is read.
        log.setLoggingMode(QOpenGLDebugLogger::SynchronousLogging);
        log.startLogging();
        ASSERT_TRUE(log.isLogging());
        inject("injected");
    }
    const QStringList lines = readLines(CApplicationEnvironment().logPath() + "OpenGL.log");
    // The heading, four fields and the empty string that split() yields after the final newline
    // make six elements.
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines.at(0).contains("  (")) << lines.at(0).toStdString();
    EXPECT_EQ(QStringList({"   Source  : application", "   Severity: high", "   Type    : error",
                           "   Message : injected", ""}),
              lines.mid(1, 5));
}

TEST_F(OpenGLLogTest, SecondInitializeWithSameContextChangesNothing)
{
    COpenGLLog log;
    ASSERT_TRUE(log.initialize());
    log.startLogging();
    // False here means that nothing was set up again; the running logger must carry on.
    EXPECT_FALSE(log.initialize());
    EXPECT_TRUE(log.isLogging());

    // Changing the mode while logging restarts the logger in the new mode.
    log.setLoggingMode(QOpenGLDebugLogger::SynchronousLogging);
    EXPECT_TRUE(log.isLogging());
    EXPECT_EQ(QOpenGLDebugLogger::SynchronousLogging, log.getLoggingMode());
    log.stopLogging();
    EXPECT_FALSE(log.isLogging());
    log.setLoggingMode(QOpenGLDebugLogger::AsynchronousLogging);
    EXPECT_FALSE(log.isLogging());
}

TEST_F(OpenGLLogTest, DestroyingWithoutCurrentContextDoesNotStopLogger)
{
    auto log = std::make_unique<COpenGLLog>();
    ASSERT_TRUE(log->initialize());
    log->startLogging();
    // The log now has to be destroyed with no context current. Reaching SUCCEED() is the whole
    // check.
    m_context.doneCurrent();
    log.reset();
    SUCCEED();
}
