#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

// The lifetime manager lives once per process: each start-up scenario runs in
// a child process of the test program, with HOME and the XDG folders in a
// temporary folder. The parent looks at the files the child left and at its
// exit code and output; the child checks what only it can see.
namespace StartupScenario {

struct Registrar
{
    Registrar(const char* name, std::function<void()> body);
};

struct Result
{
    bool finished = false;
    int exitCode = -1;
    QString output;
};

struct Options
{
    QStringList arguments;
    // Replaces the message databases of the build.
    QString messagesPath;
    QString translationsPath;
    QString gpuRoot;
    QString language = QStringLiteral("C.UTF-8");
};

Options withArguments(const QStringList& arguments);

Result run(const char* name, const QString& home, const Options& options = Options());
// Starts the child and returns at once, for tests that run children side by
// side; its output channels are merged.
std::unique_ptr<QProcess> start(const char* name, const QString& home, const Options& options = Options());

// Folders as the child sees them.
QString documents(const QString& home);      // .../Documents/Quorvale/Veltrano/
QString globalConfig(const QString& home);   // .../config/Quorvale/Veltrano/Config/
// The build's message databases.
QString buildMessagesPath();

// Sets organisation, application name and version as the program does.
void setApplicationNames();

// Reads a whole text file.
QString readText(const QString& path);

// A text as gtest prints it in messages and matchers.
inline std::string text(const QString& value)
{
    return value.toStdString();
}

// Fails the running test unless the child finished with exit code 0; the
// failure shows the child's output.
void expectSucceeded(const Result& result);

// Runs the scenario in a child with a home folder of its own, as expectSucceeded judges it.
void runInFreshHome(const char* name);

// In a child: destroys the main window through the lifetime manager, as
// closing the program does, so the scenario ends as the program ends.
void shutDown();

} // namespace StartupScenario

#define STARTUP_SCENARIO(name)                                                                                  \
    static void name##Body();                                                                                   \
    static const StartupScenario::Registrar name##Registrar(#name, &name##Body);                               \
    static void name##Body()
