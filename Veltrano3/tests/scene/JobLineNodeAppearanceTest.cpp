// The job-line node's appearance, overlays and picking: material switches
// only from the GUI thread, the manipulation flag, the preview transformation
// and the pick ray in the node's own coordinates.
#include "Veltrano3/scene/GraphicNodesMaterial.h"
#include "Veltrano3/scene/GraphicSceneNode.h"

#include "TLV_Common/graphics3d/Ray3D.h"

#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace {

QMatrix4x4 appearanceTranslation(float x, float y, float z)
{
    QMatrix4x4 matrix;
    matrix.translate(x, y, z);
    return matrix;
}

// Encodes one line as a packet of two commands, one for each end. A command takes five 16-bit
// words: its code, then x and y as raw float bits with the high half first. For x = 1 the bits
// 0x3F800000 become the words 0x3F80 and 0x0000.
void addLine(CGraphicSceneNode& node, float x0, float y0, float x1, float y1)
{
    std::vector<quint16> words;
    for (const auto& c : {std::make_tuple(quint16(0x5416), x0, y0), std::make_tuple(quint16(0x5417), x1, y1)}) {
        quint32 bx;
        quint32 by;
        const float x = std::get<1>(c);
        const float y = std::get<2>(c);
        // memcpy takes over the bit pattern of the float; a cast would convert the number instead.
        std::memcpy(&bx, &x, 4);
        std::memcpy(&by, &y, 4);
        words.insert(words.end(), {std::get<0>(c), quint16(bx >> 16), quint16(bx & 0xFFFF), quint16(by >> 16),
                                   quint16(by & 0xFFFF)});
    }
    // The length is passed in bytes, not words: ten words make 20.
    node.addJobLinesPacket(0, 1, 1, words.data(), int(2 * words.size()));
}

TEST(JobLineNodeAppearance, SettersFromAnotherThreadChangeNothing)
{
    CGraphicSceneNode node(nullptr, nullptr);
    QSignalSpy selection(&node, &CGraphicSceneNode::selectionChanged);
    std::unique_ptr<QThread> worker(QThread::create([&node] {
        node.setSelected(true);
        node.setHighlighted(true);
        node.setExtraTransformation(appearanceTranslation(1, 2, 3));
        node.setLastVisibleVertex(4);
    }));
    worker->start();
    // Waiting for the worker to finish comes before any check, so the node is not read while the
    // setters may still be running.
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_FALSE(node.isSelected());
    EXPECT_FALSE(node.isHighlighted());
    EXPECT_FALSE(node.useExtraTransformation());
    // -1 is the value the node holds before any vertex has been set, and the material must show
    // the same one.
    EXPECT_EQ(node.lastVisibleVertex(), -1);
    EXPECT_EQ(selection.count(), 0);
    CGraphicNodesMaterial* material = node.material();
    EXPECT_FALSE(material->useSelectedColor());
    EXPECT_FALSE(material->useHighlightedColor());
    EXPECT_FALSE(material->useExtraTransformation());
    EXPECT_EQ(material->lastVisibleVertex(), -1);

    // The same kind of calls from the test's own thread do take effect, which shows that the
    // calling thread made the difference above and not the values.
    node.setSelected(true);
    node.setHighlighted(true);
    node.setLastVisibleVertex(4);
    EXPECT_TRUE(material->useSelectedColor());
    EXPECT_TRUE(material->useHighlightedColor());
    EXPECT_EQ(material->lastVisibleVertex(), 4);
    // Only the selection emits this signal; highlighting and the last visible vertex do not add to
    // the count.
    EXPECT_EQ(selection.count(), 1);
}

TEST(JobLineNodeAppearance, DeselectionEndsTheManipulation)
{
    CGraphicSceneNode node(nullptr, nullptr);
    QSignalSpy selection(&node, &CGraphicSceneNode::selectionChanged);
    // Set before the selection on purpose: selecting the node must leave the flag alone, and only
    // deselecting clears it.
    node.setManipulated(true);
    node.setSelected(true);
    EXPECT_TRUE(node.isManipulated());
    node.setSelected(true);
    // Selecting a node that is already selected emits nothing, so the count stays at one.
    EXPECT_EQ(selection.count(), 1);
    node.setSelected(false);
    EXPECT_FALSE(node.isManipulated());
    EXPECT_FALSE(node.material()->useSelectedColor());
    ASSERT_EQ(selection.count(), 2);
    // Entry 1 is the second emission, the one from the deselection. The signal carries the node as
    // a pointer to its base class.
    EXPECT_EQ(selection.at(1).at(0).value<CVectorEditorSceneNode*>(), &node);
}

