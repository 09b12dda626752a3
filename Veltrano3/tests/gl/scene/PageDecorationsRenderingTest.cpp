// The page grid and the corner axis crosses drawn by a running Qt3D render
// aspect under Xvfb.
#include "Veltrano3/scene/CoordinateAxesMaterial.h"
#include "Veltrano3/scene/CoordinateAxesSceneNodes.h"
#include "Veltrano3/scene/GridSceneNode.h"
#include "Veltrano3/scene/PageData.h"

#include "TLV_Common/graphics3d/Frustum.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/IGridDimensions.h"
#include "Veltrano3/interfaces/IViewFrustum.h"
#include "support/RenderedFrames.h"

#include <Qt3DRender/QCamera>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using RenderedFrames::keep;
using RenderedFrames::settledFramePassing;
using RenderedFrames::settledFrameWhere;

constexpr int Side = 200;

class CGridView : public QObject, public IGridDimensions, public IViewFrustum, public IGLCamera
{
    Q_OBJECT
    Q_INTERFACES(IGridDimensions IViewFrustum IGLCamera)

public:
    explicit CGridView(Qt3DRender::QCamera* camera) : m_camera(camera) {}
    double gridStep() override { return 50.0; }
    double minorGridStep() override { return 10.0; }
    double gridSubdivision() override { return 5.0; }
    QVector3D gridOrigin() override { return QVector3D(); }
    QVector3D minorGridOrigin() override { return QVector3D(); }
    CFrustum* getViewFrustum() override { return &m_frustum; }
    Qt3DRender::QCamera* getGLCamera() override { return m_camera; }

    Qt3DRender::QCamera* m_camera;
    CFrustum m_frustum;
};

// The brightest grey within a pixel of the column at row `row`.
int greyNear(const QImage& image, int column, int row)
{
    int grey = 0;
    for (int x = std::max(0, column - 1); x <= std::min(image.width() - 1, column + 1); ++x)
        grey = std::max(grey, image.pixelColor(x, row).red());
    return grey;
}

// Whether a pixel near (x, y) (window pixels from the bottom left) has the colour.
bool colourNear(const QImage& image, float x, float y, const QColor& colour, int radius = 2)
{
    const int cx = qRound(x);
    const int cy = image.height() - 1 - qRound(y);
    for (int row = cy - radius; row <= cy + radius; ++row)
        for (int column = cx - radius; column <= cx + radius; ++column)
            if (image.rect().contains(column, row) && RenderedFrames::near(image.pixelColor(column, row), colour, 40))
                return true;
    return false;
}

} // namespace

TEST(PageDecorationsRendering, GridMajorLinesAtTheirPixelColumns)
{
    TestSupport::Qt3DCaptureWindow window(QSize(Side, Side));
    window.setClearColor(Qt::black);
    Qt3DRender::QCamera* camera = window.camera();
    camera->lens()->setOrthographicProjection(-100.0f, 100.0f, -100.0f, 100.0f, 0.1f, 100.0f);
    camera->setPosition(QVector3D(0, 0, 10));
    camera->setViewCenter(QVector3D(0, 0, 0));
    camera->setUpVector(QVector3D(0, 1, 0));
    CGridView view(camera);
    view.m_frustum.update(camera, QRect(0, 0, Side, Side), QRect(0, 0, Side, Side));

    CPageData data;
    auto* page = new CPageProperties(&data);
    page->setPageRect(QRectF(-100, 100, 200, -200));
    data.pagePropertiesList().append(page);
    auto* grid = new CGridSceneNode(window.scene(), &view);
    grid->setEnabled(true);
    grid->setPageData(&data);
    grid->sceneNodeRegistered(0);
    ASSERT_FALSE(grid->vertices().isEmpty());

    const auto check = [](const QImage& image) {
        const auto column = [&image](float x) { return qRound((x + 100.0f) / 200.0f * float(image.width() - 1)); };
        const int row = qRound((100.0f - 5.0f) / 200.0f * float(image.height() - 1)); // between two horizontal lines
        // Dark grey at alpha 0.66 over black is about 84, at 0.33 about 42.
        for (float x : {-50.0f, 0.0f, 50.0f})
            EXPECT_NEAR(84, greyNear(image, column(x), row), 12) << "major line at " << x;
        for (float x : {-40.0f, 10.0f, 30.0f})
            EXPECT_NEAR(42, greyNear(image, column(x), row), 12) << "minor line at " << x;
        EXPECT_EQ(0, image.pixelColor(column(45.0f), row).red()) << "nothing between the lines";
    };
    // Frames from before the grid reached the renderer are black and settle too.
    const QImage image = settledFramePassing(window, check);
    ASSERT_FALSE(image.isNull());
    keep(image, "grid.png");
    check(image);
}

