// gtest main for tests that need a QApplication.
#include "TestSupport/ProcessEntry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSurfaceFormat>

#include <gmock/gmock.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

// Qt 5.15's offscreen platform never frees its screen; LeakSanitizer's stacks
// through Qt are two frames deep, so the suppressions name Qt's libraries.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:libQt5Gui.so\n"
           "leak:libQt5Core.so\n";
}
#endif

int main(int argc, char** argv)
{
    // Test discovery runs the binary without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        QFile::setPermissions(QString::fromLocal8Bit(runtime),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A child process started by a test for an entry of its own.
    if (const TestSupport::ProcessEntry entry = TestSupport::processEntryFromEnvironment())
        return entry(argc, argv);
    // GL tests run with xcb under Xvfb and ask for what the program asks for.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        QSurfaceFormat format;
        format.setVersion(3, 2);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        QSurfaceFormat::setDefaultFormat(format);
    }
#if defined(__SANITIZE_ADDRESS__)
    // What Qt allocates while it starts and never frees is left out of the leak
    // check right away: matching such a leak against the suppressions at exit
    // symbolises its stack, which cost every test case about a second.
    __lsan_disable();
#endif
    QApplication app(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
