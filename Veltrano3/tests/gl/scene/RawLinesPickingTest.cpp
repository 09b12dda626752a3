// Vertex picking and mouse selection of the raw-lines node, called as the
// vector editor calls them: the press's ray from a real Qt3D camera under
// Xvfb, updatePickedVertices, then the press.
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "Veltrano3/scene/ExtendedComponentSceneNode.h"

#include "navigator/commands/support/CommandFixture.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"

#include "QorSim/NodeTree.h"
#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TestSupport/Qt3DCaptureWindow.h"

#include <Qt3DRender/QCamera>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Words = std::vector<unsigned short>;

void appendCommand(Words& words, unsigned short command, float x, float y)
{
    words.push_back(command);
    for (float value : {x, y, 0.0f}) {
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        words.push_back(static_cast<unsigned short>(bits >> 16));
        words.push_back(static_cast<unsigned short>(bits & 0xFFFF));
    }
}

// Big-endian words, as the controller stores them: a path 0-3 with vertex i at
// (i, 2 * (i % 2)), dots 4 and 5 at (6, 0) and (8, 2).
std::vector<uint8_t> pathAndDots()
{
    Words words;
    for (int i = 0; i < 4; ++i)
        appendCommand(words, i == 0 ? 0x7426 : 0x7427, float(i), float(2 * (i % 2)));
    appendCommand(words, 0x742A, 6, 0);
    appendCommand(words, 0x742A, 8, 2);
    std::vector<uint8_t> bytes;
    for (unsigned short word : words) {
        bytes.push_back(uint8_t(word >> 8));
        bytes.push_back(uint8_t(word & 0xFF));
    }
    return bytes;
}

// The window position (y down) where the camera shows a world point.
QPoint windowPositionOf(Qt3DRender::QCamera* camera, const QRect& viewport, const QVector3D& world)
{
    const QVector3D projected = world.project(camera->viewMatrix(), camera->projectionMatrix(), viewport);
    return QPoint(qRound(projected.x()), viewport.height() - qRound(projected.y()));
}

struct Click
{
    const char* what;
    QVector3D at;                  // in node coordinates
    QEvent::Type type;
    Qt::KeyboardModifiers modifiers;
    QList<uint> selectedAfter;
};

} // namespace

