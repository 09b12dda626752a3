// The raw-lines node's editing operations on a job of a simulated controller:
// each change is one undoable write of "data", an operation that does not fit
// the selection or the pick shows its toast and changes nothing, a refused
// model call commits nothing. The mouse is placed through a camera that shows
// 0.1 mm per pixel.
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/Rotate2DManipulator.h"
#include "Veltrano3/editor/Scale2DManipulator.h"
#include "Veltrano3/editor/VertexPropertyEditor.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/widgets/DoubleLineEdit.h"

#include "scene/RawLinesRig.h"
#include "support/CameraOwner.h"
#include "support/RecordedReports.h"
#include "support/StartupScenario.h"

#include "QorSim/RawLinesTriggers.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TestSupport/ModalAnswer.h"
#include "Vectane/document/RawLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamWriter>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>

using namespace RawLinesTests;

namespace {

// One model command with its position in mm. Only z has a default, so a row such as {Dot, 40, 0}
// is a flat command at z = 0, while {Line, 10, 0, 3} lies 3 mm up.
struct Command
{
    unsigned short word;
    float x, y, z = 0.0f;
};
using Commands = std::vector<Command>;

// Encodes every command in the full 3D form of seven words: the command word, then x, y and z as
// 32-bit floats of two words each, the high half first. A coordinate of 10.0 has the bits
// 0x41200000 and becomes 0x4120, 0x0000. z is written even when it is 0, so the result can differ
// from what the model writes for the same lines.
Words wordsOf(const Commands& commands)
{
    Words words;
    for (const Command& command : commands) {
        words.push_back(command.word);
        for (float value : {command.x, command.y, command.z}) {
            quint32 bits = 0;
            // The bits are copied rather than the pointer cast, which would break the aliasing
            // rules. The halves are then taken by shifting the value, so their order does not
            // depend on the byte order of the machine.
            std::memcpy(&bits, &value, sizeof bits);
            words.push_back(static_cast<unsigned short>(bits >> 16));
            words.push_back(static_cast<unsigned short>(bits & 0xFFFF));
        }
    }
    return words;
}

// Path A: vertices 0-3 along y = 0; path B: 4-6 along y = 20; dots 7 and 8.
const Commands PathsAndDots = {{Move, 0, 0},   {Line, 10, 0},  {Line, 20, 0}, {Line, 30, 0}, {Move, 0, 20},
                               {Line, 10, 20}, {Line, 20, 20}, {Dot, 40, 0},  {Dot, 40, 20}};

// Words as the model writes them (2D commands where z is 0).
Words canonical(const Words& words)
{
    Words written;
    // A round trip through a separate model. An expected value has to pass through here before it
    // is compared with modelWords(), because wordsOf() spells out a z of 0 and the model does not.
    Vectane::CRawLines model(words);
    model.serialize(written);
    return written;
}

// The node's lines as the model serializes them now, including a change the controller has not
// stored yet. It works on a copy, so asking does not touch the node's own model. The node must
// have a model, which EditRig::ready() checks.
Words modelWords(CRawLinesSceneNode& node)
{
    Words words;
    Vectane::CRawLines copy(*node.rawLines());
    copy.serialize(words);
    return words;
}

// Returns an empty text both when no toast was ever made and when its message was cleared. The
// tests therefore check for "no toast" with isEmpty().
QString toastText()
{
    CToast* toast = CToast::sharedToast();
    return toast ? toast->message() : QString();
}

// The toast is shared by the whole application, so a message left by one table row would be taken
// for the next row's. EditRig::reset() calls this for that reason.
void clearToast()
{
    if (CToast* toast = CToast::sharedToast())
        toast->clearMessage();
}

// Compares by the length of the difference over all three axes. Rotated and scaled positions carry
// float rounding, so an exact comparison would fail for them.
bool near(const QVector3D& a, const QVector3D& b, float tolerance = 1e-3f)
{
    return (a - b).length() <= tolerance;
}

// A raw-lines node in edit mode under a parent scene node with the matrix P,
// seen through a camera of 0.1 mm per pixel on a 200 x 100 viewport.
struct EditRig
{
    // Builds the rig in the order the node needs: the camera, the parent with its matrix, then the
    // node, which is given pointers to both. When the controller fixture is not ready it stops
    // early and leaves the node null. A test therefore has to assert ready() before it uses
    // anything else.
    explicit EditRig(const Words& words, const QMatrix4x4& parentMatrix = QMatrix4x4(),
                     const std::function<void(QorSim::CNodeTree&)>& moreNodes = {})
        : rig(words, true, std::string(), moreNodes)
    {
        Qt3DRender::QCamera* camera = owner.getGLCamera();
        // The orthographic view is 20 mm wide and 10 mm high. On the 200 x 100 viewport of
        // mouseAt() both directions come to 0.1 mm per pixel, and the camera looks straight down
        // on the plane z = 0.
        camera->setProjectionType(Qt3DRender::QCameraLens::OrthographicProjection);
        camera->setLeft(-10.0f);
        camera->setRight(10.0f);
        camera->setBottom(-5.0f);
        camera->setTop(5.0f);
        camera->setNearPlane(0.1f);
        camera->setFarPlane(100.0f);
        camera->setPosition(QVector3D(0, 0, 10));
        camera->setViewCenter(QVector3D(0, 0, 0));
        camera->setUpVector(QVector3D(0, 1, 0));
        parent = std::make_unique<CVectorEditorSceneNode>(nullptr, nullptr);
        parent->setModelMatrix(parentMatrix);
        if (!rig.fixture.ready())
            return;
        node = rig.makeNode(CRawLinesSceneNode::DefaultSelectionVariableWaitMs, parent.get(), &owner);
        node->setEditing(true);
    }

    // False when the fixture failed or the node has no model or geometry yet. The other members
    // dereference these without a check.
    bool ready() const { return node && node->rawLines() && node->geometryComponent(); }

    // The mouse's last press at a world point.
    void mouseAt(float x, float y)
    {
        // project() counts y upward from the bottom edge and the mouse position counts it downward
        // from the top, hence the subtraction. World (0, 0) becomes pixel (100, 50), and (12, 5)
        // becomes window (220, 100) and so pixel (220, 0). Points outside the viewport are used on
        // purpose by many rows. Rounding to whole pixels loses nothing as long as the coordinates
        // are multiples of 0.1 mm.
        Qt3DRender::QCamera* camera = owner.getGLCamera();
        const QRect viewport(0, 0, 200, 100);
        const QVector3D window =
            QVector3D(x, y, 0).project(camera->viewMatrix(), camera->projectionMatrix(), viewport);
        node->setMousePosition(QPoint(qRound(window.x()), viewport.height() - qRound(window.y())));
    }

    void select(const QList<uint>& vertices)
    {
        CExtendedComponentSceneNode* geometry = node->geometryComponent();
        // The old selection is dropped first, so the list is the complete new selection, and an
        // empty list leaves nothing selected.
        geometry->deselectAllVertices();
        geometry->selectVertices(vertices);
        geometry->commitGeometry();
    }

    // The controller's "data" back to the given lines, the model reloaded.
    bool reset(const Words& words)
    {
        // Compares the stored bytes with the plain wordsOf() form and writes only when they
        // differ, as another client would. If they are equal nothing is written, and the wait
        // below still makes sure that the node's model shows these lines.
        const QByteArray wanted = toQByteArray(controllerBytes(words));
        if (rig.storedData() != wanted)
            rig.otherClientWrites(DataPath, QorSim::CSimValue::bin(controllerBytes(words)));
        const bool reloaded = rigWaitUntil([&] { return modelWords(*node) == canonical(words); });
        // Cleared only after the reload, so that a following count of 1 means exactly the one
        // command of the operation under test. Both are cleared even if the wait ran out, and the
        // caller learns of that from the result.
        rig.fixture.stack()->clear();
        clearToast();
        return reloaded;
    }

