/*
 * Writes the text to a file in a temporary folder, runs xmllint on it without network access and
 * hands back its error output if it fails.
 */
#pragma once

#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// xmllint's verdict on the document, empty when it is well-formed.
inline QString xmllintErrors(const QString& svg)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("job.svg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg.toUtf8()) < 0)
        return QStringLiteral("cannot write ") + path;
    // Closing flushes the buffered text, so that xmllint reads the whole document.
    file.close();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
    // False both when the program cannot be started and when it overruns the bound.
    if (!lint.waitForFinished(TestSupport::WaitBoundMs))
        return QStringLiteral("xmllint did not run: ") + lint.errorString();
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return QString::fromUtf8(lint.readAllStandardError());
    return QString();
}
