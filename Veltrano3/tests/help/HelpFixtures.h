#pragma once

// Real help files for the help tests, made by qhelpgenerator, and an
// independent look into a collection through the sqlite3 program.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace HelpFixtures {

inline bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

inline bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// A help project of one page "<nameSpace>.html" under the virtual folder "Guide",
// built into 'helpFile' and, when 'collection' is given, a collection that registers it.
inline bool makeHelp(const QString& folder, const QString& nameSpace, const QString& helpFile,
                     const QString& collection = QString())
{
    const QDir dir(folder);
    const QString page = nameSpace + QStringLiteral(".html");
    const QString project = dir.filePath(nameSpace + QStringLiteral(".qhp"));
    if (!writeText(dir.filePath(page),
                   QStringLiteral("<html><head><title>%1</title></head><body><p>Page of %1.</p></body></html>")
                       .arg(nameSpace))
        || !writeText(project, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<QtHelpProject version=\"1.0\"><namespace>%1</namespace>"
                                              "<virtualFolder>Guide</virtualFolder><filterSection>"
                                              "<toc><section title=\"%1\" ref=\"%2\"/></toc>"
                                              "<keywords><keyword name=\"%1\" ref=\"%2\"/></keywords>"
                                              "<files><file>%2</file></files></filterSection></QtHelpProject>\n")
                                   .arg(nameSpace, page)))
        return false;
    if (!runTool(QStringLiteral(VELTRANO_QHELPGENERATOR), {QStringLiteral("-s"), project, QStringLiteral("-o"), helpFile}))
        return false;
    if (collection.isEmpty())
        return true;
    const QString collectionProject = dir.filePath(nameSpace + QStringLiteral(".qhcp"));
    return writeText(collectionProject,
                     QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QHelpCollectionProject "
                                    "version=\"1.0\"><docFiles><register><file>%1</file></register></docFiles>"
                                    "</QHelpCollectionProject>\n")
                         .arg(helpFile))
        && runTool(QStringLiteral(VELTRANO_QHELPGENERATOR),
                   {QStringLiteral("-s"), collectionProject, QStringLiteral("-o"), collection});
}

// The program's own help as the build made it.
inline QString builtHelpFolder()
{
    return qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Documentation/");
}

// Copies the built Veltrano.qch and Veltrano.qhc into 'folder', writable.
inline bool copyBuiltHelp(const QString& folder)
{
    QDir().mkpath(folder);
    for (const char* name : {"Veltrano.qch", "Veltrano.qhc"}) {
        const QString target = QDir(folder).filePath(QLatin1String(name));
        QFile::remove(target);
        if (!QFile::copy(builtHelpFolder() + QLatin1String(name), target))
            return false;
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

// The rows of a query on a collection, "|" between columns, one line each.
inline QStringList sqlite(const QString& collection, const QString& query)
{
    QByteArray output;
    // The engines' indexing threads may hold the collection for a moment.
    if (!runTool(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), collection, query},
                 &output))
        return {QStringLiteral("<sqlite3 failed>")};
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QStringList registeredNamespaces(const QString& collection)
{
    return sqlite(collection, QStringLiteral("select Name from NamespaceTable order by Name"));
}

// Deletes now what a test's objects handed to deleteLater, so that nothing of
// one test outlives it.
inline void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace HelpFixtures
