// Mesh and model nodes loading real files through Qt3D's loaders on a
// running render aspect under Xvfb, and a machine part moved by the
// simulated controller's device channel in a rendered frame.
#include "Veltrano3/scene/DeviceModelSceneNode.h"
#include "Veltrano3/scene/MeshSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"

#include "support/DeviceModelFixture.h"
#include "support/RenderedFrames.h"

#include "TLV_Common/graphics3d/Box3D.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/graphics3d/Ray3D.h"
#include "TestSupport/Qt3DCaptureWindow.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QMesh>
#include <Qt3DRender/QSceneLoader>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using TLV_CAL_Tests::waitUntil;

namespace {

// A tetrahedron spanning x -1..2, y 0..3, z -0.5..0.5.
const QVector3D corners[] = {{-1, 0, -0.5f}, {2, 0, -0.5f}, {0, 3, -0.5f}, {0, 1, 0.5f}};
// Zero-based indices into corners, wound so that each face's normal points outwards: 0, 2, 1 gives
// a normal along -z for the face at z = -0.5.
const int faces[][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};

// A short write counts as failure too. The file is closed when the function returns, so a loader
// started afterwards finds all the bytes on disk.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray objText()
{
    QByteArray text;
    for (const QVector3D& c : corners)
        text += QString("v %1 %2 %3\n").arg(c.x()).arg(c.y()).arg(c.z()).toLatin1();
    // OBJ counts vertices from 1, so the face {0, 2, 1} is written as "f 1 3 2".
    for (const auto& f : faces)
        text += QString("f %1 %2 %3\n").arg(f[0] + 1).arg(f[1] + 1).arg(f[2] + 1).toLatin1();
    return text;
}

QByteArray asciiStl()
{
    QByteArray text = "solid tetra\n";
    // STL has no shared vertices: each facet spells out its three corners again, so four faces
    // give twelve vertices. The zero normal names no direction, and the extents tested here depend
    // on the vertices alone.
    for (const auto& f : faces) {
        text += "facet normal 0 0 0\nouter loop\n";
        for (int i : f)
            text += QString("vertex %1 %2 %3\n").arg(corners[i].x()).arg(corners[i].y()).arg(corners[i].z()).toLatin1();
        text += "endloop\nendfacet\n";
    }
    return text + "endsolid tetra\n";
}

QByteArray binaryStl()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian doubles for floats by default, while binary STL wants
    // little-endian 32-bit values. Without these two settings the facets would have the wrong size
    // and byte order.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // The 80 header bytes must not begin with "solid", the word that opens the ASCII form. They go
    // out raw because operator<< would put a length in front of them.
    const QByteArray header(80, 'b');
    out.writeRawData(header.constData(), header.size());
    out << quint32(4);
    for (const auto& f : faces) {
        out << 0.0f << 0.0f << 0.0f;
        for (int i : f)
            out << corners[i].x() << corners[i].y() << corners[i].z();
        // The attribute count closes a facet of 12 floats and 2 bytes, 50 bytes in all. The whole
        // file is therefore 80 + 4 + 4 * 50 = 284 bytes.
        out << quint16(0);
    }
    return bytes;
}

QByteArray plyText()
{
    // The two counts of 4 in the header must match the sizes of corners and faces. Unlike OBJ, the
    // indices stay zero-based, and each face line starts with its number of corners.
    QByteArray text = "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
                      "property float z\nelement face 4\nproperty list uchar int vertex_indices\nend_header\n";
    for (const QVector3D& c : corners)
        text += QString("%1 %2 %3\n").arg(c.x()).arg(c.y()).arg(c.z()).toLatin1();
    for (const auto& f : faces)
        text += QString("3 %1 %2 %3\n").arg(f[0]).arg(f[1]).arg(f[2]).toLatin1();
    return text;
}

// One file to load: its name, whose extension tells the format, and the function that produces its
// contents.
struct MeshFile
{
    const char* name;
    std::function<QByteArray()> bytes;
};

const MeshFile meshFiles[] = {
    {"tetra.obj", objText}, {"ascii.stl", asciiStl}, {"binary.stl", binaryStl}, {"tetra.ply", plyText}};

