/*
 * Builds layers, overlay classes and overlay hosts and checks how they are tied together. Layers
 * are adopted by a list and pass their frame-graph layer on to the nodes below them. The overlay
 * manager keeps a register of meta-objects and makes new nodes from it on each call, which then
 * belong to the caller. The scenario joins both ends: classes are registered with the program's
 * manager first, then the factory creator attaches overlays to nodes that keep a list. It needs
 * the program's start-up state, so an ordinary test starts it by name and judges its exit code.
 */
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorLayerList.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"
#include "Veltrano3/interfaces/IVectorEditorOverlay.h"
#include "Veltrano3/scene/SceneNodeFactoryCreator.h"
#include "Veltrano3/scene/SceneNodeWithOverlays.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "support/StartupScenario.h"

#include <Qt3DRender/QLayer>

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(VectorEditorLayerTest, ObjectNameIsTheIdAndTheListAdoptsLayers)
{
    // Declared first and so destroyed last: the nodes below the list still refer to a layer of
    // this frame graph when the list goes.
    CVectorEditorFrameGraph frameGraph;
    QObject owner;
    CVectorEditorLayerList list(nullptr, &owner);
    auto* layer = new CVectorEditorLayer(nullptr, &owner, QStringLiteral("ContentDecorationLayer"),
                                         QStringLiteral("Inhaltsdekoration"));
    EXPECT_EQ(QStringLiteral("ContentDecorationLayer layer"), layer->objectName());
    EXPECT_EQ(QStringLiteral("Inhaltsdekoration"), layer->name());
    EXPECT_EQ(QStringLiteral("ContentDecorationLayer"), layer->id());
    EXPECT_EQ(&owner, layer->owner());

    // The layer was made without a parent node; appending it is what makes the list its parent.
    list.appendLayer(layer);
    EXPECT_EQ(&list, layer->parentNode());
    ASSERT_EQ(1, list.childSceneNodes().size());
    EXPECT_EQ(layer, list.childSceneNodes().first());

    // The layer hands its frame-graph layer down to the scene nodes below it.
    auto* child = new CVectorEditorSceneNode(layer, &owner);
    EXPECT_TRUE(layer->setLayer(frameGraph.contentDecorationLayer()));
    EXPECT_EQ(frameGraph.contentDecorationLayer(), layer->layer());
    EXPECT_EQ(frameGraph.contentDecorationLayer(), child->layer());
    // A null layer is ignored, so the count stays at one.
    list.appendLayer(nullptr);
    EXPECT_EQ(1, list.childSceneNodes().size());
}

// It can be built through its meta-object but is no scene node, which makes it the class that
// registers and yet yields no overlay.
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
    // Q_INVOKABLE puts the constructor into the meta-object; without it QMetaObject::newInstance()
    // could not build the class.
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

    // Registration refuses duplicates but does not look at whether a class can make an overlay.
    // Four calls therefore give three entries and three signals, in the order of the calls.
    EXPECT_TRUE(manager.registerOverlayClass(TestOverlayNode::staticMetaObject));
    EXPECT_FALSE(manager.registerOverlayClass(TestOverlayNode::staticMetaObject)) << "a class is listed once";
    EXPECT_TRUE(manager.registerOverlayClass(NoSceneNode::staticMetaObject));
    // A scene-node class without an invokable default constructor makes nothing.
    EXPECT_TRUE(manager.registerOverlayClass(CVectorEditorSceneNode::staticMetaObject));
    EXPECT_EQ(QStringList({"TestOverlayNode", "NoSceneNode", "CVectorEditorSceneNode"}), added);

    // Of the three registered classes only TestOverlayNode is both a scene node and constructible,
    // so one overlay comes out and no null entries stand for the others.
    QList<CVectorEditorSceneNode*> overlays = manager.createOverlays();
    ASSERT_EQ(1, overlays.size());
    EXPECT_NE(nullptr, qobject_cast<TestOverlayNode*>(overlays.first()));
    // The nodes have no parent and the caller owns them, hence the unique_ptr here and qDeleteAll
    // for the second batch.
    std::unique_ptr<CVectorEditorSceneNode> overlay(overlays.first());
    const QList<CVectorEditorSceneNode*> again = manager.createOverlays();
    ASSERT_EQ(1, again.size());
    EXPECT_NE(overlay.get(), again.first()) << "every call makes new nodes";
    qDeleteAll(again);

    EXPECT_TRUE(manager.unregisterOverlayClass(TestOverlayNode::staticMetaObject));
    EXPECT_FALSE(manager.unregisterOverlayClass(TestOverlayNode::staticMetaObject));
    // The second, refused call must not announce a removal.
    EXPECT_EQ(QStringList({"TestOverlayNode"}), removing);
    // Two classes are still registered, but neither can make an overlay.
    EXPECT_TRUE(manager.createOverlays().isEmpty());
}

