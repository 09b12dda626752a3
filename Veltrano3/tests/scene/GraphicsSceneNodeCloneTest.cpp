// The stand-in that shows where a job-line node's lines go while a
// manipulator is dragged: its placement, its material and its bond to the
// source node.
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/ExtendedFlatColorMaterial.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/GraphicsSceneNodeClone.h"

#include "support/CameraOwner.h"
#include "support/CapturedDebugOutput.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

QMatrix4x4 translation(float x, float y, float z)
{
    QMatrix4x4 matrix;
    matrix.translate(x, y, z);
    return matrix;
}

QMatrix4x4 rotation(float degrees)
{
    QMatrix4x4 matrix;
    matrix.rotate(degrees, 0.0f, 0.0f, 1.0f);
    return matrix;
}

class GraphicsSceneNodeCloneTest : public ::testing::Test
{
protected:
    // Builds scene > group > source, with clones as a second child of scene outside the group. The
    // source's world matrix is therefore translation(3, -1, 0) * rotation(30): its origin lands on
    // (3, -1, 0) and its local (1, 0, 0) on about (3.87, -0.5, 0). In the opposite order the
    // origin would land near (3.10, 0.63), so a wrong multiplication order shows up in the tests.
    void SetUp() override
    {
        owner.getGLCamera()->lens()->setOrthographicProjection(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 100.0f);
        // The camera stands off the origin so that the view matrix moves x and y too. An mvp built
        // without the view part would then not match expectedMvp().
        owner.getGLCamera()->setPosition(QVector3D(1.0f, 2.0f, 20.0f));
        owner.getGLCamera()->setViewCenter(QVector3D(1.0f, 2.0f, 0.0f));
        scene = std::make_unique<CVectorEditorSceneNode>(nullptr, &owner);
        group = new CVectorEditorSceneNode(scene.get(), &owner);
        group->setModelMatrix(translation(3.0f, -1.0f, 0.0f));
        source = new CGraphicSceneNode(group, &owner);
        source->setModelMatrix(rotation(30.0f));
        // No matrix is set on this parent, so a clone placed under it has to carry the source's
        // whole world matrix itself, the group's share included.
        clones = new CVectorEditorSceneNode(scene.get(), &owner);
    }

    // The cast gives null both when clone() returns null and when it returns another class, so
    // each test asserts on the result before using it.
    CGraphicsSceneNodeClone* cloneOfSource()
    {
        return qobject_cast<CGraphicsSceneNodeClone*>(source->clone(clones));
    }

    // Reads the camera at the moment of the call, so the same model matrix gives a new expectation
    // once the camera has moved.
    QMatrix4x4 expectedMvp(const QMatrix4x4& model)
    {
        Qt3DRender::QCamera* camera = owner.getGLCamera();
        return camera->projectionMatrix() * camera->viewMatrix() * model;
    }

    // Declared before scene because members are destroyed in reverse order: the nodes were given a
    // pointer to the owner, so the owner has to outlive them.
    CCameraOwner owner;
    std::unique_ptr<CVectorEditorSceneNode> scene;
    CVectorEditorSceneNode* group = nullptr;
    CGraphicSceneNode* source = nullptr;
    CVectorEditorSceneNode* clones = nullptr;
};

TEST_F(GraphicsSceneNodeCloneTest, PlacesTheLinesByTheManipulatorAfterTheSourcesWorldMatrix)
{
    const QMatrix4x4 world = source->worldModelMatrix();
    // With an identity world matrix a clone that ignored its source would pass the checks below as
    // well.
    ASSERT_FALSE(world.isIdentity());
    CGraphicsSceneNodeClone* clone = cloneOfSource();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), clones);
    EXPECT_TRUE(clone->isClone());
    EXPECT_TRUE(clone->description().startsWith(QStringLiteral("clone_of_")));
    EXPECT_EQ(clone->sourceNode(), source);
    EXPECT_EQ(clone->owner(), &owner);
    EXPECT_EQ(clone->modelMatrix(), world);
    EXPECT_EQ(clone->material()->joblinesModelViewProjection(), expectedMvp(world));

    // translate() and scale() multiply from the right, so a point is scaled first and moved
    // second. The source's origin (3, -1, 0) becomes (4.5, -1.5, 0) and then (2.5, 3.5, 0).
    QMatrix4x4 drag = translation(-2.0f, 5.0f, 0.0f);
    drag.scale(1.5f);
    clone->setExtraTransformation(drag);
    // The drag stands on the left because it acts in world coordinates, after the source's own
    // placement.
    EXPECT_EQ(clone->modelMatrix(), drag * world);
    EXPECT_EQ(clone->material()->joblinesModelViewProjection(), expectedMvp(drag * world));

    // The source moving later does not move the clone.
    source->setModelMatrix(QMatrix4x4());
    EXPECT_EQ(clone->modelMatrix(), drag * world);

    // An identity drag brings back the matrix taken when the clone was made. The comparison uses
    // the saved world, since the source's own matrix was reset above and its world matrix is now a
    // different one.
    clone->setExtraTransformation(QMatrix4x4());
    EXPECT_EQ(clone->modelMatrix(), world);
    EXPECT_EQ(clone->material()->joblinesModelViewProjection(), expectedMvp(world));

    // The camera moving re-places the clone's lines.
    owner.getGLCamera()->setPosition(QVector3D(4.0f, 4.0f, 20.0f));
    // Position and view centre both shift by (3, 2, 0), so the viewing direction stays the same.
    // Nothing is called on the clone here: its material has to follow the camera by itself.
    owner.getGLCamera()->setViewCenter(QVector3D(4.0f, 4.0f, 0.0f));
    EXPECT_EQ(clone->material()->joblinesModelViewProjection(), expectedMvp(world));
}

