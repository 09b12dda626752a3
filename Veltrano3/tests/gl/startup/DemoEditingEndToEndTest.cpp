// The real program under Xvfb against the demo controller, served from this
// process, edited as an operator edits it: a ring dragged with the move grip
// is drawn at its new place, and undo and redo move it back and forth; a star
// turned with the rotate grip is drawn turned; a rename in the navigator shows
// and undoes on the controller.
#include "QorSim/JobCommands.h"
#include "support/InProcessDemo.h"

#include <QFile>
#include <QImage>
#include <QSize>

#include <cmath>
#include <limits>
#include <memory>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace DemoEditingEndToEndTesting {

using namespace ProgramProbe;

class DemoEditingEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWithDemo({QStringLiteral("action_zoomToAllObjects")})); }

    std::vector<QorSim::CJobState::CTransform> transforms() const { return commands.jobs->transforms(); }

    // A screenshot once the mouse left the editor and two shots agree.
    QImage settledScreen(const QString& name)
    {
        const QPoint outside = pointOf(editorOf(report).value("topLeft")) + QPoint(2, 2);
        xdotool(QStringLiteral("mousemove --sync %1 %2").arg(outside.x()).arg(outside.y()));
        QImage shot(screenshot(name));
        QElapsedTimer settling;
        settling.start();
        for (QImage again; (again = QImage(screenshot(name))) != shot && settling.elapsed() < TestSupport::WaitBoundMs;) {
            shot = again;
            program.waitForFinished(300);
        }
        return shot;
    }

    // Waits until the pixels around the world point differ from `before`.
    bool waitForChange(const QImage& before, ScreenMapping& mapping, double x, double y, const QString& name)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            if (changedPixels(before, settledScreen(name), pixelOf(mapping, x, y), 2) > 0)
                return true;
        } while (timer.elapsed() < TestSupport::WaitBoundMs);
        return false;
    }

    bool runMenuEntry(const QString& menu, const QString& start)
    {
        const QJsonObject title = menuEntry(report.value("menuBar").toArray(), menu);
        return !title.isEmpty() && click(pointOf(title.value("centre"))) && clickPopupEntry(start);
    }

    bool clickPopupEntry(const QString& start)
    {
        if (!waitForReport([&](const QJsonObject& state) {
                return !menuEntry(state.value("popupMenu").toArray(), start).isEmpty();
            }))
            return false;
        return click(pointOf(menuEntry(report.value("popupMenu").toArray(), start).value("centre")));
    }

};

// The ring dragged 10 mm to the right is drawn there without a refresh, and
// Undo and Redo move it back and forth.
TEST_F(DemoEditingEndToEnd, ADraggedRingIsDrawnAtItsNewPlaceAndUndoRedoFollow)
{
    ASSERT_TRUE(showJob(QStringLiteral("Logo"), 3)) << QJsonDocument(report).toJson().toStdString();
    ScreenMapping mapping;
    ASSERT_TRUE(mapScreen(&mapping)) << QJsonDocument(editorOf(report)).toJson().toStdString();
    // The ring's top (0, 20) is no other element's.
    const bool ringSelected = selectAt(mapping, 0.0, 20.0, 1);
    ASSERT_TRUE(ringSelected) << QJsonDocument(editorOf(report)).toJson().toStdString();
    const QImage selected = settledScreen(QStringLiteral("demo-editing-ring-selected.png"));

    const QPoint from = pixelOf(mapping, 0.0, 20.0);
    const int pixels = qRound(10.0 / mapping.worldPerPixel.x());
    ASSERT_TRUE(drag(from, from + QPoint(pixels, 0)));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return transforms().size() == 1; }));
    const QorSim::CJobState::CTransform moved = transforms().front();
    ASSERT_EQ(moved.mode, "Offset");
    ASSERT_EQ(moved.values.size(), 2u);
    const double dx = moved.values[0];
    EXPECT_NEAR(dx, 10.0, 2 * mapping.worldPerPixel.x());
    EXPECT_NEAR(treeNumber("usr.job.Logo.Ring..PosX"), dx, 1e-4);

    // Drawn at the new place: its point at 60 degrees appears, its left end (-20, 0) goes;
    // both lie in the view the editor opens with, clear of the other elements.
    const QPointF moved60(dx + 10.0, 20.0 * std::sin(M_PI / 3.0));
    ASSERT_TRUE(waitForChange(selected, mapping, moved60.x(), moved60.y(), QStringLiteral("demo-editing-ring-moved.png")));
    const QImage afterMove = settledScreen(QStringLiteral("demo-editing-ring-moved.png"));
    EXPECT_GT(changedPixels(selected, afterMove, pixelOf(mapping, -20.0, 0.0), 2), 0);
    // Undo takes it back on the controller and on screen, Redo moves it again.
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+z")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return transforms().size() == 2; }));
    EXPECT_NEAR(treeNumber("usr.job.Logo.Ring..PosX"), 0.0, 1e-4);
    EXPECT_TRUE(waitForChange(afterMove, mapping, -20.0, 0.0, QStringLiteral("demo-editing-ring-undone.png")));
    const QImage undone = settledScreen(QStringLiteral("demo-editing-ring-undone.png"));
    EXPECT_EQ(changedPixels(selected, undone, pixelOf(mapping, moved60.x(), moved60.y()), 2), 0);
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+shift+z")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return transforms().size() == 3; }));
    EXPECT_NEAR(treeNumber("usr.job.Logo.Ring..PosX"), dx, 1e-4);
    EXPECT_TRUE(waitForChange(undone, mapping, moved60.x(), moved60.y(), QStringLiteral("demo-editing-ring-redone.png")));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// The star turned by a quarter with the rotate grip is drawn turned.