// Overlays registered with the program meet the scene nodes they decorate:
// every node that keeps an overlay list gets one overlay of each class, and an
// overlay that asks for it learns its host.
class CHostRecordingOverlay : public CVectorEditorSceneNode, public IVectorEditorOverlay
{
    Q_OBJECT
    Q_INTERFACES(IVectorEditorOverlay)
public:
    // Instances are made inside attachOverlays(), so each one enters itself in a static list where
    // the scenario can find it.
    Q_INVOKABLE CHostRecordingOverlay() : CVectorEditorSceneNode(nullptr, nullptr) { made().append(this); }
    void setOverlayHost(CVectorEditorSceneNode* host) override { hosts.append(host); }

    // The list holds plain pointers and is not emptied, so its entries are good only until the
    // scenario deletes the overlays at its end.
    static QList<CHostRecordingOverlay*>& made()
    {
        static QList<CHostRecordingOverlay*> overlays;
        return overlays;
    }
    // Hosts are appended, not overwritten, so being told twice would show as a second entry.
    QList<CVectorEditorSceneNode*> hosts;
};

// An overlay that does not ask for its host.
class CPlainOverlay : public CVectorEditorSceneNode
{
    Q_OBJECT
public:
    Q_INVOKABLE CPlainOverlay() : CVectorEditorSceneNode(nullptr, nullptr) { }
};

} // namespace

STARTUP_SCENARIO(OverlaysLearnTheirHost)
{
    // The program's manager is fetched after this step, and the classes are registered before any
    // overlays are attached.
    CVeltranoLifetimeManager::instance()->initPrepare();
    CVectorEditorOverlayManager* overlays = CVeltranoLifetimeManager::getOverlayManager();
    ASSERT_NE(overlays, nullptr);
    ASSERT_TRUE(overlays->registerOverlayClass(CHostRecordingOverlay::staticMetaObject));
    ASSERT_TRUE(overlays->registerOverlayClass(CPlainOverlay::staticMetaObject));

    CSceneNodeFactoryCreator creator;
    CSceneNodeWithOverlays first(nullptr, nullptr);
    CSceneNodeWithOverlays second(nullptr, nullptr);
    // A plain scene node keeps no overlay list. Together with the null call it must add no
    // overlay: four calls, two recording overlays.
    CVectorEditorSceneNode withoutList(nullptr, nullptr);
    creator.attachOverlays(&first);
    creator.attachOverlays(&second);
    creator.attachOverlays(&withoutList);
    creator.attachOverlays(nullptr);

    // One recording overlay per node with a list, each told its own host once.
    const QList<CHostRecordingOverlay*> made = CHostRecordingOverlay::made();
    // An ASSERT, because the next lines index the list. The overlays stand in the order in which
    // the hosts were attached.
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0]->hosts, QList<CVectorEditorSceneNode*>{&first});
    EXPECT_EQ(made[1]->hosts, QList<CVectorEditorSceneNode*>{&second});
    for (CSceneNodeWithOverlays* host : {&first, &second}) {
        EXPECT_EQ(host->overlays().size(), 2);
        EXPECT_NE(host->findOverlay(&CPlainOverlay::staticMetaObject), nullptr);
    }
    EXPECT_EQ(first.findOverlay(&CHostRecordingOverlay::staticMetaObject), made[0]);
    EXPECT_EQ(second.findOverlay(&CHostRecordingOverlay::staticMetaObject), made[1]);

    // The lists do not own their overlays.
    for (CSceneNodeWithOverlays* host : {&first, &second})
        qDeleteAll(host->overlays());
}

TEST(OverlayHost, ARegisteredOverlayLearnsItsHostOncePerAttach)
{
    QTemporaryDir home;
    // The exit code means something only if the scenario came to its end, so that is asserted
    // first; the scenario's output is printed on failure.
    const auto result = StartupScenario::run("OverlaysLearnTheirHost", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "LayersAndOverlaysTest.moc"
