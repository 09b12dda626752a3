// Primitive and mesh scene nodes without a render aspect: their meshes,
// materials, selection, and which mesh sources they accept. The option-bound
// colours need the lifetime manager, once per process, so they run in a child.
#include "Veltrano3/scene/MeshSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/scene/PrimitiveSceneNodes.h"

#include "support/CapturedDebugOutput.h"
#include "support/StartupScenario.h"

#include "TLV_Common/graphics3d/Ray3D.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QConeMesh>
#include <Qt3DExtras/QCuboidMesh>
#include <Qt3DExtras/QCylinderMesh>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DExtras/QPlaneMesh>
#include <Qt3DExtras/QSphereMesh>
#include <Qt3DExtras/QTorusMesh>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QMesh>
#include <Qt3DRender/QSceneLoader>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

using MakePrimitive = std::function<CAbstractPrimitiveSceneNode*(Qt3DCore::QNode*)>;

// One row of the primitive table: a label for failure messages, a factory that takes the parent,
// and a check of the mesh. Tests that go through the table thus cover each primitive with the same
// steps.
struct PrimitiveCase
{
    const char* name;
    MakePrimitive make;
    // Checks the node's mesh component and its parameters.
    std::function<void(CAbstractPrimitiveSceneNode*)> checkMesh;
};

// Finds a component by its type. It returns null if there is none and the last one if there are
// several. It works for any component class, so the tests also use it to get the material.
template <typename Mesh>
Mesh* meshOf(Qt3DCore::QEntity* node)
{
    Mesh* found = nullptr;
    for (Qt3DCore::QComponent* component : node->components())
        if (auto* mesh = qobject_cast<Mesh*>(component))
            found = mesh;
    return found;
}

// An ASSERT inside one of these lambdas leaves only the lambda; the test that called it goes on
// with its other checks.
const PrimitiveCase primitiveCases[] = {
    {"cube", [](Qt3DCore::QNode* p) { return new CCubeSceneNode(p, nullptr); },
     [](CAbstractPrimitiveSceneNode* node) {
         auto* mesh = meshOf<Qt3DExtras::QCuboidMesh>(node);
         ASSERT_TRUE(mesh);
         EXPECT_EQ(mesh->xExtent(), 10.0f);
         EXPECT_EQ(mesh->yExtent(), 10.0f);
         EXPECT_EQ(mesh->zExtent(), 10.0f);
         // Two vertices in each direction: a flat face needs no more than its corners.
         EXPECT_EQ(mesh->xyMeshResolution(), QSize(2, 2));
         EXPECT_EQ(mesh->yzMeshResolution(), QSize(2, 2));
         EXPECT_EQ(mesh->xzMeshResolution(), QSize(2, 2));
     }},
    {"sphere", [](Qt3DCore::QNode* p) { return new CSphereSceneNode(p, nullptr); },
     [](CAbstractPrimitiveSceneNode* node) {
         auto* mesh = meshOf<Qt3DExtras::QSphereMesh>(node);
         ASSERT_TRUE(mesh);
         EXPECT_EQ(mesh->rings(), 20);
         EXPECT_EQ(mesh->slices(), 20);
         // A radius of 5 makes the sphere 10 across, the same as the cube's edge.
         EXPECT_EQ(mesh->radius(), 5.0f);
     }},
    {"torus", [](Qt3DCore::QNode* p) { return new CTorusSceneNode(p, nullptr); },
     [](CAbstractPrimitiveSceneNode* node) {
         auto* mesh = meshOf<Qt3DExtras::QTorusMesh>(node);
         ASSERT_TRUE(mesh);
         EXPECT_EQ(mesh->rings(), 100);
         EXPECT_EQ(mesh->slices(), 20);
         // The ring's radius of 4 plus the tube's radius of 1 reaches out to 5, so the torus is
         // also 10 across.
         EXPECT_EQ(mesh->radius(), 4.0f);
         EXPECT_EQ(mesh->minorRadius(), 1.0f);
     }},
    {"cylinder", [](Qt3DCore::QNode* p) { return new CCylinderSceneNode(p, nullptr); },
     [](CAbstractPrimitiveSceneNode* node) {
         auto* mesh = meshOf<Qt3DExtras::QCylinderMesh>(node);
         ASSERT_TRUE(mesh);
         EXPECT_EQ(mesh->rings(), 100);
         EXPECT_EQ(mesh->slices(), 20);
         EXPECT_EQ(mesh->radius(), 5.0f);
         EXPECT_EQ(mesh->length(), 5.0f);
     }},
    {"cone", [](Qt3DCore::QNode* p) { return new CConeSceneNode(p, nullptr); },
     [](CAbstractPrimitiveSceneNode* node) {
         auto* mesh = meshOf<Qt3DExtras::QConeMesh>(node);
         ASSERT_TRUE(mesh);
         EXPECT_EQ(mesh->rings(), 100);
         EXPECT_EQ(mesh->slices(), 20);
         // The top radius is 0, so the cone ends in a point and has no opening there to close;
         // only the bottom gets a cap.
         EXPECT_FALSE(mesh->hasTopEndcap());
         EXPECT_TRUE(mesh->hasBottomEndcap());
         EXPECT_EQ(mesh->topRadius(), 0.0f);
         EXPECT_EQ(mesh->bottomRadius(), 4.0f);
         EXPECT_EQ(mesh->length(), 10.0f);
     }},
    {"plane", [](Qt3DCore::QNode* p) { return new CPlaneSceneNode(p, nullptr); },
     [](CAbstractPrimitiveSceneNode* node) {
         auto* mesh = meshOf<Qt3DExtras::QPlaneMesh>(node);
         ASSERT_TRUE(mesh);
         EXPECT_EQ(mesh->width(), 10.0f);
         EXPECT_EQ(mesh->height(), 10.0f);
         EXPECT_EQ(mesh->meshResolution(), QSize(2, 2));
     }},
};