    // The commit's write is back from the controller.
    bool written()
    {
        // The echo too: a later write of another client must not overtake it.
        return rigWaitUntil([&] {
            // Compares contents and does not count writes. An operation that leaves the words as
            // they are stored already meets the first condition at once, so a test that needs such
            // a write to have landed must also wait for the write count.
            return rig.storedData() == toQByteArray(controllerBytes(modelWords(*node))) && rig.echoesArrived();
        });
    }

    // The position in the node's own coordinates, which the parent's matrix does not affect.
    QVector3D vertex(uint index) { return node->geometryComponent()->vertexAt(int(index)); }
    // The same vertex seen from the world. Under a parent moved by (100, 0) the node's (10, 0) is
    // the world's (110, 0).
    QVector3D worldVertex(uint index) { return parent->worldModelMatrix().map(vertex(index)); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // node goes before the parent and the camera owner it points to, and the rig with its
    // controller goes last.
    RawLinesRig rig;
    CCameraOwner owner;
    std::unique_ptr<CVectorEditorSceneNode> parent;
    std::unique_ptr<CRawLinesSceneNode> node;
};

using Operation = void (CRawLinesSceneNode::*)();

// One row of the operation table. The selection and the mouse are the input, the other fields are
// what must be found afterwards. The vertex indices count the commands from the start of the
// lines, one vertex for each command, across paths and dots.
struct EditCase
{
    const char* what;
    QList<uint> selection;
    // A row that leaves this as {} puts the mouse at the origin, which is the place of vertex 0,
    // and not nowhere.
    QPointF mouse;              // world
    Operation operation;
    // Since empty stands for "unchanged", a row cannot expect that all lines are gone.
    Commands expected;          // empty: the lines stay as they were
    // This also chooses the checks: with a text one undo command and a finished write are
    // required, with null neither an undo command nor a write may appear.
    const char* undoText;       // null: nothing committed
    QList<uint> selectedAfter;
    const char* toast;          // the toast's beginning; null: no toast
};

} // namespace

// Started by its name from the TEST of the matching name at the end of the file, which judges it
// by its exit code. The table runs on one node, and reset() brings back the starting lines before
// every row.
STARTUP_SCENARIO(RawLinesEditingOperationsFollowTheSelectionAndThePick)
{
    EditRig edit(wordsOf(PathsAndDots));
    ASSERT_TRUE(edit.ready());
    CRawLinesSceneNode& node = *edit.node;
    QUndoStack* stack = edit.rig.fixture.stack();
    using N = CRawLinesSceneNode;
    // Only the first line of each toast. The full texts go on with a hint on how to try again, so
    // the rows compare beginnings.
    const char* const appendToast = "A line can be appended to a dot or the end point of a path only.";
    const char* const joinToast = "Two subpaths can be joined with start and end point of two different paths only.";
    const char* const splitToast = "A subpath can be splitted at a middle point of a path only.";

    // Two results worth tracing: appending to dot 7 takes it out of its place and puts a path (40,
    // 0)-(50, 0) at the end. The other dot moves up to index 7, the path gets 8 and 9, and its new
    // end 9 is selected. Joining vertices 0 and 6 turns (0, 0) and (20, 20) into the one vertex
    // (10, 10), with path B before it and the rest of path A after it, so nine vertices become
    // eight. Splitting at (20, 0) does the reverse and doubles the vertex.
    const EditCase cases[] = {
        {"append at the end of a path", {3}, {12, 5}, &N::appendLine,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Line, 12, 5}, {Move, 0, 20}, {Line, 10, 20},
          {Line, 20, 20}, {Dot, 40, 0}, {Dot, 40, 20}},
         "append a new line to the node usr.job.Lines.", {4}, nullptr},
        {"append at a middle vertex", {1}, {12, 5}, &N::appendLine, {}, nullptr, {1}, appendToast},
        {"append with two vertices", {2, 3}, {12, 5}, &N::appendLine, {}, nullptr, {2, 3}, appendToast},
        {"append with nothing selected", {}, {12, 5}, &N::appendLine, {}, nullptr, {}, appendToast},
        {"append to a dot makes a path", {7}, {50, 0}, &N::appendLine,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Move, 0, 20}, {Line, 10, 20}, {Line, 20, 20},
          {Dot, 40, 20}, {Move, 40, 0}, {Line, 50, 0}},
         "append a new line to the node usr.job.Lines.", {9}, nullptr},
        {"prepend at the start of a path", {4}, {-10, 20}, &N::prependLine,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Move, -10, 20}, {Line, 0, 20}, {Line, 10, 20},
          {Line, 20, 20}, {Dot, 40, 0}, {Dot, 40, 20}},
         "prepend a new line to the node usr.job.Lines.", {4}, nullptr},
        {"prepend at the end of a path", {3}, {-10, 20}, &N::prependLine, {}, nullptr, {3},
         "A line can be prepended to a dot or the start point of a path only."},
        // Joining makes one vertex of the two ends, halfway between them.
        {"join: start of A, end of B", {0, 6}, {}, &N::join,
         {{Move, 0, 20}, {Line, 10, 20}, {Line, 10, 10}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Dot, 40, 0},
          {Dot, 40, 20}},
         "join two subpaths to one at the node usr.job.Lines.", {}, nullptr},
        {"join: end of A, start of B", {3, 4}, {}, &N::join,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 15, 10}, {Line, 10, 20}, {Line, 20, 20}, {Dot, 40, 0},
          {Dot, 40, 20}},
         "join two subpaths to one at the node usr.job.Lines.", {}, nullptr},
        {"join: two starts", {0, 4}, {}, &N::join, {}, nullptr, {0, 4}, joinToast},
        {"join: both ends of one path", {0, 3}, {}, &N::join, {}, nullptr, {0, 3}, joinToast},
        {"split under the mouse", {}, {20, 0}, &N::split,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Move, 20, 0}, {Line, 30, 0}, {Move, 0, 20}, {Line, 10, 20},
          {Line, 20, 20}, {Dot, 40, 0}, {Dot, 40, 20}},
         "split the subpath into two at the node usr.job.Lines.", {}, nullptr},
        {"split at a path's first vertex", {0}, {}, &N::split, {}, nullptr, {0}, splitToast},
        {"split at a path's last vertex under the mouse", {}, {30, 0}, &N::split, {}, nullptr, {}, splitToast},
        {"delete a vertex over a line", {}, {15, 0}, &N::deleteVertex, {}, nullptr, {},
         "Could not identify the vertex which should be deleted."},
        {"delete the vertex under the mouse", {}, {10, 20}, &N::deleteVertex,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Move, 0, 20}, {Line, 20, 20}, {Dot, 40, 0},
          {Dot, 40, 20}},
         "delete vertex from the node usr.job.Lines.", {}, nullptr},
        {"insert a vertex over a line", {}, {15, 0}, &N::insertVertex,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 15, 0}, {Line, 20, 0}, {Line, 30, 0}, {Move, 0, 20}, {Line, 10, 20},
          {Line, 20, 20}, {Dot, 40, 0}, {Dot, 40, 20}},
         "insert a new vertex to the node usr.job.Lines at the position (x=15.000, y=0.000) mm.", {}, nullptr},
        {"insert a vertex beside every path", {}, {15, 10}, &N::insertVertex, {}, nullptr, {},
         "A vertex can be inserted to a path only."},
        {"new line", {}, {0, 0}, &N::newLine,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Move, 0, 20}, {Line, 10, 20}, {Line, 20, 20},
          {Dot, 40, 0}, {Dot, 40, 20}, {Move, 0, 0}, {Line, 10, 0}},
         "create new line in the node usr.job.Lines.", {}, nullptr},
        {"add a dot", {}, {50, 10}, &N::addDot,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Move, 0, 20}, {Line, 10, 20}, {Line, 20, 20},
          {Dot, 40, 0}, {Dot, 40, 20}, {Dot, 50, 10}},
         "add a new dot to the node usr.job.Lines at the position (x=50.000, y=10.000) mm.", {}, nullptr},
        {"connect: end of A, start of B", {3, 4}, {}, &N::connect,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Line, 0, 20}, {Line, 10, 20}, {Line, 20, 20},
          {Dot, 40, 0}, {Dot, 40, 20}},
         "connect two subpaths to one at the node usr.job.Lines.", {}, nullptr},
        {"connect: a path and a dot", {3, 7}, {}, &N::connect, {}, nullptr, {3, 7},
         "Two subpaths can be connected with start and end point of two different paths only."},
        {"make the path under the mouse the first", {}, {10, 20}, &N::pathMakeFirst,
         {{Move, 0, 20}, {Line, 10, 20}, {Line, 20, 20}, {Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0},
          {Dot, 40, 0}, {Dot, 40, 20}},
         "make the current path of the node usr.job.Lines the first one.", {}, nullptr},
        {"move a path beside every path", {}, {15, 10}, &N::pathMoveDown, {}, nullptr, {},
         "Could not identify the path which should be moved."},
        {"reverse the path under the mouse", {}, {15, 0}, &N::pathReverse,
         {{Move, 30, 0}, {Line, 20, 0}, {Line, 10, 0}, {Line, 0, 0}, {Move, 0, 20}, {Line, 10, 20}, {Line, 20, 20},
          {Dot, 40, 0}, {Dot, 40, 20}},
         "reverse the current path of the node usr.job.Lines.", {}, nullptr},
        {"close the path under the mouse", {}, {10, 20}, &N::pathClose,
         {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Line, 30, 0}, {Move, 0, 20}, {Line, 10, 20}, {Line, 20, 20},
          {Line, 0, 20}, {Dot, 40, 0}, {Dot, 40, 20}},
         "close the current path of the node usr.job.Lines.", {}, nullptr},
        {"delete the selection", {1, 8}, {}, &N::deleteSelection,
         {{Move, 0, 0}, {Line, 20, 0}, {Line, 30, 0}, {Move, 0, 20}, {Line, 10, 20}, {Line, 20, 20}, {Dot, 40, 0}},
         "delete selected points of the node usr.job.Lines.", {}, nullptr},
    };
    for (const EditCase& row : cases) {
        ASSERT_TRUE(edit.reset(wordsOf(PathsAndDots))) << row.what;
        edit.select(row.selection);
        edit.mouseAt(float(row.mouse.x()), float(row.mouse.y()));
        // Taken after the reset, so the writes of earlier rows do not count against this one.
        const int writes = edit.rig.binaryWrites();
        (node.*row.operation)();
        const Commands& expected = row.expected.empty() ? PathsAndDots : row.expected;
        // Checked without waiting: an operation changes the node's model before it returns, and
        // only the write to the controller is awaited further down.
        EXPECT_EQ(modelWords(node), canonical(wordsOf(expected))) << row.what;
        // The geometry has to follow the model, with one vertex for each command. A new path after
        // a split shows here as an extra vertex: nine become ten.
        EXPECT_EQ(edit.node->geometryComponent()->vertexCount(), unsigned(expected.size())) << row.what;
        EXPECT_EQ(selected(node), row.selectedAfter) << row.what;
        if (row.undoText) {
            EXPECT_EQ(stack->count(), 1) << row.what;
            EXPECT_EQ(stack->undoText(), QString::fromUtf8(row.undoText)) << row.what;
            EXPECT_TRUE(edit.written()) << row.what;
        } else {
            // A write that should not happen can only be ruled out after some time. The wait runs
            // the event loop, so that a wrongly queued one would get its chance to arrive.
            QTest::qWait(50);
            EXPECT_EQ(stack->count(), 0) << row.what;
            EXPECT_EQ(edit.rig.binaryWrites(), writes) << row.what;
        }
        // Rows that commit are checked here too: an operation that succeeds must not show a toast.
        if (row.toast)
            EXPECT_TRUE(toastText().startsWith(QString::fromUtf8(row.toast))) << row.what << ": " << toastText().toStdString();
        else
            EXPECT_TRUE(toastText().isEmpty()) << row.what << ": " << toastText().toStdString();
    }

    // Stepping the selection reports every step, a step that changes nothing too.
    ASSERT_TRUE(edit.reset(wordsOf(PathsAndDots)));
    edit.select({8});
    // Created after the selection was made, so that selecting vertex 8, the last of the nine, is
    // not counted as the step.
    QSignalSpy changes(edit.node.get(), &CGraphicSceneNode::selectionChanged);
    node.selectNextVertex();
    EXPECT_GE(changes.count(), 1);

    // Undo writes the lines back as they were before the edit.
    ASSERT_TRUE(edit.reset(wordsOf(PathsAndDots)));
    edit.select({3});
    edit.mouseAt(12, 5);
    node.appendLine();
    // The append has to be stored before it is undone. Otherwise the check of the stored bytes
    // below could see the state from before the append and pass without any undo.
    ASSERT_TRUE(edit.written());
    stack->undo();
    EXPECT_TRUE(rigWaitUntil([&] { return modelWords(node) == canonical(wordsOf(PathsAndDots)); }));
    // Compared with the plain wordsOf() bytes and not with the canonical ones. Undo has to bring
    // back the former value byte for byte, written-out zeros of z included, and not a fresh
    // serialization of the same lines.
    EXPECT_EQ(edit.rig.storedData(), toQByteArray(controllerBytes(wordsOf(PathsAndDots))));
}

