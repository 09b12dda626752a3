/*
 * Draws small quads with the flat and the per-vertex colour material and checks single pixels or
 * whole pictures of the result. A geometry is filled first, then addToScene hangs it and its
 * material under an entity of the capture window, and settledFrame captures until the picture
 * stops changing. The later tests use render, which does all this in a window of its own, to show
 * that a geometry reset after use draws nothing of its earlier content.
 */
#include "TLV_Common/graphics3d/DynamicGeometry.h"
#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "TLV_Common/graphics3d/StandardPerVertexColorMaterial.h"

#include "TestSupport/Qt3DCaptureWindow.h"

#include <Qt3DCore/QEntity>
#include <Qt3DRender/QGeometryRenderer>

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// A quad covering the middle of the capture window's [-1, 1] view, as two
// triangles; with 'color' each vertex also gets that colour.
CDynamicGeometry* quad(Qt3DCore::QNode* parent, const QColor* color = nullptr)
{
    // Each corner gets its colour in the same step, so that there are as many colours as vertices.
    // The corners span half the view each way, so the quad covers the picture from a quarter to
    // three quarters of its width and height.
    auto* geometry = new CDynamicGeometry(parent);
    const QVector3D corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0},
                                 {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0},  {-0.5f, 0.5f, 0}};
    for (const QVector3D& corner : corners) {
        geometry->appendVertex(corner);
        if (color)
            geometry->appendColor(*color);
    }
    geometry->checkGeometry();
    geometry->applyGeometry();
    return geometry;
}

// Takes over the geometry and the material: both become children of the entity and end with the
// window's scene. The caller must neither delete them nor use them in a second window.
void addToScene(TestSupport::Qt3DCaptureWindow& window, CDynamicGeometry* geometry, Qt3DRender::QMaterial* material)
{
    auto* entity = new Qt3DCore::QEntity(window.scene());
    auto* renderer = new Qt3DRender::QGeometryRenderer(entity);
    geometry->setParent(entity);
    renderer->setGeometry(geometry);
    renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::Triangles);
    material->setParent(entity);
    entity->addComponent(renderer);
    entity->addComponent(material);
}

// The first frames may come before the scene reached the renderer; a frame
// equal to the one before it is the settled picture.
QImage settledFrame(TestSupport::Qt3DCaptureWindow& window)
{
    // At most eleven captures. A null image means that a capture failed; if the picture never
    // settles, the last frame is returned.
    QImage previous = window.capture();
    for (int i = 0; i < 10 && !previous.isNull(); ++i) {
        QImage next = window.capture();
        if (next == previous)
            return next;
        previous = next;
    }
    return previous;
}

// Compares red, green and blue one by one and leaves alpha out. A tolerance of 0 asks for the
// exact colour.
void expectColorNear(const QColor& expected, const QColor& actual, int tolerance)
{
    EXPECT_LE(std::abs(expected.red() - actual.red()), tolerance) << actual.name().toStdString();
    EXPECT_LE(std::abs(expected.green() - actual.green()), tolerance) << actual.name().toStdString();
    EXPECT_LE(std::abs(expected.blue() - actual.blue()), tolerance) << actual.name().toStdString();
}

TEST(MaterialRenderingTest, FlatMaterialPaintsTheQuadInItsColour)
{
    TestSupport::Qt3DCaptureWindow window;
    auto* material = new CStandardFlatColorMaterial();
    material->init();
    material->setColor(Qt::red);
    addToScene(window, quad(nullptr), material);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    if (qEnvironmentVariableIsSet("VELTRANO_KEEP_CAPTURES"))
        image.save(QString::fromLocal8Bit(qgetenv("VELTRANO_KEEP_CAPTURES")) + "/flat.png");
    const QPoint centre(image.width() / 2, image.height() / 2);
    // The centre lies on the diagonal that the two triangles share, so a gap between them would
    // show here as well.
    expectColorNear(Qt::red, image.pixelColor(centre), 0);
    expectColorNear(Qt::black, image.pixelColor(2, 2), 0); // outside the quad: the clear colour
}

TEST(MaterialRenderingTest, PerVertexMaterialBlendsHalfTransparentColour)
{
    TestSupport::Qt3DCaptureWindow window;
    // A blue background under a red quad keeps the two parts of the blend in separate channels.
    window.setClearColor(QColor(0, 0, 255));
    auto* material = new CStandardPerVertexColorMaterial();
    material->init();
    const QColor halfRed(255, 0, 0, 128);
    addToScene(window, quad(nullptr, &halfRed), material);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    if (qEnvironmentVariableIsSet("VELTRANO_KEEP_CAPTURES"))
        image.save(QString::fromLocal8Bit(qgetenv("VELTRANO_KEEP_CAPTURES")) + "/pervertex.png");
    const double alpha = halfRed.alphaF();
    // Source-over blending: alpha is 128 / 255, about 0.502, so red becomes 128 and the blue
    // background keeps 127. The tolerance of 2 below allows for rounding in the renderer.
    const QColor expected(qRound(255 * alpha), 0, qRound(255 * (1 - alpha)));
    expectColorNear(expected, image.pixelColor(image.width() / 2, image.height() / 2), 2);
    expectColorNear(QColor(0, 0, 255), image.pixelColor(2, 2), 0);
}