// Scaled by 2, then moved by (10, 0, 0).
QMatrix4x4 nodeMatrix()
{
    QMatrix4x4 matrix;
    // Each call multiplies from the right, so the scale written last acts first: x = 2 becomes 4
    // and then 14. In the other order it would become 24.
    matrix.translate(10, 0, 0);
    matrix.scale(2);
    return matrix;
}

bool near(const QVector3D& a, const QVector3D& b)
{
    // An absolute tolerance, enough for float rounding at coordinates of this size.
    return (a - b).length() < 1e-4f;
}

// Expects the tetrahedron's box after nodeMatrix: the corner (-1, 0, -0.5) goes to (8, 0, -1) and
// (2, 3, 0.5) to (14, 6, 1). A box in the mesh's own coordinates would fail.
void expectKnownExtents(const CBox3D& box)
{
    EXPECT_TRUE(box.isValid());
    EXPECT_TRUE(near(box.minimum(), QVector3D(8, 0, -1))) << box.minimum().x() << " " << box.minimum().y() << " "
                                                          << box.minimum().z();
    EXPECT_TRUE(near(box.maximum(), QVector3D(14, 6, 1))) << box.maximum().x() << " " << box.maximum().y() << " "
                                                          << box.maximum().z();
}

// A machine part: a square of side 0.4 facing the camera.
QByteArray squareObj()
{
    return "v -0.2 -0.2 0\nv 0.2 -0.2 0\nv 0.2 0.2 0\nv -0.2 0.2 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n";
}

} // namespace

TEST(MeshAndModelRendering, LoadedMeshesHaveTheirFilesExtentsAlsoWhenAskedEarly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TestSupport::Qt3DCaptureWindow window;
    for (const MeshFile& file : meshFiles) {
        SCOPED_TRACE(file.name);
        const QString path = folder.filePath(file.name);
        ASSERT_TRUE(writeFile(path, file.bytes()));
        auto* node = new CMeshSceneNode(window.scene(), nullptr);
        node->transform()->setMatrix(nodeMatrix());
        node->loadMesh(QUrl::fromLocalFile(path));
        // Asked before the loader ran: not the mesh's box, and not kept.
        EXPECT_FALSE(node->boundingBox().isValid());
        window.capture();
        // Both None and Loading mean that no result is there yet. Waiting for any other status
        // lets a failed load end the wait and show up in the next check with its status.
        ASSERT_TRUE(waitUntil([&] { return node->mesh()->status() != Qt3DRender::QMesh::Loading
                                           && node->mesh()->status() != Qt3DRender::QMesh::None; }));
        ASSERT_EQ(node->mesh()->status(), Qt3DRender::QMesh::Ready);
        expectKnownExtents(node->boundingBox());
        // A ray through the box comes near, one beside it does not.
        EXPECT_TRUE(node->isNearRay(CRay3D(QVector3D(11, 2, 10), QVector3D(0, 0, -1)), 0.0));
        // The box ends at x = 14. This ray passes 6 beside it, outside the margin of 1, while the
        // next one at 14.5 is only 0.5 away.
        EXPECT_FALSE(node->isNearRay(CRay3D(QVector3D(20, 2, 10), QVector3D(0, 0, -1)), 1.0));
        EXPECT_TRUE(node->isNearRay(CRay3D(QVector3D(14.5, 2, 10), QVector3D(0, 0, -1)), 1.0));
        delete node;
    }
}