// Outside edit mode only building from the subnodes acts.
STARTUP_SCENARIO(RawLinesEditingDoesNothingOutsideEditMode)
{
    EditRig edit(wordsOf(PathsAndDots));
    ASSERT_TRUE(edit.ready());
    CRawLinesSceneNode& node = *edit.node;
    // The node is given a real target before edit mode ends: vertex 3 is the end of a path, and
    // the mouse goes to vertex 1. In edit mode appendLine() would act on this, so the silence
    // below is due to the mode and not to a missing selection.
    edit.select({3});
    node.setEditing(false);
    edit.mouseAt(10, 0);
    QGuiApplication::clipboard()->clear();
    clearToast();
    using N = CRawLinesSceneNode;
    // The operations run one after the other without a reset, as none of them may change anything.
    // None of the dialogs among them may open either, because nothing here would answer one.
    for (Operation operation :
         {&N::appendLine, &N::prependLine, &N::addDot, &N::newLine, &N::insertVertex, &N::deleteVertex,
          &N::deleteSelection, &N::split, &N::join, &N::open, &N::connect, &N::pathMakeFirst, &N::pathMoveUp,
          &N::pathMoveDown, &N::pathMakeLast, &N::pathReverse, &N::pathClose, &N::pathSetStartPoint,
          &N::clipboardCut, &N::clipboardCopy, &N::clipboardPaste, &N::optimize, &N::shuffle, &N::fill,
          &N::setPenId, &N::addOffset, &N::editSelection})
        (node.*operation)();
    QTest::qWait(50);
    EXPECT_EQ(edit.rig.fixture.stack()->count(), 0);
    // The absolute count can be checked here, since this scenario never calls reset() and so
    // nothing is written on its behalf.
    EXPECT_EQ(edit.rig.binaryWrites(), 0);
    EXPECT_TRUE(toastText().isEmpty());
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!clipboard || !clipboard->hasFormat(TLV_CAL::CAbstractNode::getPylDataMimeType()));
}

