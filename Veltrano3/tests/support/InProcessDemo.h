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
#include <QImage>
#include <QPointF>
#include <QSize>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace ProgramProbe {

// Screen pixels of world points in the editor's 2D view, from two probed
// points; the editor's 3D window may move with the docks around it.
struct ScreenMapping
{
    QPoint pixel0;
    QPointF world0;
    QPointF worldPerPixel;
    QPoint windowTopLeft;
    QSize windowSize;

    QPoint pixel(double x, double y, const QPoint& topLeftNow) const
    {
        return topLeftNow - windowTopLeft +
               QPoint(pixel0.x() + qRound((x - world0.x()) / worldPerPixel.x()),
                      pixel0.y() + qRound((y - world0.y()) / worldPerPixel.y()));
    }
    double worldX(int pixels) const { return pixels * worldPerPixel.x(); }
    double worldY(int pixels) const { return pixels * worldPerPixel.y(); }
};

// Pixels that differ between two screenshots in the square of `radius` around the point.
inline int changedPixels(const QImage& before, const QImage& after, const QPoint& at, int radius)
{
    int changed = 0;
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            if (before.valid(x, y) && after.valid(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    return changed;
}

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
            // On the dock's title bar, not the drawing: a click in a drawing
            // zoomed to all its objects may land on one and select it.
            const QJsonObject editor = editorOf(report);
            const QPoint activation = editor.contains("titleBar") ? pointOf(editor.value("titleBar"))
                                                                  : pointOf(editor.value("topLeft")) + QPoint(8, 8);
            if (!click(activation))
                return false;
            active = waitForReport(editorActive, 5000);
        }
        return active &&
               click(pointOf(
                   report.value("objects").toObject().value("action_zoomToAllObjects").toObject().value("centre"))) &&
               waitForReport([](const QJsonObject& state) { return !editorOf(state).value("animating").toBool(); });
    }

    // The world point under the mouse at that pixel, as the editor announces it.
    bool worldAt(const QPoint& at, QPointF* world)
    {
        const QJsonValue before = editorOf(report).value("position");
        if (!xdotool(QStringLiteral("mousemove --sync %1 %2").arg(at.x()).arg(at.y())) ||
            !waitForReport([&](const QJsonObject& state) {
                const QJsonValue position = editorOf(state).value("position");
                return position.isArray() && position != before;
            }))
            return false;
        const QJsonArray position = editorOf(report).value("position").toArray();
        *world = QPointF(position.at(0).toDouble(), position.at(1).toDouble());
        return true;
    }

    // The mapping once the zoom settled: no zoom animates, and two readings of
    // two points agree (a zoom to all objects may only pan, keeping the scale).
    bool mapScreen(ScreenMapping* mapping)
    {
        const QPoint topLeft = pointOf(editorOf(report).value("topLeft"));
        const QJsonArray size = editorOf(report).value("size").toArray();
        const QPoint a = topLeft + QPoint(size.at(0).toInt() / 4, size.at(1).toInt() / 4);
        const QPoint b = topLeft + QPoint(3 * size.at(0).toInt() / 4, 3 * size.at(1).toInt() / 4);
        const auto near = [](const QPointF& p, const QPointF& q) {
            return std::abs(p.x() - q.x()) < 1e-4 && std::abs(p.y() - q.y()) < 1e-4;
        };
        QPointF previousA(std::numeric_limits<double>::infinity(), 0);
        QPointF previousB(std::numeric_limits<double>::infinity(), 0);
        for (int attempt = 0; attempt < 50; ++attempt) {
            QPointF worldA;
            QPointF worldB;
            if (!waitForReport([](const QJsonObject& state) { return !editorOf(state).value("animating").toBool(); }) ||
                !worldAt(a, &worldA) || !worldAt(b, &worldB))
                return false;
            const QPointF perPixel((worldB.x() - worldA.x()) / (b.x() - a.x()),
                                   (worldB.y() - worldA.y()) / (b.y() - a.y()));
            if (near(worldA, previousA) && near(worldB, previousB) && perPixel.x() > 0 && perPixel.y() < 0 &&
                !editorOf(report).value("animating").toBool()) {
                *mapping = ScreenMapping{a, worldA, perPixel, topLeft, QSize(size.at(0).toInt(), size.at(1).toInt())};
                return true;
            }
            previousA = worldA;
            previousB = worldB;
            program.waitForFinished(200);
        }
        return false;
    }

    // A drag with the left button in steps of a few pixels.
    bool drag(const QPoint& from, const QPoint& to)
    {
        QString moves = QStringLiteral("mousemove --sync %1 %2 mousedown 1 ").arg(from.x()).arg(from.y());
        for (int step = 1; step <= 10; ++step)
            moves += QStringLiteral("sleep 0.05 mousemove --sync %1 %2 ")
                         .arg(from.x() + (to.x() - from.x()) * step / 10)
                         .arg(from.y() + (to.y() - from.y()) * step / 10);
        return xdotool(moves + QStringLiteral("sleep 0.2 mouseup 1"));
    }

    // The pixel of the world point where the editor is now; measured again
    // when the editor's window changed its size (a dock beside it came or went).
    QPoint pixelOf(ScreenMapping& mapping, double x, double y)
    {
        report = readReport(reportFile);
        const QJsonArray size = editorOf(report).value("size").toArray();
        if (QSize(size.at(0).toInt(), size.at(1).toInt()) != mapping.windowSize && !mapScreen(&mapping))
            return QPoint(-1, -1);
        return mapping.pixel(x, y, pointOf(editorOf(report).value("topLeft")));
    }

    // Clicks the world point until the editor reports `selected` objects
    // (the scene may still be redrawn from the controller's lines).
    bool selectAt(ScreenMapping& mapping, double x, double y, int selected)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            if (!xdotool(QStringLiteral("key Escape")) || !click(pixelOf(mapping, x, y)))
                return false;
            if (waitForReport([&](const QJsonObject& state) { return selectedIn(state) == selected; }, 1000))
                return true;
        } while (timer.elapsed() < TestSupport::WaitBoundMs);
        return false;
    }

    std::unique_ptr<QorSim::CSimulator> controller;
    QorSim::CDefaultCommands commands;
    std::unique_ptr<QorSim::CDemoController> demo;
};

} // namespace ProgramProbe
