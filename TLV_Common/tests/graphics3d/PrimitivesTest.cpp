/*
 * Checks CBox3D, CRay3D, CPlane3D and CFrustum, first with tables of hand-made cases and then
 * against Eigen on random input. The tables hold the edge cases, such as grazing rays, parallel
 * lines and null boxes, where rounding would make random data useless. Ray parameters are
 * multiples of the direction vector throughout, not lengths, and a missing intersection is
 * reported as NaN. The frustum tests derive their corners from a simple camera, which must be
 * fully set up before update is called.
 */
#include "TLV_Common/graphics3d/Box3D.h"
#include "TLV_Common/graphics3d/Frustum.h"
#include "TLV_Common/graphics3d/Plane3D.h"
#include "TLV_Common/graphics3d/Ray3D.h"

#include <Qt3DRender/QCamera>

#include <QMatrix4x4>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

const QVector3D Low(-1, -1, -1);
const QVector3D High(1, 1, 1);

// One ray against the cube from -1 to 1. tmin and tmax are the parameters of entry and exit, and
// they matter only when hit is true.
struct BoxRayCase
{
    const char* name;
    QVector3D origin;
    QVector3D direction;
    bool hit;
    float tmin;
    float tmax;
};

TEST(PrimitivesTest, BoxRayIntersectionTable)
{
    const float nan = std::nanf("");
    // The ray is treated as a whole line: from z = 5 looking up, the box lies behind and still
    // counts, with the negative parameters -6 and -4. Doubling the direction halves the
    // parameters, so z = -1 is reached from -5 at 2 instead of 4.
    const BoxRayCase cases[] = {
        {"through the centre", {0, 0, -5}, {0, 0, 1}, true, 4, 6},
        {"beside the box", {2, 0, -5}, {0, 0, 1}, false, nan, nan},
        {"along an edge, bounds inclusive", {1, 0, -5}, {0, 0, 1}, true, 4, 6},
        {"behind the origin", {0, 0, 5}, {0, 0, 1}, true, -6, -4},
        {"direction scales the parameter", {0, 0, -5}, {0, 0, 2}, true, 2, 3},
        {"diagonal", {-3, -3, 0}, {1, 1, 0}, true, 2, 4},
    };
    // The corners are passed in the wrong order, so every row also depends on the constructor
    // sorting them for each axis.
    const CBox3D box(High, Low);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float tmin = 0;
        float tmax = 0;
        EXPECT_EQ(c.hit, box.intersection(CRay3D(c.origin, c.direction), &tmin, &tmax));
        EXPECT_EQ(c.hit, box.intersects(CRay3D(c.origin, c.direction)));
        if (c.hit) {
            EXPECT_FLOAT_EQ(c.tmin, tmin);
            EXPECT_FLOAT_EQ(c.tmax, tmax);
        } else {
            // A miss has to overwrite both outputs with NaN, which is why they start at 0. NaN
            // equals nothing, not even itself, so the table values cannot be compared here.
            EXPECT_TRUE(std::isnan(tmin));
            EXPECT_TRUE(std::isnan(tmax));
        }
    }
    float tmin = 0;
    float tmax = 0;
    EXPECT_FALSE(CBox3D().intersection(CRay3D({0, 0, -5}, {0, 0, 1}), &tmin, &tmax)) << "a null box is never hit";
    EXPECT_TRUE(std::isnan(tmin));
}

TEST(PrimitivesTest, BoxUniteTransformAndExtents)
{
    CBox3D box;
    EXPECT_TRUE(box.isNull());
    // The first point united with a null box becomes both corners, giving a valid box of size
    // zero.
    box.unite(QVector3D(1, 2, 3));
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(QVector3D(1, 2, 3), box.minimum());
    EXPECT_EQ(QVector3D(1, 2, 3), box.maximum());

    box.unite(CBox3D());
    EXPECT_EQ(QVector3D(1, 2, 3), box.minimum()) << "uniting a null box changes nothing";
    EXPECT_EQ(QVector3D(1, 2, 3), box.maximum());

    // Sorted, the added box runs from (-1, 0, 3) to (0, 5, 4). United with the point (1, 2, 3), it
    // grows only in x, up to 1.
    box.unite(CBox3D(QVector3D(-1, 5, 3), QVector3D(0, 0, 4)));
    EXPECT_EQ(QVector3D(-1, 0, 3), box.minimum());
    EXPECT_EQ(QVector3D(1, 5, 4), box.maximum());
    EXPECT_EQ(QVector3D(0, 2.5, 3.5), box.center());
    EXPECT_EQ(QVector3D(2, 5, 1), box.size());
    // The rectangle drops z and starts at the minimum corner, with width 2 and height 5.
    EXPECT_EQ(QRectF(-1, 0, 2, 5), box.toRectF());

    QMatrix4x4 rotation;
    rotation.rotate(90, 0, 0, 1);
    // A quarter turn about z takes (x, y) to (-y, x). The y range -1 to 2 therefore becomes the x
    // range -2 to 1, and the corners must be sorted again because the old minimum turns into the
    // larger x.
    CBox3D turned(Low, QVector3D(1, 2, 0));
    turned.transform(rotation);
    EXPECT_NEAR(-2, turned.minimum().x(), 1e-6);
    EXPECT_NEAR(1, turned.maximum().x(), 1e-6);
    EXPECT_NEAR(-1, turned.minimum().y(), 1e-6);
    EXPECT_NEAR(1, turned.maximum().y(), 1e-6);

    CBox3D null;
    null.transform(rotation);
    EXPECT_TRUE(null.isNull());
}