namespace {

// The report of a refused model call, if one came.
const RecordedReport* failedCall(const RecordedReports& recorded)
{
    // Returns the first match as a pointer into the recorded list, so it must not be used after
    // the recorder is gone. The tests ask again after waiting instead of keeping the pointer from
    // the wait.
    for (const RecordedReport& report : recorded.reports)
        if (report.identifier == QStringLiteral("VT_APIFunctionCallFailed"))
            return &report;
    return nullptr;
}

// The words as they lie in memory, which is the clipboard's form, while controllerBytes() gives
// the form stored in "data". On a little-endian machine 0x0123 becomes the bytes 23 01. The
// QByteArray holds its own copy.
QByteArray hostBytes(const Words& words)
{
    return QByteArray(reinterpret_cast<const char*>(words.data()), int(words.size() * sizeof(unsigned short)));
}

void setClipboardBytes(const QByteArray& bytes)
{
    // Not deleted here, because the clipboard takes ownership in setMimeData().
    auto* data = new QMimeData;
    data->setData(TLV_CAL::CAbstractNode::getPylDataMimeType(), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Answers an integer input dialog with a value.
std::function<bool(QWidget*)> inputDialogInt(int value)
{
    return [value](QWidget* widget) {
        auto* dialog = qobject_cast<QInputDialog*>(widget);
        // False tells that this widget is not the expected dialog, which leaves it untouched.
        if (!dialog)
            return false;
        // The dialog limits the value to its own range, so a value such as -1 reaches the node
        // only if the node's dialog allows it.
        dialog->setIntValue(value);
        dialog->accept();
        return true;
    };
}

} // namespace

STARTUP_SCENARIO(RawLinesClipboardCopiesCutsAndPastesWords)
{
    EditRig edit(wordsOf(PathsAndDots));
    ASSERT_TRUE(edit.ready());
    CRawLinesSceneNode& node = *edit.node;
    QUndoStack* stack = edit.rig.fixture.stack();
    const QString type = TLV_CAL::CAbstractNode::getPylDataMimeType();
    // Pins the type as literal text. Everything after this uses the returned string, so a changed
    // type would otherwise go unnoticed.
    ASSERT_EQ(type, QStringLiteral("vnd.telvor.veltrano.pyldata"));

    // Copy: one entry of host-order words; nothing else changes.
    Vectane::CRawLines reference(wordsOf(PathsAndDots));
    // The expected bytes come from a second model that holds the same lines and is never edited.
    // Its vertex indices therefore stay those of PathsAndDots for the whole scenario.
    Words copied;
    ASSERT_TRUE(reference.copy({1, 2}, copied));
    edit.select({1, 2});
    node.clipboardCopy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // Exactly one format: a copy must not add a text version or the like beside the words.
    EXPECT_EQ(data->formats(), QStringList({type}));
    EXPECT_EQ(data->data(type), hostBytes(copied));
    QTest::qWait(50);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(edit.rig.binaryWrites(), 0);
    EXPECT_EQ(modelWords(node), canonical(wordsOf(PathsAndDots)));
    EXPECT_EQ(selected(node), QList<uint>({1, 2}));

    // Cut: the same entry, the points deleted in one commit.
    Words cutWords;
    // Vertex 7 is the dot at (40, 0). The copy above changed nothing, so the index still means the
    // same point in the node and in the reference.
    ASSERT_TRUE(reference.copy({7}, cutWords));
    edit.select({7});
    node.clipboardCut();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(type), hostBytes(cutWords));
    Commands withoutDot = PathsAndDots;
    withoutDot.erase(withoutDot.begin() + 7);
    EXPECT_EQ(modelWords(node), canonical(wordsOf(withoutDot)));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("cut selected points of the node usr.job.Lines to the clipboard."));
    EXPECT_TRUE(edit.written());

    // Paste of 5 bytes: three words, the last one's missing byte 0. The three
    // words are one uninterpreted command of a 32-bit length 3, which the
    // model takes only when the padding is 0.
    ASSERT_TRUE(edit.reset(wordsOf(PathsAndDots)));
    const Words longCommand = {0x0123, 0x0000, 0x0003};
    QByteArray fiveBytes = hostBytes(longCommand);
    ASSERT_EQ(fiveBytes.size(), 6);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // The chopped byte is the high half of 0x0003 and is 0 only on a little-endian machine, where
    // the bytes are 23 01 00 00 03 00. On a big-endian one the last byte would be the 3 itself,
    // and padding could not restore it, hence the condition around this part.
    ASSERT_EQ(fiveBytes.at(5), '\0');
    fiveBytes.chop(1);
    setClipboardBytes(fiveBytes);
    node.clipboardPaste();
    Words pasted = wordsOf(PathsAndDots);
    // Pasted commands go behind the existing ones.
    pasted.insert(pasted.end(), longCommand.begin(), longCommand.end());
    EXPECT_EQ(modelWords(node), canonical(pasted));
    // The nine commands of before and one more: an uninterpreted command takes one vertex whatever
    // its length.
    EXPECT_EQ(node.geometryComponent()->vertexCount(), 10u);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("paste pyl data from the clipboard to node usr.job.Lines."));
    EXPECT_TRUE(edit.written());
    EXPECT_TRUE(selected(node).isEmpty());
#endif

    // What the model does not take completely (a dot, then half a move) is
    // reported, and the dot it read is dropped again with the rest.
    ASSERT_TRUE(edit.reset(wordsOf(PathsAndDots)));
    Words broken = wordsOf({{Dot, 60, 0}, {Move, 70, 0}});
    // Two commands make 14 words, of which 11 remain: the complete dot with seven, and of the move
    // its command word, both halves of x and the high half of y.
    broken.resize(broken.size() - 3);
    setClipboardBytes(hostBytes(broken));
    {
        // The recorder has to exist before the paste to catch its report, and it ends with this
        // block.
        RecordedReports recorded;
        node.clipboardPaste();
        ASSERT_TRUE(rigWaitUntil([&] { return failedCall(recorded) != nullptr; }));
        const RecordedReport* report = failedCall(recorded);
        EXPECT_EQ(report->place, QStringLiteral("CRawLinesSceneNode::rawlinesClipboardPaste"));
        EXPECT_EQ(report->parameter("NAME"), QStringLiteral("CRawLines::paste"));
        EXPECT_EQ(report->sender, &node);
    }
    // The dot at (60, 0) could be read but must not stay: a paste is taken as a whole or not at
    // all.
    EXPECT_EQ(modelWords(node), canonical(wordsOf(PathsAndDots)));
    QTest::qWait(50);
    EXPECT_EQ(stack->count(), 0);

    // Other clipboard content: nothing happens.
    QGuiApplication::clipboard()->setText(QStringLiteral("not lines"));
    node.clipboardPaste();
    EXPECT_EQ(modelWords(node), canonical(wordsOf(PathsAndDots)));
    EXPECT_EQ(stack->count(), 0);
}

// A refused model call drops what it changed already and commits nothing.
STARTUP_SCENARIO(RawLinesRefusedModelCallsCommitNothing)
{
    // Vertices 9 and 10 are uninterpreted commands: no pen and no position of
    // their own.
    Words words = wordsOf(PathsAndDots);
    // Two commands of a single word each, which gives eleven vertices together with the nine of
    // PathsAndDots.
    words.push_back(0x1234);
    words.push_back(0x1235);
    EditRig edit(words);
    ASSERT_TRUE(edit.ready());
    CRawLinesSceneNode& node = *edit.node;
    ASSERT_EQ(node.geometryComponent()->vertexCount(), 11u);
    QUndoStack* stack = edit.rig.fixture.stack();

    // One operation the model refuses, with the place and the function name its report has to
    // carry.
    struct Refusal
    {
        const char* what;
        std::function<void()> operation;
        const char* place;
        const char* call;
    };
    // Lives outside the table because the answer must still exist while the dialog is open inside
    // the operation. Only the pen row fills it, and the loop empties it again after every row.
    std::unique_ptr<TestSupport::ModalAnswer> answer;
    const Refusal refusals[] = {
        {"pen number",
         [&] {
             answer = std::make_unique<TestSupport::ModalAnswer>(inputDialogInt(5));
             node.setPenId();
         },
         "CRawLinesSceneNode::rawlinesSetPenId", "CRawLines::changePen"},
        {"move", [&] { node.process_manipulatorPerformTranslate(QVector3D(5, 0, 0)); },
         "CRawLinesSceneNode::process_manipulatorPerformTranslate", "CRawLines::transformPoints"},
        {"rotation", [&] { node.process_manipulatorPerformRotate(90, QVector3D(0, 0, 0)); },
         "CRawLinesSceneNode::process_manipulatorPerformRotate", "CRawLines::transformPoints"},
    };
    for (const Refusal& row : refusals) {
        ASSERT_TRUE(edit.reset(words)) << row.what;
        // The order counts: vertex 1 is an ordinary point that takes the change, and vertex 9 is
        // the first uninterpreted one. The refusal thus comes when the model is already half
        // changed, which is the case that needs the reload.
        edit.select({1, 9});
        // A new recorder for every row, so that the report of the row before cannot satisfy the
        // wait.
        RecordedReports recorded;
        row.operation();
        answer.reset();
        ASSERT_TRUE(rigWaitUntil([&] { return failedCall(recorded) != nullptr; })) << row.what;
        EXPECT_EQ(failedCall(recorded)->place, QString::fromLatin1(row.place)) << row.what;
        EXPECT_EQ(failedCall(recorded)->parameter("NAME"), QString::fromLatin1(row.call)) << row.what;
        // Vertex 1 took the change before the model refused vertex 9: reloaded.
        EXPECT_EQ(modelWords(node), canonical(words)) << row.what;
        QTest::qWait(50);
        EXPECT_EQ(stack->count(), 0) << row.what;
        // Nothing is ever committed here, so the stored bytes stay as they were and reset() finds
        // nothing to write. The count can be compared with 0 in every row.
        EXPECT_EQ(edit.rig.binaryWrites(), 0) << row.what;
    }
}

