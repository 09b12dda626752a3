/*
 * Builds the viewer's scene nodes with null constructor arguments and checks the state they hold:
 * vertices, indices, attached materials and enabled flag. Several tests look at freshly
 * constructed nodes, one switches a horizontal plane through its view styles, and the last loads a
 * small sample grid and lets ScanfieldCorrectionPlaneGeometry fill two planes from it. Materials
 * are counted through componentsOfType, so one that a node owns but has not attached does not
 * count.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGrid.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGridState.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPlaneGeometry.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPointMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionSolidMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWireframeMaterial.h"
#include "Veltrano3/wizard/viewer/SfcHorizontalPlaneSceneNode.h"
#include "Veltrano3/wizard/viewer/SfcLegendSceneNode.h"
#include "Veltrano3/wizard/viewer/SfcVerticalPlaneSceneNode.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "TLV_Common/util/PaletteData.h"
#include "Veltrano3/scene/GradientLegendMaterial.h"
#include "Veltrano3/scene/GradientLegendTextureImage.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Counts attached components that are a T or derive from it, so asking for QMaterial finds every
// kind of material.
template <typename T>
int attached(const Qt3DCore::QEntity& entity)
{
    return entity.componentsOfType<T>().size();
}

int attachedMaterials(const Qt3DCore::QEntity& entity)
{
    return attached<Qt3DRender::QMaterial>(entity);
}

// The expected size follows from the lattice: positions -100 to 100 in steps of 20 give 11 lines
// per direction, 22 per face, 66 on three faces and so 132 vertices.
TEST(ViewerSceneNodes, ReferenceCubeIsALineGridOnThreeFaces)
{
    CScanfieldCorrectionGrid cube(nullptr, nullptr);
    const QVector<QVector3D>& vertices = cube.vertices();
    ASSERT_EQ(132, vertices.size());
    EXPECT_EQ(Qt3DRender::QGeometryRenderer::Lines, cube.primitiveType());
    EXPECT_EQ(Qt3DRender::QGeometryRenderer::Lines, cube.geometryRenderer()->primitiveType());
    EXPECT_EQ(0, cube.indexCount()) << "pairs of vertices, no index list";
    EXPECT_EQ(CGraphicComponentSceneNode::Committed, cube.geometryState());

    float outermost = 0.0f;
    QSet<QString> lines;
    for (int i = 0; i < vertices.size(); i += 2) {
        const QVector3D a = vertices.at(i);
        const QVector3D b = vertices.at(i + 1);
        SCOPED_TRACE(testing::Message() << "line " << i / 2);
        // Each line runs across the whole cube along one axis.
        EXPECT_FLOAT_EQ(200.0f, (b - a).length());
        // Two equal coordinates out of three leave one that varies, so the line is parallel to an
        // axis.
        EXPECT_EQ(2, int(a.x() == b.x()) + int(a.y() == b.y()) + int(a.z() == b.z()));
        EXPECT_TRUE((a.x() == -100.0f && b.x() == -100.0f) || (a.y() == 100.0f && b.y() == 100.0f) ||
                    (a.z() == -100.0f && b.z() == -100.0f))
            << "on the faces x = -100, y = 100 or z = -100";
        for (const QVector3D& end : {a, b})
            for (int axis = 0; axis < 3; ++axis) {
                // Collected over all line ends and compared with 100 after the loop, which keeps
                // every coordinate within the cube.
                outermost = std::max(outermost, std::abs(end[axis]));
                // Rounded first because % needs integers; -100, -80 and so on up to 100 all give
                // 0.
                EXPECT_EQ(0, int(std::lround(end[axis])) % 20) << "on the 20-unit lattice";
            }
        // The ends go into the key in drawing order, so a shared edge collapses to one entry only
        // if both faces draw it in the same direction. 66 lines less 3 repeats leave the 63
        // expected below.
        lines.insert(QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(a.x()).arg(a.y()).arg(a.z()).arg(b.x()).arg(b.y()).arg(b.z()));
    }
    EXPECT_EQ(100.0f, outermost);
    // The three cube edges that two faces share are drawn by both.
    EXPECT_EQ(63, lines.size());
    // The first run, and the last line of the last run.
    EXPECT_EQ(QVector3D(-100, -100, -100), vertices.at(0));
    EXPECT_EQ(QVector3D(-100, 100, -100), vertices.at(1));
    EXPECT_EQ(QVector3D(100, -100, -100), vertices.at(130));
    EXPECT_EQ(QVector3D(100, 100, -100), vertices.at(131));

    // Fatal, because first() must not be called on an empty list.
    ASSERT_EQ(1, attachedMaterials(cube));
    EXPECT_EQ(cube.material(), cube.componentsOfType<CStandardFlatColorMaterial>().first());
    EXPECT_EQ(QColor(192, 192, 192), cube.material()->color());
}

// The style is -1 until setViewStyle() is called; the three materials exist from the start, but
// none is attached.
TEST(ViewerSceneNodes, NewHorizontalPlaneWaitsDisabledForItsStyle)
{
    CSfcHorizontalPlaneSceneNode plane(nullptr, nullptr);
    EXPECT_FALSE(plane.isEnabled());
    EXPECT_EQ(0, plane.planeIndex());
    EXPECT_EQ(-1, plane.viewStyle());
    EXPECT_EQ(0, attachedMaterials(plane));
    // Qt3D returns the index as a signed int, so 0xFFFFFFFF comes back as -1 and is cast before
    // the comparison.
    EXPECT_EQ(0xFFFFFFFF, uint(plane.geometryRenderer()->restartIndexValue()));
    EXPECT_TRUE(plane.geometryRenderer()->primitiveRestartEnabled());
    EXPECT_EQ(QColor(Qt::blue), plane.pointMaterial()->color());
    EXPECT_EQ(1, plane.pointMaterial()->sampleStyle());
    EXPECT_EQ(QColor(Qt::blue), plane.wireframeMaterial()->color());
    // All three are ready to draw.
    EXPECT_NE(nullptr, plane.pointMaterial()->effect());
    EXPECT_NE(nullptr, plane.wireframeMaterial()->effect());
    EXPECT_NE(nullptr, plane.solidMaterial()->effect());
    // As a child of the plane, the solid material is deleted with it even if it was never
    // attached.
    EXPECT_EQ(&plane, plane.solidMaterial()->parent());
}

// Style 2 selects the wireframe material and 3 the solid one, while 0, 1 and 5 select the point
// material and become its sample style. The repeated steps show that setting the current style
// again neither adds a second material nor drops the first.
TEST(ViewerSceneNodes, ViewStyleAttachesExactlyOneMaterial)
{
    struct Step
    {
        int style;
        const char* attached;
        // Wireframe and solid leave this value alone: the initial 1 lasts through the first four
        // steps, and the 5 set by style 5 is still there when style 3 follows.
        int sampleStyle;
    };
    // From the initial style -1 through every look and back.
    const Step steps[] = {
        {2, "wireframe", 1}, {2, "wireframe", 1}, {3, "solid", 1}, {3, "solid", 1}, {0, "point", 0},
        {0, "point", 0},     {1, "point", 1},     {5, "point", 5}, {3, "solid", 5}, {0, "point", 0},
    };
    CSfcHorizontalPlaneSceneNode plane(nullptr, nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "style " << step.style);
        plane.setViewStyle(step.style);
        EXPECT_EQ(step.style, plane.viewStyle());
        EXPECT_EQ(Qt3DRender::QGeometryRenderer::TriangleStrip, plane.primitiveType());
        // One material in total, and the typed counts below tell which; a leftover from the
        // previous step would make this 2.
        ASSERT_EQ(1, attachedMaterials(plane));
        EXPECT_EQ(QString::fromLatin1(step.attached) == "point" ? 1 : 0,
                  attached<CScanfieldCorrectionPointMaterial>(plane));
        EXPECT_EQ(QString::fromLatin1(step.attached) == "wireframe" ? 1 : 0,
                  attached<CScanfieldCorrectionWireframeMaterial>(plane));
        EXPECT_EQ(QString::fromLatin1(step.attached) == "solid" ? 1 : 0,
                  attached<CScanfieldCorrectionSolidMaterial>(plane));
        EXPECT_EQ(step.sampleStyle, plane.pointMaterial()->sampleStyle());
    }
}

// Unlike the horizontal plane, this one needs no view style: its one material is attached on
// construction.
TEST(ViewerSceneNodes, VerticalPlaneStartsEnabledWithItsFlatColour)
{
    CSfcVerticalPlaneSceneNode plane(nullptr, nullptr);
    EXPECT_TRUE(plane.isEnabled());
    EXPECT_EQ(0, plane.planeIndex());
    ASSERT_EQ(1, attachedMaterials(plane));
    EXPECT_EQ(plane.material(), plane.componentsOfType<CStandardFlatColorMaterial>().first());
    EXPECT_EQ(QColor(Qt::blue), plane.material()->color());
}

// Position and width are held by both the texture image and the material, so the two sides have to
// agree. The legend's geometry is four vertices.
TEST(ViewerSceneNodes, LegendShowsTheBandsOverThePercentRange)
{
    CSfcLegendSceneNode legend(nullptr, nullptr);
    CGradientLegendTextureImage* image = legend.textureImage();
    ASSERT_NE(nullptr, image->palette());
    EXPECT_EQ(QStringLiteral("Telvor"), image->palette()->name());
    EXPECT_EQ(4u, image->decimals());
    EXPECT_EQ(-100.0f, image->minimum());
    EXPECT_EQ(100.0f, image->maximum());
    EXPECT_EQ(1, image->legendPosition());
    EXPECT_EQ(1, legend.material()->imagePosition());
    EXPECT_EQ(image->size().width(), legend.material()->imageWidth());
    EXPECT_EQ(4, legend.vertices().size());
    EXPECT_EQ(CGraphicComponentSceneNode::Committed, legend.geometryState());
}

TEST(ViewerSceneNodes, PlanesReceiveTheGridsSamplesAndStrips)
{
    // 5 x 3 x 2 samples with 3 values each make 90 values of two 16-bit words, 180 words in all.
    std::vector<quint16> words(5 * 3 * 2 * 3 * 2);
    // Value n gets n * 64 in its first word and 0 in its second, so all 90 differ; the largest, 89
    // * 64 = 5696, fits a quint16.
    for (size_t n = 0; n < words.size() / 2; ++n)
        words[n * 2] = quint16(n * 64);
    TLV_CORRECTIONGRID record;
    std::memset(&record, 0, sizeof record);
    record.samplesX = 5;
    record.samplesY = 3;
    record.samplesZ = 2;
    record.valuesPerSample = 3;
    record.data = words.data();
    // In bytes: 180 words give 360.
    record.dataSize = int32_t(words.size() * 2);
    CScanfieldCorrectionGridState grid;
    ASSERT_EQ(0, grid.load(record));

    CSfcHorizontalPlaneSceneNode plane(nullptr, nullptr);
    // Emptied first, so the whole-list comparisons below meet only what the fill put in.
    plane.clearGeometry();
    ScanfieldCorrectionPlaneGeometry::fillHorizontalPlane(&plane, grid, 1);
    EXPECT_EQ(grid.horizontalPlane(1), plane.vertices());
    const uint R = CGraphicComponentSceneNode::RestartIndex;
    // Each strip starts with the restart index and joins two neighbouring rows of five. With index
    // = row * 5 + column, the first alternates between rows 1 and 0 (5, 0, 6, 1 and so on), the
    // second between rows 2 and 1, so three rows need two strips.
    EXPECT_EQ(QVector<uint>({R, 5, 0, 6, 1, 7, 2, 8, 3, 9, 4, R, 10, 5, 11, 6, 12, 7, 13, 8, 14, 9}),
              plane.indices());

    CSfcVerticalPlaneSceneNode column(nullptr, nullptr);
    column.clearGeometry();
    ScanfieldCorrectionPlaneGeometry::fillVerticalPlane(&column, grid.columnPolylines(2));
    EXPECT_EQ(Qt3DRender::QGeometryRenderer::LineStrip, column.primitiveType());
    EXPECT_EQ(QVector<QVector3D>({grid.sampleAt(2, 0, 0), grid.sampleAt(2, 1, 0), grid.sampleAt(2, 2, 0),
                                  grid.sampleAt(2, 0, 1), grid.sampleAt(2, 1, 1), grid.sampleAt(2, 2, 1)}),
              column.vertices());
    // Column 2 gives one polyline per layer through the three rows: vertices 0 to 2 for layer 0, 3
    // to 5 for layer 1. The restart index keeps the two from being joined.
    EXPECT_EQ(QVector<uint>({R, 0, 1, 2, R, 3, 4, 5}), column.indices());
}

} // namespace
