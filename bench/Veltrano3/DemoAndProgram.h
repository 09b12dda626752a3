#pragma once
// The program `Veltrano` started as a user starts it, against the demo
// controller (`qorsim --demo`), both children of the benchmark, with the
// end-to-end tests' probe preloaded: it reports the navigator's rows, the
// editors and the named widgets to a file, from which the benchmark finds
// where to click (with xdotool). Needs VELTRANO_BINARY_DIR and
// VELTRANO_NAVIGATOR_PROBE_LIBRARY defined, and an X server.
#include "QorSim/LoopbackAddress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <signal.h>

namespace DemoBench {

constexpr int DemoWaitBoundMs = 120000;

inline QJsonObject readReport(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The navigator's row below the controller along the path of texts.
inline QJsonObject navigatorRow(const QJsonObject& state, const QStringList& path)
{
    const QJsonArray controllers = state.value("rows").toArray();
    if (controllers.size() != 1)
        return QJsonObject();
    QJsonObject row = controllers.at(0).toObject();
    for (const QString& text : path) {
        QJsonObject next;
        for (const QJsonValue& child : row.value("children").toArray())
            if (child.toObject().value("text").toString() == text)
                next = child.toObject();
        if (next.isEmpty())
            return QJsonObject();
        row = next;
    }
    return row;
}

inline bool runTool(const QString& command)
{
    QProcess tool;
    tool.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

inline bool click(const QJsonValue& centre)
{
    const QJsonArray pair = centre.toArray();
    if (pair.size() != 2)
        return false;
    return runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click 1").arg(pair.at(0).toInt()).arg(pair.at(1).toInt()));
}

class DemoAndProgram
{
public:
    ~DemoAndProgram()
    {
        for (QProcess* process : {&m_program, &m_simulator})
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGTERM);
                if (!process->waitForFinished(20000))
                    process->kill();
                process->waitForFinished(5000);
            }
    }

    // The demo served, the program connected, "Logo" drawn in the editor. An
    // empty text when all went well, else what failed.
    QString start()
    {
        const QString binaries = QStringLiteral(VELTRANO_BINARY_DIR "/bin/");
        m_simulator.setProcessChannelMode(QProcess::MergedChannels);
        m_simulator.start(binaries + QStringLiteral("qorsim"),
                          {QStringLiteral("--address"), QString::fromStdString(QorSim::uniqueLoopbackAddress()),
                           QStringLiteral("--discovery-port"), QStringLiteral("0"),
                           QStringLiteral("--remote-control-port"), QStringLiteral("0"), QStringLiteral("--demo")});
        if (!m_simulator.waitForReadyRead(30000))
            return QStringLiteral("the demo did not start");
        const QRegularExpressionMatch served = QRegularExpression(QStringLiteral(" on ([0-9.]+): discovery ([0-9]+)/udp"))
                                                   .match(QString::fromLocal8Bit(m_simulator.readLine()));
        if (!served.hasMatch())
            return QStringLiteral("the demo did not announce itself");

        const QString home = m_home.path();
        QSettings(home + QStringLiteral("/Documents/Quorvale/Veltrano/Config/Veltrano.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
        QDir(home).mkpath(QStringLiteral("probe"));
        m_report = home + QStringLiteral("/probe/report.json");
        m_pause = home + QStringLiteral("/probe/pause");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("TMPDIR"), home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_NAVIGATOR_PROBE_LIBRARY));
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE"), m_report);
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE_PAUSE"), m_pause);
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE_OBJECTS"),
                           QStringLiteral("CVeLayersComboBox,VeLayersListView"));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.setStandardOutputFile(QProcess::nullDevice());
        m_program.start(binaries + QStringLiteral("Veltrano"),
                        {QStringLiteral("--controller"),
                         QStringLiteral("QOR#%1:%2").arg(served.captured(1), served.captured(2))});
        if (!m_program.waitForStarted(30000))
            return QStringLiteral("the program did not start");

        const QStringList jobs{QStringLiteral("Jobs")};
        const QStringList logo{QStringLiteral("Jobs"), QStringLiteral("Logo")};
        if (!waitForReport([&](const QJsonObject& state) { return navigatorRow(state, jobs).contains("centre"); }))
            return QStringLiteral("the navigator showed no jobs");
        // A click makes "Jobs" current, the arrow key opens it; an early click
        // may come before the window takes it, so both are repeated.
        QElapsedTimer opening;
        opening.start();
        do {
            if (!click(navigatorRow(m_state, jobs).value("centre")) || !runTool(QStringLiteral("xdotool key Right")))
                return QStringLiteral("xdotool failed");
        } while (!waitForReport([&](const QJsonObject& state) { return navigatorRow(state, logo).contains("centre"); },
                                1000)
                 && opening.elapsed() < DemoWaitBoundMs);
        const auto drawn = [](const QJsonObject& state) {
            const QJsonArray editors = state.value("editors").toArray();
            return editors.size() == 1 && editors.at(0).toObject().value("selectable").toInt() > 0;
        };
        if (!click(navigatorRow(m_state, logo).value("centre")) || !waitForReport(drawn))
            return QStringLiteral("the editor did not draw the job");
        return QString();
    }