TEST_F(GraphicsSceneNodeCloneTest, DrawsTheSourcesOwnGeometryInTheInactiveColour)
{
    CGraphicsSceneNodeClone* clone = cloneOfSource();
    ASSERT_NE(clone, nullptr);
    // The clone holds this very renderer as a component instead of a copy, so both nodes draw the
    // same vertices.
    Qt3DRender::QGeometryRenderer* renderer = source->geometryComponent()->geometryRenderer();
    EXPECT_TRUE(clone->components().contains(renderer));
    EXPECT_TRUE(clone->components().contains(clone->material()));
    // Without the program's options the option's default colour.
    EXPECT_EQ(clone->material()->color(), QColor::fromRgbF(0.5, 0.5, 0.5));

    delete clone;
    // The renderer stays with the source.
    EXPECT_TRUE(source->geometryComponent()->components().contains(renderer));
}

TEST_F(GraphicsSceneNodeCloneTest, TheSameTransformationTwiceWritesNothing)
{
    CGraphicsSceneNodeClone* clone = cloneOfSource();
    ASSERT_NE(clone, nullptr);
    // Capturing starts before the first call, which has to print its matrices. Without that proof
    // the empty output after the repeated call would mean nothing.
    CapturedDebugOutput output;
    clone->setExtraTransformation(translation(1.0f, 0.0f, 0.0f));
    const QStringList first = CapturedDebugOutput::lines();
    EXPECT_TRUE(first.contains(QStringLiteral("model:")));
    EXPECT_TRUE(first.contains(QStringLiteral("mvp 2:")));
    CapturedDebugOutput::clear();
    clone->setExtraTransformation(translation(1.0f, 0.0f, 0.0f));
    // Hands the clone the value it already has, so this setter too must notice that nothing
    // changed.
    clone->setOriginalTransformation(clone->originalTransformation());
    EXPECT_TRUE(CapturedDebugOutput::lines().isEmpty()) << CapturedDebugOutput::lines().join('\n').toStdString();
}

TEST_F(GraphicsSceneNodeCloneTest, KeepsItsSourceWhenGivenNone)
{
    CGraphicsSceneNodeClone* clone = cloneOfSource();
    ASSERT_NE(clone, nullptr);
    // A null source is ignored rather than stored, so the link ends only when the source itself is
    // destroyed, as below.
    clone->setSourceNode(nullptr);
    EXPECT_EQ(clone->sourceNode(), source);
    // The source going away leaves no dangling source behind.
    delete source;
    EXPECT_EQ(clone->sourceNode(), nullptr);
}

TEST_F(GraphicsSceneNodeCloneTest, IsNotMadeOffTheGuiThread)
{
    // Starts as a non-null marker that is never dereferenced. The final null can then only come
    // from clone() and not from a worker that did not run its function.
    CVectorEditorSceneNode* made = reinterpret_cast<CVectorEditorSceneNode*>(1);
    std::unique_ptr<QThread> worker(QThread::create([&] { made = source->clone(nullptr); }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(made, nullptr);
}

TEST_F(GraphicsSceneNodeCloneTest, DumpsOnlyTheTransformationsThatAreNotTheIdentity)
{
    // Both matrices are reset before cloning because the clone takes the source's world matrix
    // when it is made. Its original transformation is then the identity as well.
    source->setModelMatrix(QMatrix4x4());
    group->setModelMatrix(QMatrix4x4());
    CGraphicsSceneNodeClone* clone = cloneOfSource();
    ASSERT_NE(clone, nullptr);
    {
        // The inner block ends this capture before the second one starts.
        CapturedDebugOutput output;
        clone->showTransformations();
        EXPECT_TRUE(CapturedDebugOutput::lines().isEmpty()) << CapturedDebugOutput::lines().join('\n').toStdString();
    }
    clone->setExtraTransformation(translation(2.5f, 0.0f, 0.0f));
    CapturedDebugOutput output;
    clone->showTransformations();
    const QStringList lines = CapturedDebugOutput::lines();
    EXPECT_FALSE(lines.contains(QStringLiteral("  originalTransformation : ")));
    const int heading = lines.indexOf(QStringLiteral("  temporaryTransformation : "));
    ASSERT_GE(heading, 0) << lines.join('\n').toStdString();
    // The heading and its four matrix rows must be the last five lines of the output, so nothing
    // may be printed after row 3.
    ASSERT_EQ(lines.size(), heading + 5);
    // Rows are printed as written on paper, with the translation in the last column: x = 2.5 ends
    // row 0.
    EXPECT_EQ(lines.at(heading + 1), QStringLiteral("     row 0 = 1 0 0 2.5"));
    EXPECT_EQ(lines.at(heading + 4), QStringLiteral("     row 3 = 0 0 0 1"));
}

} // namespace