STARTUP_SCENARIO(RawLinesCreateFromSubnodesOptimizeAndShuffle)
{
    // Path A twice, path B: optimising removes the duplicate.
    Commands lines = {{Move, 0, 0}, {Line, 10, 0}, {Move, 0, 0}, {Line, 10, 0}, {Move, 0, 20}, {Line, 10, 20},
                      {Move, 0, 40}, {Line, 10, 40}};
    // Adds the flag and two line jobs below the node, the two parts the controller builds "data"
    // from at the end of the scenario.
    EditRig edit(wordsOf(lines), QMatrix4x4(), [](QorSim::CNodeTree& tree) {
        tree.add("usr.job.Lines.", "create_from_subnodes", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false));
        tree.add("usr.job.Lines", "Part1", "JOB:Line");
        tree.add("usr.job.Lines", "Part2", "JOB:Line");
    });
    ASSERT_TRUE(edit.ready());
    auto triggers = QorSim::installRawLinesTriggers(edit.rig.fixture.sim().nodes, edit.rig.fixture.sim().writes);
    // Hands each observed write on to the triggers, which play the controller's part in building
    // "data". Without it the last step would wait for a result that nobody makes.
    edit.rig.observeWrites([triggers](int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value) {
        triggers->onWrite(nodeId, value);
    });
    CRawLinesSceneNode& node = *edit.node;
    QUndoStack* stack = edit.rig.fixture.stack();

    // Optimise: the parameter dialog accepted with every step switched on.
    {
        TestSupport::ModalAnswer answer([](QWidget* widget) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            // Recognised by its class name, so the test does not need the dialog's header.
            if (!dialog || !dialog->inherits("COptimizationParameterDialog"))
                return false;
            // Checks the one box for duplicated subpaths and clears all the others, so the step
            // from eight to six vertices can be put down to the duplicate alone.
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                box->setChecked(box->objectName() == QStringLiteral("chb_removeDuplicatedSubpaths"));
            dialog->accept();
            return true;
        });
        node.optimize();
    }
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("optimize the raw lines of the node usr.job.Lines."));
    EXPECT_EQ(node.geometryComponent()->vertexCount(), 6u);
    EXPECT_TRUE(edit.written());

    // The shuffle may keep the order, so its write is awaited by count: it
    // must not land after the controller rebuilt "data" below.
    const int writes = edit.rig.binaryWrites();
    node.shuffle();
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->undoText(), QStringLiteral("shuffle the paths of the node usr.job.Lines."));
    EXPECT_EQ(node.geometryComponent()->vertexCount(), 6u);
    EXPECT_TRUE(rigWaitUntil([&] { return edit.rig.binaryWrites() == writes + 1; }));
    EXPECT_TRUE(edit.written());

    // Building from the subnodes acts outside edit mode too: the controller
    // makes "data", the node shows it.
    node.setEditing(false);
    node.createFromSubnodes();
    EXPECT_EQ(stack->count(), 3);
    // The stream for two subnodes, matching Part1 and Part2. The stored bytes are awaited first
    // and the node's display after that, since the node learns of the new data from the
    // controller.
    const QByteArray built = toQByteArray(QorSim::CRawLinesTriggers::subnodesStream(2));
    EXPECT_TRUE(rigWaitUntil([&] { return edit.rig.storedData() == built; }));
    EXPECT_TRUE(rigWaitUntil([&] { return positions(node).size() == 4; }));
    // value() gives a default point if the list is shorter than expected, so a failed wait above
    // leads to a failed check and not to an access beyond the end.
    EXPECT_TRUE(near(positions(node).value(3), QVector3D(10, 10, 0)));
}

namespace {

// One transformation of a single vertex. worldBefore checks the set-up of the row itself, so that
// a wrong parent matrix is not mistaken for a wrong transformation.
struct Transformation
{
    const char* what;
    QMatrix4x4 parent;
    uint vertex;                      // the one selected vertex
    std::function<void(CRawLinesSceneNode&)> drag;
    QVector3D worldBefore, worldAfter;
    const char* undoText;
};

QMatrix4x4 translated(float x, float y)
{
    QMatrix4x4 matrix;
    matrix.translate(x, y, 0);
    return matrix;
}

// Turns about the z axis, counterclockwise when seen from above: 90 degrees take (20, 0) to (0,
// 20).
QMatrix4x4 rotated(float degrees)
{
    QMatrix4x4 matrix;
    matrix.rotate(degrees, 0, 0, 1);
    return matrix;
}

// z keeps the factor 1, so heights are the same in the node and in the world.
QMatrix4x4 scaled(float factor)
{
    QMatrix4x4 matrix;
    matrix.scale(factor, factor, 1);
    return matrix;
}

} // namespace