TEST(MeshAndModelRendering, LoadedModelsHaveTheirFilesExtentsAlsoWhenAskedEarly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TestSupport::Qt3DCaptureWindow window;
    for (const MeshFile& file : meshFiles) {
        SCOPED_TRACE(file.name);
        const QString path = folder.filePath(file.name);
        ASSERT_TRUE(writeFile(path, file.bytes()));
        auto* node = new CModelSceneNode(window.scene(), nullptr);
        node->setModelSource(QFileInfo(path).baseName());
        node->transform()->setMatrix(nodeMatrix());
        auto* loader = new Qt3DRender::QSceneLoader(node);
        loader->setObjectName("ModelSceneLoader");
        node->addComponent(loader);
        auto* layer = new Qt3DRender::QLayer(window.scene());
        // The layer is set before the loader has a source, so the entities checked below do not
        // exist yet and must receive it later.
        node->setLayer(layer);
        loader->setSource(QUrl::fromLocalFile(path));
        EXPECT_FALSE(node->boundingBox().isValid());
        window.capture();
        // Error ends the wait as well, so a rejected file fails on its status and not on a
        // timeout.
        ASSERT_TRUE(waitUntil([&] { return loader->status() == Qt3DRender::QSceneLoader::Ready
                                           || loader->status() == Qt3DRender::QSceneLoader::Error; }));
        ASSERT_EQ(loader->status(), Qt3DRender::QSceneLoader::Ready);
        expectKnownExtents(node->boundingBox());
        // What the loader made is drawn in the node's layer too.
        const QList<Qt3DCore::QEntity*> loaded = COpenGLUtils::allChildEntities(node);
        // Without this check an empty list would let the loop below pass without testing anything.
        ASSERT_FALSE(loaded.isEmpty());
        for (Qt3DCore::QEntity* entity : loaded)
            EXPECT_TRUE(entity->components().contains(layer)) << entity->objectName().toStdString();
        delete node;
    }
}

using MeshAndModelStreamRendering = CDeviceModelTest;

// Compares two pixels before and after the move. The square reaches 0.2 from its centre, so at
// rest it covers (0, 0) but not (0.5, 0.5), and after the move it is the other way round.
TEST_F(MeshAndModelStreamRendering, ThePartIsDrawnWhereTheDeviceChannelMovesIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Arm.obj");
    ASSERT_TRUE(writeFile(path, squareObj()));
    // Starts without channels, so that the first frame shows the part at rest.
    connectWithChannels({});

    TestSupport::Qt3DCaptureWindow window;
    // Without a light the loaded part may well be drawn black.
    const QColor background(60, 120, 180);
    window.setClearColor(background);
    auto* model = new CDeviceModelSceneNode(window.scene(), nullptr);
    CModelSceneNode* arm = addPart(*model, "Arm");
    auto* loader = new Qt3DRender::QSceneLoader(arm);
    arm->addComponent(loader);
    loader->setSource(QUrl::fromLocalFile(path));
    model->setDeviceNode(device);
    // Drawn in the window's plane, not where the device's variables place the machine.
    model->transform()->setMatrix(QMatrix4x4());
    window.capture();
    ASSERT_TRUE(waitUntil([&] { return loader->status() == Qt3DRender::QSceneLoader::Ready; }));

    QImage frame = RenderedFrames::settledFrame(window);
    RenderedFrames::keep(frame, "machine-part-at-rest.png");
    EXPECT_NE(RenderedFrames::colourAt(frame, 0, 0), background) << "the part at rest in the middle";
    EXPECT_EQ(RenderedFrames::colourAt(frame, 0.5f, 0.5f), background);

    QMatrix4x4 moved;
    moved.translate(0.5f, 0.5f, 0);
    // The packet is scripted before the channel is announced, so the data is already there when
    // the channel appears.
    scriptPackets({payload({moved})});
    announceChannels({QorSim::deviceModelChannel("L1", {"Arm"})});
    // Waits for the matrix before taking a frame, which could otherwise settle with the part still
    // at rest. The exact comparison works because 0, 0.5 and 1 have exact binary forms.
    ASSERT_TRUE(waitUntil([&] { return arm->transform()->matrix() == moved; }));
    frame = RenderedFrames::settledFrame(window);
    RenderedFrames::keep(frame, "machine-part-moved.png");
    EXPECT_NE(RenderedFrames::colourAt(frame, 0.5f, 0.5f), background) << "the part where its matrix moved it";
    // The moved square spans 0.3 to 0.7 on both axes, so the middle must be empty again.
    EXPECT_EQ(RenderedFrames::colourAt(frame, 0, 0), background);
    delete model;
}