// The ambient colour expected of each primitive, and of a mesh node as long as there are no
// options to take a colour from.
const QColor defaultAmbient = QColor::fromRgbF(0.0, 0.1, 0.4, 1.0);

} // namespace

TEST(PrimitiveSceneNodes, EachBuildsItsMeshWithTransformMaterialAndInheritedLayer)
{
    CVectorEditorSceneNode parent(nullptr, nullptr);
    auto* layer = new Qt3DRender::QLayer(&parent);
    // Set before the primitives are created, since they take over the parent's layer when they are
    // made.
    parent.setLayer(layer);
    QList<HNodeObject> handles;
    for (const PrimitiveCase& c : primitiveCases) {
        SCOPED_TRACE(c.name);
        // Each node is deleted at the end of its pass, before the parent, so the parent never
        // holds more than one primitive here.
        std::unique_ptr<CAbstractPrimitiveSceneNode> node(c.make(&parent));
        c.checkMesh(node.get());
        const Qt3DCore::QComponentVector components = node->components();
        EXPECT_TRUE(components.contains(node->transform()));
        EXPECT_TRUE(components.contains(layer));
        auto* material = meshOf<Qt3DExtras::QPhongMaterial>(node.get());
        ASSERT_TRUE(material);
        EXPECT_EQ(material->ambient(), defaultAmbient);
        EXPECT_EQ(material->diffuse(), QColor::fromRgbF(0.5, 0.5, 0.5, 1.0));
        EXPECT_EQ(material->shininess(), 150.0f);
        // The job scene manager keys nodes by handle: each primitive has its own.
        EXPECT_FALSE(handles.contains(node->getNodeHandle()));
        // The handles are kept after their nodes are gone, so the check also shows that a later
        // primitive does not get the handle of a deleted one.
        handles << node->getNodeHandle();
        // The cast to QObject first makes qobject_cast ask the meta-object at run time. That fails
        // if a class inherits the interface but does not declare it to Qt, which plain inheritance
        // would hide.
        auto* reader = qobject_cast<TLV_CAL::INodeHandleReader*>(static_cast<QObject*>(node.get()));
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getNodeHandle(), node->getNodeHandle());
        EXPECT_TRUE(qobject_cast<ISelectableObject*>(static_cast<QObject*>(node.get())));
        EXPECT_TRUE(qobject_cast<IMarkableObject*>(static_cast<QObject*>(node.get())));
    }
}

TEST(PrimitiveSceneNodes, SelectionIsAFlagAnnouncedOnceOnTheGuiThreadOnly)
{
    for (const PrimitiveCase& c : primitiveCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CAbstractPrimitiveSceneNode> node(c.make(nullptr));
        QSignalSpy changes(node.get(), &CAbstractPrimitiveSceneNode::selectionChanged);
        // This ray runs along X at a height of 1000 and misses any of these shapes by far. That
        // isNearRay() is still true, and isOnSelection() changes only with the flag, shows that
        // neither looks at the geometry.
        const CRay3D farAway(QVector3D(1000, 1000, 1000), QVector3D(1, 0, 0));
        EXPECT_TRUE(node->isNearRay(farAway, 0.0));
        EXPECT_FALSE(node->isOnSelection(farAway, 0.0));

        std::thread worker([&] { node->setSelected(true); });
        // Joined before the checks, so the flag is not read while the worker may still be running.
        // The call from the other thread must have left both flag and signal count alone.
        worker.join();
        EXPECT_FALSE(node->isSelected());
        EXPECT_EQ(changes.count(), 0);

        node->setSelected(true);
        // The second call finds the flag already set and must send no signal.
        node->setSelected(true);
        EXPECT_TRUE(node->isSelected());
        EXPECT_TRUE(node->isOnSelection(farAway, 0.0));
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.at(0).at(0).value<Qt3DCore::QEntity*>(), node.get());
        EXPECT_EQ(node->material()->ambient(), defaultAmbient) << "a primitive's material never changes";

        node->setMarked(true);
        EXPECT_TRUE(node->isMarked());
    }
}

