// The correction viewer's plane looks drawn by Mesa under Xvfb; the frames are
// measured with OpenCV, independently of the shaders' own arithmetic.
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGridState.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPlaneGeometry.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPointMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionSolidMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWireframeMaterial.h"
#include "Veltrano3/wizard/viewer/SfcHorizontalPlaneSceneNode.h"
#include "Veltrano3/wizard/viewer/SfcLegendSceneNode.h"

#include "TLV_Common/util/PaletteData.h"
#include "Veltrano3/scene/GradientLegendTextureImage.h"
#include "support/FrameMarks.h"
#include "support/RenderedFrames.h"

#include <Qt3DRender/QCamera>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace RenderedFrames;

// The counts 14, 15 and 22 and the sample numbers in the tests follow from this 5 x 3 lattice and
// have to change with it.
constexpr int Columns = 5;
constexpr int Rows = 3;
// One world unit per pixel: the camera shows -120 ... 120 by -90 ... 90.
constexpr int Width = 240;
constexpr int Height = 180;

// Far apart from each other and from the white background, so that a search for one colour does
// not pick up the other. The wireframe is drawn in PointColour too.
const QColor PointColour(0, 0, 255);
const QColor SelectedColour(255, 0, 0);

// A raw grid value of 'percent' of full scale.
qint32 rawValue(float percent)
{
    // Full scale is 2 to the power of 31: 50 percent gives 1073741824 and -80 gives -1717986918.
    // At 100 the result would be one above the largest qint32 and is cut to 2147483647; the limit
    // comes before the cast because converting a double out of range is undefined. A float could
    // not hold all the digits.
    const double raw = std::round(double(percent) / 100.0 * 2147483648.0);
    return qint32(std::max(-2147483648.0, std::min(2147483647.0, raw)));
}

// A grid record of one plane; sample (x, y) at position(x, y) in percent.
struct OnePlaneGrid
{
    // Each sample takes three values of two 16-bit words, so the 5 x 3 lattice needs 90 words or
    // 180 bytes. The vector gets its full size here and does not grow later, which keeps the
    // address stored in the record valid.
    template <typename Position>
    OnePlaneGrid(int columns, int rows, Position position)
        : words(size_t(columns) * size_t(rows) * 3u * 2u)
    {
        // Fields of the record that are not set below stay zero instead of undefined.
        std::memset(&record, 0, sizeof record);
        record.samplesX = columns;
        record.samplesY = rows;
        record.samplesZ = 1;
        record.valuesPerSample = 3;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                const QVector3D p = position(x, y);
                for (int k = 0; k < 3; ++k) {
                    const quint32 value = quint32(rawValue(p[k]));
                    // x runs fastest, then y, and the three coordinates of a sample lie together,
                    // high word first. With five columns, coordinate 1 of sample (2, 1) is value
                    // (1 * 5 + 2) * 3 + 1 = 22 and fills words 44 and 45.
                    const size_t number = size_t((y * columns + x) * 3 + k);
                    words[number * 2] = quint16(value >> 16);
                    words[number * 2 + 1] = quint16(value & 0xFFFFu);
                }
            }
        // The record only points into words, so it can be read only while this object lives. The
        // size is in bytes, not in words.
        record.data = words.data();
        record.dataSize = int32_t(words.size() * sizeof(quint16));
    }

    std::vector<quint16> words;
    TLV_CORRECTIONGRID record;
};

using FrameMarks::Mark;
using FrameMarks::marksIn;

// The plane's samples or lattice are on the frame (a scene just made may not be yet).
bool drawsPoints(const QImage& frame)
{
    return !marksIn(frame, PointColour).empty();
}

std::vector<cv::Point> pixelsIn(const QImage& frame, const QColor& colour, int tolerance = 40)
{
    std::vector<cv::Point> pixels;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (near(frame.pixelColor(x, y), colour, tolerance))
                pixels.emplace_back(x, y);
    return pixels;
}

// t is where the perpendicular from p meets the line, limited to the segment so that beyond an end
// the distance to that end counts. For p = (5, 3) and the segment (0, 0) to (4, 0), t is 1.25, cut
// to 1, and the distance is about 3.16. The two ends must differ, or the division is by zero.
double distanceToSegment(const cv::Point2d& p, const cv::Point2d& a, const cv::Point2d& b)
{
    const cv::Point2d ab = b - a;
    const double t = std::max(0.0, std::min(1.0, (p - a).dot(ab) / ab.dot(ab)));
    return cv::norm(p - (a + t * ab));
}

