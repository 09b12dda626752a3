// The scene-node base without a render aspect: tree, layers, parent
// connections, matrices, boxes, lifecycle and the debug texts.
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/ISceneNodeViewStyle.h"
#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include "TLV_Common/graphics3d/GLViewport.h"
#include "support/CapturedDebugOutput.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>

#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using EditorNode = CVectorEditorSceneNode;

// Counts the calls and passes them on to the base, so the matrices are still updated and the
// update still reaches child nodes, which count their own calls.
class CCountingNode : public CVectorEditorSceneNode
{
public:
    using CVectorEditorSceneNode::CVectorEditorSceneNode;
    void updateTransformation() override
    {
        ++transformationUpdates;
        CVectorEditorSceneNode::updateTransformation();
    }
    int transformationUpdates = 0;
};

// An owner that offers a camera and a viewport at once. Q_INTERFACES is what lets qobject_cast
// find the two interfaces on a plain QObject pointer; without it the inheritance alone would not
// be enough. Since the class has Q_OBJECT in a source file, the generated moc file has to be
// included at the end.
class CViewOwner : public QObject, public IGLCamera, public IGLViewport
{
    Q_OBJECT
    Q_INTERFACES(IGLCamera IGLViewport)
public:
    // Points to a member, so the camera is valid only as long as this owner lives.
    Qt3DRender::QCamera* getGLCamera() override { return &camera; }
    QRect getGLViewport() override { return QRect(0, 0, 640, 480); }
    Qt3DRender::QCamera camera;
};

// A box child: a geometry node holding two corner vertices.
CGraphicComponentSceneNode* boxChild(Qt3DCore::QNode* parent, const QVector3D& a, const QVector3D& b)
{
    // The parent takes ownership through the node tree, so callers do not delete the result and
    // may ignore it.
    auto* child = new CGraphicComponentSceneNode(parent, nullptr);
    // Held until the function returns, because vertices are changed under the geometry's write
    // lock.
    QWriteLocker locker(child->geometryLock());
    child->addVertex(a);
    child->addVertex(b);
    return child;
}

TEST(VectorEditorSceneNode, AnswersItsInterfacesByNameAndIdentifier)
{
    EditorNode node(nullptr, nullptr);
    EXPECT_NE(node.qt_metacast("ITransformationInfo"), nullptr);
    // qobject_cast on an interface looks it up by this identifier and not by the class name, so
    // the string has to match the declared one exactly.
    EXPECT_NE(node.qt_metacast("telvor.widgets.ITransformationInfo/1.0"), nullptr);
    EXPECT_NE(qobject_cast<ITransformationInfo*>(&node), nullptr);
    EXPECT_STREQ(qobject_interface_iid<IGLCamera*>(), "telvor.widgets.IGLCamera/1.0");
    EXPECT_STREQ(qobject_interface_iid<ISceneNodeViewStyle*>(), "telvor.widgets.ISceneNodeViewStyle/1.0");
}

TEST(VectorEditorSceneNode, InheritsTheParentLayerAndHandsNewLayersDown)
{
    Qt3DRender::QLayer first;
    Qt3DRender::QLayer second;
    Qt3DRender::QLayer other;
    EditorNode root(nullptr, nullptr);
    // Set before any child exists: the children created below then take the layer from their
    // parent in the constructor, down to the grandchild.
    ASSERT_TRUE(root.setLayer(&first));
    auto* plainChild = new EditorNode(&root, nullptr);
    auto* grandChild = new EditorNode(plainChild, nullptr);
    auto* keptChild = new EditorNode(&root, nullptr);
    auto* belowKept = new EditorNode(keptChild, nullptr);
    EXPECT_EQ(grandChild->layer(), &first);

    // The current layer: false, and no child is visited.
    keptChild->setLayer(&other);
    // Setting the layer a node already has is a no-op that returns false. The child with a
    // different layer shows it, as a hand-down would have overwritten its layer.
    EXPECT_FALSE(root.setLayer(&first));
    EXPECT_EQ(keptChild->layer(), &other);

    // A child that already has the new layer stops the hand-down below it.
    keptChild->setLayer(&second);
    // Has to come after the child's own change, since setting the child's layer would hand it down
    // to this node too.
    belowKept->setLayer(&other);
    // The plain branch still has the old layer and takes the new one at both levels. The kept
    // child has it already, so its setLayer ends there and the node below keeps its different
    // layer.
    EXPECT_TRUE(root.setLayer(&second));
    EXPECT_EQ(root.layer(), &second);
    EXPECT_EQ(plainChild->layer(), &second);
    EXPECT_EQ(grandChild->layer(), &second);
    EXPECT_EQ(keptChild->layer(), &second);
    EXPECT_EQ(belowKept->layer(), &other);
}

