/*
 * Finds a Python interpreter and runs scripts in it as a child process. The search uses the same
 * runner as the tests, so an interpreter is accepted only after it has really imported the
 * requested modules.
 */
#include "util/Python3.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace TestPython {

Result runScript(const QString& python, const QString& script, const QStringList& arguments,
                 const QByteArray& input)
{
    Result result;
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), script} + arguments);
    // The untouched result says not started, with exit code -1.
    if (!process.waitForStarted(10000))
        return result;
    result.started = true;
    process.write(input);
    // The end of input lets a script that reads standard input to its end finish.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString findPython3(const QStringList& modules)
{
    QStringList candidates;
    const QString configured = qEnvironmentVariable("VELTRANO_PYTHON3");
    if (!configured.isEmpty())
        candidates << configured;
    candidates << QStringLiteral("/usr/bin/python3");
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;

    // Importing sys first keeps the script valid when no modules are requested.
    QString imports = QStringLiteral("import sys");
    for (const QString& module : modules)
        imports += QStringLiteral("; import ") + module;
    for (const QString& candidate : candidates) {
        if (!QFileInfo(candidate).isExecutable())
            continue;
        // A failed import ends Python with a nonzero code.
        if (runScript(candidate, imports).exitCode == 0)
            return candidate;
    }
    return QString();
}

} // namespace TestPython
