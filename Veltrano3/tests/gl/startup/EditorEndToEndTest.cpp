// The vector editor in the real program, under Xvfb, against the demo
// controller served from this process with one job more, driven with real
// mouse and keys on the X server: a click on a line selects it, a drag moves
// it on the controller and Edit > Undo takes the move back; a raw-lines node
// is edited through the editor's context menu and each change is one undo
// step. The preloaded probe reports what the editor shows; a screenshot is
// kept of each state.
#include "QorSim/DefaultCommands.h"
#include "QorSim/DemoController.h"
#include "QorSim/JobCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "support/JobLineWords.h"
#include "support/InProcessDemo.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QImage>
#include <QSize>

#include <cstring>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace ProgramProbe;
using namespace JobLineWords;

const QString RawLinesData = QStringLiteral("usr.job.Edit.R..data");
const float LineA = 20.0f;
const float LineB = -20.0f;

// The job "usr.job.Edit": the lines "A" (y 20) and "B" (y -20) and the
// raw-lines node "R" holding the simulator's raw-lines fixture, a closed
// square (0,0)-(10,10) and a dot at (5,5) with pen 1.
bool addEditJob(QorSim::CNodeTree& tree, QorSim::CJobState& jobs)
{
    QFile fixture(QString::fromStdString(QorSim::jobLinesFixturePath()));
    if (!fixture.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = fixture.readAll();
    tree.addExecJobNode("usr.job", "Edit", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.Edit", "A", "JOB:Polyline", "Run", {"modified"});
    tree.addExecJobNode("usr.job.Edit", "B", "JOB:Polyline", "Run", {"modified"});
    tree.addExecJobNode("usr.job.Edit", "R", "JOB:RawLines", "Run");
    tree.add("usr.job.Edit.R.", "data", "VAR:BIN",
             QorSim::CSimValue::bin(std::vector<uint8_t>(data.begin(), data.end())));
    tree.addRawLinesOptionSet("usr.job.Edit.R", true, "");
    jobs.addLineJobNodeTypes();
    jobs.setNodeLines("usr.job.Edit.A", horizontalLine(LineA), 1);
    jobs.setNodeLines("usr.job.Edit.B", horizontalLine(LineB), 1);
    return true;
}

class EditorEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWithDemo({QStringLiteral("action_zoomToAllObjects")},
                                              [&] { return addEditJob(demo->tree(), *commands.jobs); }));
    }

    // Opens the menu bar's menu and clicks its entry whose text starts so.
    bool runMenuEntry(const QString& menu, const QString& start, QString* text = nullptr)
    {
        const QJsonObject title = menuEntry(report.value("menuBar").toArray(), menu);
        if (title.isEmpty() || !click(pointOf(title.value("centre"))))
            return false;
        return clickPopupEntry(start, text);
    }

    // Clicks the entry of the open popup menu whose text starts so.
    bool clickPopupEntry(const QString& start, QString* text = nullptr)
    {
        if (!waitForReport([&](const QJsonObject& state) {
                return !menuEntry(state.value("popupMenu").toArray(), start).isEmpty();
            }))
            return false;
        const QJsonObject entry = menuEntry(report.value("popupMenu").toArray(), start);
        if (text)
            *text = plain(entry.value("text").toString());
        return click(pointOf(entry.value("centre")));
    }

    // The editor's context menu at the world point, then its entries along the path.
    bool runContextMenu(ScreenMapping& mapping, double x, double y, const QStringList& entries)
    {
        const QPoint at = pixelOf(mapping, x, y);
        if (!xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(at.x()).arg(at.y())))
            return false;
        for (const QString& entry : entries)
            if (!clickPopupEntry(entry))
                return false;
        return waitForReport([](const QJsonObject& state) { return !state.contains("popupMenu"); });
    }

    std::vector<QorSim::CRecordedFrame> requests(const std::string& command) const
    {
        std::vector<QorSim::CRecordedFrame> found;
        for (const QorSim::CRecordedFrame& frame : controller->frames().frames())
            if (frame.isRequest() && frame.command == command)
                found.push_back(frame);
        return found;
    }

    // The messages the program reported, as it logs them.
    QString messages() const
    {
        QFile file(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::vector<QorSim::CJobState::CTransform> transforms() const { return commands.jobs->transforms(); }

    std::vector<uint8_t> rawLinesData() const
    {
        std::string type;
        QorSim::CSimValue value;
        demo->tree().nodeInfo(RawLinesData.toStdString(), type, value);
        return value.bytes;
    }

    // Waits for the raw-lines data on the controller to differ from `data`.
    bool waitForDataOtherThan(const std::vector<uint8_t>& data)
    {
        return waitForReport([&](const QJsonObject&) { return rawLinesData() != data; });
    }

    bool waitForData(const std::vector<uint8_t>& data)
    {
        return waitForReport([&](const QJsonObject&) { return rawLinesData() == data; });
    }

};

QImage screen(const QString& name)
{
    return QImage(screenshot(name));
}

TEST_F(EditorEndToEnd, AClickSelectsALineADragMovesItOnTheControllerAndUndoTakesItBack)
{
    ASSERT_TRUE(showJob(QStringLiteral("Edit"), 3)) << QJsonDocument(report).toJson().toStdString();
    ScreenMapping mapping;
    ASSERT_TRUE(mapScreen(&mapping)) << QJsonDocument(editorOf(report)).toJson().toStdString();
    const QPointF onA(20.0, LineA);
    const QPointF onB(20.0, LineB);
    const QImage shown = screen(QStringLiteral("editor-end-to-end-job.png"));
    EXPECT_EQ(selectedIn(report), 0);

    // A click on the line A selects it, shown in the selection colour with
    // the move grip; B stays as it was.
    ASSERT_TRUE(selectAt(mapping, onA.x(), onA.y(), 1)) << QJsonDocument(editorOf(report)).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return editorOf(state).value("transformation").toInt() == 1;
    })) << QJsonDocument(editorOf(report)).toJson().toStdString();
    // The mouse leaves the scene, so that only the selection changes the picture.
    const QPoint outside = pointOf(editorOf(report).value("topLeft")) + QPoint(2, 2);
    ASSERT_TRUE(xdotool(QStringLiteral("mousemove --sync %1 %2").arg(outside.x()).arg(outside.y())));
    program.waitForFinished(1000);
    const QImage selected = screen(QStringLiteral("editor-end-to-end-selected.png"));
    const QPoint linePixel = pixelOf(mapping, onA.x(), onA.y());
    EXPECT_GT(changedPixels(shown, selected, linePixel, 2), 0);
    EXPECT_EQ(changedPixels(shown, selected, pixelOf(mapping, onB.x(), onB.y()), 2), 0);

    // A drag of the selected line by 40 pixels right and 20 down.
    const QPoint from = linePixel;
    const QPoint to = from + QPoint(40, 20);
    ASSERT_TRUE(drag(from, to));
    const QPointF offset(mapping.worldX(40), mapping.worldY(20));
    const double tolerance = 1.5 * std::abs(mapping.worldX(1));
    screen(QStringLiteral("editor-end-to-end-dragged.png"));
    const std::chrono::milliseconds bound(TestSupport::WaitBoundMs);
    ASSERT_TRUE(controller->frames().waitForCommand("JobTransform", bound))
        << messages().toStdString() << QJsonDocument(report).toJson().toStdString();
    QorSim::CNodeTree& tree = demo->tree();
    const std::vector<int64_t> nodeIds{tree.idOf("usr.job.Edit"), tree.idOf("usr.job.Edit.A")};
    ASSERT_EQ(transforms().size(), 1u);
    const QorSim::CJobState::CTransform moved = transforms().front();
    EXPECT_EQ(moved.nodeIds, nodeIds);
    EXPECT_EQ(moved.mode, "Offset");
    ASSERT_EQ(moved.values.size(), 2u);
    EXPECT_NEAR(moved.values[0], offset.x(), tolerance);
    EXPECT_NEAR(moved.values[1], offset.y(), tolerance);

    // The line is drawn at its new place: a click there selects it, its old place is empty.
    const QPointF movedA = onA + offset;
    ASSERT_TRUE(selectAt(mapping, movedA.x(), movedA.y(), 1))
        << QJsonDocument(editorOf(report)).toJson().toStdString();
    EXPECT_TRUE(selectAt(mapping, onA.x(), onA.y(), 0));
    ASSERT_TRUE(xdotool(QStringLiteral("mousemove --sync %1 %2").arg(outside.x()).arg(outside.y())));
    program.waitForFinished(1000);
    const QImage afterMove = screen(QStringLiteral("editor-end-to-end-moved.png"));
    EXPECT_GT(changedPixels(shown, afterMove, linePixel, 2), 0);
    // One transform only: the drag was one command.
    EXPECT_EQ(requests("JobTransform").size(), 1u);

    // Edit > Undo sends the negated offset, and the line returns.
    QString undoText;
    ASSERT_TRUE(runMenuEntry(QStringLiteral("Edit"), QStringLiteral("Undo"), &undoText))
        << QJsonDocument(report.value("menuBar").toArray()).toJson().toStdString();
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return transforms().size() == 2; }))
        << undoText.toStdString();
    const QorSim::CJobState::CTransform undone = transforms().back();
    EXPECT_EQ(undone.nodeIds, nodeIds);
    EXPECT_EQ(undone.mode, "Offset");
    ASSERT_EQ(undone.values.size(), 2u);
    EXPECT_NEAR(undone.values[0], -moved.values[0], 1e-4);
    EXPECT_NEAR(undone.values[1], -moved.values[1], 1e-4);
    EXPECT_TRUE(selectAt(mapping, onA.x(), onA.y(), 1))
        << QJsonDocument(editorOf(report)).toJson().toStdString();
    EXPECT_TRUE(selectAt(mapping, movedA.x(), movedA.y(), 0));
    screen(QStringLiteral("editor-end-to-end-undone.png"));
    EXPECT_EQ(requests("JobTransform").size(), 2u);

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

