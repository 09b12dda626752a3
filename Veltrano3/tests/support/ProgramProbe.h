#pragma once

// End-to-end tests start the simulator program and the real program, each a
// QProcess; a probe preloaded into the program (VELTRANO_NAVIGATOR_PROBE_LIBRARY)
// writes what it shows to a JSON report that these helpers read.
#include "QorSim/LoopbackAddress.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <string>

namespace ProgramProbe {

// The environment of a program run in a fresh home folder of its own, so no
// user setting or folder of the machine leaks into a test.
inline QProcessEnvironment freshHomeEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("TMPDIR"), home);
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    return environment;
}

inline QJsonObject readReport(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The report's entry of one watched object (its name as the probe was given it).
inline QJsonObject reportedObject(const QJsonObject& report, const QString& name)
{
    return report.value("objects").toObject().value(name).toObject();
}

// The "text" of each row.
inline QStringList texts(const QJsonArray& rows)
{
    QStringList result;
    for (const QJsonValue& row : rows)
        result << row.toObject().value("text").toString();
    return result;
}

inline QJsonArray childrenNamed(const QJsonArray& rows, const QString& text)
{
    for (const QJsonValue& row : rows)
        if (row.toObject().value("text").toString() == text)
            return row.toObject().value("children").toArray();
    return QJsonArray();
}

// The centre of the navigator's row `text` below the first controller's row
// `container` (of the container's own row when `text` is empty); undefined
// while that row is missing or folded away, so that a wait goes on.
inline QJsonValue navigatorRowCentre(const QJsonObject& state, const QString& container, const QString& text)
{
    const QJsonArray containers = state.value("rows").toArray().at(0).toObject().value("children").toArray();
    const QJsonArray rows = text.isEmpty() ? containers : childrenNamed(containers, container);
    for (const QJsonValue& row : rows)
        if (row.toObject().value("text").toString() == (text.isEmpty() ? container : text))
            return row.toObject().value("centre");
    return QJsonValue(QJsonValue::Undefined);
}

inline QPoint pointOf(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    return QPoint(pair.at(0).toInt(), pair.at(1).toInt());
}

inline bool runTool(const QString& command)
{
    QProcess tool;
    tool.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return tool.waitForFinished(TestSupport::WaitBoundMs) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

inline bool xdotool(const QString& arguments)
{
    return runTool(QStringLiteral("xdotool ") + arguments);
}

// A reported text without its mnemonic ampersands.
inline QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The entry of a reported menu whose text starts so, ampersands dropped.
inline QJsonObject menuEntry(const QJsonArray& entries, const QString& start)
{
    for (const QJsonValue& entry : entries)
        if (plain(entry.toObject().value("text").toString()).startsWith(start))
            return entry.toObject();
    return QJsonObject();
}

// The one vector editor the program shows.
inline QJsonObject editorOf(const QJsonObject& state)
{
    const QJsonArray editors = state.value("editors").toArray();
    return editors.size() == 1 ? editors.at(0).toObject() : QJsonObject();
}

inline int selectedIn(const QJsonObject& state)
{
    return editorOf(state).value("selected").toInt(-1);
}

// The navigator's row along the path of texts below the controller's row.
inline QJsonObject navigatorRow(const QJsonObject& state, const QStringList& path)
{
    const QJsonArray controllers = state.value("rows").toArray();
    if (controllers.size() != 1)
        return QJsonObject();
    QJsonObject row = controllers.at(0).toObject();
    for (const QString& text : path) {
        QJsonObject next;
        for (const QJsonValue& child : row.value("children").toArray())
            if (child.toObject().value("text").toString() == text) {
                next = child.toObject();
                break;
            }
        if (next.isEmpty())
            return QJsonObject();
        row = next;
    }
    return row;
}

inline QStringList childTexts(const QJsonObject& state, const QStringList& path)
{
    return texts(navigatorRow(state, path).value("children").toArray());
}

// What a process's threads are doing, for the message of a test that found it
// stuck: their stacks when gdb is installed, else the kernel's view of each
// thread (its state and the system call it waits in).
inline std::string threadsOf(qint64 pid)
{
    if (pid <= 0)
        return "(no process)\n";
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    if (!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        tool.start(QStringLiteral("gdb"), {QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-p"),
                                          QString::number(pid), QStringLiteral("-ex"),
                                          QStringLiteral("thread apply all bt")});
    else
        tool.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("for t in /proc/%1/task/*; do echo \"$t $(cat $t/comm) "
                                                         "$(cut -d' ' -f3 $t/stat) $(cat $t/syscall)\"; done")
                                              .arg(pid)});
    if (!tool.waitForFinished(TestSupport::WaitBoundMs))
        tool.kill();
    tool.waitForFinished(5000);
    return tool.readAll().toStdString();
}

// A real mouse click on the X server.
inline bool click(const QPoint& at)
{
    return runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click 1").arg(at.x()).arg(at.y()));
}

// The whole X screen as the server shows it: one image of the root window of
// the display the programs started now use (a test may start a screen of its
// own), read by ImageMagick's "import". Not "xwd -root": where the screen holds
// windows of more than one visual (the program's windows have an alpha
// channel, the root has none), xwd puts its image together window by window
// and leaves out a window that lies wholly inside another one of the
// program's, so that a floating dock over the main window looks undrawn.
inline QImage screenImage()
{
    QProcess tool;
    tool.start(QStringLiteral("import"),
               {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!tool.waitForFinished(TestSupport::WaitBoundMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        return QImage();
    }
    return QImage::fromData(tool.readAllStandardOutput(), "PNG");
}

// The path of a file in the build's test artefacts.
inline QString artefactPath(const QString& name)
{
    const QString artefacts = qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/test-artefacts");
    QDir().mkpath(artefacts);
    return artefacts + QLatin1Char('/') + name;
}

// A screenshot of the whole X screen into the build's test artefacts; its path.
inline QString screenshot(const QString& name)
{
    const QString file = artefactPath(name);
    QFile::remove(file);
    screenImage().save(file);
    return file;
}

// The simulator program and the real program, with the program's home in a
// temporary folder; both are stopped with SIGTERM at the end.
class EndToEndTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QProcess* process : {&program, &simulator})
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGTERM);
                if (!process->waitForFinished(10000))
                    process->kill();
                process->waitForFinished(5000);
            }
    }

    // Starts "qorsim" on an address of its own with `options`; the program's
    // controller identifier ("QOR#<address>:<port>"), empty when it does not serve.
    QString startSimulator(const QStringList& options)
    {
        simulator.setProcessChannelMode(QProcess::MergedChannels);
        simulator.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/qorsim"),
                        QStringList{QStringLiteral("--address"),
                                    QString::fromStdString(QorSim::uniqueLoopbackAddress()),
                                    QStringLiteral("--discovery-port"), QStringLiteral("0"),
                                    QStringLiteral("--remote-control-port"), QStringLiteral("0")} +
                            options);
        if (!simulator.waitForReadyRead(TestSupport::WaitBoundMs))
            return QString();
        const QString announcement = QString::fromLocal8Bit(simulator.readLine());
        const QRegularExpressionMatch served =
            QRegularExpression(QStringLiteral(" on ([0-9.]+): discovery ([0-9]+)/udp.* Remote Control ([0-9]+)/tcp"))
                    .match(announcement);
        if (!served.hasMatch())
            return QString();
        address = served.captured(1);
        remoteControlPort = served.captured(3);
        return QStringLiteral("QOR#%1:%2").arg(served.captured(1), served.captured(2));
    }

    // Starts the program with the probe, the quit question switched off.
    // `objects` names the widgets and actions the probe reports.
    bool startProgram(const QStringList& arguments, const QStringList& objects = QStringList())
    {
        reportFile = home.filePath(QStringLiteral("navigator.json"));
        {
            QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                             QSettings::IniFormat);
            seeded.setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
        }
        QProcessEnvironment environment = freshHomeEnvironment(home.path());
        // Beside what the test was given: the sanitizer build keeps Mesa loaded so.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_NAVIGATOR_PROBE_LIBRARY " ")
                                                             + environment.value(QStringLiteral("LD_PRELOAD")));
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE"), reportFile);
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE_OBJECTS"), objects.join(QLatin1Char(',')));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Veltrano"), arguments);
        return program.waitForStarted(TestSupport::WaitBoundMs);
    }

    // Waits for a report the predicate accepts; the last report read stays in `report`.
    bool waitForReport(const std::function<bool(const QJsonObject&)>& accepted,
                       int milliseconds = TestSupport::WaitBoundMs)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            report = readReport(reportFile);
            if (accepted(report))
                return true;
            program.waitForFinished(100);
        } while (timer.elapsed() < milliseconds && program.state() == QProcess::Running);
        return false;
    }

    // Stops the program as a session ends it; true when it ended cleanly.
    bool stopProgram()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        return program.waitForFinished(TestSupport::WaitBoundMs) && program.exitStatus() == QProcess::NormalExit &&
               program.exitCode() == 0;
    }

    QTemporaryDir home;
    QProcess simulator;
    QProcess program;
    QString address;
    QString remoteControlPort; // the simulator's TCP port, beside the discovery port in the identifier
    QString reportFile;
    QJsonObject report;
};

} // namespace ProgramProbe
