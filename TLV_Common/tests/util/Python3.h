#pragma once

#include <QString>
#include <QStringList>

namespace TestPython {

// The first python3 that can import every module in 'modules': the one named
// by VELTRANO_PYTHON3, then Debian's /usr/bin/python3 (where python3-numpy
// installs), then python3 on PATH. Empty when there is none.
QString findPython3(const QStringList& modules = {});

struct Result
{
    bool started = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs 'script' with 'python', feeding 'input' on standard input.
Result runScript(const QString& python, const QString& script, const QStringList& arguments = {},
                 const QByteArray& input = {});

} // namespace TestPython