TEST_F(EditorEndToEnd, RawLinesActionsEditTheSelectedNodeInOneUndoStepEach)
{
    ASSERT_TRUE(showJob(QStringLiteral("Edit"), 3)) << QJsonDocument(report).toJson().toStdString();
    ScreenMapping mapping;
    ASSERT_TRUE(mapScreen(&mapping)) << QJsonDocument(editorOf(report)).toJson().toStdString();
    const std::vector<uint8_t> original = rawLinesData();
    ASSERT_FALSE(original.empty());

    // The node selected and Ctrl+E: the editor edits it.
    ASSERT_TRUE(selectAt(mapping, 7.0, 0.0, 1)) << QJsonDocument(editorOf(report)).toJson().toStdString();
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+e")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return editorOf(state).value("interaction").toInt() == 2 && editorOf(state).value("editing").toBool();
    })) << QJsonDocument(editorOf(report)).toJson().toStdString();
    screen(QStringLiteral("editor-end-to-end-rawlines-editing.png"));

    // A path operation from the context menu reverses the square under the mouse.
    ASSERT_TRUE(runContextMenu(mapping, 7.0, 0.0, {QStringLiteral("Modify paths"), QStringLiteral("Reverse path")}))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForDataOtherThan(original)) << program.readAll().toStdString();
    const std::vector<uint8_t> reversed = rawLinesData();
    EXPECT_EQ(reversed.size(), original.size());
    screen(QStringLiteral("editor-end-to-end-rawlines-reversed.png"));

    // All vertices selected, then the pen dialog: the typed pen goes into the data.
    ASSERT_TRUE(runContextMenu(mapping, 7.0, 0.0,
                               {QStringLiteral("Modify selection"), QStringLiteral("Select all vertices")}))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return selectedIn(state) > 1; }))
        << QJsonDocument(editorOf(report)).toJson().toStdString();
    screen(QStringLiteral("editor-end-to-end-rawlines-selected.png"));
    const QPoint at = pixelOf(mapping, 7.0, 0.0);
    ASSERT_TRUE(xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(at.x()).arg(at.y())));
    ASSERT_TRUE(clickPopupEntry(QStringLiteral("Set Pen ID")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return state.value("modal").toObject().value("class").toString() == QLatin1String("QInputDialog");
    })) << QJsonDocument(report).toJson().toStdString();
    EXPECT_EQ(report.value("modal").toObject().value("title").toString(), QStringLiteral("Enter Pen ID"));
    screen(QStringLiteral("editor-end-to-end-rawlines-pen-dialog.png"));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+a type 7")));
    ASSERT_TRUE(xdotool(QStringLiteral("key Return")));
    ASSERT_TRUE(waitForDataOtherThan(reversed)) << program.readAll().toStdString();
    const std::vector<uint8_t> repenned = rawLinesData();
    // Pen 1 became 7: the words "240A 0001" now read "240A 0007".
    const std::vector<uint8_t> penSeven{0x24, 0x0A, 0x00, 0x07};
    const std::vector<uint8_t> penOne{0x24, 0x0A, 0x00, 0x01};
    const auto contains = [](const std::vector<uint8_t>& data, const std::vector<uint8_t>& part) {
        return std::search(data.begin(), data.end(), part.begin(), part.end()) != data.end();
    };
    EXPECT_TRUE(contains(repenned, penSeven));
    EXPECT_FALSE(contains(repenned, penOne));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return !state.contains("modal"); }));

    // Each change is one undo step: the first Undo brings back the reversed
    // square with pen 1, the second the square as it was.
    QString undoText;
    ASSERT_TRUE(runMenuEntry(QStringLiteral("Edit"), QStringLiteral("Undo"), &undoText));
    EXPECT_TRUE(waitForData(reversed)) << undoText.toStdString();
    ASSERT_TRUE(runMenuEntry(QStringLiteral("Edit"), QStringLiteral("Undo"), &undoText));
    EXPECT_TRUE(undoText.contains(QLatin1String("reverse the current path of the node usr.job.Edit.R.")))
        << undoText.toStdString();
    EXPECT_TRUE(waitForData(original)) << undoText.toStdString();
    screen(QStringLiteral("editor-end-to-end-rawlines-undone.png"));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace
