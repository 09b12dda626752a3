/*
 * Checks how Qt messages become log lines, first as plain text and then through the installed
 * message handler. The text is tested by calling debugOutputLine() with a fixed time and place, so
 * whole lines can be compared. The handler is tested in child processes, because it writes to
 * standard error and a fatal message ends the process. What a child installs or sets in its
 * environment does not reach the other tests.
 */
#include "Veltrano3/startup/DebugOutput.h"

#include <QtGlobal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

struct LineCase
{
    QtMsgType type;
    // May be null, as in a message without a known function; the line then says Unknown.
    const char* function;
    const char* expected;
};

} // namespace

TEST(DebugOutput, WritesOneLineWithLabelPlaceAndFunction)
{
    // One-digit values show the padding: 9, 5, 7 and 42 become 09:05:07:042.
    const QTime time(9, 5, 7, 42);
    const LineCase cases[] = {
        {QtWarningMsg, "fn", "09:05:07:042 WARNING: x   (File: f.cpp, Line: 12, Function: fn)\n"},
        {QtDebugMsg, "fn", "09:05:07:042 DEBUG: x   (File: f.cpp, Line: 12, Function: fn)\n"},
        {QtCriticalMsg, "fn", "09:05:07:042 CRITICAL: x   (File: f.cpp, Line: 12, Function: fn)\n"},
        {QtFatalMsg, "fn", "09:05:07:042 FATAL: x   (File: f.cpp, Line: 12, Function: fn)\n"},
        {QtInfoMsg, "fn", "09:05:07:042x   (File: f.cpp, Line: 12, Function: fn)\n"},
        {QtWarningMsg, nullptr, "09:05:07:042 WARNING: x   (File: f.cpp, Line: 12, Function: Unknown)\n"},
    };
    for (const LineCase& c : cases) {
        const QMessageLogContext context("f.cpp", 12, c.function, "default");
        EXPECT_EQ(debugOutputLine(c.type, context, QStringLiteral("x"), time).toStdString(), c.expected);
    }
}

TEST(DebugOutputDeathTest, FatalMessageIsWrittenBeforeTheProcessAborts)
{
    // This style runs the test program anew for the child instead of continuing in a forked copy,
    // which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            qInstallMessageHandler(&debugOutputMessageHandler);
            qFatal("the end");
        },
        " FATAL: the end   \\(File: .*DebugOutputTest\\.cpp, Line: [0-9]+, Function: .*\\)");
}

TEST(DebugOutputDeathTest, WarningGoesToStandardErrorAsExactlyOneLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A warning does not end the process, so the child leaves by itself with code 0, and _Exit
    // skips all cleanup that could write more.
    EXPECT_EXIT(
        {
            qInstallMessageHandler(&debugOutputMessageHandler);
            qWarning("x");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} WARNING: x   \\(File: .*DebugOutputTest\\.cpp, Line: [0-9]+, Function: .*\\)");
}

TEST(DebugOutputDeathTest, DebugAndInformationLinesAppearOnlyWhenAskedFor)
{
    using testing::AllOf;
    using testing::HasSubstr;
    using testing::Not;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable is removed first, as the caller may have set it. Both unwanted texts contain
    // the word quiet, so one condition covers them.
    EXPECT_EXIT(
        {
            qunsetenv("VELTRANO_DEBUG");
            qInstallMessageHandler(&debugOutputMessageHandler);
            qDebug("quiet debug");
            qInfo("quiet information");
            qWarning("loud warning");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        AllOf(HasSubstr(" WARNING: loud warning"), Not(HasSubstr("quiet"))));
    EXPECT_EXIT(
        {
            qputenv("VELTRANO_DEBUG", "1");
            qInstallMessageHandler(&debugOutputMessageHandler);
            qDebug("asked debug");
            qInfo("asked information");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), AllOf(HasSubstr(" DEBUG: asked debug"), HasSubstr("asked information")));
}