// Renders planes made from small grid records and measures the captured frames. showPlane puts a
// plane into the scene, projected tells where a sample should appear, and samplesOf matches the
// marks found with the lattice. The tests depend on the orthographic camera set here, where one
// unit is one pixel and height does not shift a sample in the frame.
class CorrectionPlaneRendering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(Width, Height);
        window.setClearColor(Qt::white);
        window.camera()->lens()->setOrthographicProjection(-Width / 2.0f, Width / 2.0f, -Height / 2.0f,
                                                           Height / 2.0f, 0.1f, 1000.0f);
        // With the near and far planes above, the eye at 500 sees heights from just below 500 down
        // to -500, which covers the -100 to 100 that a grid record can hold.
        window.camera()->setPosition(QVector3D(0.0f, 0.0f, 500.0f));
    }

    // The 5 x 3 lattice: columns 40 apart, rows 50 apart, all at height z.
    static QVector3D latticePosition(int x, int y, float z = 0.0f)
    {
        // The corners are (-80, -50) and (80, 50). Positions are stored as percent of full scale,
        // so they have to stay within 100 either way or rawValue would cut them off.
        return QVector3D(-80.0f + 40.0f * float(x), -50.0f + 50.0f * float(y), z);
    }

    // A plane node of 'grid' in the style, with the materials set up as the
    // window does it.
    CSfcHorizontalPlaneSceneNode* showPlane(const OnePlaneGrid& grid, int style)
    {
        // The state lives only in this call, so the plane has to be filled from it before
        // returning. A load result of 0 means success.
        CScanfieldCorrectionGridState state;
        EXPECT_EQ(0, state.load(grid.record));
        auto* plane = new CSfcHorizontalPlaneSceneNode(window.scene(), nullptr);
        plane->pointMaterial()->setColor(PointColour);
        plane->pointMaterial()->setSelectedColor(SelectedColour);
        plane->pointMaterial()->setXDim(state.xCount());
        plane->pointMaterial()->setYDim(state.yCount());
        // -1 selects no sample; without it the materials would keep their own starting selection.
        plane->pointMaterial()->setXSelected(-1);
        plane->pointMaterial()->setYSelected(-1);
        plane->wireframeMaterial()->setColor(PointColour);
        plane->wireframeMaterial()->setXDim(state.xCount());
        plane->wireframeMaterial()->setYDim(state.yCount());
        plane->clearGeometry();
        // Plane 0 is the only one, as the record has samplesZ = 1. Filling and style come before
        // the three geometry calls, which work on what was set up here.
        ScanfieldCorrectionPlaneGeometry::fillHorizontalPlane(plane, state, 0);
        plane->setViewStyle(style);
        plane->checkGeometry();
        plane->updateGeometry();
        plane->commitGeometry();
        plane->setEnabled(true);
        return plane;
    }

    // Where a lattice sample lands in the frame, projected on the CPU, in
    // pixel-index coordinates (the centre of pixel (0, 0) is (0, 0)).
    cv::Point2d projected(const QVector3D& position) const
    {
        Qt3DRender::QCamera* camera = window.camera();
        const QVector4D clip = camera->projectionMatrix() * camera->viewMatrix() * QVector4D(position, 1.0f);
        const double ndcX = double(clip.x() / clip.w());
        const double ndcY = double(clip.y() / clip.w());
        // The frame's rows run downwards, so y is turned over, and the half pixel moves from pixel
        // edges to pixel centres. Sample (0, 0) at (-80, -50) gives -0.667 and -0.556 and lands at
        // (39.5, 139.5), near the bottom left.
        return cv::Point2d((ndcX + 1.0) / 2.0 * Width - 0.5, (1.0 - ndcY) / 2.0 * Height - 0.5);
    }

    // Every mark lies within 1.5 pixels of a different lattice sample; the
    // sample numbers hit, in mark order.
    std::vector<int> samplesOf(const std::vector<Mark>& marks) const
    {
        // A sample's number is y * Columns + x. Samples are at least 40 pixels apart, so within
        // 1.5 pixels a mark can match one at most. A mark without a sample fails the test and adds
        // -1, which keeps one entry per mark. The caller checks that no number comes twice.
        std::vector<int> samples;
        for (const Mark& mark : marks) {
            int hit = -1;
            for (int number = 0; number < Columns * Rows; ++number)
                if (cv::norm(mark.centroid - projected(latticePosition(number % Columns, number / Columns))) <= 1.5)
                    hit = number;
            EXPECT_NE(-1, hit) << "mark at " << mark.centroid.x << ", " << mark.centroid.y;
            samples.push_back(hit);
        }
        return samples;
    }

    TestSupport::Qt3DCaptureWindow window;
};