TEST(PageDecorationsRendering, CornerCrossesInTheirCornerAndOrientation)
{
    TestSupport::Qt3DCaptureWindow window(QSize(Side, Side));
    window.setClearColor(Qt::white);
    // The viewport camera: eye coordinates are window pixels from the bottom left.
    Qt3DRender::QCamera* camera = window.camera();
    camera->lens()->setOrthographicProjection(0.0f, float(Side), 0.0f, float(Side), 0.1f, 100.0f);
    camera->setPosition(QVector3D(0, 0, 50));
    camera->setViewCenter(QVector3D(0, 0, 0));
    camera->setUpVector(QVector3D(0, 1, 0));

    auto* cross = new CCoordinateAxes3DSceneNode(window.scene(), nullptr);
    cross->sceneNodeRegistered(0);
    // The centre stands lineLength + 2 distance = 28 pixels in from the corner.
    const float c = 28.0f;
    const QColor red(204, 0, 0), green(78, 154, 6);
    // Each frame once it shows the state just set, not one from before it.
    QImage image = settledFrameWhere(window, [&](const QImage& frame) { return colourNear(frame, c + 12, c, red); });
    ASSERT_FALSE(image.isNull());
    keep(image, "cross-3d.png");
    EXPECT_TRUE(colourNear(image, c + 12, c, red)) << "X to the right";
    EXPECT_TRUE(colourNear(image, c, c + 12, green)) << "Y upwards";
    EXPECT_FALSE(colourNear(image, c - 12, c, red, 1));
    // The X letter beyond the tip: centre + (24 + 2 + 2.4, 2 + 3.4).
    EXPECT_TRUE(colourNear(image, c + 28.4f, c + 5.4f, red, 3));

    QMatrix4x4 turned;
    turned.rotate(90.0f, 0, 0, 1);
    turned.translate(500, 500, 0); // the translation is ignored
    cross->setOrientation(turned);
    image = settledFrameWhere(window, [&](const QImage& frame) { return colourNear(frame, c, c + 12, red); });
    keep(image, "cross-3d-turned.png");
    EXPECT_TRUE(colourNear(image, c, c + 12, red)) << "X turned upwards";
    EXPECT_TRUE(colourNear(image, c - 12, c, green)) << "Y turned to the left";
    EXPECT_FALSE(colourNear(image, c + 12, c, red, 1));
    // The letter stays upright beyond the turned tip: centre + (4.4, 24 + 5.4).
    EXPECT_TRUE(colourNear(image, c + 4.4f, c + 29.4f, red, 3));

    delete cross;
    auto* flat = new CCoordinateAxes2DSceneNode(window.scene(), nullptr);
    flat->sceneNodeRegistered(0);
    EXPECT_EQ(QMatrix4x4(), flat->material()->orientation());
    image = settledFrameWhere(window, [&](const QImage& frame) { return colourNear(frame, c + 12, c, Qt::black); });
    keep(image, "cross-2d.png");
    EXPECT_TRUE(colourNear(image, c + 12, c, Qt::black)) << "X to the right, black";
    EXPECT_TRUE(colourNear(image, c, c + 12, Qt::black));
    EXPECT_FALSE(colourNear(image, c - 12, c, Qt::black, 1));
}

#include "PageDecorationsRenderingTest.moc"