STARTUP_SCENARIO(RawLinesNodePicksWhatTheCameraShows)
{
    CommandTests::CCommandFixture fixture([](QorSim::CNodeTree& tree) {
        tree.loadRawLinesJobFixture(pathAndDots());
        tree.add("usr.job.Lines.", "exec", "VAR:STRING", QorSim::CSimValue::string("Run"));
        tree.addRawLinesOptionSet("usr.job.Lines", true);
    });
    ASSERT_TRUE(fixture.ready());
    CSelectionNodeCreationGuard::setKey(
        QStringLiteral("RawLinesPickingTest-%1").arg(QCoreApplication::applicationPid()));

    TestSupport::Qt3DCaptureWindow window(QSize(200, 200));
    auto* node = new CRawLinesSceneNode(window.scene(), nullptr);
    // Node coordinates 0..8 fill most of the camera's [-1, 1].
    QMatrix4x4 model;
    model.translate(-0.8f, -0.4f, 0.0f);
    model.scale(0.2f);
    node->setModelMatrix(model);
    node->setJobNode(qobject_cast<TLV_CAL::CAbstractJobNode*>(fixture.node(QStringLiteral("usr.job.Lines"))));
    node->sceneNodeAdded(0);
    node->sceneNodeRegistered(0);
    ASSERT_EQ(node->geometryComponent()->vertexCount(), 6u);
    node->setEditing(true);
    // Drawn once, so that the camera and the scene are those of a running view.
    ASSERT_FALSE(RenderedFrames::settledFrame(window).isNull());

    Qt3DRender::QCamera* camera = window.camera();
    const QRect viewport(QPoint(0, 0), window.size());
    auto click = [&](const Click& row) {
        const QPoint position = windowPositionOf(camera, viewport, node->worldModelMatrix().map(row.at));
        node->updatePickedVertices(COpenGLUtils::windowCoordinatesToObjectRay(camera, viewport, position),
                                   COpenGLUtils::getWorldMouseExtend(camera, viewport, position, 0.0));
        QMouseEvent event(row.type, QPointF(position), Qt::LeftButton, Qt::LeftButton, row.modifiers);
        if (row.type == QEvent::MouseButtonDblClick)
            node->processMouseDoubleClickEvent(&event);
        else
            node->processMousePressEvent(&event);
        return position;
    };

    const QVector3D empty(5.0f, 2.5f, 0.0f);
    const Click clicks[] = {
        {"a dot", {6, 0, 0}, QEvent::MouseButtonPress, Qt::NoModifier, {4}},
        {"a vertex of the path", {1, 2, 0}, QEvent::MouseButtonPress, Qt::NoModifier, {1}},
        {"the middle of a line: both ends", {2.5f, 1, 0}, QEvent::MouseButtonPress, Qt::NoModifier, {2, 3}},
        {"toggling a dot on", {8, 2, 0}, QEvent::MouseButtonPress, Qt::ControlModifier, {2, 3, 5}},
        {"toggling a selected end", {3, 2, 0}, QEvent::MouseButtonPress, Qt::ControlModifier, {2, 5}},
        {"a press in empty space", empty, QEvent::MouseButtonPress, Qt::NoModifier, {2, 5}},
        {"a double click in empty space", empty, QEvent::MouseButtonDblClick, Qt::NoModifier, {}},
    };
    for (const Click& row : clicks) {
        const QPoint position = click(row);
        EXPECT_EQ(node->geometryComponent()->selectedVertexIndices(), row.selectedAfter) << row.what;
        EXPECT_EQ(node->mousePosition(), position) << row.what;
    }
    // The empty press changed nothing and says so.
    click(clicks[5]);
    EXPECT_FALSE(node->selectionChangedOnPress());
    EXPECT_EQ(node->markedObjectCount(), 0);
    click(clicks[0]);
    EXPECT_TRUE(node->selectionChangedOnPress());
    EXPECT_FALSE(node->isMarkedObjectSelected()) << "the pick comes before the press";
    // Pressed again, the dot under the mouse is part of the selection.
    click(clicks[0]);
    EXPECT_FALSE(node->selectionChangedOnPress());
    EXPECT_TRUE(node->isMarkedObjectSelected());
    EXPECT_EQ(node->markedObjectCount(), 1);
    EXPECT_TRUE(node->isOnSelection(
        COpenGLUtils::windowCoordinatesToObjectRay(
            camera, viewport, windowPositionOf(camera, viewport, node->worldModelMatrix().map(QVector3D(6, 0, 0)))),
        0.05));

    // A flat world matrix cannot be inverted: the ray goes unchanged with the
    // matrix, and the pick still finds what is drawn.
    QMatrix4x4 flat = model;
    flat.scale(1.0f, 1.0f, 0.0f);
    node->setModelMatrix(flat);
    bool invertible = true;
    node->worldModelMatrix().inverted(&invertible);
    ASSERT_FALSE(invertible);
    const QPoint onDot = windowPositionOf(camera, viewport, flat.map(QVector3D(8, 2, 0)));
    EXPECT_EQ(node->pickVertices(COpenGLUtils::windowCoordinatesToObjectRay(camera, viewport, onDot),
                                 COpenGLUtils::getWorldMouseExtend(camera, viewport, onDot, 0.0)),
              QList<uint>({5}));

    // Outside edit mode a press selects nothing.
    node->setModelMatrix(model);
    node->setEditing(false);
    node->deselectAll();
    click(clicks[1]);
    EXPECT_EQ(node->geometryComponent()->selectedVertexIndices(), QList<uint>({4}));
}

TEST(RawLinesPicking, PicksWhatTheCameraShows)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("RawLinesNodePicksWhatTheCameraShows", home.path());
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