STARTUP_SCENARIO(RawLinesManipulatorsTransformInWorldCoordinates)
{
    // The height of 3 on the path shows that transformations in the plane leave z alone. The dot
    // at -80 is there for the parent moved by 100, under which it lies at world x = 20.
    const Commands lines = {{Move, 0, 0, 3}, {Line, 10, 0, 3}, {Line, 20, 0, 3}, {Dot, 0, 2}, {Dot, -80, 0}};
    // In the first row vertex 1 is at (10, 0, 3) in the node and (110, 0, 3) in the world. The
    // move by (5, -2, 7) takes it to (115, -2, 3): the 7 is ignored, and the undo text names x and
    // y only.
    const Transformation rows[] = {
        {"move under a translated parent", translated(100, 0), 1,
         [](CRawLinesSceneNode& node) { node.process_manipulatorPerformTranslate(QVector3D(5, -2, 7)); },
         {110, 0, 3}, {115, -2, 3},
         "translate the current selection of the node usr.job.Lines by (x=5.000, y=-2.000) mm."},
        {"move by the manipulator", scaled(2), 1,
         [](CRawLinesSceneNode& node) {
             // The manipulator is a local object, so it is taken from the node again before the
             // function ends and the node is not left with a pointer to it. Here its signal
             // carries a world move of (4, 6): the vertex goes from (20, 0) to (24, 6), which
             // under the doubled scale is only (2, 3) in the node.
             CMove2DManipulator manipulator(nullptr, nullptr);
             node.setManipulator(&manipulator);
             emit manipulator.performTranslate(QPointF(4, 6));
             node.setManipulator(nullptr);
         },
         {20, 0, 3}, {24, 6, 3}, "translate the current selection of the node usr.job.Lines by (x=4.000, y=6.000) mm."},
        {"rotation about (10, 0)", QMatrix4x4(), 2,
         [](CRawLinesSceneNode& node) {
             CRotate2DManipulator manipulator(nullptr, nullptr);
             node.setManipulator(&manipulator);
             // The vertex at (20, 0) lies 10 mm to the right of the centre (10, 0). A quarter turn
             // puts it 10 mm above the centre, at (10, 10).
             emit manipulator.performRotate(90, QPointF(10, 0));
             node.setManipulator(nullptr);
         },
         {20, 0, 3}, {10, 10, 3},
         "rotate the current selection of the node usr.job.Lines by 90.000° around the position (x=10.000, y=0.000) mm."},
        {"rotation under a translated parent", translated(100, 0), 4,
         [](CRawLinesSceneNode& node) { node.process_manipulatorPerformRotate(90, QVector3D(10, 0, 0)); },
         {20, 0, 0}, {10, 10, 0},
         "rotate the current selection of the node usr.job.Lines by 90.000° around the position (x=10.000, y=0.000) mm."},
        {"slant", QMatrix4x4(), 3,
         [](CRawLinesSceneNode& node) {
             CRotate2DManipulator manipulator(nullptr, nullptr);
             node.setManipulator(&manipulator);
             // The slant moves x by half the distance in y from the reference point: the dot at
             // (0, 2) goes to x = 0 + 0.5 * 2 = 1 and keeps its y.
             emit manipulator.performSlant(QPointF(0.5, 0), QPointF(0, 0));
             node.setManipulator(nullptr);
         },
         {0, 2, 0}, {1, 2, 0},
         "slant the current selection of the node usr.job.Lines by (x=0.500, y=0.000) relative to the position (x=0.000, y=0.000) mm."},
        {"scale under a rotated parent", rotated(90), 2,
         [](CRawLinesSceneNode& node) {
             CScale2DManipulator manipulator(nullptr, nullptr);
             node.setManipulator(&manipulator);
             // Shows that the factors belong to the world's axes. The vertex (20, 0) appears at
             // (0, 20), 10 mm above the reference (0, 10), so the y factor 3 gives 10 + 3 * 10 =
             // 40. Scaling along the node's axes would have used the 2.
             emit manipulator.performScale(QPointF(2, 3), QPointF(0, 10));
             node.setManipulator(nullptr);
         },
         {0, 20, 3}, {0, 40, 3},
         "scale the current selection of the node usr.job.Lines by (x=2.000, y=3.000) relative to the position (x=0.000, y=10.000) mm."},
    };
    EditRig edit(wordsOf(lines));
    ASSERT_TRUE(edit.ready());
    CRawLinesSceneNode& node = *edit.node;
    for (const Transformation& row : rows) {
        ASSERT_TRUE(edit.reset(wordsOf(lines))) << row.what;
        edit.parent->setModelMatrix(row.parent);
        edit.select({row.vertex});
        // Stops before the drag if the row's starting point is not what it assumes.
        ASSERT_TRUE(near(edit.worldVertex(row.vertex), row.worldBefore)) << row.what;
        // Remembered in node coordinates and compared exactly afterwards: a vertex that is not
        // selected must not pass through the matrices at all, not even with a rounding error.
        const QVector3D other = edit.vertex(0);
        row.drag(node);
        EXPECT_TRUE(near(edit.worldVertex(row.vertex), row.worldAfter))
            << row.what << ": " << edit.worldVertex(row.vertex).x() << ", " << edit.worldVertex(row.vertex).y()
            << ", " << edit.worldVertex(row.vertex).z();
        EXPECT_EQ(edit.vertex(0), other) << row.what;
        EXPECT_EQ(edit.rig.fixture.stack()->undoText(), QString::fromUtf8(row.undoText)) << row.what;
        EXPECT_TRUE(edit.written()) << row.what;
        EXPECT_EQ(selected(node), QList<uint>({row.vertex})) << row.what;
    }
}

namespace {

// What the dialog showed when it opened, before anything was typed. answered stays false if the
// expected form was never found, which tells a missing dialog from one with empty fields.
struct FormAnswer
{
    QString shownX, shownY, shownZ, shownPen;
    bool penVisible = true;
    bool answered = false;
};

// Reads what the vertex dialog shows, types the entries and presses OK
// (Cancel when accept is false).
std::function<bool(QWidget*)> vertexDialog(FormAnswer& seen, const QStringList& entries, bool accept = true)
{
    // seen is held by reference, so the FormAnswer has to outlive the ModalAnswer that calls this.
    // The tests declare it outside the block of the answer.
    return [&seen, entries, accept](QWidget* widget) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        auto* form = dialog ? dialog->findChild<CVertexPropertyEditor*>() : nullptr;
        if (!form)
            return false;
        seen.shownX = form->dle_xPosition->text();
        seen.shownY = form->dle_yPosition->text();
        seen.shownZ = form->dle_zPosition->text();
        seen.shownPen = form->ile_penId->text();
        // Asks whether the field itself was hidden. isVisible() would also depend on whether the
        // dialog is already on the screen.
        seen.penVisible = !form->ile_penId->isHidden();
        seen.answered = true;
        // The order here is the order of the entries: x, y, z, pen. A shorter list leaves the
        // remaining fields as shown, while an empty entry clears its field. There must not be more
        // than four entries.
        QLineEdit* fields[] = {form->dle_xPosition, form->dle_yPosition, form->dle_zPosition, form->ile_penId};
        for (int i = 0; i < entries.size(); ++i)
            fields[i]->setText(entries.at(i));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!buttons)
            return false;
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        return true;
    };
}

} // namespace

STARTUP_SCENARIO(RawLinesEditPropertiesInWorldCoordinates)
{
    // Dots 0-2 share y = 4 at different x and z.
    const Commands lines = {{Dot, 1, 4, 0}, {Dot, 2, 4, 1}, {Dot, 3, 4, 2}, {Move, 0, 0}, {Line, 10, 0}};
    EditRig edit(wordsOf(lines), translated(100, 0));
    ASSERT_TRUE(edit.ready());
    CRawLinesSceneNode& node = *edit.node;
    QUndoStack* stack = edit.rig.fixture.stack();

    // entries and shown are both in the order of the dialog's fields. shown has an empty text
    // where the selected points differ or have no pen.
    struct Edit
    {
        const char* what;
        QList<uint> selection;
        QPointF mouse;            // world, for an empty selection
        QStringList entries;      // x, y, z, pen
        QStringList shown;        // x, y, z, pen
        QList<QVector3D> worldAfter;  // of the selection, or of vertex 4 for the mouse row
    };
    // Typed values are world values. "++1.5" adds to the shown one: 110 + 1.5 = 111.5. "--2"
    // subtracts: 0 - 2 = -2. A plain "3" sets world x = 3, which under the parent moved by 100 is
    // -97 in the node. An emptied field leaves its coordinate alone: in the shared y row the three
    // points keep their different x and z while y goes from 4 to 6.
    const Edit edits[] = {
        {"a relative x", {4}, {}, {"++1.5"}, {"110.000", "0.000", "0.000", ""}, {{111.5f, 0, 0}}},
        {"an absolute x", {4}, {}, {"3"}, {"110.000", "0.000", "0.000", ""}, {{3, 0, 0}}},
        {"a shared y", {0, 1, 2}, {}, {"", "6"}, {"", "4.000", "", ""}, {{101, 6, 0}, {102, 6, 1}, {103, 6, 2}}},
        {"nothing typed", {0, 1, 2}, {}, {}, {"", "4.000", "", ""}, {{101, 4, 0}, {102, 4, 1}, {103, 4, 2}}},
        {"the vertex under the mouse", {}, {110, 0}, {"", "--2"}, {"110.000", "0.000", "0.000", ""}, {{110, -2, 0}}},
    };
    for (const Edit& row : edits) {
        ASSERT_TRUE(edit.reset(wordsOf(lines))) << row.what;
        edit.select(row.selection);
        edit.mouseAt(float(row.mouse.x()), float(row.mouse.y()));
        FormAnswer seen;
        {
            // Must be set up before the call, because editSelection() does not return until the
            // modal dialog is closed.
            TestSupport::ModalAnswer answer(vertexDialog(seen, row.entries));
            node.editSelection();
        }
        ASSERT_TRUE(seen.answered) << row.what;
        EXPECT_EQ(QStringList({seen.shownX, seen.shownY, seen.shownZ, seen.shownPen}), row.shown) << row.what;
        // Pressing OK makes one undo command even in the row where nothing was typed and no
        // position changes.
        EXPECT_EQ(stack->count(), 1) << row.what;
        EXPECT_EQ(stack->undoText(), QStringLiteral("edit selected points of the node usr.job.Lines.")) << row.what;
        // With nothing selected the dialog works on the vertex under the mouse, which at world
        // (110, 0) is vertex 4.
        const QList<uint> points = row.selection.isEmpty() ? QList<uint>({4}) : row.selection;
        for (int i = 0; i < points.size(); ++i)
            EXPECT_TRUE(near(edit.worldVertex(points.at(i)), row.worldAfter.at(i)))
                << row.what << " " << i << ": " << edit.worldVertex(points.at(i)).x() << ", "
                << edit.worldVertex(points.at(i)).y() << ", " << edit.worldVertex(points.at(i)).z();
        EXPECT_TRUE(edit.written()) << row.what;
    }

    // The pen field: a common pen is shown, a typed one is set.
    ASSERT_TRUE(edit.reset(wordsOf(lines)));
    edit.select({0, 1});
    FormAnswer pen;
    {
        TestSupport::ModalAnswer answer(vertexDialog(pen, {"", "", "", "7"}));
        node.editSelection();
    }
    EXPECT_EQ(pen.shownPen, QString());
    // The pen number of a vertex is kept in the x of its custom vertex.
    EXPECT_EQ(int(node.geometryComponent()->customVertexAt(0).x()), 7);
    EXPECT_EQ(int(node.geometryComponent()->customVertexAt(1).x()), 7);
    EXPECT_TRUE(edit.written());
    {
        // Opened a second time without a reset or a new selection, so the two dots are still
        // selected and the dialog has to show the pen 7 set just before.
        TestSupport::ModalAnswer answer(vertexDialog(pen, {}, false));
        node.editSelection();
    }
    EXPECT_EQ(pen.shownPen, QStringLiteral("7"));
    EXPECT_EQ(stack->count(), 1) << "Cancel commits nothing";
}