TEST(MeshSceneNode, WithoutOptionsSelectionKeepsTheDefaultAmbientAndIgnoresWorkers)
{
    // No options have been set up for this test, so selecting has no colour to switch to. The flag
    // still changes, but the material keeps its default.
    CMeshSceneNode node(nullptr, nullptr);
    EXPECT_EQ(node.material()->ambient(), defaultAmbient);
    EXPECT_EQ(node.transform()->objectName(), QString("MeshTransform"));
    EXPECT_EQ(node.material()->objectName(), QString("MeshMaterial"));
    EXPECT_EQ(node.mesh()->objectName(), QString("MeshComponent"));

    std::thread worker([&] { node.setSelected(true); });
    worker.join();
    EXPECT_FALSE(node.isSelected());
    node.setSelected(true);
    EXPECT_TRUE(node.isSelected());
    EXPECT_EQ(node.material()->ambient(), defaultAmbient);
    // Nothing loaded: no box, so no ray comes near and nothing is on the selection.
    const CRay3D ray(QVector3D(0, 0, 10), QVector3D(0, 0, -1));
    // Unlike the primitives, a mesh node does look at its box: even a ray straight through the
    // origin misses, and being selected does not help.
    EXPECT_FALSE(node.isNearRay(ray, 1.0));
    EXPECT_FALSE(node.isOnSelection(ray, 1.0));
}