TEST(VectorEditorSceneNode, UpdatedFollowsTheChildToItsNewParent)
{
    EditorNode oldParent(nullptr, nullptr);
    EditorNode newParent(nullptr, nullptr);
    // The parent is given to the constructor, and this is what sets up the connections that later
    // follow a change of parent.
    auto* child = new EditorNode(&oldParent, nullptr);
    QSignalSpy oldUpdates(&oldParent, &EditorNode::updated);
    QSignalSpy newUpdates(&newParent, &EditorNode::updated);
    QSignalSpy parentChanges(child, &EditorNode::sceneNodeParentChanged);

    // Emitted by hand, to test the forwarding to the parent apart from whatever normally causes an
    // update.
    emit child->updated();
    EXPECT_EQ(oldUpdates.count(), 1);

    child->setParent(&newParent);
    ASSERT_EQ(parentChanges.count(), 1);
    EXPECT_EQ(parentChanges.at(0).at(0).value<EditorNode*>(), &newParent);
    emit child->updated();
    // Still 1: the move dropped the connection to the old parent. Without that, an update would
    // reach both parents.
    EXPECT_EQ(oldUpdates.count(), 1);
    EXPECT_EQ(newUpdates.count(), 1);
}

TEST(VectorEditorSceneNode, NonSceneParentLeavesNoParentConnections)
{
    EditorNode parent(nullptr, nullptr);
    Qt3DCore::QEntity plainParent;
    auto* child = new EditorNode(&parent, nullptr);
    QSignalSpy parentChanges(child, &EditorNode::sceneNodeParentChanged);
    QSignalSpy parentUpdates(&parent, &EditorNode::updated);
    QSignalSpy enabledForwards(child, &EditorNode::parentEnabledChanged);

    // The child forwards its parent's enabled change as a signal of its own. This count of 1 is
    // the base for the check after the move.
    parent.setEnabled(false);
    EXPECT_EQ(enabledForwards.count(), 1);

    child->setParent(&plainParent);
    ASSERT_EQ(parentChanges.count(), 1);
    // A plain entity is not a scene node, so the signal reports a null parent, and listeners have
    // to expect that.
    EXPECT_EQ(parentChanges.at(0).at(0).value<EditorNode*>(), nullptr);
    EXPECT_EQ(child->parentSceneNode(), nullptr);
    emit child->updated();
    // Both the former parent and the new plain one are switched here. Neither may reach the child,
    // so the forward count stays at 1.
    parent.setEnabled(true);
    plainParent.setEnabled(false);
    EXPECT_EQ(parentUpdates.count(), 0);
    EXPECT_EQ(enabledForwards.count(), 1);
}

TEST(VectorEditorSceneNode, NodeMadeWithoutParentDoesNotFollowItsParent)
{
    Qt3DRender::QLayer layer;
    EditorNode parent(nullptr, nullptr);
    parent.setLayer(&layer);
    // Without a parent in the constructor the node does not start to follow parent changes. The
    // later setParent gives neither a signal nor the parent's layer, but parentSceneNode still
    // finds the parent, as the tree itself is up to date.
    auto* child = new EditorNode(nullptr, nullptr);
    QSignalSpy parentChanges(child, &EditorNode::sceneNodeParentChanged);
    child->setParent(&parent);
    EXPECT_EQ(parentChanges.count(), 0);
    EXPECT_EQ(child->layer(), nullptr);
    EXPECT_EQ(child->parentSceneNode(), &parent);
}

