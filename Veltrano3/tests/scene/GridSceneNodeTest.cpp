// The page grid built from a view's grid dimensions, camera and frustum.
#include "Veltrano3/scene/GridSceneNode.h"

#include "TLV_Common/graphics3d/Frustum.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/IGridDimensions.h"
#include "Veltrano3/interfaces/IViewFrustum.h"
#include "Veltrano3/scene/PageData.h"

#include <Qt3DRender/QCamera>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The view as the grid sees it: steps, origins, camera and frustum.
class CGridOwner : public QObject, public IGridDimensions, public IViewFrustum, public IGLCamera
{
    Q_OBJECT
    Q_INTERFACES(IGridDimensions IViewFrustum IGLCamera)

public:
    double gridStep() override { return m_step; }
    double minorGridStep() override { return m_minor; }
    double gridSubdivision() override { return m_subdivision; }
    QVector3D gridOrigin() override { return m_origin; }
    QVector3D minorGridOrigin() override { return m_minorOrigin; }
    CFrustum* getViewFrustum() override { return &m_frustum; }
    // Clearing m_withCamera makes the view report no camera, while the frustum stays available.
    Qt3DRender::QCamera* getGLCamera() override { return m_withCamera ? &m_camera : nullptr; }

    // A top view of the square (centre ± half) over a square viewport.
    void look(QPointF centre, float half)
    {
        m_camera.setProjectionType(Qt3DRender::QCameraLens::OrthographicProjection);
        m_camera.setPosition(QVector3D(float(centre.x()), float(centre.y()), 100.0f));
        m_camera.setViewCenter(QVector3D(float(centre.x()), float(centre.y()), 0.0f));
        // The camera looks down the z axis, so the up vector has to lie in the page plane. With y
        // up, left and right bound x, and bottom and top bound y.
        m_camera.setUpVector(QVector3D(0, 1, 0));
        m_camera.setLeft(-half);
        m_camera.setRight(half);
        m_camera.setBottom(-half);
        m_camera.setTop(half);
        m_camera.setNearPlane(0.1f);
        m_camera.setFarPlane(1000.0f);
        const QRect viewport(0, 0, 400, 400);
        // Comes last because the frustum is computed from the camera's values as they are at this
        // call. The square viewport matches the square lens window.
        m_frustum.update(&m_camera, viewport, viewport);
    }

    double m_step = 10.0;
    double m_minor = 1.0;
    double m_subdivision = 10.0;
    QVector3D m_origin;
    QVector3D m_minorOrigin;
    bool m_withCamera = true;
    Qt3DRender::QCamera m_camera;
    CFrustum m_frustum;

signals:
    // Declared in a .cpp file, so the moc output for this class has to be included at the end of
    // the file.
    void gridDimensionsChanged(QObject* sender);
};

// The page gets the data object as its parent and is also appended to its list. The order of calls
// matters, as the first page in the list is the one that bounds the grid.
void addPage(CPageData& data, int head, const QRectF& rect)
{
    auto* page = new CPageProperties(&data);
    page->setHeadIndex(head);
    page->setPageRect(rect);
    data.pagePropertiesList().append(page);
}

// Accepts a remainder close to zero or close to the whole period, since rounding can leave a line
// just below its place: 9.9999 with period 10 leaves 9.9999, which is 0.0001 short of the period.
// The absolute value lets -30 count like 30, while 7 is off by 3 and fails.
bool onGrid(float value, double period)
{
    const double r = std::fmod(std::fabs(double(value)), period);
    return r < 1e-3 || period - r < 1e-3;
}

struct Grid
{
    Grid()
    {
        // The negative height makes this rectangle run from y = 100 down to y = -100, so the grid
        // also has to cope with a rectangle that is not normalised.
        addPage(data, 0, QRectF(-100, 100, 200, -200));
        // A window of ±110 holds the whole ±100 page, so the page and not the view limits the
        // lines.
        owner.look(QPointF(0, 0), 110.0f);
    }
    void build()
    {
        // The name is a marker: a build that gives up early leaves "before" in place, and one that
        // gets further renames the node to "Grid".
        node.setObjectName(QStringLiteral("before"));
        node.setPageData(&data);
        emit owner.gridDimensionsChanged(&owner);
    }
    CGridOwner owner;
    CPageData data;
    // Declared last so that it is destroyed first, while the owner and the page data it points to
    // still exist.
    CGridSceneNode node {nullptr, &owner};
};

} // namespace