TEST(MeshSceneNode, LoadMeshAcceptsOnlyLocalOrResourceFilesOfTheThreeSuffixes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dir = folder.path() + "/";
    // The suffix is everything after the first dot, in lower case: "PART.STL" gives "PART" and
    // "stl", but "a.b.stl" gives "a" and "b.stl" and is refused. The files are never created in
    // the folder, so a source is judged by its URL alone.
    struct Case
    {
        QUrl source;
        QString name;
        QString suffix;
        bool loads;
        QString debugLine; // empty: none
    } cases[] = {
        {QUrl::fromLocalFile(dir + "PART.STL"), "PART", "stl", true, ""},
        {QUrl::fromLocalFile(dir + "part.obj"), "part", "obj", true, ""},
        {QUrl("qrc:/models/Arm/base.ply"), "base", "ply", true, ""},
        {QUrl::fromLocalFile(dir + "a.b.stl"), "a", "b.stl", false,
         "\"b.stl\" is no supported file type of QMesh."},
        {QUrl::fromLocalFile(dir + "part.dxf"), "part", "dxf", false, "\"dxf\" is no supported file type of QMesh."},
        {QUrl("http://example.invalid/part.stl"), "Unknown", "Unknown", false, "unsupported mesh source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toString().toStdString());
        // A new node for each case, because a node ignores a source it already has.
        CMeshSceneNode node(nullptr, nullptr);
        node.setObjectName("before");
        // Starts after the node is built, so only what loadMesh() writes is compared.
        CapturedDebugOutput debug;
        node.loadMesh(c.source);
        // Source, name and suffix are recorded even when the source is refused. Only the mesh's
        // own source and the object name tell whether it was taken, so source() alone does not
        // mean that something was loaded.
        EXPECT_EQ(node.source(), c.source);
        EXPECT_EQ(node.name(), c.name);
        EXPECT_EQ(node.suffix(), c.suffix);
        EXPECT_EQ(node.mesh()->source(), c.loads ? c.source : QUrl());
        EXPECT_EQ(node.objectName(), c.loads ? c.name : QString("before"));
        EXPECT_EQ(debug.lines(), c.debugLine.isEmpty() ? QStringList() : QStringList{c.debugLine});

        // The same source again changes and writes nothing.
        debug.clear();
        // Serves as a marker: a second real load of "PART.STL" would set the object name back to
        // "PART". For a refused source, the empty debug output shows that the message is not
        // repeated.
        node.setObjectName("again");
        node.loadMesh(c.source);
        EXPECT_TRUE(debug.lines().isEmpty());
        EXPECT_EQ(node.objectName(), QString("again"));
    }
}

TEST(ModelSceneNode, KeepsItsSourceAndSelectionAndGivesEveryLoadedEntityItsLayer)
{
    CVectorEditorSceneNode parent(nullptr, nullptr);
    auto* first = new Qt3DRender::QLayer(&parent);
    parent.setLayer(first);
    CModelSceneNode node(&parent, nullptr);
    node.setModelSource("Arm");
    EXPECT_EQ(node.modelSource(), QString("Arm"));
    EXPECT_EQ(node.transform()->objectName(), QString("ModelTransform"));
    EXPECT_TRUE(node.components().contains(first));

    // Entities as a scene loader makes them below the node.
    auto* loaded = new Qt3DCore::QEntity(&node);
    auto* inner = new Qt3DCore::QEntity(loaded);
    auto* second = new Qt3DRender::QLayer(&parent);
    EXPECT_TRUE(node.setLayer(second));
    // The node itself and both entities below it must carry the new layer.
    for (Qt3DCore::QEntity* entity : {static_cast<Qt3DCore::QEntity*>(&node), loaded, inner})
        EXPECT_TRUE(entity->components().contains(second));
    EXPECT_TRUE(node.components().contains(first)) << "an earlier layer stays";

    // As with the primitives, a selection from another thread has no effect, and the same call on
    // the GUI thread then does.
    std::thread worker([&] { node.setSelected(true); });
    worker.join();
    EXPECT_FALSE(node.isSelected());
    node.setSelected(true);
    EXPECT_TRUE(node.isSelected());

    // The debug listing names each component, the loader with its entities.
    auto* loader = new Qt3DRender::QSceneLoader(&node);
    // The listing shows the object name where there is one and the class name otherwise, so the
    // two unnamed layers appear as "Qt3DRender::QLayer".
    loader->setObjectName("ModelSceneLoader");
    node.addComponent(loader);
    CapturedDebugOutput debug;
    node.dumpComponents(" |");
    // Components come in the order they were added: transform, inherited layer, second layer,
    // loader. The prefix is put in front of each line unchanged. The list is compared as a whole,
    // so this enabled node must write no line about its enabled state.
    EXPECT_EQ(debug.lines(), (QStringList{" | ~ components:", " |    + ModelTransform", " |    + Qt3DRender::QLayer",
                                          " |    + Qt3DRender::QLayer", " |    + ModelSceneLoader"}));
}

TEST(PrimitiveSceneNodes, TheComponentListingEndsWithTheEnabledState)
{
    CSphereSceneNode node(nullptr, nullptr);
    // Disabled on purpose, as the line about the enabled state is missing for the enabled node in
    // the test above.
    node.setEnabled(false);
    CapturedDebugOutput debug;
    node.dumpComponents("  ");
    ASSERT_FALSE(debug.lines().isEmpty());
    // The two spaces of the prefix and the one that starts the entry make the three seen here.
    EXPECT_EQ(debug.lines().first(), QString("   ~ components:"));
    EXPECT_EQ(debug.lines().last(), QString("   ~ isEnabled = 0"));
}

STARTUP_SCENARIO(MeshSelectionTakesTheOptionColours)
{
    CVeltranoLifetimeManager::instance()->initPrepare();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    ASSERT_NE(nullptr, options);
    const QColor selected = options->getVectorEditorObjectsSelectedColor()->getValue();
    const QColor unselected = options->getStandardPenColors()->getValueAt(1);
    // An invalid colour would mean that the pen colour list has no entry at index 1, and the
    // comparisons below would say nothing.
    ASSERT_TRUE(unselected.isValid());
    // With two equal colours the checks below would pass even if selecting changed nothing.
    ASSERT_NE(selected, unselected);

    // Made after the options exist, so it starts with the pen colour and not with the default
    // ambient used without options.
    CMeshSceneNode node(nullptr, nullptr);
    EXPECT_EQ(node.material()->ambient(), unselected);
    node.setSelected(true);
    EXPECT_EQ(node.material()->ambient(), selected);
    // Selecting again leaves a colour set meanwhile alone.
    node.material()->setAmbient(Qt::green);
    node.setSelected(true);
    EXPECT_EQ(node.material()->ambient(), QColor(Qt::green));
    node.setSelected(false);
    EXPECT_EQ(node.material()->ambient(), unselected);
}

TEST(MeshSceneNode, SelectionTakesTheOptionColoursWhenThereAreOptions)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto result = StartupScenario::run("MeshSelectionTakesTheOptionColours", home.path());
    // Checked first, because the exit code means nothing for a child that did not come to its end.
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}