TEST(VectorEditorSceneNode, DeletingAnAttachedNodeLeavesItsChildrenParentlessAndDeleting)
{
    Qt3DRender::QLayer layer;
    auto* parent = new EditorNode(nullptr, nullptr);
    parent->setLayer(&layer);
    auto* first = new EditorNode(parent, nullptr);
    auto* second = new EditorNode(parent, nullptr);
    auto* grandChild = new EditorNode(second, nullptr);
    QPointer<EditorNode> watchGrandChild(grandChild);
    // Deleting a node directly does not delete the nodes below it. They are released from the tree
    // and marked as Deleting, and whoever holds them has to delete them, as the end of this test
    // does.
    delete parent;

    // The grandchild is in the list as well: the whole subtree comes apart, not just the link
    // between the deleted node and its direct children.
    for (EditorNode* former : {first, second, grandChild}) {
        EXPECT_EQ(former->parentNode(), nullptr);
        EXPECT_EQ(former->layer(), nullptr);
        EXPECT_EQ(former->sceneNodeState(), EditorNode::Deleting);
        EXPECT_TRUE(former->isDetachedFromScene());
    }
    // Deleting one of them destroys only that entity.
    delete second;
    // The grandchild outlives its former parent because it was already taken out from under it.
    EXPECT_FALSE(watchGrandChild.isNull());
    delete grandChild;
    delete first;
}

// The counterpart to a direct delete: this call takes the node out of the tree at once and later
// destroys everything below it, so nobody has to collect the children.
TEST(VectorEditorSceneNode, DetachAndDeleteLaterDeletesTheWholeSubtree)
{
    EditorNode root(nullptr, nullptr);
    auto* top = new EditorNode(&root, nullptr);
    auto* child = new CGraphicComponentSceneNode(top, nullptr);
    auto* grandChild = new EditorNode(child, nullptr);
    QList<QPointer<QObject>> all {top, child, grandChild};
    // Adds the objects that the geometry node created for itself, so that a leftover inner object
    // is noticed as well as a leftover node.
    for (QObject* inner : child->findChildren<QObject*>())
        all.append(inner);

    top->detachAndDeleteLater();
    EXPECT_TRUE(root.childSceneNodes().isEmpty());
    // The nodes still exist at this point but already report Deleting, so code that reaches them
    // before the event loop runs can tell that they are on their way out.
    EXPECT_EQ(grandChild->sceneNodeState(), EditorNode::Deleting);
    // No event loop runs in the test, so the deferred deletions have to be delivered explicitly;
    // before this line the pointers are still set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QObject>& object : all)
        EXPECT_TRUE(object.isNull());
}

TEST(VectorEditorSceneNode, LifecycleStateKeepsAddedAgainstALateCreatedState)
{
    EditorNode node(nullptr, nullptr);
    node.setCreatedState();
    EXPECT_EQ(node.sceneNodeState(), EditorNode::Created);
    node.sceneNodeAdded(1);
    // Comes too late: the node has been added already, and the state does not fall back to
    // Created.
    node.setCreatedState();
    EXPECT_EQ(node.sceneNodeState(), EditorNode::Added);
    node.sceneNodeRegistered(1);
    EXPECT_EQ(node.sceneNodeState(), EditorNode::Registered);
}

TEST(VectorEditorSceneNode, BoundingBoxIsTheChildrenUnionTransformedByTheModelMatrix)
{
    EditorNode node(nullptr, nullptr);
    // With no children there is nothing to enclose, and the box is invalid rather than an empty
    // box at the origin.
    EXPECT_FALSE(node.boundingBox().isValid());

    boxChild(&node, QVector3D(0, 0, 0), QVector3D(1, 2, 0));
    boxChild(&node, QVector3D(-3, 1, 0), QVector3D(-2, 5, 1));
    QMatrix4x4 shift;
    shift.translate(10, 20, 0);
    node.setModelMatrix(shift);

    // The children together span (-3, 0, 0) to (1, 5, 1); the shift by (10, 20, 0) turns this into
    // (7, 20, 0) to (11, 25, 1).
    const CBox3D box = node.boundingBox();
    ASSERT_TRUE(box.isValid());
    EXPECT_EQ(box.minimum(), QVector3D(7, 20, 0));
    EXPECT_EQ(box.maximum(), QVector3D(11, 25, 1));
}