TEST(GridSceneNodeTest, MinorLinesEveryUnitAndMajorLinesOnTheGrid)
{
    Grid grid;
    // Both origins are away from zero but on whole steps, 20 and -30 for 10, 23 and -34 for 1. The
    // lines therefore fall on the same places as with origins at zero.
    grid.owner.m_origin = QVector3D(20, -30, 0);
    grid.owner.m_minorOrigin = QVector3D(23, -34, 0);
    grid.build();
    EXPECT_EQ(QStringLiteral("Grid"), grid.node.objectName());
    EXPECT_EQ(Qt3DRender::QGeometryRenderer::Lines, grid.node.primitiveType());
    const QVector<QVector3D>& vertices = grid.node.vertices();
    const QVector<QVector4D>& colors = grid.node.colors();
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(vertices.size(), colors.size());
    // 201 lines across, 201 down, from -100 to 100.
    ASSERT_EQ(4 * 201, vertices.size());
    int horizontal = 0;
    for (int i = 0; i < vertices.size(); i += 2) {
        const QVector3D a = vertices[i];
        const QVector3D b = vertices[i + 1];
        EXPECT_EQ(colors[i], colors[i + 1]) << "one colour per line";
        const bool isHorizontal = a.y() == b.y();
        horizontal += isHorizontal ? 1 : 0;
        // The coordinate that both ends share is the line's place on the grid.
        const float position = isHorizontal ? a.y() : a.x();
        EXPECT_TRUE(onGrid(position, 1.0)) << position;
        // A line at -30 lies on the major step and is drawn at 0.66, one at -34 only on the minor
        // step at 0.33.
        const float expectedAlpha = onGrid(position, 10.0) ? 0.66f : 0.33f;
        EXPECT_NEAR(expectedAlpha, colors[i].w(), 0.01) << "line at " << position;
        EXPECT_EQ(0.0f, a.z()) << "in the plane of the minor grid origin";
    }
    // With 402 lines in total, 201 horizontal ones leave 201 vertical ones.
    EXPECT_EQ(201, horizontal);
}

TEST(GridSceneNodeTest, StepsOutsideTheLimitsGiveNoLines)
{
    struct Case
    {
        const char* what;
        double step;
        double minor;
        bool camera;
        // The object name expected after the build. The two step cases stop before the node is
        // renamed, while the missing camera stops the build only after the name and primitive type
        // are set.
        const char* name;
    };
    const Case cases[] = {
        {"step larger than the page", 500, 50, true, "before"},
        {"minor step below 0.001", 10, 0.0005, true, "before"},
        {"no camera", 10, 1, false, "Grid"},
    };
    for (const Case& c : cases) {
        // A new grid for each case, so that no lines, name or limits carry over from the one
        // before.
        Grid grid;
        grid.owner.m_step = c.step;
        grid.owner.m_minor = c.minor;
        grid.owner.m_withCamera = c.camera;
        grid.build();
        EXPECT_TRUE(grid.node.vertices().isEmpty()) << c.what;
        EXPECT_EQ(QString::fromLatin1(c.name), grid.node.objectName()) << c.what;
        if (!c.camera) {
            EXPECT_EQ(Qt3DRender::QGeometryRenderer::Lines, grid.node.primitiveType());
        }
    }
}