TEST(JobLineNodeAppearance, PreviewTransformationFollowsTheMatrixAndGoesWithTheLines)
{
    CGraphicSceneNode node(nullptr, nullptr);
    node.setExtraTransformation(appearanceTranslation(5, 0, 0));
    EXPECT_TRUE(node.useExtraTransformation());
    EXPECT_TRUE(node.material()->useExtraTransformation());
    EXPECT_EQ(node.material()->extraTransformation(), appearanceTranslation(5, 0, 0));
    // There is no separate switch for the preview: the flag follows from the matrix, on for
    // anything but the identity and off again for the identity.
    node.setExtraTransformation(QMatrix4x4());
    EXPECT_FALSE(node.useExtraTransformation());
    EXPECT_FALSE(node.material()->useExtraTransformation());

    // An empty node would have a vertex count of zero anyway, so a line is added first to give
    // clearLines() something to remove.
    addLine(node, 0, 0, 1, 0);
    node.setExtraTransformation(appearanceTranslation(0, 3, 0));
    node.clearLines();
    EXPECT_EQ(node.vertexCount(), 0);
    EXPECT_TRUE(node.extraTransformation().isIdentity());
    EXPECT_FALSE(node.material()->useExtraTransformation());
}

TEST(JobLineNodeAppearance, OverlaysAreFoundByTheirExactClass)
{
    CGraphicSceneNode node(nullptr, nullptr);
    QTimer first;
    QTimer second;
    QObject plain;
    node.addOverlay(&plain);
    node.addOverlay(&first);
    EXPECT_EQ(node.findOverlay(&QTimer::staticMetaObject), &first);
    EXPECT_EQ(node.findOverlay(&QObject::staticMetaObject), &plain);
    // The second timer was never added. It counts as present because the comparison goes by class
    // and not by object.
    EXPECT_TRUE(node.hasOverlayLike(&second));
    EXPECT_FALSE(node.hasOverlayLike(nullptr));
    // Removing another timer removes the timer attached.
    node.removeOverlay(&second);
    // The plain object stays, as its class is QObject and not QTimer, although a timer is a
    // QObject too.
    EXPECT_EQ(node.overlays(), QList<QObject*>{&plain});
    node.removeOverlay(nullptr);
    EXPECT_EQ(node.overlays().size(), 1);
}

struct PickCase
{
    const char* name;
    QMatrix4x4 parentMatrix;
    // Start of a ray that runs straight down the z axis from z = 5, so x and y alone decide how
    // far it passes from the line.
    QVector3D rayOrigin;
    bool hit;
};

TEST(JobLineNodePicking, RayIsTestedInTheNodesCoordinates)
{
    QMatrix4x4 flattened = appearanceTranslation(10, 0, 0);
    // A z scale of 0 leaves the matrix without an inverse, so the ray cannot be carried into the
    // node's coordinates and the hit has to be found another way. The line lies at z = 0 and keeps
    // its place, x from 10 to 11.
    flattened.scale(1, 1, 0);
    const PickCase cases[] = {
        {"translated-parent-hit", appearanceTranslation(10, 0, 0), QVector3D(10.5f, 0.05f, 5), true},
        {"translated-parent-miss-at-the-untranslated-place", appearanceTranslation(10, 0, 0), QVector3D(0.5f, 0, 5), false},
        {"translated-parent-outside-the-tolerance", appearanceTranslation(10, 0, 0), QVector3D(10.5f, 0.2f, 5), false},
        {"singular-matrix-places-the-vertices", flattened, QVector3D(10.5f, 0.05f, 5), true},
        {"singular-matrix-miss", flattened, QVector3D(0.5f, 0, 5), false},
    };
    for (const PickCase& c : cases) {
        CVectorEditorSceneNode parent(nullptr, nullptr);
        parent.setModelMatrix(c.parentMatrix);
        auto* node = new CGraphicSceneNode(&parent, nullptr);
        // The line runs from (0, 0) to (1, 0) in the node and from x = 10 to 11 in the world. A
        // ray at (10.5, 0.05) passes 0.05 away and hits within the tolerance of 0.1, one at y =
        // 0.2 misses, and x = 0.5 would hit only if the parent's matrix were ignored.
        addLine(*node, 0, 0, 1, 0);
        const CRay3D ray(c.rayOrigin, QVector3D(0, 0, -1));
        EXPECT_EQ(node->isNearRay(ray, 0.1), c.hit) << c.name;
        // Stays false even where the ray hits, because the node is not selected yet. Once it is,
        // the answer must agree with isNearRay().
        EXPECT_FALSE(node->isOnSelection(ray, 0.1)) << c.name;
        node->setSelected(true);
        EXPECT_EQ(node->isOnSelection(ray, 0.1), c.hit) << c.name;
    }
}

} // namespace