TEST(PrimitivesTest, RayAndPlaneCases)
{
    const CRay3D zRay(QVector3D(0, 0, 0), QVector3D(0, 0, 2));
    // The direction has length 2, so the height 7 projects to 3.5 of its multiples. distance, in
    // contrast, is a true length: 5 for the offset (3, 4).
    EXPECT_FLOAT_EQ(3.5f, zRay.projectedDistance(QVector3D(1, 1, 7)));
    EXPECT_FLOAT_EQ(5.0f, zRay.distance(QVector3D(3, 4, 7)));

    CRay3D ray;
    ray.setDirection(QVector3D(0, 0, 0));
    EXPECT_EQ(QVector3D(0, 0, 1), ray.direction()) << "the zero direction is ignored";

    QMatrix4x4 move;
    move.translate(1, 2, 3);
    move.scale(2);
    const CRay3D moved = zRay.transformed(move);
    EXPECT_EQ(QVector3D(1, 2, 3), moved.origin());
    // Scaling by 2 stretches the direction from 2 to 4. It is not normalised again, so a parameter
    // names the same point before and after the transform.
    EXPECT_EQ(QVector3D(0, 0, 4), moved.direction()) << "directions ignore the translation";

    const CPlane3D xy(QVector3D(0, 0, 0), QVector3D(0, 0, 1));
    // A ray parallel to the plane has no single meeting point and yields NaN. The next ray points
    // away from the plane, and its parameter is negative instead of being rejected.
    EXPECT_TRUE(std::isnan(xy.intersection(CRay3D(QVector3D(0, 0, 5), QVector3D(1, 0, 0)))));
    EXPECT_FLOAT_EQ(-5.0f, xy.intersection(CRay3D(QVector3D(0, 0, 5), QVector3D(0, 0, 1))));

    struct Segment
    {
        QVector3D a;
        QVector3D b;
        bool crosses;
    };
    // Unlike a ray, a segment must reach the plane between its ends. From z = 1 to 2 the crossing
    // would come before the start, so it is false, while an end that just touches the plane counts
    // as a crossing.
    const Segment segments[] = {
        {{0, 0, -1}, {0, 0, 1}, true},
        {{0, 0, 1}, {0, 0, 2}, false},
        {{0, 0, 1}, {1, 0, 1}, false},
        {{0, 0, 0}, {3, 3, 0}, false}, // lies in the plane: parallel
        {{1, 1, 1}, {1, 1, 0}, true},
    };
    for (const auto& s : segments)
        EXPECT_EQ(s.crosses, xy.intersectsLine(s.a, s.b)) << s.a.z() << " " << s.b.z();

    // The normal follows the order of the points: (2, 0, 0) x (0, 3, 0) is (0, 0, 6), scaled to
    // length 1. Swapping the last two points would turn it round.
    const CPlane3D fromPoints(QVector3D(0, 0, 1), QVector3D(2, 0, 1), QVector3D(0, 3, 1));
    EXPECT_EQ(QVector3D(0, 0, 1), fromPoints.normal());
    CPlane3D normalised;
    normalised.setNormal(QVector3D(0, 3, 4));
    EXPECT_FLOAT_EQ(1.0f, normalised.normal().length());
    // Only setNormal scales to unit length; this constructor stores the vector of length 5
    // unchanged, so a caller who needs a unit normal has to pass one.
    EXPECT_EQ(QVector3D(0, 3, 4), CPlane3D(QVector3D(), QVector3D(0, 3, 4)).normal()) << "kept as given";
}

