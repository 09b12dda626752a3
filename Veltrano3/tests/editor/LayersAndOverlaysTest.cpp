#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorLayerList.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"

#include <Qt3DRender/QLayer>

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(VectorEditorLayerTest, ObjectNameIsTheIdAndTheListAdoptsLayers)
{
    CVectorEditorFrameGraph frameGraph;
    QObject owner;
    CVectorEditorLayerList list(nullptr, &owner);
    auto* layer = new CVectorEditorLayer(nullptr, &owner, QStringLiteral("ContentDecorationLayer"),
                                         QStringLiteral("Inhaltsdekoration"));
    EXPECT_EQ(QStringLiteral("ContentDecorationLayer layer"), layer->objectName());
    EXPECT_EQ(QStringLiteral("Inhaltsdekoration"), layer->name());
    EXPECT_EQ(QStringLiteral("ContentDecorationLayer"), layer->id());
    EXPECT_EQ(&owner, layer->owner());

    list.appendLayer(layer);
    EXPECT_EQ(&list, layer->parentNode());
    ASSERT_EQ(1, list.childSceneNodes().size());
    EXPECT_EQ(layer, list.childSceneNodes().first());

    // The layer hands its frame-graph layer down to the scene nodes below it.
    auto* child = new CVectorEditorSceneNode(layer, &owner);
    EXPECT_TRUE(layer->setLayer(frameGraph.contentDecorationLayer()));
    EXPECT_EQ(frameGraph.contentDecorationLayer(), layer->layer());
    EXPECT_EQ(frameGraph.contentDecorationLayer(), child->layer());
    list.appendLayer(nullptr);
    EXPECT_EQ(1, list.childSceneNodes().size());
}

class NoSceneNode : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE NoSceneNode() = default;
};

class TestOverlayNode : public CVectorEditorSceneNode
{
    Q_OBJECT
public:
    Q_INVOKABLE TestOverlayNode()
        : CVectorEditorSceneNode(nullptr, nullptr)
    {
    }
};

TEST(VectorEditorOverlayManagerTest, EmptyRegistryCreatesNoOverlays)
{
    CVectorEditorOverlayManager manager;
    EXPECT_TRUE(manager.overlayClasses().isEmpty());
    EXPECT_TRUE(manager.createOverlays().isEmpty());
}

TEST(VectorEditorOverlayManagerTest, RegisteredClassesGiveOneSceneNodeEach)
{
    CVectorEditorOverlayManager manager;
    QStringList added;
    QStringList removing;
    QObject::connect(&manager, &CVectorEditorOverlayManager::overlayAdded,
                     [&added](QMetaObject metaObject) { added << QString::fromLatin1(metaObject.className()); });
    QObject::connect(&manager, &CVectorEditorOverlayManager::overlayRemoving,
                     [&removing](QMetaObject metaObject) { removing << QString::fromLatin1(metaObject.className()); });

    EXPECT_TRUE(manager.registerOverlayClass(TestOverlayNode::staticMetaObject));
    EXPECT_FALSE(manager.registerOverlayClass(TestOverlayNode::staticMetaObject)) << "a class is listed once";
    EXPECT_TRUE(manager.registerOverlayClass(NoSceneNode::staticMetaObject));
    // A scene-node class without an invokable default constructor makes nothing.
    EXPECT_TRUE(manager.registerOverlayClass(CVectorEditorSceneNode::staticMetaObject));
    EXPECT_EQ(QStringList({"TestOverlayNode", "NoSceneNode", "CVectorEditorSceneNode"}), added);

    QList<CVectorEditorSceneNode*> overlays = manager.createOverlays();
    ASSERT_EQ(1, overlays.size());
    EXPECT_NE(nullptr, qobject_cast<TestOverlayNode*>(overlays.first()));
    std::unique_ptr<CVectorEditorSceneNode> overlay(overlays.first());
    const QList<CVectorEditorSceneNode*> again = manager.createOverlays();
    ASSERT_EQ(1, again.size());
    EXPECT_NE(overlay.get(), again.first()) << "every call makes new nodes";
    qDeleteAll(again);

    EXPECT_TRUE(manager.unregisterOverlayClass(TestOverlayNode::staticMetaObject));
    EXPECT_FALSE(manager.unregisterOverlayClass(TestOverlayNode::staticMetaObject));
    EXPECT_EQ(QStringList({"TestOverlayNode"}), removing);
    EXPECT_TRUE(manager.createOverlays().isEmpty());
}

} // namespace

#include "LayersAndOverlaysTest.moc"
