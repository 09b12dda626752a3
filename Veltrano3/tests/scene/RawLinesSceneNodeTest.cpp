// The raw-lines node against a simulated controller that stores written bytes
// and echoes every write: lines from the node's own "data", edit mode, the
// commit as one undoable write, the echo that is not decoded again, the
// manipulator preview and the selection mirrored in "opt.selectedOpcodeIndices".
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/GraphicNodesMaterial.h"

#include "navigator/commands/support/CommandFixture.h"
#include "scene/RawLinesRig.h"
#include "support/StartupScenario.h"

#include "QorSim/FrameLog.h"
#include "QorSim/NodeEditingCommands.h"
#include "QorSim/NodeTree.h"
#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TestSupport/WaitBounds.h"
#include "Vectane/document/RawLines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>

using CommandTests::CCommandFixture;

using namespace RawLinesTests;

STARTUP_SCENARIO(RawLinesNodeShowsItsDataAndRedrawsOnAChange)
{
    RawLinesRig rig(tenVertices());
    ASSERT_TRUE(rig.fixture.ready());
    auto node = rig.makeNode();

    // Shown from "data" at once; no job-lines request.
    ASSERT_EQ(positions(*node).size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(positions(*node).at(i), QVector3D(float(i), float(i % 2), 0.0f)) << i;
    EXPECT_EQ(rig.requests("JobGetLines"), 0);
    EXPECT_FALSE(node->isEditing());
    EXPECT_EQ(node->rawLines(), nullptr);

    // Another program writes "data": the node draws the new words.
    QSignalSpy started(node.get(), &CGraphicSceneNode::updateLinesStarted);
    rig.otherClientWrites(DataPath, QorSim::CSimValue::bin(controllerBytes(threeDots())));
    ASSERT_TRUE(rigWaitUntil([&] { return positions(*node).size() == 3; }));
    EXPECT_EQ(positions(*node).at(2), QVector3D(22.0f, 5.0f, 0.0f));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(rig.requests("JobGetLines"), 0);
}

STARTUP_SCENARIO(RawLinesNodeCommitsOneUndoableWriteAndIgnoresItsEcho)
{
    RawLinesRig rig(tenVertices());
    ASSERT_TRUE(rig.fixture.ready());
    auto node = rig.makeNode();
    QUndoStack* stack = rig.fixture.stack();
    ASSERT_TRUE(stack);
    node->setEditing(true);
    ASSERT_TRUE(node->rawLines());
    node->selectInRect(frameAround(6));
    ASSERT_EQ(selected(*node), QList<uint>({6}));
    ASSERT_TRUE(rig.selectionSettled(*node, "6"));
    const QByteArray before = rig.storedData();

    // Deleting vertex 2 renumbers: the selected vertex 6 becomes 5.
    ASSERT_TRUE(node->rawLines()->deletePoint(2));
    QSignalSpy started(node.get(), &CGraphicSceneNode::updateLinesStarted);
    QSignalSpy echoed(rig.data(), &TLV_CAL::CVariableNode::nodeValueChanged);
    node->commitRawLines(QStringLiteral("delete a vertex"));
    // The model as committed, written again: the same words.
    Words expected;
    node->rawLines()->serialize(expected);
    ASSERT_FALSE(expected.empty());

    // Shown at once, before the controller answered.
    EXPECT_EQ(positions(*node).size(), 9);
    EXPECT_EQ(selected(*node), QList<uint>({5}));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("delete a vertex"));
    // One write whose stored words are big-endian and equal the model's.
    ASSERT_TRUE(rigWaitUntil([&] { return echoed.count() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.binaryWrites(), 1);
    EXPECT_EQ(rig.storedData(), toQByteArray(controllerBytes(expected)));
    // The echo is recognised: no new geometry, the selection stays.
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(positions(*node).size(), 9);
    EXPECT_EQ(selected(*node), QList<uint>({5}));

    // Undo writes the old bytes; their echo rebuilds the geometry, reloads the
    // model and clears the selection.
    echoed.clear();
    stack->undo();
    ASSERT_TRUE(rigWaitUntil([&] { return positions(*node).size() == 10; }));
    EXPECT_EQ(rig.storedData(), before);
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(node->rawLines());
    EXPECT_EQ(node->rawLines()->getOpcodeCount(), 10u);
    EXPECT_TRUE(selected(*node).isEmpty());

    // Redo goes the same way forward.
    stack->redo();
    ASSERT_TRUE(rigWaitUntil([&] { return positions(*node).size() == 9; }));
    EXPECT_EQ(rig.storedData(), toQByteArray(controllerBytes(expected)));
}

STARTUP_SCENARIO(RawLinesNodeShowsADifferentValueWithTheCommittedChecksum)
{
    RawLinesRig rig(tenVertices());
    ASSERT_TRUE(rig.fixture.ready());
    auto node = rig.makeNode();
    node->setEditing(true);
    ASSERT_TRUE(node->rawLines()->deletePoint(9));
    QSignalSpy echoed(rig.data(), &TLV_CAL::CVariableNode::nodeValueChanged);
    node->commitRawLines(QStringLiteral("delete"));
    ASSERT_TRUE(rigWaitUntil([&] { return echoed.count() >= 1; }));
    const QByteArray committed = rig.storedData();

    // The same length and checksum, other bytes: with one byte of the last
    // coordinate changed, exactly one value of the two bytes after it gives
    // the committed CRC again.
    QByteArray other = committed;
    other[other.size() - 3] = char(other.at(other.size() - 3) ^ 0x40);
    const quint16 wanted = qChecksum(committed.constData(), uint(committed.size()));
    bool found = false;
    for (int high = 0; high < 256 && !found; ++high)
        for (int low = 0; low < 256 && !found; ++low) {
            other[other.size() - 2] = char(high);
            other[other.size() - 1] = char(low);
            found = qChecksum(other.constData(), uint(other.size())) == wanted;
        }
    ASSERT_TRUE(found);
    ASSERT_NE(other, committed);
    QSignalSpy started(node.get(), &CGraphicSceneNode::updateLinesStarted);
    rig.otherClientWrites(DataPath, QorSim::CSimValue::bin(std::vector<uint8_t>(other.begin(), other.end())));
    ASSERT_TRUE(rigWaitUntil([&] { return started.count() == 1; }));
    EXPECT_NE(positions(*node).last(), QVector3D(8.0f, 0.0f, 0.0f));
}

STARTUP_SCENARIO(RawLinesNodeEditModeKeepsGeometryAndSelection)
{
    RawLinesRig rig(tenVertices());
    ASSERT_TRUE(rig.fixture.ready());
    auto node = rig.makeNode();
    QSignalSpy selectionChanges(node.get(), &CGraphicSceneNode::selectionChanged);

    // Outside edit mode the selection operations, picking and the mirror do nothing.
    node->selectInRect(frameAround(3));
    node->selectAll();
    node->updatePickedVertices(CRay3D(QVector3D(3, 1, 5), QVector3D(0, 0, -1)), 0.1f);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    node->processMousePressEvent(&press);
    rig.otherClientWrites(SelectionPath, QorSim::CSimValue::string("4"));
    QTest::qWait(100);
    EXPECT_TRUE(selected(*node).isEmpty());
    EXPECT_EQ(selectionChanges.count(), 0);
    EXPECT_EQ(node->selectableCount(), 0);
    EXPECT_EQ(node->selectedCount(), 0);
    EXPECT_TRUE(node->selectionBounds().isNull());
    EXPECT_EQ(node->mousePosition(), QPoint(10, 10));

    // Entering builds the model from "data" and shows the grips.
    node->setEditing(true);
    ASSERT_TRUE(node->rawLines());
    EXPECT_EQ(node->rawLines()->getOpcodeCount(), 10u);
    EXPECT_TRUE(node->material()->showGripHandles());
    EXPECT_EQ(node->selectableCount(), 10);
    node->selectInRect(frameAround(3));
    node->extendInRect(frameAround(8));
    EXPECT_EQ(selected(*node), QList<uint>({3, 8}));
    ASSERT_TRUE(rig.selectionSettled(*node, "3,8"));
    EXPECT_EQ(selected(*node), QList<uint>({3, 8}));
    EXPECT_EQ(node->selectedCount(), 2);
    EXPECT_EQ(node->selectedObjectIndex(), 3);

    // Leaving drops the model and the grips, not the geometry or the flags.
    node->setEditing(false);
    EXPECT_EQ(node->rawLines(), nullptr);
    EXPECT_FALSE(node->material()->showGripHandles());
    EXPECT_EQ(positions(*node).size(), 10);
    EXPECT_EQ(selected(*node), QList<uint>({3, 8}));
    node->setEditing(true);
    EXPECT_EQ(selected(*node), QList<uint>({3, 8}));
    EXPECT_EQ(node->selectedCount(), 2);

    // Manipulators: move needs one selected vertex, rotate and scale two.
    struct Allowed
    {
        QList<int> selection;
        const char* text; // an empty selection keeps the last text
        bool none, move, rotate, scale, other;
    };
    const Allowed table[] = {{{}, "3,8", true, false, false, false, false},
                             {{5}, "5", true, true, false, false, false},
                             {{1, 6}, "1,6", true, true, true, true, false}};
    for (const Allowed& row : table) {
        node->deselectAll();
        for (int vertex : row.selection)
            node->extendInRect(frameAround(vertex));
        ASSERT_TRUE(rig.selectionSettled(*node, row.text));
        EXPECT_EQ(node->isManipulatorAllowed(0), row.none) << row.selection.size();
        EXPECT_EQ(node->isManipulatorAllowed(1), row.move) << row.selection.size();
        EXPECT_EQ(node->isManipulatorAllowed(2), row.rotate) << row.selection.size();
        EXPECT_EQ(node->isManipulatorAllowed(3), row.scale) << row.selection.size();
        EXPECT_EQ(node->isManipulatorAllowed(4), row.other) << row.selection.size();
    }

    // Deleting every selected vertex: one selectionChanged, the mirrored text stays.
    node->deselectAll();
    node->selectInRect(frameAround(5));
    ASSERT_TRUE(rig.selectionSettled(*node, "5"));
    ASSERT_EQ(selected(*node), QList<uint>({5}));
    selectionChanges.clear();
    const QByteArray before = rig.storedData();
    node->deleteSelection();
    EXPECT_EQ(positions(*node).size(), 9) << positions(*node).size();
    for (int i = 0; i < positions(*node).size(); ++i)
        EXPECT_EQ(positions(*node).at(i).x(), float(i < 5 ? i : i + 1)) << i;
    EXPECT_TRUE(selected(*node).isEmpty());
    // Also once the echo of the write is back.
    ASSERT_TRUE(rigWaitUntil([&] { return rig.storedData() != before; }));
    QTest::qWait(100);
    EXPECT_EQ(selectionChanges.count(), 1);
    EXPECT_EQ(rig.storedText(SelectionPath), "5");
}

STARTUP_SCENARIO(RawLinesNodeMirrorsItsSelection)
{
    RawLinesRig rig(tenVertices());
    ASSERT_TRUE(rig.fixture.ready());
    auto node = rig.makeNode();
    ASSERT_TRUE(node->selectedOpcodeIndexVariable());
    node->setEditing(true);

    // Writing: the indices ascending, joined by ",".
    struct Written
    {
        QList<int> vertices;
        const char* text;
    };
    const Written writes[] = {{{7}, "7"}, {{9, 3, 4}, "3,4,9"}};
    for (const Written& row : writes) {
        node->deselectAll();
        for (int vertex : row.vertices)
            node->extendInRect(frameAround(vertex));
        ASSERT_TRUE(rig.selectionSettled(*node, row.text)) << row.text;
    }
    // An empty selection writes nothing.
    const int written = rig.textWrites();
    node->deselectAll();
    QTest::qWait(100);
    EXPECT_EQ(rig.textWrites(), written);
    EXPECT_EQ(rig.storedText(SelectionPath), "3,4,9");

    // Reading: empty and malformed parts select nothing; indices beyond the
    // vertices are ignored; a text read is never written back.
    struct Read
    {
        const char* text;
        QList<uint> vertices;
    };
    const Read reads[] = {{"2,,5", {2, 5}}, {"", {}},      {"12", {}},        {"3, 5", {3, 5}},
                          {"x,1", {1}},     {"6,7", {6, 7}}, {"0", {0}}};
    node->selectInRect(frameAround(8));
    ASSERT_TRUE(rig.selectionSettled(*node, "8"));
    for (const Read& row : reads) {
        rig.otherClientWrites(SelectionPath, QorSim::CSimValue::string(row.text));
        auto* variable = node->selectedOpcodeIndexVariable();
        ASSERT_TRUE(variable);
        EXPECT_TRUE(rigWaitUntil([&] { return variable->getValue() == QString::fromLatin1(row.text); })) << row.text;
        QCoreApplication::processEvents();
        EXPECT_EQ(selected(*node), row.vertices) << row.text;
    }
    const int afterReads = rig.textWrites();
    QTest::qWait(100);
    EXPECT_EQ(rig.textWrites(), afterReads);
    EXPECT_EQ(afterReads, written + 1) << "only the selection of vertex 8 was written";
}

STARTUP_SCENARIO(RawLinesNodeManipulatorPreviewInNodeCoordinates)
{
    RawLinesRig rig(tenVertices());
    ASSERT_TRUE(rig.fixture.ready());
    auto parent = std::make_unique<CVectorEditorSceneNode>(nullptr, nullptr);
    QMatrix4x4 parentMatrix;
    parentMatrix.translate(5, -2, 0);
    parentMatrix.rotate(30, 0, 0, 1);
    parent->setModelMatrix(parentMatrix);
    auto* node = new CRawLinesSceneNode(parent.get(), nullptr);
    node->setJobNode(qobject_cast<TLV_CAL::CAbstractJobNode*>(rig.fixture.node(QStringLiteral("usr.job.Lines"))));
    node->sceneNodeAdded(0);
    node->setEditing(true);
    EXPECT_EQ(node->parentWorldMatrix(), parent->worldModelMatrix());

    auto manipulator = std::make_unique<CMove2DManipulator>(nullptr, nullptr);
    node->setManipulator(manipulator.get());
    QMatrix4x4 drag;
    drag.translate(3, 4, 0);
    emit manipulator->operationStarted();
    emit manipulator->transformationChanged(drag);
    const QMatrix4x4 expected = parentMatrix.inverted() * drag * parentMatrix;
    EXPECT_TRUE(qFuzzyCompare(node->extraTransformation(), expected));
    EXPECT_TRUE(node->useExtraTransformation());
    emit manipulator->operationFinished();
    EXPECT_TRUE(node->extraTransformation().isIdentity());
    EXPECT_FALSE(node->useExtraTransformation());

    // A replaced manipulator no longer reaches the node.
    auto other = std::make_unique<CMove2DManipulator>(nullptr, nullptr);
    node->setManipulator(other.get());
    emit manipulator->transformationChanged(drag);
    EXPECT_TRUE(node->extraTransformation().isIdentity());
    emit other->transformationChanged(drag);
    EXPECT_FALSE(node->extraTransformation().isIdentity());
    node->setManipulator(nullptr);
}

// The selection variable is created by one instance at a time: the guard's
// holder creates it, an instance that finds the guard taken only polls.
STARTUP_SCENARIO(RawLinesNodeCreatesTheSharedOpcodeIndexVariable)
{
    RawLinesRig rig(tenVertices(), false);
    ASSERT_TRUE(rig.fixture.ready());
    const QString selection = QString::fromLatin1(SelectionPath);

    // The creator: exactly one ND_New of a STRING, and the guard is free
    // again afterwards.
    {
        auto node = rig.makeNode(TestSupport::WaitBoundMs);
        EXPECT_EQ(rig.requestsTo("ND_New", selection), 1);
        const auto requests = rig.fixture.editing().newRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests.back(), std::make_pair(std::string(SelectionPath), std::string("VAR:STRING")));
        EXPECT_TRUE(rig.fixture.tree().exists(SelectionPath));
        // The creator binds to what it made: its selection reaches the variable.
        ASSERT_TRUE(node->selectedOpcodeIndexVariable());
        EXPECT_EQ(node->selectedOpcodeIndexVariable()->getFullName(), selection);
        node->setEditing(true);
        node->selectInRect(frameAround(6));
        EXPECT_TRUE(rigWaitUntil([&] { return rig.storedText(SelectionPath) == "6"; }));
        CSelectionNodeCreationGuard after;
        EXPECT_TRUE(after.acquire());
    }
    rig.fixture.sim().nodes->notifyDeleted({SelectionPath});
    const HController controllerHandle = rig.fixture.controller()->getControllerHandle();
    ASSERT_TRUE(rigWaitUntil([&] { return GetNodeFromCache(controllerHandle, SelectionPath) == -1; }));

    // A refusal: no variable.
    rig.fixture.editing().setRefuseNew(true);
    {
        // A refused creator polls all the same, here briefly.
        auto refused = rig.makeNode(300);
        EXPECT_EQ(refused->selectedOpcodeIndexVariable(), nullptr);
        EXPECT_EQ(rig.requestsTo("ND_New", selection), 2);
    }
    rig.fixture.editing().setRefuseNew(false);

    // Another instance holds the guard: nothing is created; the variable
    // that instance makes during the wait is taken up.
    CSelectionNodeCreationGuard other;
    ASSERT_TRUE(other.acquire());
    std::thread creator([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rig.fixture.tree().add("usr.job.Lines..opt", "selectedOpcodeIndices", "VAR:STRING",
                               QorSim::CSimValue::string(""));
        rig.fixture.sim().nodes->notifyCreated({SelectionPath});
    });
    auto waiting = rig.makeNode(TestSupport::WaitBoundMs);
    creator.join();
    EXPECT_EQ(rig.requests("ND_New"), 2);
    ASSERT_TRUE(waiting->selectedOpcodeIndexVariable());
    EXPECT_EQ(waiting->selectedOpcodeIndexVariable()->getFullName(), selection);
}

namespace {

void runScenario(const char* name)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run(name, home.path());
    ASSERT_TRUE(result.finished) << name;
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

} // namespace

TEST(RawLinesSceneNode, ShowsItsDataAndRedrawsOnAChange)
{
    runScenario("RawLinesNodeShowsItsDataAndRedrawsOnAChange");
}

TEST(RawLinesSceneNode, CommitsOneUndoableWriteAndIgnoresItsEcho)
{
    runScenario("RawLinesNodeCommitsOneUndoableWriteAndIgnoresItsEcho");
}

TEST(RawLinesSceneNode, ShowsADifferentValueWithTheCommittedChecksum)
{
    runScenario("RawLinesNodeShowsADifferentValueWithTheCommittedChecksum");
}

TEST(RawLinesSceneNode, EditModeKeepsGeometryAndSelection)
{
    runScenario("RawLinesNodeEditModeKeepsGeometryAndSelection");
}

TEST(RawLinesSceneNode, MirrorsItsSelection)
{
    runScenario("RawLinesNodeMirrorsItsSelection");
}

TEST(RawLinesSceneNode, ManipulatorPreviewInNodeCoordinates)
{
    runScenario("RawLinesNodeManipulatorPreviewInNodeCoordinates");
}

TEST(RawLinesSceneNode, CreatesTheSharedOpcodeIndexVariable)
{
    runScenario("RawLinesNodeCreatesTheSharedOpcodeIndexVariable");
}