    // Checks the layer's row in the editor's "Layers" drop-down and closes it.
    QString showLayer(const QString& layer) { return setLayerShown(layer, true); }

    // Checks or unchecks the layer's row in the editor's "Layers" drop-down,
    // waits until the row reports that state and closes the drop-down.
    QString setLayerShown(const QString& layer, bool shown)
    {
        const auto object = [](const QJsonObject& state, const char* name) {
            return state.value("objects").toObject().value(QLatin1String(name)).toObject();
        };
        const auto row = [&](const QJsonObject& state) {
            for (const QJsonValue& entry : object(state, "VeLayersListView").value("rows").toArray())
                if (entry.toObject().value("text").toString().startsWith(layer) && entry.toObject().contains("centre"))
                    return entry.toObject();
            return QJsonObject();
        };
        const auto enabled = [&](const QJsonObject& state) {
            const QJsonObject combo = object(state, "CVeLayersComboBox");
            return combo.value("enabled").toBool() && combo.value("visible").toBool();
        };
        // The drop-down serves the active editor: a click on an empty corner
        // of the drawing makes it active.
        QElapsedTimer opening;
        opening.start();
        while (!waitForReport(enabled, 2000)) {
            const QJsonObject editor = m_state.value("editors").toArray().at(0).toObject();
            const QJsonArray topLeft = editor.value("topLeft").toArray();
            const QJsonArray size = editor.value("size").toArray();
            if (topLeft.size() != 2 || size.size() != 2 || opening.elapsed() > DemoWaitBoundMs)
                return QStringLiteral("the layers drop-down stayed disabled");
            if (!click(QJsonArray{topLeft.at(0).toInt() + size.at(0).toInt() - 30,
                                  topLeft.at(1).toInt() + size.at(1).toInt() - 30}))
                return QStringLiteral("xdotool failed");
        }
        do {
            if (!click(object(m_state, "CVeLayersComboBox").value("centre")))
                return QStringLiteral("xdotool failed");
        } while (!waitForReport([&](const QJsonObject& state) { return !row(state).isEmpty(); }, 2000)
                 && opening.elapsed() < DemoWaitBoundMs);
        const auto inState = [&](const QJsonObject& state) {
            const QJsonObject entry = row(state);
            return !entry.isEmpty() && (!entry.contains("checked") || entry.value("checked").toBool() == shown);
        };
        if (!click(row(m_state).value("centre")))
            return QStringLiteral("xdotool failed");
        // The click makes the row current; the space bar toggles its check.
        if (!waitForReport(inState, 500) && !runTool(QStringLiteral("xdotool key space")))
            return QStringLiteral("xdotool failed");
        const bool reached = waitForReport(inState, 5000);
        if (!runTool(QStringLiteral("xdotool key Escape")) || !reached)
            return QStringLiteral("the layer %1 could not be %2").arg(layer, shown ? "checked" : "unchecked");
        return QString();
    }

    // The editor's size on the screen, as the probe last reported it.
    QSize editorSize() const
    {
        const QJsonArray size = m_state.value("editors").toArray().at(0).toObject().value("size").toArray();
        return size.size() == 2 ? QSize(size.at(0).toInt(), size.at(1).toInt()) : QSize();
    }

    // The mouse leaves the program's windows, so that no tool tip comes up.
    void moveAway() { runTool(QStringLiteral("xdotool mousemove 0 0")); }

    // The mouse leaves the program's windows, as a user's hand leaves it, and
    // the probe stops reporting.
    void leave()
    {
        runTool(QStringLiteral("xdotool mousemove 0 0"));
        QFile(m_pause).open(QIODevice::WriteOnly);
    }

    qint64 pid() const { return m_program.processId(); }
    bool running() const { return m_program.state() == QProcess::Running; }

private:
    bool waitForReport(const std::function<bool(const QJsonObject&)>& accepted, int milliseconds = DemoWaitBoundMs)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            m_state = readReport(m_report);
            if (accepted(m_state))
                return true;
            m_program.waitForFinished(100);
        } while (timer.elapsed() < milliseconds && m_program.state() == QProcess::Running);
        return false;
    }

    QTemporaryDir m_home;
    QProcess m_simulator;
    QProcess m_program;
    QString m_report;
    QString m_pause;
    QJsonObject m_state;
};

} // namespace DemoBench
