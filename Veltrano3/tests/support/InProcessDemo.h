#pragma once

// The real program against the demo controller served from the test's own
// process, so that a test can read the controller's tree and job log
// directly: the navigator's rows clicked as an operator clicks them and a
// job shown in the vector editor.
#include "QorSim/DefaultCommands.h"
#include "QorSim/DemoController.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QElapsedTimer>

#include <cmath>
#include <functional>
#include <memory>

namespace ProgramProbe {

class InProcessDemoTest : public EndToEndTest
{
protected:
    // Serves the demo and starts the program connected to it, reporting the
    // objects; `prepare` may add to the demo before it answers.
    void startWithDemo(const QStringList& objects, const std::function<bool()>& prepare = {})
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        controller = std::make_unique<QorSim::CSimulator>(options);
        commands = QorSim::installDefaultCommands(*controller);
        demo = std::make_unique<QorSim::CDemoController>(*controller, commands);
        if (prepare) {
            ASSERT_TRUE(prepare());
        }
        ASSERT_TRUE(controller->start()) << controller->errorText();
        const QString identifier = QStringLiteral("QOR#%1:%2")
                                       .arg(QString::fromStdString(controller->address()))
                                       .arg(controller->discoveryPort());
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, objects));
    }

    void TearDown() override
    {
        EndToEndTest::TearDown();
        if (controller)
            controller->stop();
        demo.reset();
    }

    double treeNumber(const std::string& path) const
    {
        std::string type;
        QorSim::CSimValue value;
        return demo->tree().nodeInfo(path, type, value) ? value.real : std::nan("");
    }

    // Clicks the row of the path to make it the current one. A click on the
    // row that is selected already would start renaming it, so another row
    // is clicked first then.
    bool clickOnce(const QStringList& path)
    {
        if (!waitForReport([&](const QJsonObject& state) { return navigatorRow(state, path).contains("centre"); },
                           60000))
            return false;
        if (navigatorRow(report, path).value("selected").toBool()) {
            const QStringList other = path.size() > 1 ? path.mid(0, path.size() - 1) : QStringList{"Pens"};
            if (!click(pointOf(navigatorRow(report, other).value("centre"))) ||
                !waitForReport([&](const QJsonObject& state) {
                    return !navigatorRow(state, path).value("selected").toBool();
                }))
                return false;
        }
        return click(pointOf(navigatorRow(report, path).value("centre"))) &&
               waitForReport([&](const QJsonObject& state) {
                   return navigatorRow(state, path).value("selected").toBool();
               });
    }

    // Clicks the navigator's row of the path, the rows above unfolded first
    // (each made current and opened with the arrow key).
    bool clickRow(const QStringList& path)
    {
        for (int depth = 1; depth < path.size(); ++depth) {
            const QStringList upTo = path.mid(0, depth);
            const QStringList next = path.mid(0, depth + 1);
            const auto open = [&](const QJsonObject& state) { return navigatorRow(state, next).contains("centre"); };
            QElapsedTimer opening;
            opening.start();
            while (!waitForReport(open, 500)) {
                if (opening.elapsed() > TestSupport::WaitBoundMs || !clickOnce(upTo) ||
                    !xdotool(QStringLiteral("key Right")))
                    return false;
                waitForReport(open, 2000);
            }
        }
        return clickOnce(path);
    }

    // Shows the job in the editor, zoomed to its objects, with the editor
    // active and the zoom's animation over. The program must report
    // "action_zoomToAllObjects".
    bool showJob(const QString& job, int objects)
    {
        if (!clickRow({QStringLiteral("Jobs"), job}) || !waitForReport([&](const QJsonObject& state) {
                return editorOf(state).value("selectable").toInt() == objects && editorOf(state).contains("topLeft");
            }))
            return false;
        const auto editorActive = [](const QJsonObject& state) {
            QString editorDock;
            for (const QJsonValue& dock : state.value("docks").toArray())
                if (dock.toObject().value("class").toString() == QLatin1String("CVectorEditorDockWidget"))
                    editorDock = dock.toObject().value("name").toString();
            const QJsonArray activated = state.value("activated").toArray();
            return !editorDock.isEmpty() && !activated.isEmpty() && activated.last().toString() == editorDock &&
                   state.value("objects").toObject().value("action_zoomToAllObjects").toObject().contains("centre");
        };
        QElapsedTimer clicking;
        clicking.start();
        bool active = false;
        while (!active && clicking.elapsed() < TestSupport::WaitBoundMs) {
            report = readReport(reportFile);
            if (!click(pointOf(editorOf(report).value("topLeft")) + QPoint(8, 8)))
                return false;
            active = waitForReport(editorActive, 5000);
        }
        return active &&
               click(pointOf(
                   report.value("objects").toObject().value("action_zoomToAllObjects").toObject().value("centre"))) &&
               waitForReport([](const QJsonObject& state) { return !editorOf(state).value("animating").toBool(); });
    }

    std::unique_ptr<QorSim::CSimulator> controller;
    QorSim::CDefaultCommands commands;
    std::unique_ptr<QorSim::CDemoController> demo;
};

} // namespace ProgramProbe