TEST(VectorEditorSceneNode, EqualModelMatrixDoesNotUpdateTheTransformation)
{
    CCountingNode parent(nullptr, nullptr);
    auto* child = new CCountingNode(&parent, nullptr);
    QMatrix4x4 scale;
    scale.scale(2.0f);
    parent.setModelMatrix(scale);
    // The second call with an equal matrix is dropped before updateTransformation, so the subtree
    // is not walked again for nothing. The child's count of 1 comes from the parent's first
    // update.
    parent.setModelMatrix(scale);
    EXPECT_EQ(parent.transformationUpdates, 1);
    EXPECT_EQ(child->transformationUpdates, 1);
}

TEST(VectorEditorSceneNode, WorldMatrixIsParentTimesLocal)
{
    EditorNode parent(nullptr, nullptr);
    auto* child = new EditorNode(&parent, nullptr);
    QMatrix4x4 rotate;
    rotate.rotate(90, 0, 0, 1);
    QMatrix4x4 shift;
    shift.translate(1, 0, 0);
    parent.setModelMatrix(rotate);
    child->setModelMatrix(shift);
    // The order matters: the origin is first shifted to (1, 0, 0) and then rotated by 90 degrees
    // to (0, 1, 0). Multiplied the other way round it would end at (1, 0, 0).
    EXPECT_EQ(child->worldModelMatrix(), rotate * shift);
    EXPECT_TRUE(qFuzzyCompare(child->worldModelMatrix().map(QVector3D(0, 0, 0)), QVector3D(0, 1, 0)));

    Qt3DCore::QEntity plainParent;
    child->setParent(&plainParent);
    // The matrix chain ends at a parent that is not a scene node, which leaves the local matrix
    // alone.
    EXPECT_EQ(child->worldModelMatrix(), shift);
}

TEST(VectorEditorSceneNode, CameraAndViewportComeFromTheOwner)
{
    EditorNode orphan(nullptr, nullptr);
    // Without an owner there is a fixed fallback rectangle of 200 by 100, but no fallback camera,
    // so callers have to handle a null camera.
    EXPECT_EQ(orphan.viewportRect(), QRect(0, 0, 200, 100));
    EXPECT_EQ(orphan.glCamera(), nullptr);

    QWidget widget;
    widget.resize(300, 150);
    // The second constructor argument is the owner that is asked for the view. A plain widget
    // answers with its own rectangle.
    EditorNode shownInWidget(nullptr, &widget);
    EXPECT_EQ(shownInWidget.viewportRect(), QRect(0, 0, 300, 150));

    CViewOwner view;
    EditorNode shownInView(nullptr, &view);
    EXPECT_EQ(shownInView.viewportRect(), QRect(0, 0, 640, 480));
    EXPECT_EQ(shownInView.glCamera(), &view.camera);
}

TEST(VectorEditorSceneNode, TreeQueriesListDepthFirstAndFindAncestors)
{
    EditorNode root(nullptr, nullptr);
    auto* a = new EditorNode(&root, nullptr);
    auto* a1 = new EditorNode(a, nullptr);
    new Qt3DCore::QEntity(&root); // no scene node: not listed
    auto* b = new EditorNode(&root, nullptr);
    EXPECT_EQ(root.childSceneNodes(), (QList<EditorNode*> {a, b}));
    // A node comes before its own children and those come before its next sibling, so a1 stands
    // between a and b.
    EXPECT_EQ(root.allSubSceneNodes(), (QList<EditorNode*> {a, a1, b}));
    EXPECT_TRUE(root.isAncestorOf(a1));
    // A node does not count as its own ancestor.
    EXPECT_FALSE(root.isAncestorOf(&root));
    EXPECT_FALSE(a->isAncestorOf(b));
    EXPECT_FALSE(root.isAncestorOf(nullptr));
}