STARTUP_SCENARIO(RawLinesEditPropertiesUnderARotatedParent)
{
    // A parent turned by 30 degrees mixes x and y, so one typed world coordinate no longer belongs
    // to one node coordinate. Several points are refused in this case, a single one is not.
    const Commands lines = {{Dot, 1, 4}, {Dot, 2, 4}, {Move, 0, 0}, {Line, 10, 0}};
    EditRig edit(wordsOf(lines), rotated(30));
    ASSERT_TRUE(edit.ready());
    CRawLinesSceneNode& node = *edit.node;

    // The focus comes back to where it was.
    QWidget window;
    // Owned by the window. The field has to hold the focus before the dialog opens, and since a
    // window becomes active only some time after it is shown, the test waits for it.
    auto* field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(rigWaitUntil([&] { return QApplication::focusWidget() == field; }));

    // Two points: the toast, no dialog.
    edit.select({0, 1});
    bool dialogOpened = false;
    // A way out in case a dialog does open: being modal, it would otherwise block the scenario.
    // The timer is started before the call, rejects the dialog after half a second and records
    // that there was one. Without a dialog it is stopped unused.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogOpened = true;
            dialog->reject();
        }
    });
    closer.start(500);
    node.editSelection();
    closer.stop();
    EXPECT_FALSE(dialogOpened);
    EXPECT_TRUE(toastText().startsWith(QStringLiteral("If the transformation of the parent node contains")))
        << toastText().toStdString();
    EXPECT_EQ(edit.rig.fixture.stack()->count(), 0);

    // One point: the dialog, world coordinates, and the focus back afterwards.
    edit.select({1});
    FormAnswer seen;
    {
        TestSupport::ModalAnswer answer(vertexDialog(seen, {"", "", ""}));
        node.editSelection();
    }
    // The dot (2, 4) turned by 30 degrees lies at about (-0.268, 4.464). The node's own formatting
    // is used for the expected text, so the comparison does not depend on the number of decimals.
    const QVector3D world = rotated(30).map(QVector3D(2, 4, 0));
    EXPECT_EQ(seen.shownX, CRawLinesSceneNode::formatNumber(world.x()));
    EXPECT_EQ(seen.shownY, CRawLinesSceneNode::formatNumber(world.y()));
    EXPECT_EQ(edit.rig.fixture.stack()->count(), 1);
    EXPECT_TRUE(rigWaitUntil([&] { return QApplication::focusWidget() == field; }));
}

STARTUP_SCENARIO(RawLinesAddOffsetAndPenNumber)
{
    const Commands lines = {{Move, 0, 0}, {Line, 10, 0}, {Line, 20, 0}, {Dot, 40, 0}};
    // nodeAfter is where vertex 1, starting at (10, 0), ends up in the node when 10 is typed for
    // x.
    struct Offset
    {
        const char* what;
        QMatrix4x4 parent;
        QVector3D nodeAfter;   // vertex 1, typed x 10
    };
    // The typed 10 mm are along the world's x and have to go back through the parent's matrix.
    // Under a doubled scale they are 5 mm in the node: 10 + 5 = 15. Under a quarter turn the
    // world's x is the node's negative y, so (10, 0) goes to (10, -10).
    const Offset offsets[] = {
        {"under a scaled parent", scaled(2), {15, 0, 0}},
        {"under a rotated parent", rotated(90), {10, -10, 0}},
    };
    EditRig edit(wordsOf(lines));
    ASSERT_TRUE(edit.ready());
    for (const Offset& row : offsets) {
        ASSERT_TRUE(edit.reset(wordsOf(lines))) << row.what;
        edit.parent->setModelMatrix(row.parent);
        edit.select({1});
        // Read after the parent got its matrix, as the same vertex has another world position in
        // each row.
        const QVector3D worldBefore = edit.worldVertex(1);
        FormAnswer seen;
        {
            TestSupport::ModalAnswer answer(vertexDialog(seen, {"10"}));
            edit.node->addOffset();
        }
        // An offset concerns positions only, so the form must hide its pen field here.
        EXPECT_FALSE(seen.penVisible) << row.what;
        EXPECT_TRUE(near(edit.vertex(1), row.nodeAfter)) << row.what << ": " << edit.vertex(1).x() << ", "
                                                         << edit.vertex(1).y();
        EXPECT_TRUE(near(edit.worldVertex(1), worldBefore + QVector3D(10, 0, 0), 1e-2f)) << row.what;
        EXPECT_EQ(edit.rig.fixture.stack()->undoText(),
                  QStringLiteral("Add offset of selected points of the node usr.job.Lines."))
            << row.what;
        EXPECT_TRUE(edit.written()) << row.what;
    }

    // Pen numbers: -1 removes the pen select, 0 to 32 as typed.
    ASSERT_TRUE(edit.reset(wordsOf(lines)));
    edit.parent->setModelMatrix(QMatrix4x4());
    // Typed number and stored pen. 65535 marks a vertex without a pen, so pen 0 is a real pen and
    // not the same as none. The rows build on each other without a reset: the -1 comes last and
    // has to take away the pen 32 set before it.
    const std::pair<int, int> pens[] = {{7, 7}, {0, 0}, {32, 32}, {-1, 65535}};
    for (const auto& [typed, pen] : pens) {
        edit.select({3});
        {
            TestSupport::ModalAnswer answer(inputDialogInt(typed));
            edit.node->setPenId();
        }
        EXPECT_EQ(int(edit.node->geometryComponent()->customVertexAt(3).x()), pen) << typed;
        // The neighbour before the dot keeps having no pen, so the change does not spread beyond
        // the selected vertex.
        EXPECT_EQ(int(edit.node->geometryComponent()->customVertexAt(2).x()), 65535) << typed;
        EXPECT_EQ(edit.rig.fixture.stack()->undoText(),
                  QStringLiteral("Set pen ID of selected points of the node usr.job.Lines."));
        EXPECT_TRUE(edit.written()) << typed;
    }
}

