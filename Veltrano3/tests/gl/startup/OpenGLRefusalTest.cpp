// The start-up refuses a graphics system below OpenGL 3.2: run in a child
// process under Xvfb with Mesa told to offer 3.1.
#include "Veltrano3/startup/ProgramEntry.h"

#include "TestSupport/ModalAnswer.h"
#include "TestSupport/ProcessEntry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstdio>

namespace {

// Runs in the child process. The callback given to runVeltrano sets up an answer for the message
// box, and what it saw goes to standard output with the return value, because the parent test can
// read only that.
int startWithOldOpenGL(int argc, char** argv)
{
    QString seen;
    const int result = runVeltrano(argc, argv, [&seen] {
        // Handles only a QMessageBox; for another widget it returns false and leaves seen
        // untouched. The reference to seen stays valid because seen is declared outside the call
        // to runVeltrano.
        auto* answer = new TestSupport::ModalAnswer([&seen](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            // The box is read before the click, since the click ends it. The buttons are printed
            // as the number of their flags, so Abort alone gives 262144.
            seen = QStringLiteral("title=%1\nbuttons=%2\ndefault=%3\ntext=%4\n")
                       .arg(box->windowTitle())
                       .arg(int(box->standardButtons()))
                       .arg(static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Abort) ? 1 : 0)
                       .arg(box->text());
            box->button(QMessageBox::Abort)->click();
            return true;
        }, 30000);
        // Owned by the application object from here on, which deletes it at its own end.
        answer->setParent(qApp);
    });
    std::printf("result=%d\n%s", result, seen.toLocal8Bit().constData());
    std::fflush(stdout);
    // Zero even when runVeltrano refuses: the exit code only says that the entry ran to its end,
    // the result line carries the refusal.
    return 0;
}

// The name must equal the TESTSUPPORT_PROCESS_ENTRY value that the test below sets.
const TestSupport::ProcessEntryRegistrar g_OldOpenGL("StartWithOldOpenGL", &startWithOldOpenGL);

} // namespace

TEST(OpenGLRefusal, OldOpenGLGetsTheCriticalBoxAndMinusOneWithoutOptionFiles)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESTSUPPORT_PROCESS_ENTRY"), QStringLiteral("StartWithOldOpenGL"));
    environment.insert(QStringLiteral("MESA_GL_VERSION_OVERRIDE"), QStringLiteral("3.1"));
    // Home, configuration and data all lie under the temporary folder, so the search for option
    // files at the end covers them. An inherited XDG_DOCUMENTS_DIR could lead outside it and is
    // removed.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(child.waitForFinished(TestSupport::ProcessWaitBoundMs));
    const std::string output = QString::fromLocal8Bit(child.readAllStandardOutput()).toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    // The line break belongs to the match, so a result such as -10 would not pass.
    EXPECT_THAT(output, testing::HasSubstr("result=-1\n"));
    EXPECT_THAT(output, testing::HasSubstr("title=Veltrano Critical Error\n"));
    EXPECT_THAT(output, testing::HasSubstr("buttons=" + std::to_string(int(QMessageBox::Abort)) + "\ndefault=1\n"));
    EXPECT_THAT(output, testing::ContainsRegex("at least OpenGL version 3\\.2\\. This system has support for OpenGL "
                                               "version (3\\.1|0\\.0) only\\. "));
    QStringList files;
    for (QDirIterator it(home.path(), {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
}