TEST_F(DemoEditingEndToEnd, AStarTurnedWithTheRotateGripIsDrawnTurned)
{
    ASSERT_TRUE(showJob(QStringLiteral("Logo"), 3)) << QJsonDocument(report).toJson().toStdString();
    ScreenMapping mapping;
    ASSERT_TRUE(mapScreen(&mapping)) << QJsonDocument(editorOf(report)).toJson().toStdString();
    // The middle of the star's upper edge, (0, 5.56), lies on no other element.
    const double edgeY = 18.0 * std::sin(18.0 * M_PI / 180.0);
    ASSERT_TRUE(selectAt(mapping, 0.0, edgeY, 1)) << QJsonDocument(editorOf(report)).toJson().toStdString();
    // Clicks on the selection step from the move grip through the scale grip to the rotate grip.
    for (int clicks = 0; clicks < 2 && editorOf(report).value("transformation").toInt() != 2; ++clicks) {
        const int mode = editorOf(report).value("transformation").toInt();
        ASSERT_TRUE(click(pixelOf(mapping, 0.0, edgeY)));
        ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
            return editorOf(state).value("transformation").toInt() != mode;
        })) << QJsonDocument(editorOf(report)).toJson().toStdString();
    }
    ASSERT_EQ(editorOf(report).value("transformation").toInt(), 2);
    const QImage before = settledScreen(QStringLiteral("demo-editing-star-rotate-grip.png"));

    // The top right grip sits beside the star's bounds, 16 pixels wide, one pixel apart.
    const double right = 18.0 * std::cos(18.0 * M_PI / 180.0);
    const double bottom = -18.0 * std::cos(36.0 * M_PI / 180.0);
    const QPointF centre(0.0, (18.0 + bottom) / 2.0);
    const QPoint centrePixel = pixelOf(mapping, centre.x(), centre.y());
    const QPoint grip = pixelOf(mapping, right, 18.0) + QPoint(9, -9);
    // A quarter turn counter-clockwise on screen, in small steps along the arc.
    const QPointF arm = grip - centrePixel;
    QString moves = QStringLiteral("mousemove --sync %1 %2 mousedown 1 ").arg(grip.x()).arg(grip.y());
    for (int step = 1; step <= 15; ++step) {
        const double angle = -M_PI / 2.0 * step / 15.0;
        const QPoint at = centrePixel + QPoint(qRound(arm.x() * std::cos(angle) - arm.y() * std::sin(angle)),
                                               qRound(arm.x() * std::sin(angle) + arm.y() * std::cos(angle)));
        moves += QStringLiteral("sleep 0.05 mousemove --sync %1 %2 ").arg(at.x()).arg(at.y());
    }
    ASSERT_TRUE(xdotool(moves + QStringLiteral("sleep 0.2 mouseup 1")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return transforms().size() == 1; }));
    const QorSim::CJobState::CTransform turned = transforms().front();
    ASSERT_EQ(turned.mode, "Rotate");
    ASSERT_EQ(turned.values.size(), 3u);
    EXPECT_NEAR(std::abs(turned.values[2]), 90.0, 3.0);
    EXPECT_NEAR(treeNumber("usr.job.Logo.Star..Angle"), turned.values[2], 1e-3);

    // The top corner went where the turn took it, and is gone from where it was.
    const double radians = turned.values[2] * M_PI / 180.0;
    const QPointF pivot(turned.values[0], turned.values[1]);
    const QPointF top = QPointF(0.0, 18.0) - pivot;
    const QPointF corner = pivot + QPointF(top.x() * std::cos(radians) - top.y() * std::sin(radians),
                                           top.x() * std::sin(radians) + top.y() * std::cos(radians));
    ASSERT_TRUE(waitForChange(before, mapping, corner.x(), corner.y(), QStringLiteral("demo-editing-star-turned.png")));
    const QImage after = settledScreen(QStringLiteral("demo-editing-star-turned.png"));
    // The former top corner itself, where the edges meet at any zoom.
    EXPECT_GT(changedPixels(before, after, pixelOf(mapping, 0.0, 18.0), 2), 0);

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A rename typed on the navigator's row shows there and on the controller;
// Undo gives the old name back, on both.
TEST_F(DemoEditingEndToEnd, ARenameInTheNavigatorShowsAndUndoGivesTheOldNameBack)
{
    const QStringList logo{QStringLiteral("Jobs"), QStringLiteral("Logo")};
    ASSERT_TRUE(clickRow(logo + QStringList{QStringLiteral("Frame")})) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(xdotool(QStringLiteral("key F2")));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+a type Border")));
    ASSERT_TRUE(xdotool(QStringLiteral("key Return")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return childTexts(state, logo).contains(QStringLiteral("Border"));
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    EXPECT_FALSE(childTexts(report, logo).contains(QStringLiteral("Frame")));
    EXPECT_TRUE(demo->tree().exists("usr.job.Logo.Border"));
    screenshot(QStringLiteral("demo-editing-renamed.png"));

    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+z")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return childTexts(state, logo).contains(QStringLiteral("Frame"));
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    EXPECT_FALSE(childTexts(report, logo).contains(QStringLiteral("Border")));
    EXPECT_TRUE(demo->tree().exists("usr.job.Logo.Frame"));
    EXPECT_FALSE(demo->tree().exists("usr.job.Logo.Border"));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace DemoEditingEndToEndTesting