namespace {

// Text and comment together are the key under which Qt looks up a translation. They have to match
// the node's source character for character, line break and spaces included, or the lookup finds
// nothing and the English text appears.
const char* const JoinToastText =
    "Two subpaths can be joined with start and end point of two different paths only.\n Select a start point of a "
    "path and a end point of another path and try again.";
const char* const JoinToastComment =
    "Returns the toast for the situation, that subpaths could not be joined in the RawLines Edit mode.";

} // namespace

// A German catalogue made by lrelease: the toast appears translated.
STARTUP_SCENARIO(RawLinesEditingShowsTranslatedToasts)
{
    QTemporaryDir folder;
    const QString ts = folder.filePath(QStringLiteral("rawlines_de.ts"));
    const QString qm = folder.filePath(QStringLiteral("rawlines_de.qm"));
    {
        // The block ends the life of the file object, which writes out and closes the file before
        // lrelease reads it.
        QFile file(ts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QXmlStreamWriter xml(&file);
        xml.writeStartDocument();
        xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
        xml.writeStartElement(QStringLiteral("TS"));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
        xml.writeAttribute(QStringLiteral("language"), QStringLiteral("de_DE"));
        xml.writeStartElement(QStringLiteral("context"));
        // The context is the name of the class whose texts are translated.
        xml.writeTextElement(QStringLiteral("name"), QStringLiteral("CRawLinesSceneNode"));
        xml.writeStartElement(QStringLiteral("message"));
        xml.writeTextElement(QStringLiteral("source"), QString::fromLatin1(JoinToastText));
        xml.writeTextElement(QStringLiteral("comment"), QString::fromLatin1(JoinToastComment));
        xml.writeTextElement(QStringLiteral("translation"), QStringLiteral("Nur Anfang und Ende zweier Pfade."));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
    }
    QProcess lrelease;
    lrelease.start(QStringLiteral(VELTRANO_LRELEASE), {QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm});
    ASSERT_TRUE(lrelease.waitForFinished(120000));
    ASSERT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().toStdString();
    QTranslator german;
    ASSERT_TRUE(german.load(qm));
    // Acts on the whole application and does not take ownership, so the translator is removed
    // again before it is destroyed.
    QCoreApplication::installTranslator(&german);

    EditRig edit(wordsOf(PathsAndDots));
    ASSERT_TRUE(edit.ready());
    ASSERT_TRUE(edit.reset(wordsOf(PathsAndDots)));
    // Two start points, one of the selections join() refuses, so the toast must come up.
    edit.select({0, 4});
    edit.node->join();
    EXPECT_EQ(toastText(), QStringLiteral("Nur Anfang und Ende zweier Pfade."));
    QCoreApplication::removeTranslator(&german);
}

// lupdate finds the toasts with their disambiguations and the undo texts in
// the node's context.
TEST(RawLinesEditing, TextsAreTranslatableInTheNodesContext)
{
    QTemporaryDir folder;
    const QString ts = folder.filePath(QStringLiteral("rawlines.ts"));
    // The source folder comes from the environment at run time, while the path of lupdate is
    // compiled in. Without the variable lupdate would not find the node's files.
    const QString sources = qEnvironmentVariable("VELTRANO_SOURCE_DIR") + QStringLiteral("/Veltrano3/scene/");
    QStringList arguments = {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none")};
    for (const char* file : {"RawLinesSceneNode.cpp", "RawLinesSceneNodeEditing.cpp", "RawLinesSceneNodeDialogs.cpp"})
        arguments << sources + QLatin1String(file);
    arguments << QStringLiteral("-ts") << ts;
    QProcess lupdate;
    lupdate.start(QStringLiteral(VELTRANO_LUPDATE), arguments);
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QFile file(ts);
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    // Pairs of source text and disambiguation, from the node's context alone. A message without a
    // comment is entered with an empty one, which is what the "" in the table below matches.
    QSet<QPair<QString, QString>> found;
    for (QDomElement context = document.documentElement().firstChildElement(QStringLiteral("context"));
         !context.isNull(); context = context.nextSiblingElement(QStringLiteral("context"))) {
        if (context.firstChildElement(QStringLiteral("name")).text() != QStringLiteral("CRawLinesSceneNode"))
            continue;
        for (QDomElement message = context.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = message.nextSiblingElement(QStringLiteral("message")))
            found.insert({message.firstChildElement(QStringLiteral("source")).text(),
                          message.firstChildElement(QStringLiteral("comment")).text()});
    }
    // The undo texts appear with their placeholders, as they are written in the source and before
    // the node's name is filled in. The runs of spaces in the text on rotation and shear belong to
    // it and must match as well.
    const std::pair<const char*, const char*> expected[] = {
        {JoinToastText, JoinToastComment},
        {"A line can be appended to a dot or the end point of a path only.\n Select a dot or the end point of a path "
         "and try again.",
         "Returns the toast for the situation, that a line could not be appended in the RawLines Edit mode."},
        {"Could not identify the path where the start point should be set for.\n Move the mouse over a single path "
         "and try again.",
         "Returns the toast for the situation, that the start point for a path could not be set in the RawLines Edit "
         "mode."},
        {"If the transformation of the parent node contains \n                         a rotation and/or a shear "
         "only single vertices \n                         can be edited at the moment. \n                         "
         "Select a single vertex and try again.",
         ""},
        {"append a new line to the node %1.", ""},
        {"delete selected points of the node %1.", ""},
        {"cut selected points of the node %1 to the clipboard.", ""},
        {"paste pyl data from the clipboard to node %1.", ""},
        {"make the current path of the node %1 the first one.", ""},
        {"optimize the raw lines of the node %1.", ""},
        {"shuffle the paths of the node %1.", ""},
        {"rotate the current selection of the node %1 by %2° around the position (x=%3, y=%4) mm.", ""},
        {"edit selected points of the node %1.", ""},
        {"Add offset of selected points of the node %1.", ""},
        {"Edit properties", ""},
        {"Add offset", ""},
        {"Enter Pen ID", ""},
        {"Pen ID", ""},
    };
    // Checks that the listed texts are among those found. Further texts in the context do no harm.
    // The conversion from UTF-8 is needed for the degree sign in the rotation text.
    for (const auto& [source, comment] : expected)
        EXPECT_TRUE(found.contains({QString::fromUtf8(source), QString::fromUtf8(comment)})) << source;
}

// Runs the scenario by its name, which must be spelled exactly as in STARTUP_SCENARIO, with a
// temporary home folder of its own that is removed afterwards. The exit code is looked at only
// after the run is known to have finished, and the scenario's output is shown when either check
// fails.
TEST(RawLinesEditing, OperationsFollowTheSelectionAndThePick)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesEditingOperationsFollowTheSelectionAndThePick", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RawLinesEditing, DoesNothingOutsideEditMode)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesEditingDoesNothingOutsideEditMode", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RawLinesEditing, ClipboardCopiesCutsAndPastesWords)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesClipboardCopiesCutsAndPastesWords", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RawLinesEditing, RefusedModelCallsCommitNothing)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesRefusedModelCallsCommitNothing", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RawLinesEditing, CreateFromSubnodesOptimizeAndShuffle)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesCreateFromSubnodesOptimizeAndShuffle", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RawLinesEditing, ManipulatorsTransformInWorldCoordinates)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesManipulatorsTransformInWorldCoordinates", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RawLinesEditing, EditPropertiesInWorldCoordinates)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesEditPropertiesInWorldCoordinates", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RawLinesEditing, EditPropertiesUnderARotatedParent)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesEditPropertiesUnderARotatedParent", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(RawLinesEditing, AddOffsetAndPenNumber)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesAddOffsetAndPenNumber", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// The translator acts on the whole application, so this scenario, like the others, gets a run of
// its own.
TEST(RawLinesEditing, ShowsTranslatedToasts)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesEditingShowsTranslatedToasts", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