TEST_F(CorrectionPlaneRendering, DotsMarkEverySampleOnceAndOnlyTheSelectedInItsColour)
{
    // x and y are the selection given to the material, selectedSample the number of the one sample
    // expected in red, or -1 for none: (3, 1) is 1 * 5 + 3 = 8.
    struct Case
    {
        int x, y;
        int selectedSample;
    };
    // 10, 10 is the materials' own start, outside this lattice; column 5 of
    // row 0 is no sample, although 5 is the number of sample (0, 1).
    const Case cases[] = {{-1, -1, -1}, {3, 1, 1 * Columns + 3}, {0, 0, 0},   {4, 2, 14},
                          {0, 2, 10},   {10, 10, -1},          {5, 0, -1}};
    CSfcHorizontalPlaneSceneNode* plane =
        showPlane(OnePlaneGrid(Columns, Rows, [](int x, int y) { return latticePosition(x, y); }), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selection " << c.x << ", " << c.y);
        plane->pointMaterial()->setXSelected(c.x);
        plane->pointMaterial()->setYSelected(c.y);
        // One plane serves all the cases and only its selection changes, so a frame counts once it
        // has blue dots and the expected number of red ones. Which sample is red is checked
        // afterwards.
        const QImage frame = settledFrameWhere(window, [&](const QImage& image) {
            return !marksIn(image, PointColour).empty()
                   && marksIn(image, SelectedColour).size() == size_t(c.selectedSample < 0 ? 0 : 1);
        });
        ASSERT_FALSE(frame.isNull());
        keep(frame, "correction-dots.png");

        const std::vector<Mark> dots = marksIn(frame, PointColour);
        const std::vector<Mark> selected = marksIn(frame, SelectedColour);
        // The selected sample is drawn in red instead of blue, not in both, so a valid selection
        // leaves 14 blue dots.
        ASSERT_EQ(size_t(c.selectedSample < 0 ? 15 : 14), dots.size());
        ASSERT_EQ(size_t(c.selectedSample < 0 ? 0 : 1), selected.size());
        std::vector<int> hit = samplesOf(dots);
        if (!selected.empty()) {
            const std::vector<int> selectedHit = samplesOf(selected);
            EXPECT_EQ(c.selectedSample, selectedHit.front());
            hit.push_back(selectedHit.front());
        }
        // Blue and red hits together are 15 numbers. Sorting puts equal ones side by side; if
        // there are none, each of the 15 samples has exactly one mark.
        std::sort(hit.begin(), hit.end());
        EXPECT_EQ(hit.end(), std::adjacent_find(hit.begin(), hit.end())) << "one mark per sample";
        for (const Mark& mark : dots) {
            // A diamond 3 pixels across; its lines may touch one pixel more
            // on either side, depending on where the sample falls.
            EXPECT_LE(mark.bounds.width, 5);
            EXPECT_LE(mark.bounds.height, 5);
            EXPECT_GE(mark.bounds.width, 2);
        }
    }
}

TEST_F(CorrectionPlaneRendering, EveryOtherStyleDrawsEightPixelCrosses)
{
    CSfcHorizontalPlaneSceneNode* plane =
        showPlane(OnePlaneGrid(Columns, Rows, [](int x, int y) { return latticePosition(x, y); }), 1);
    // The plane keeps view style 1 while the point material's own style goes through these values;
    // each must look the same.
    for (const int style : {1, 2, 7}) {
        SCOPED_TRACE(style);
        // Style 2 of the material itself (not of the plane) is a cross as well.
        plane->pointMaterial()->setSampleStyle(style);
        const QImage frame = settledFrameWhere(window, drawsPoints);
        ASSERT_FALSE(frame.isNull());
        keep(frame, "correction-crosses.png");
        const std::vector<Mark> crosses = marksIn(frame, PointColour);
        ASSERT_EQ(15u, crosses.size());
        // Called for the expectations inside it, that each cross sits on a sample; the returned
        // numbers are not needed here.
        samplesOf(crosses);
        for (const Mark& mark : crosses) {
            // A cross is 8 pixels long and may touch a ninth, depending on where the sample falls
            // between pixel centres.
            EXPECT_GE(mark.bounds.width, 8);
            EXPECT_LE(mark.bounds.width, 9);
            EXPECT_GE(mark.bounds.height, 8);
            EXPECT_LE(mark.bounds.height, 9);
        }
    }
}

