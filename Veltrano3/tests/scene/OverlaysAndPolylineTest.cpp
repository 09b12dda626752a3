// The overlay list of a scene node and the polyline node, without a render
// aspect.
#include "Veltrano3/scene/PolylineSceneNode.h"
#include "Veltrano3/scene/SceneNodeWithOverlays.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

#include <Qt3DRender/QBuffer>

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

// Base of COverlay, there to show that a search for a base class does not find an object of a
// derived one. Q_OBJECT gives each of these classes its own meta object, which the search
// compares.
class COverlayBase : public QObject
{
    Q_OBJECT
};

class COverlay : public COverlayBase
{
    Q_OBJECT
};

class COtherOverlay : public QObject
{
    Q_OBJECT
};

// Counts the calls of the virtual updateGeometry() and still runs the real rebuild, so the
// polyline behaves as usual while being watched.
class CCountingPolyline : public CPolylineSceneNode
{
public:
    using CPolylineSceneNode::CPolylineSceneNode;
    void updateGeometry() override
    {
        ++rebuilds;
        CPolylineSceneNode::updateGeometry();
    }
    int rebuilds = 0;
};

TEST(SceneNodeWithOverlays, FindsOverlaysOfExactlyTheGivenClass)
{
    CSceneNodeWithOverlays node(nullptr, nullptr);
    auto* list = qobject_cast<IVectorEditorOverlayList*>(&node);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(node.qt_metacast("IVectorEditorOverlayList"), nullptr);
    EXPECT_NE(node.qt_metacast("telvor.widgets.ITransformationInfo/1.0"), nullptr);

    COverlay overlay;
    list->addOverlay(&overlay);
    EXPECT_EQ(list->findOverlay(&COverlay::staticMetaObject), &overlay);
    EXPECT_EQ(list->findOverlay(&COverlayBase::staticMetaObject), nullptr);
    EXPECT_EQ(list->findOverlay(&COtherOverlay::staticMetaObject), nullptr);
    // Null is a valid question here, with "not found" as the answer, both for a class and for an
    // overlay.
    EXPECT_EQ(list->findOverlay(nullptr), nullptr);
    EXPECT_TRUE(list->hasOverlay(&COverlay::staticMetaObject));
    EXPECT_FALSE(list->hasOverlayLike(nullptr));
    COtherOverlay other;
    EXPECT_FALSE(list->hasOverlayLike(&other));
}

TEST(SceneNodeWithOverlays, RemovingByAnotherOverlayOfTheClassRemovesTheListedOne)
{
    CSceneNodeWithOverlays node(nullptr, nullptr);
    COverlay first;
    COverlay second;
    node.addOverlay(&first);
    node.addOverlay(&second);
    EXPECT_EQ(node.findOverlay(&COverlay::staticMetaObject), &first);
    // The argument only supplies the class. The first listed overlay of that class is removed, so
    // the list [first, second] becomes [second].
    node.removeOverlay(&second);
    EXPECT_EQ(node.overlays(), (QList<QObject*> {&second}));
    node.removeOverlay(nullptr);
    EXPECT_EQ(node.overlays().size(), 1);

    QList<QObject*> copy = node.overlays();
    // Clearing the returned list must not touch the node's own list.
    copy.clear();
    EXPECT_EQ(node.overlays().size(), 1);
}

// NaN is unequal to itself, so two such lists differ although they are built alike. Each call
// builds a fresh list, because copies sharing their data may be found equal without a look at the
// elements.
QList<QVector3D> withNaN()
{
    return {QVector3D(0, 0, 0), QVector3D(std::numeric_limits<float>::quiet_NaN(), 1, 0)};
}

TEST(PolylineSceneNode, RebuildsOnlyForADifferentList)
{
    CCountingPolyline polyline(nullptr, nullptr);
    const QList<QVector3D> points {QVector3D(-50, 0, 0), QVector3D(50, 0, 0)};
    polyline.setPoints(points);
    EXPECT_EQ(polyline.rebuilds, 1);
    polyline.setPoints(QList<QVector3D> {QVector3D(-50, 0, 0), QVector3D(50, 0, 0)});
    EXPECT_EQ(polyline.rebuilds, 1);

    polyline.setPoints(withNaN());
    polyline.setPoints(withNaN());
    // One rebuild from before plus one for each NaN list makes 3.
    EXPECT_EQ(polyline.rebuilds, 3);
}

TEST(PolylineSceneNode, PointsBecomeOneCommittedLineStrip)
{
    CPolylineSceneNode polyline(nullptr, nullptr);
    EXPECT_EQ(polyline.paintMode(), 0);
    polyline.setObjectName(QStringLiteral("given"));
    polyline.setPoints({QVector3D(1, 2, 3), QVector3D(4, 5, 6), QVector3D(7, 8, 9)});
    // Setting points overwrites the name given before.
    EXPECT_EQ(polyline.objectName(), QStringLiteral("Multi purpose polyline object"));
    EXPECT_EQ(polyline.indices(), (QVector<uint> {0, 1, 2}));
    EXPECT_EQ(polyline.geometryState(), CGraphicComponentSceneNode::Committed);
    EXPECT_EQ(polyline.geometryRenderer()->primitiveType(), Qt3DRender::QGeometryRenderer::LineStrip);
    // Three vertices of three 4-byte floats each, 36 bytes in all.
    EXPECT_EQ(polyline.vertexBuffer()->data().size(), 3 * 12);

    polyline.setPoints({QVector3D(1, 1, 1)});
    EXPECT_EQ(polyline.vertices().size(), 1);
    EXPECT_EQ(polyline.indexCount(), 1);

    // Clearing empties the vertex data and also takes the attributes off the geometry, so nothing
    // refers to the empty buffer.
    polyline.clearPoints();
    EXPECT_TRUE(polyline.vertexBuffer()->data().isEmpty());
    EXPECT_TRUE(polyline.geometry()->attributes().isEmpty());
}

TEST(PolylineSceneNode, ColourChangesOnlyOnTheApplicationThread)
{
    CPolylineSceneNode polyline(nullptr, nullptr);
    auto* material = polyline.findChild<CStandardFlatColorMaterial*>();
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(polyline.components().contains(material));
    EXPECT_EQ(material->color(), QColor(Qt::black));
    std::thread worker([&polyline] { polyline.setColor(Qt::red); });
    // The join comes before the colour is read, so the check neither races with the worker nor
    // runs too early.
    worker.join();
    EXPECT_EQ(material->color(), QColor(Qt::black));
    polyline.setColor(Qt::green);
    EXPECT_EQ(material->color(), QColor(Qt::green));
}

} // namespace

#include "OverlaysAndPolylineTest.moc"