// Camera at the origin looking down -z with a vertical angle of 90 degrees and aspect 2, so at
// depth d the view reaches d up and down and 2d to each side. That gives corners at 2 and 1 on the
// near plane and at 20 and 10 on the far plane.
class PerspectiveFrustum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_camera.lens()->setPerspectiveProjection(90.0f, 2.0f, 1.0f, 10.0f);
        m_camera.setPosition(QVector3D(0, 0, 0));
        m_camera.setViewCenter(QVector3D(0, 0, -1));
        m_camera.setUpVector(QVector3D(0, 1, 0));
        // Comes last so that it sees the finished camera. Passing the same rectangle twice selects
        // the whole viewport.
        m_frustum.update(&m_camera, QRect(0, 0, 200, 100), QRect(0, 0, 200, 100));
    }

    Qt3DRender::QCamera m_camera;
    CFrustum m_frustum;
};

void expectVectorNear(const QVector3D& expected, const QVector3D& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance);
    EXPECT_NEAR(expected.y(), actual.y(), tolerance);
    EXPECT_NEAR(expected.z(), actual.z(), tolerance);
}

TEST_F(PerspectiveFrustum, CornersAndContainment)
{
    expectVectorNear(QVector3D(-2, -1, -1), m_frustum.nearBottomLeft());
    expectVectorNear(QVector3D(2, -1, -1), m_frustum.nearBottomRight());
    expectVectorNear(QVector3D(-2, 1, -1), m_frustum.nearTopLeft());
    expectVectorNear(QVector3D(-20, 10, -10), m_frustum.farTopLeft());
    expectVectorNear(QVector3D(20, -10, -10), m_frustum.farBottomRight());
    EXPECT_TRUE(m_frustum.isValid());

    struct PointCase
    {
        QVector3D point;
        bool inside;
    };
    // At z = -5 the view reaches 10 sideways and 5 upwards, so (9, 4) is inside while x = 30 and y
    // = 6 are not. The points at z = -11, -0.5 and 1 fail on depth alone.
    const PointCase points[] = {
        {{0, 0, -5}, true},   {{30, 0, -5}, false}, {{0, 0, -11}, false}, {{0, 0, -0.5f}, false},
        {{9, 4, -5}, true},   {{0, 6, -5}, false},  {{0, 0, 1}, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(p.inside, m_frustum.containsPoint(p.point)) << p.point.x() << "," << p.point.y() << ","
                                                               << p.point.z();

    struct LineCase
    {
        const char* name;
        QVector3D a;
        QVector3D b;
        bool contained;
    };
    // The two points stand for an endless line, so a segment that stops short of the volume is
    // still reported as contained when its extension passes through.
    const LineCase lines[] = {
        {"one end inside", {0, 0, -5}, {100, 0, -5}, true},
        {"both ends outside, passing through", {-100, 0, -5}, {100, 0, -5}, true},
        {"only the extension passes through", {-100, 0, -5}, {-90, 0, -5}, true},
        {"beside the volume", {-100, 50, -5}, {100, 50, -5}, false},
        {"behind the camera", {-100, 0, 5}, {100, 0, 5}, false},
    };
    for (const auto& l : lines)
        EXPECT_EQ(l.contained, m_frustum.containsLine(l.a, l.b)) << l.name;

    // A line in the plane of the bottom face makes every triple product 0.
    EXPECT_TRUE(CFrustum::lineIntersectsQuad(QVector3D(100, 100, 100), QVector3D(101, 100, 100),
                                             m_frustum.nearBottomLeft(), m_frustum.farBottomLeft(),
                                             m_frustum.farBottomRight(), m_frustum.nearBottomRight()));
}

TEST(PrimitivesTest, NewFrustumIsInvalidAndOrthographicFrustumFollowsTheRectangle)
{
    CFrustum empty;
    // A frustum that was never updated has all-zero corners, and isValid is how a caller tells it
    // from a usable one.
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(QVector3D(0, 0, 0), empty.farBottomLeft());

    Qt3DRender::QCamera camera;
    camera.lens()->setOrthographicProjection(-10, 10, -10, 10, 1, 100);
    camera.setPosition(QVector3D(0, 0, 50));
    camera.setViewCenter(QVector3D(0, 0, 0));
    camera.setUpVector(QVector3D(0, 1, 0));
    CFrustum frustum;
    // The upper-right quarter of a 101 x 101 viewport (window y grows downwards);
    // one pixel is 0.2 units.
    frustum.update(&camera, QRect(0, 0, 101, 101), QRect(50, 0, 51, 51));
    EXPECT_TRUE(frustum.isValid());
    // Near and far are measured from the eye at z = 50, giving 49 and -50. The tolerance is a
    // little more than one pixel, so it does not matter whether a pixel maps to its edge or its
    // centre.
    expectVectorNear(QVector3D(0, 10, 49), frustum.nearTopLeft(), 0.25f);
    expectVectorNear(QVector3D(10, 0, -50), frustum.farBottomRight(), 0.25f);
    EXPECT_TRUE(frustum.containsPoint(QVector3D(5, 5, 0)));
    EXPECT_FALSE(frustum.containsPoint(QVector3D(-5, 5, 0)));
    EXPECT_FALSE(frustum.containsPoint(QVector3D(5, -5, 0)));
}

float relativeError(float actual, float expected)
{
    // The divisor never drops below 1, so small expected values are judged by absolute error and
    // large ones by relative error: 200.01 against 200 gives 0.00005.
    return std::fabs(actual - expected) / std::max(1.0f, std::fabs(expected));
}

QVector3D toQt(const Eigen::Vector3f& v)
{
    return QVector3D(v.x(), v.y(), v.z());
}

TEST(PrimitivesTest, AgreesWithEigenOnRandomRaysBoxesAndPlanes)
{
    // The fixed seed makes a failing index i repeatable with the same standard library. An added
    // or removed call of vector shifts all later samples.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    auto vector = [&] { return Eigen::Vector3f(coordinate(random), coordinate(random), coordinate(random)); };

    int boxHits = 0;
    for (int i = 0; i < 10000; ++i) {
        const Eigen::Vector3f origin = vector();
        Eigen::Vector3f direction = vector();
        // Keeps the direction from being nearly zero, which would blow up the parameters. After
        // the shift its length is at least 1.73 - 0.5, or about 1.23.
        if (direction.norm() < 0.5f)
            direction += Eigen::Vector3f(1, 1, 1);
        const Eigen::Vector3f point = vector();
        const Eigen::Vector3f normal = vector().normalized();
        const Eigen::Vector3f planePoint = vector();

        const Eigen::ParametrizedLine<float, 3> line(origin, direction);
        const CRay3D ray(toQt(origin), toQt(direction));

        // Distance of a point from the line (Eigen wants a unit direction here).
        const Eigen::ParametrizedLine<float, 3> unitLine(origin, direction.normalized());
        ASSERT_LE(relativeError(ray.distance(toQt(point)), unitLine.distance(point)), 1e-4f) << i;

        // Intersection parameter with a plane and signed distances.
        const Eigen::Hyperplane<float, 3> hyperplane(normal, planePoint);
        const CPlane3D plane(toQt(planePoint), toQt(normal));
        // Nearly parallel pairs are left out, because dividing by a tiny dot product magnifies
        // rounding beyond the tolerance.
        if (std::fabs(normal.dot(direction)) > 1e-2f) {
            const float expected = line.intersectionParameter(hyperplane);
            ASSERT_LE(relativeError(plane.intersection(ray), expected), 1e-4f) << i;
        }
        // distanceToPlane expects a unit normal, and the constructor does not scale it, so normal
        // was normalised when it was drawn.
        ASSERT_LE(relativeError(toQt(point).distanceToPlane(plane.origin(), plane.normal()),
                                hyperplane.signedDistance(point)),
                  1e-4f)
            << i;

        // Box entry and exit against the classic slab interval.
        const Eigen::Vector3f a = vector();
        const Eigen::Vector3f b = vector();
        const Eigen::AlignedBox3f aligned(a.cwiseMin(b), a.cwiseMax(b));
        float enter = -INFINITY;
        float leave = INFINITY;
        for (int axis = 0; axis < 3; ++axis) {
            const float t1 = (aligned.min()[axis] - origin[axis]) / direction[axis];
            const float t2 = (aligned.max()[axis] - origin[axis]) / direction[axis];
            // A negative direction component makes t1 the exit, hence the min and max. The line is
            // inside the box between the latest entry and the earliest exit over the three axes.
            enter = std::max(enter, std::min(t1, t2));
            leave = std::min(leave, std::max(t1, t2));
        }
        // Grazing cases decide on rounding; they are covered by the table.
        if (std::fabs(leave - enter) < 1e-3f * std::max(1.0f, std::fabs(enter)))
            continue;
        // Takes the raw corners a and b, while Eigen's box got them sorted, so both must end up as
        // the same box.
        const CBox3D box(toQt(a), toQt(b));
        float tmin = 0;
        float tmax = 0;
        const bool hit = box.intersection(ray, &tmin, &tmax);
        ASSERT_EQ(enter < leave, hit) << i;
        if (hit) {
            ++boxHits;
            ASSERT_LE(relativeError(tmin, enter), 1e-4f) << i;
            ASSERT_LE(relativeError(tmax, leave), 1e-4f) << i;
            // Halfway between entry and exit the line must be inside the box, which ties the
            // parameters to a real point as well as to the slab values.
            ASSERT_TRUE(aligned.exteriorDistance(line.pointAt((tmin + tmax) / 2)) < 1e-4f) << i;
        }
    }
    EXPECT_GT(boxHits, 1000) << "the random boxes must be hit often enough to mean something";
}

} // namespace