TEST_F(CorrectionPlaneRendering, WireframeDrawsEveryLatticeEdgeAndNoDiagonal)
{
    showPlane(OnePlaneGrid(Columns, Rows, [](int x, int y) { return latticePosition(x, y); }), 2);
    const QImage frame = settledFrameWhere(window, drawsPoints);
    ASSERT_FALSE(frame.isNull());
    keep(frame, "correction-wireframe.png");

    std::vector<std::pair<cv::Point2d, cv::Point2d>> edges;
    for (int y = 0; y < Rows; ++y)
        for (int x = 0; x < Columns; ++x) {
            // Each sample adds the edge to its right and the one to the next row, where those
            // neighbours exist, so no edge is listed twice: 4 * 3 along the rows and 5 * 2 across
            // them make 22.
            const cv::Point2d here = projected(latticePosition(x, y));
            if (x + 1 < Columns)
                edges.emplace_back(here, projected(latticePosition(x + 1, y)));
            if (y + 1 < Rows)
                edges.emplace_back(here, projected(latticePosition(x, y + 1)));
        }
    ASSERT_EQ(22u, edges.size());
    const std::vector<cv::Point> drawn = pixelsIn(frame, PointColour);
    // Every edge is drawn along its whole length.
    for (const auto& edge : edges)
        for (const double t : {0.1, 0.5, 0.9}) {
            // The points keep away from the ends, where a crossing edge would pass the check for a
            // missing one. On a 40-pixel edge they lie 4, 20 and 36 pixels along it.
            const cv::Point2d p = edge.first + t * (edge.second - edge.first);
            bool found = false;
            for (const cv::Point& pixel : drawn)
                found = found || cv::norm(cv::Point2d(pixel) - p) <= 1.0;
            EXPECT_TRUE(found) << "edge pixel missing near " << p.x << ", " << p.y;
        }
    // Nothing lies off the edges: no diagonal, no stray line.
    int off = 0;
    for (const cv::Point& pixel : drawn) {
        // The distance to the nearest edge decides. A diagonal would cross the middle of a 40 x 50
        // cell, 20 pixels from any edge, far beyond the 1.5 allowed for line rasterising.
        double nearest = 1e9;
        for (const auto& edge : edges)
            nearest = std::min(nearest, distanceToSegment(cv::Point2d(pixel), edge.first, edge.second));
        if (nearest > 1.5)
            ++off;
    }
    EXPECT_EQ(0, off);
    EXPECT_EQ(1u, marksIn(frame, PointColour).size()) << "one connected lattice";
}