TEST(VectorEditorSceneNode, DescriptionNamesClonesAndUnnamedNodes)
{
    // The third argument marks the node as a clone, which puts "clone_of_" in front of its name in
    // the description.
    EditorNode clone(nullptr, nullptr, true);
    clone.setObjectName(QStringLiteral("Line"));
    EXPECT_EQ(EditorNode::sceneNodeDescription(&clone), QStringLiteral("clone_of_Line, Id = %1").arg(clone.id().id()));
    EditorNode unnamed(nullptr, nullptr);
    // A node without an object name is described by its class name; the id tells several of them
    // apart.
    EXPECT_EQ(unnamed.description(), QStringLiteral("CVectorEditorSceneNode, Id = %1").arg(unnamed.id().id()));
    EXPECT_TRUE(EditorNode::sceneNodeDescription(nullptr).isEmpty());
}

TEST(VectorEditorSceneNode, ShowTransformationsWritesOnlyMatricesThatAreNotIdentity)
{
    EditorNode parent(nullptr, nullptr);
    auto* child = new EditorNode(&parent, nullptr);
    {
        CapturedDebugOutput output;
        child->showTransformations();
        // With identity matrices not even the heading is written.
        EXPECT_TRUE(CapturedDebugOutput::lines().isEmpty());
    }
    QMatrix4x4 shift;
    shift.translate(10, 0, 0);
    child->setModelMatrix(shift);
    {
        CapturedDebugOutput output;
        child->showTransformations();
        // The world matrix equals the model matrix here, so it is not repeated.
        EXPECT_EQ(CapturedDebugOutput::lines(),
                  (QStringList {"-------------------------", "transformations of " + child->description(),
                                "-------------------------", "", "  modelMatrix : ", "     row 0 = 1 0 0 10",
                                "     row 1 = 0 1 0 0", "     row 2 = 0 0 1 0", "     row 3 = 0 0 0 1", ""}));
    }
}

TEST(VectorEditorSceneNode, SceneTreeDumpDrawsBranchesAndComponents)
{
    EditorNode root(nullptr, nullptr);
    root.setObjectName("root");
    auto* a = new EditorNode(&root, nullptr);
    a->setObjectName("a");
    auto* a1 = new EditorNode(a, nullptr);
    a1->setObjectName("a1");
    auto* b = new EditorNode(&root, nullptr);
    b->setObjectName("b");
    Qt3DRender::QLayer layer;
    layer.setObjectName("layer");
    b->addComponent(&layer);

    CapturedDebugOutput output;
    root.dumpSceneTree(0, QString());
    // Ids are assigned at run time, so the expected lines are put together from the nodes
    // themselves.
    const auto id = [](Qt3DCore::QNode* node) { return QString::number(node->id().id()); };
    // The bar below a is drawn on in front of a1 because b still follows at that level. Below b,
    // the last child, there is a blank in its place.
    EXPECT_EQ(CapturedDebugOutput::lines(),
              (QStringList {"root, Id = " + id(&root), " | ", " +-a, Id = " + id(a), " |  | ",
                            " |  +-a1, Id = " + id(a1), " | ", " +-b, Id = " + id(b), "    ~ components:",
                            "       + layer, Id = " + id(&layer)}));
    // The layer is destroyed before the root that owns b, so it is taken off the node first.
    b->removeComponent(&layer);
}

TEST(VectorEditorSceneNode, CloneOfTheBaseWritesItsClassAndGivesNull)
{
    EditorNode node(nullptr, nullptr);
    CapturedDebugOutput output;
    // The base cannot copy itself: it gives null and writes the class name, so a derived class
    // without a clone of its own shows up in the debug output.
    EXPECT_EQ(node.clone(nullptr), nullptr);
    EXPECT_EQ(CapturedDebugOutput::lines(), (QStringList {"CVectorEditorSceneNode::clone()", "   CVectorEditorSceneNode"}));
}

} // namespace

#include "VectorEditorSceneNodeTest.moc"
