// The corner axis crosses' geometry in pixels and their material's parameters.
#include "Veltrano3/scene/CoordinateAxesMaterial.h"
#include "Veltrano3/scene/CoordinateAxesSceneNodes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// Setters emit a change signal only when the value differs, so repeated assignments cause no
// further updates.
TEST(CoordinateAxesTest, MaterialChangesOnlyOnNewValues)
{
    CCoordinateAxesMaterial material;
    material.init();
    EXPECT_EQ(24.0f, material.lineLength());
    EXPECT_EQ(2.0f, material.distance());
    // The spies are created after init(), so they count only the setter calls below.
    QSignalSpy length(&material, &CCoordinateAxesMaterial::lineLengthChanged);
    QSignalSpy orientation(&material, &CCoordinateAxesMaterial::orientationChanged);
    material.setLineLength(24.0f);
    // A default-constructed QMatrix4x4 is the identity, which is also the orientation the material
    // starts with.
    material.setOrientation(QMatrix4x4());
    EXPECT_EQ(0, length.count());
    EXPECT_EQ(0, orientation.count());
    material.setLineLength(30.0f);
    QMatrix4x4 turned;
    turned.rotate(30, 0, 0, 1);
    material.setOrientation(turned);
    ASSERT_EQ(1, length.count());
    // The signal carries the new length as its first argument.
    EXPECT_EQ(30.0f, length.at(0).at(0).toFloat());
    ASSERT_EQ(1, orientation.count());
    EXPECT_EQ(turned, material.orientation());
}

TEST(CoordinateAxesTest, LettersCarryTheirAxisEnd)
{
    CCoordinateAxes3DSceneNode cross(nullptr, nullptr);
    const QVector<QVector3D>& vertices = cross.vertices();
    const QVector<QVector4D>& custom = cross.customVertices();
    const QVector<QVector4D>& colors = cross.colors();
    ASSERT_EQ(vertices.size(), custom.size());
    ASSERT_EQ(vertices.size(), colors.size());
    // Three axis lines from the origin, then X (4), Y (5) and Z (4) letter vertices.
    ASSERT_EQ(6 + 4 + 5 + 4, vertices.size());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QVector4D(), custom[i]) << "axis lines turn with the camera";
    // Vertex 1 is the far end of the X line, and its 24 equals the material's default line length.
    EXPECT_EQ(QVector3D(24, 0, 0), vertices[1]);
    // The letters start at 6, 6 + 4 = 10 and 10 + 5 = 15. The custom value holds the end of the
    // letter's axis.
    EXPECT_EQ(QVector4D(24, 0, 0, 0), custom[6]);
    EXPECT_EQ(QVector4D(0, 24, 0, 0), custom[10]);
    EXPECT_EQ(QVector4D(0, 0, 24, 0), custom[15]);
    EXPECT_EQ(QVector4D(204 / 255.0f, 0, 0, 1), colors[6]);
    EXPECT_EQ(QVector3D(-2.4f, 3.4f, 0), vertices[15]) << "Z letter in the plane of the window";
    EXPECT_EQ(Qt3DRender::QGeometryRenderer::LineStrip, cross.primitiveType());

    CCoordinateAxes2DSceneNode flat(nullptr, nullptr);
    // Two axis lines give 4 vertices, X adds 4 and Y adds 5. There is no Z letter.
    ASSERT_EQ(4 + 4 + 5, flat.vertices().size());
    for (const QVector4D& color : flat.colors())
        EXPECT_EQ(QVector4D(0, 0, 0, 1), color);
}