// The quad's corners, lower-right triangle first.
const QVector3D QuadCorners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0},
                                 {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0},  {-0.5f, 0.5f, 0}};

// Draws one geometry filled by 'fill' (which may upload and reset on its own;
// it is applied once more at the end) with a material and returns the frame.
QImage render(const std::function<void(CDynamicGeometry&)>& fill, Qt3DRender::QMaterial* material,
              const QColor& clearColor)
{
    // The window lives only for this call and takes the geometry and the material with it, so each
    // call needs a new material. Just the image is handed back.
    TestSupport::Qt3DCaptureWindow window;
    window.setClearColor(clearColor);
    auto* geometry = new CDynamicGeometry();
    // Runs before the geometry is in the scene, so the renderer sees only the final content, not
    // the steps that led to it.
    fill(*geometry);
    geometry->applyGeometry();
    addToScene(window, geometry, material);
    return settledFrame(window);
}

// The material has no parent yet; it must go to render or addToScene, which give it an owner.
Qt3DRender::QMaterial* perVertexMaterial()
{
    auto* material = new CStandardPerVertexColorMaterial();
    material->init();
    return material;
}

Qt3DRender::QMaterial* flatMaterial(const QColor& color)
{
    auto* material = new CStandardFlatColorMaterial();
    material->init();
    material->setColor(color);
    return material;
}

TEST(DynamicGeometryRenderingTest, ColoursOfContentBeforeAResetDoNotReappear)
{
    // Appends positions and no colours, so any colour left over from before the reset would have
    // nothing to replace it.
    const auto plainQuad = [](CDynamicGeometry& g) {
        for (const QVector3D& corner : QuadCorners)
            g.appendVertex(corner);
    };
    const QColor clear(0, 0, 255);
    const QImage fresh = render(plainQuad, perVertexMaterial(), clear);
    const QImage reset = render(
        [&](CDynamicGeometry& g) {
            for (const QVector3D& corner : QuadCorners) {
                g.appendVertex(corner);
                g.appendColor(QColor(Qt::green));
            }
            // The green colours are applied before the reset, so that the reset has to deal with
            // applied content and not just with pending entries.
            g.applyGeometry();
            g.resetGeometry();
            plainQuad(g);
        },
        perVertexMaterial(), clear);
    ASSERT_FALSE(fresh.isNull());
    ASSERT_FALSE(reset.isNull());
    if (qEnvironmentVariableIsSet("VELTRANO_KEEP_CAPTURES"))
        reset.save(QString::fromLocal8Bit(qgetenv("VELTRANO_KEEP_CAPTURES")) + "/reset-colours.png");
    // Needed beside the comparison below, which would also hold if both pictures were green.
    EXPECT_NE(QColor(Qt::green), reset.pixelColor(reset.width() / 2, reset.height() / 2));
    EXPECT_TRUE(fresh == reset) << "a reset geometry draws as a new one with the same content";
}

TEST(DynamicGeometryRenderingTest, IndicesOfContentBeforeAResetDoNotLimitTheDrawing)
{
    // Three indexed vertices, a reset, then the whole quad as plain vertices:
    // both triangles are drawn, not only as many vertices as there were indices.
    const QImage image = render(
        [](CDynamicGeometry& g) {
            // The first three corners form the lower-right triangle; the reset must drop their
            // three indices along with the vertices.
            for (int i = 0; i < 3; ++i)
                g.appendIndexedVertex(QuadCorners[i]);
            g.applyGeometry();
            g.resetGeometry();
            for (const QVector3D& corner : QuadCorners)
                g.appendVertex(corner);
        },
        flatMaterial(Qt::red), Qt::black);
    ASSERT_FALSE(image.isNull());
    if (qEnvironmentVariableIsSet("VELTRANO_KEEP_CAPTURES"))
        image.save(QString::fromLocal8Bit(qgetenv("VELTRANO_KEEP_CAPTURES")) + "/reset-indices.png");
    const int w = image.width();
    const int h = image.height();
    // In view coordinates this pixel is (0.25, -0.25) and the next one (-0.25, 0.25), one on each
    // side of the diagonal. If only three vertices were drawn, the second pixel would stay black.
    expectColorNear(Qt::red, image.pixelColor(w * 5 / 8, h * 5 / 8), 0); // lower-right triangle
    expectColorNear(Qt::red, image.pixelColor(w * 3 / 8, h * 3 / 8), 0); // upper-left triangle
    expectColorNear(Qt::black, image.pixelColor(2, 2), 0);
}

} // namespace