TEST(GridSceneNodeTest, OnlyTheFirstPageBoundsTheGrid)
{
    CGridOwner owner;
    // A window of ±200 shows both pages completely, so it cannot be the view that cuts the grid
    // down to the first one.
    owner.look(QPointF(0, 0), 200.0f);
    CPageData data;
    // This offset belongs to head 1. The first page uses head 0, so its corners must stay at ±50.
    data.headPropertiesList()[1]->setPositionX(40);
    addPage(data, 0, QRectF(-50, -50, 100, 100));
    addPage(data, 1, QRectF(-150, -150, 300, 300));
    CGridSceneNode node(nullptr, &owner);
    node.setPageData(&data);
    // Corner 0 has the smallest x and y and corner 3 the largest. The grid's plane lies 0.001
    // below zero.
    EXPECT_EQ(QVector3D(-50, -50, -0.001f), node.corner(0));
    EXPECT_EQ(QVector3D(50, 50, -0.001f), node.corner(3));
    for (const QVector3D& vertex : node.vertices()) {
        EXPECT_LE(std::fabs(vertex.x()), 50.001f);
        EXPECT_LE(std::fabs(vertex.y()), 50.001f);
    }
    EXPECT_EQ(4 * 101, node.vertices().size());

    // The head's offset moves the grid of its page.
    CPageData second;
    second.headPropertiesList()[1]->setPositionX(40);
    addPage(second, 1, QRectF(-50, -50, 100, 100));
    node.setPageData(&second);
    // The head's offset is subtracted: -50 - 40 = -90 in x, while y keeps its -50.
    EXPECT_EQ(QVector3D(-90, -50, -0.001f), node.corner(0));
}

TEST(GridSceneNodeTest, NoPageDataGivesTheDefaultSquare)
{
    CGridOwner owner;
    owner.look(QPointF(0, 0), 100.0f);
    CGridSceneNode node(nullptr, &owner);
    // Calls the handler directly, without page data ever being set. The ±50 square with a minor
    // step of 1 gives 101 lines each way, two vertices per line.
    node.process_gridDimensionsChanged(&owner);
    EXPECT_EQ(QVector3D(-50, -50, -0.001f), node.corner(0));
    EXPECT_EQ(QVector3D(50, 50, -0.001f), node.corner(3));
    EXPECT_EQ(4 * 101, node.vertices().size());
}

TEST(GridSceneNodeTest, FarViewsAndDegenerateCamerasEndWithBoundedLines)
{
    // Far from the page a float start line no longer moves by a minor step.
    {
        Grid grid;
        grid.owner.m_step = 0.01;
        grid.owner.m_minor = 0.001;
        // Near 100000 neighbouring floats are about 0.0078 apart, so adding 0.001 gives the same
        // number again and a loop stepping that way would not end. The view covers 99890 to
        // 100110, far from the ±100 page.
        grid.owner.m_origin = QVector3D(100000, 100000, 0);
        grid.owner.m_minorOrigin = QVector3D(100000, 100000, 0);
        grid.owner.look(QPointF(100000, 100000), 110.0f);
        grid.build();
        EXPECT_EQ(0, grid.node.vertices().size()) << "the page is out of sight";
    }
    // A camera whose frustum holds everything would ask for 200,000 lines a way.
    {
        Grid grid;
        grid.owner.m_step = 0.01;
        grid.owner.m_minor = 0.001;
        // Replaces the frustum that the constructor derived from the camera, so it has to come
        // after construction and before build(). The eight corners span ±1e9 on every axis, which
        // leaves the view with no limiting effect: 200 units of page at a 0.001 step.
        grid.owner.m_frustum.update(QVector3D(-1e9f, 1e9f, 1e9f), QVector3D(1e9f, 1e9f, 1e9f),
                                    QVector3D(1e9f, -1e9f, 1e9f), QVector3D(-1e9f, -1e9f, 1e9f),
                                    QVector3D(-1e9f, 1e9f, -1e9f), QVector3D(1e9f, 1e9f, -1e9f),
                                    QVector3D(1e9f, -1e9f, -1e9f), QVector3D(-1e9f, -1e9f, -1e9f));
        grid.build();
        const int lines = grid.node.vertices().size() / 2;
        EXPECT_GT(lines, 0);
        // Comes to 4101 lines in each direction, 8202 together. The check above it makes sure the
        // limit thins the grid out instead of dropping it.
        EXPECT_LE(lines, 2 * (2 * 2050 + 1)) << "at most the visible lines in each direction";
    }
}

TEST(GridSceneNodeTest, SubdivisionBelowOneMakesEveryLineMajor)
{
    Grid grid;
    grid.owner.m_subdivision = 0.5;
    grid.build();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(grid.node.colors().isEmpty());
    for (const QVector4D& color : grid.node.colors())
        EXPECT_NEAR(0.66f, color.w(), 0.01);
}

#include "GridSceneNodeTest.moc"