TEST_F(CorrectionPlaneRendering, SolidSurfaceIsColouredByHeight)
{
    struct Case
    {
        const char* name;
        float zMin, zMax, height;
        QColor colour;
    };
    // The colour follows t = (height - zMin) / (zMax - zMin), so height 20 in the range 0 to 100
    // is t = 0.2. With equal limits that quotient has no value, and the surface must show the
    // colour of t = 0.5, the same as the second case.
    const Case cases[] = {
        {"no height range", 5.0f, 5.0f, 30.0f, QColor(128, 255, 0)},
        {"middle of the window's range", -100.0f, 100.0f, 0.0f, QColor(128, 255, 0)},
        {"t = 0.2", 0.0f, 100.0f, 20.0f, QColor(255, 0, 0)},
        {"t = 0.7", 0.0f, 100.0f, 70.0f, QColor(0, 255, 128)},
        // Not clamped: the first band goes on below 0.
        {"t = -0.1", 0.0f, 100.0f, -10.0f, QColor(255, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSfcHorizontalPlaneSceneNode* plane = showPlane(
            OnePlaneGrid(Columns, Rows, [&c](int x, int y) { return latticePosition(x, y, c.height); }), 3);
        plane->solidMaterial()->setZMin(c.zMin);
        plane->solidMaterial()->setZMax(c.zMax);
        // The corners are projected at height 0 whatever the case's height, since the orthographic
        // view puts them at the same place.
        const cv::Point2d first = projected(latticePosition(0, 0));
        const cv::Point2d last = projected(latticePosition(Columns - 1, Rows - 1));
        // Sample (0, 0) is at the bottom of the frame, so minimum and maximum sort the corners
        // first. The rectangle is drawn in by 2 pixels, to (41, 41) ... (197, 137), to leave out
        // the surface's border pixels.
        const QRect inside(QPoint(int(std::min(first.x, last.x)) + 2, int(std::min(first.y, last.y)) + 2),
                           QPoint(int(std::max(first.x, last.x)) - 2, int(std::max(first.y, last.y)) - 2));
        // The new plane, not an empty frame or the previous case's plane.
        const QImage frame = settledFrameWhere(
            window, [&](const QImage& image) { return near(image.pixelColor(inside.center()), c.colour, 2); });
        ASSERT_FALSE(frame.isNull());
        keep(frame, "correction-solid.png");
        int wrong = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (!near(frame.pixelColor(x, y), c.colour, 2))
                    ++wrong;
        EXPECT_EQ(0, wrong) << "centre " << frame.pixelColor(inside.center()).name().toStdString();
        // This pixel is about 4 pixels outside the surface's corner and must still be background,
        // so the surface does not spill over its lattice.
        EXPECT_EQ(QColor(Qt::white), frame.pixelColor(inside.left() - 6, inside.top() - 6));
        // Otherwise the old surface would stay in the scene and be drawn together with the next
        // case's.
        delete plane;
    }
}

TEST_F(CorrectionPlaneRendering, LegendPaletteAgreesWithTheSolidBands)
{
    // This node gets no parents and is only asked for its palette; the squares below are what is
    // rendered.
    CSfcLegendSceneNode legend(nullptr, nullptr);
    const TLV_Common::CPaletteData* palette = legend.textureImage()->palette();
    ASSERT_NE(nullptr, palette);
    // Six small flat squares side by side, at the heights of t = 0, 0.2 ... 1
    // in the window's range -100 ... 100.
    for (int i = 0; i <= 5; ++i) {
        // For i = 1, t is 0.2, the height -60 and the left edge -66. Squares of 30 with gaps of 3
        // reach from -99 to 96, which fits both the picture and the range of a grid record.
        const float t = 0.2f * float(i);
        const float height = -100.0f + 200.0f * t;
        const float left = -99.0f + 33.0f * float(i);
        CSfcHorizontalPlaneSceneNode* plane = showPlane(OnePlaneGrid(2, 2, [=](int x, int y) {
                                                            return QVector3D(left + 30.0f * float(x),
                                                                             -15.0f + 30.0f * float(y), height);
                                                        }),
                                                        3);
        plane->solidMaterial()->setZMin(-100.0f);
        plane->solidMaterial()->setZMax(100.0f);
    }
    const auto squareCentre = [&](int i) {
        // Height 0 will do for all six, as height does not move a point in this view. Rounding to
        // a whole pixel is harmless in the middle of a square 30 pixels wide.
        const cv::Point2d centre = projected(QVector3D(-99.0f + 33.0f * float(i) + 15.0f, 0.0f, 0.0f));
        return QPoint(int(std::lround(centre.x)), int(std::lround(centre.y)));
    };
    // The six planes need not appear in the same frame, so a frame counts only when none of the
    // centres is still white.
    const QImage frame = settledFrameWhere(window, [&](const QImage& image) {
        for (int i = 0; i <= 5; ++i)
            if (image.pixelColor(squareCentre(i)) == QColor(Qt::white))
                return false;
        return true;
    });
    ASSERT_FALSE(frame.isNull());
    keep(frame, "correction-legend-bands.png");
    for (int i = 0; i <= 5; ++i) {
        const float t = 0.2f * float(i);
        SCOPED_TRACE(t);
        const QColor drawn = frame.pixelColor(squareCentre(i));
        // The palette and the surface are compared with each other, not with fixed colours, so a
        // change of the bands has to be made in both. The fixed colours are checked in the test of
        // the solid surface.
        const QColor legendColour = palette->lookupF(t);
        EXPECT_TRUE(near(legendColour, drawn, 2))
            << "legend " << legendColour.name().toStdString() << ", surface " << drawn.name().toStdString();
    }
}

} // namespace
