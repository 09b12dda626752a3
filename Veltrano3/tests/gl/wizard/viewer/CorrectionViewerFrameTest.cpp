// The correction viewer's 3D window over a 65 x 65 grid from the simulator,
// drawn by Mesa under Xvfb: keys, clicks, legend, view reset and resize are
// checked on the captured frames with OpenCV.
#include "ViewerRig.h"

#include "Veltrano3/wizard/viewer/ScanfieldCorrectionFramegraph.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPointMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWidget.h"
#include "Veltrano3/wizard/viewer/SfcHorizontalPlaneSceneNode.h"
#include "Veltrano3/wizard/viewer/SfcLegendSceneNode.h"

#include "TestSupport/Qt3DCaptureWindow.h"
#include "support/FrameMarks.h"
#include "support/RenderedFrames.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSurfaceSelector>

#include <QAbstractAnimation>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using FrameMarks::Mark;
using FrameMarks::marksIn;
using RenderedFrames::keep;

// Feeds a synthetic correction grid through the rig's simulated controller into the viewer window
// and judges the result on captured frames as well as on the window's getters. latticeValue
// supplies the grid in raw units, while percentOf gives the same positions to projected(), so an
// expected mark position comes from the sample indices and the current camera. The tests send
// input or call the window, take a settled image with frame(), then search it for marks or count
// coloured pixels. SetUp must have hooked the capture into the window's frame graph before frame()
// can work.
constexpr int Samples = 65;
const QColor DotColour(0, 0, 184);

// The lattice spans -90 ... 90 % in X and Y; plane 0 lies at height 0, plane 1 at 10 %.
float percentOf(int i)
{
    // The 65 samples make 64 steps of 2.8125 %: index 0 gives -90, 32 gives 0 and 64 gives 90.
    return -90.0f + 180.0f * float(i) / float(Samples - 1);
}

// Full scale is 2^31, so 10 % becomes 214748365 after rounding. The value must stay below 100 %,
// since 2147483648 no longer fits an int32_t; the lattice's 90 % leaves room.
int32_t rawOf(float percent)
{
    return int32_t(std::lround(double(percent) / 100.0 * 2147483648.0));
}

// Component k of sample (x, y, z): 0 to 2 are the coordinates, and further components are zero. X
// and Y do not depend on z, so both planes carry the same lattice.
int32_t latticeValue(int x, int y, int z, int k)
{
    switch (k) {
    case 0: return rawOf(percentOf(x));
    case 1: return rawOf(percentOf(y));
    case 2: return rawOf(10.0f * float(z));
    default: return 0;
    }
}

class CorrectionViewerFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rig has to run first, because its controller stays null until start() has connected
        // it.
        ASSERT_TRUE(rig.start());
        window = std::make_unique<CScanfieldCorrectionWidget>();
        window->setDataSource(rig.controller->getControllerHandle());
        ASSERT_EQ(2, window->zPlaneCount());
        // A capture after every pass of the window's frame graph, in a branch
        // that draws nothing.
        auto* selector = window->framegraph()->findChild<Qt3DRender::QRenderSurfaceSelector*>();
        ASSERT_NE(nullptr, selector);
        // Appended as the selector's last child, this branch is visited after the existing ones
        // and so reads the finished image. The selector owns the capture through the parent link,
        // and the capture owns the filter.
        capture = new Qt3DRender::QRenderCapture(selector);
        // No entity carries the new layer, so the filter accepts none. Without it this branch
        // would draw the whole scene once more.
        auto* nothing = new Qt3DRender::QLayerFilter(capture);
        nothing->addLayer(new Qt3DRender::QLayer(nothing));
        window->resize(640, 640);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A frame equal to the one before it: the scene has reached the renderer.
    QImage frame()
    {
        QImage previous = TestSupport::captureFrame(capture);
        // At most ten further captures are compared. A scene that is still changing then yields
        // the last image, and a failed capture yields a null one, which is why tests check for
        // null before relying on a frame.
        for (int i = 0; i < 10 && !previous.isNull(); ++i) {
            QImage next = TestSupport::captureFrame(capture);
            if (next == previous)
                return next;
            previous = next;
        }
        return previous;
    }

    // Where sample (x, y) of plane 0 lands in the frame, in pixel-index coordinates.
    cv::Point2d projected(int x, int y) const
    {
        Qt3DRender::QCamera* camera = window->camera();
        const QVector4D clip =
            camera->projectionMatrix() * camera->viewMatrix() * QVector4D(percentOf(x), percentOf(y), 0.0f, 1.0f);
        // Dividing by w gives -1 ... 1, which is scaled to the window with Y flipped, as image
        // rows run downwards. The half pixel moves from edges to pixel centres: the middle of a
        // 640 pixel window is index 319.5.
        return cv::Point2d((clip.x() / clip.w() + 1.0) / 2.0 * window->width() - 0.5,
                           (1.0 - clip.y() / clip.w()) / 2.0 * window->height() - 0.5);
    }

    QPoint pixelOf(int x, int y) const
    {
        const cv::Point2d p = projected(x, y);
        return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
    }

    QColor selectedColour() const { return window->horizontalPlanes().at(0)->pointMaterial()->selectedColor(); }

    // The marks in a colour over the lattice (the axes' corner has its own colours).
    std::vector<Mark> latticeMarks(const QImage& image, const QColor& colour) const
    {
        // Row 64 is the top one on screen, so samples (0, 64) and (64, 0) are the upper left and
        // lower right corners. This holds for the view from above, not for the oblique one.
        const cv::Point2d first = projected(0, Samples - 1);
        const cv::Point2d last = projected(Samples - 1, 0);
        // A margin of 6 pixels keeps the marks on the border samples. The second corner gets 7
        // because cv::Rect leaves out its right and bottom edge.
        const cv::Rect lattice(cv::Point(int(first.x) - 6, int(first.y) - 6), cv::Point(int(last.x) + 7, int(last.y) + 7));
        std::vector<Mark> marks;
        for (const Mark& mark : marksIn(image, colour))
            if (lattice.contains(cv::Point(mark.centroid)))
                marks.push_back(mark);
        return marks;
    }

    std::vector<Mark> selectedMarks(const QImage& image) const { return latticeMarks(image, selectedColour()); }

    // Exactly one selected mark, on sample (x, y).
    void expectSelectedMarkOn(const QImage& image, int x, int y)
    {
        const std::vector<Mark> marks = selectedMarks(image);
        // A fatal failure ends only this helper, before front() could be called on an empty list;
        // the calling test goes on.
        ASSERT_EQ(1u, marks.size());
        EXPECT_LE(cv::norm(marks.front().centroid - projected(x, y)), 1.5)
            << "mark at " << marks.front().centroid.x << ", " << marks.front().centroid.y;
    }

    // Declared before the window and therefore destroyed after it, so the controller outlives the
    // widget that shows its data.
    ViewerRig rig{"2D with flat field lens", ViewerRig::shape(Samples, Samples, 2), latticeValue};
    std::unique_ptr<CScanfieldCorrectionWidget> window;
    Qt3DRender::QRenderCapture* capture = nullptr;
};

TEST_F(CorrectionViewerFrames, KeysMoveTheOneSelectedMark)
{
    QImage image = frame();
    ASSERT_FALSE(image.isNull());
    keep(image, "viewer-loaded.png");
    EXPECT_TRUE(selectedMarks(image).empty()) << "nothing is highlighted before a selection";
    // All 4225 dots must be found as separate marks, so a missing dot fails here, and so do two
    // that run together.
    EXPECT_EQ(size_t(Samples * Samples), latticeMarks(image, DotColour).size());

    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int x, y;
    };
    // Each step starts from the selection the previous one left, so the order matters. With
    // nothing selected the first key picks (0, 0) instead of moving; Shift moves by five, as from
    // (0, 1) to (5, 1), and Ctrl with an arrow leaves the selection alone.
    const Step steps[] = {{Qt::Key_Right, Qt::NoModifier, 0, 0},  {Qt::Key_Up, Qt::NoModifier, 0, 1},
                          {Qt::Key_Right, Qt::ShiftModifier, 5, 1}, {Qt::Key_Left, Qt::NoModifier, 4, 1},
                          {Qt::Key_Up, Qt::ShiftModifier, 4, 6},    {Qt::Key_Left, Qt::ControlModifier, 4, 6}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << step.x << ", " << step.y);
        QTest::keyClick(window.get(), step.key, step.modifiers);
        EXPECT_EQ(step.x, window->selectedX());
        EXPECT_EQ(step.y, window->selectedY());
        image = frame();
        keep(image, "viewer-keys.png");
        expectSelectedMarkOn(image, step.x, step.y);
    }
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(selectedMarks(frame()).empty());
}

TEST_F(CorrectionViewerFrames, OnlyAPlainLeftClickSelectsTheSampleUnderIt)
{
    struct Click
    {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int x, y;
        bool selects;
    };
    // Only the first and last rows select. The two between them must leave (10, 20) in place, and
    // the last one goes to a corner of the lattice, where an index error would show.
    const Click clicks[] = {{Qt::LeftButton, Qt::NoModifier, 10, 20, true},
                            {Qt::LeftButton, Qt::ControlModifier, 30, 30, false},
                            {Qt::RightButton, Qt::NoModifier, 40, 40, false},
                            {Qt::LeftButton, Qt::NoModifier, 64, 0, true}};
    // The expected selection is carried over from click to click, so an ignored click is compared
    // with the sample chosen before it.
    int selectedX = -1;
    int selectedY = -1;
    for (const Click& click : clicks) {
        SCOPED_TRACE(testing::Message() << "click on " << click.x << ", " << click.y);
        QTest::mouseClick(window.get(), click.button, click.modifiers, pixelOf(click.x, click.y));
        if (click.selects) {
            selectedX = click.x;
            selectedY = click.y;
        }
        EXPECT_EQ(selectedX, window->selectedX());
        EXPECT_EQ(selectedY, window->selectedY());
        const QImage image = frame();
        keep(image, "viewer-clicks.png");
        if (selectedX < 0)
            EXPECT_TRUE(selectedMarks(image).empty());
        else
            expectSelectedMarkOn(image, selectedX, selectedY);
    }
}

TEST_F(CorrectionViewerFrames, SelectionKeysDoNothingOnVerticalPlanesAndSurfaces)
{
    struct Case
    {
        const char* name;
        int planeKind;
        int style;
    };
    // Plane kinds 0, 1 and 2 are the X, Y and horizontal planes. Styles 2 and 3 are the wireframe
    // and the solid surface, and style 0 draws the dots.
    const Case cases[] = {{"X planes", 0, 0}, {"Y planes", 1, 1}, {"wireframe", 2, 2}, {"solid", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left another plane or style behind, so the selection is made afresh on
        // the dots of horizontal plane 0.
        window->showPlane(2, 0);
        window->setViewStyle(0);
        window->setSelectedIndexX(7);
        window->setSelectedIndexY(9);
        // A vertical plane is shown at the selected index, 7 for X and 9 for Y, so switching to it
        // agrees with the selection checked below.
        window->showPlane(c.planeKind, c.planeKind == 0 ? 7 : (c.planeKind == 1 ? 9 : 0));
        window->setViewStyle(c.style);
        const QImage before = frame();
        ASSERT_FALSE(before.isNull());
        keep(before, "viewer-ignored-keys.png");
        // Ten key presses per case. Escape is among them because on the dots it would clear the
        // selection.
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Escape})
            for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                                          Qt::KeyboardModifiers(Qt::ShiftModifier)})
                QTest::keyClick(window.get(), key, modifiers);
        EXPECT_EQ(7, window->selectedX());
        EXPECT_EQ(9, window->selectedY());
        if (c.planeKind != 2)
            QTest::keyClick(window.get(), Qt::Key_F6);
        EXPECT_EQ(before, frame()) << "the frame changed";
    }
    // On the dots F6 turns to the oblique view.
    window->showPlane(2, 0);
    window->setViewStyle(0);
    // The counterpart to the cases above: F6 does reach the window and changes the image here, so
    // an unchanged frame there means the key was ignored.
    const QImage top = frame();
    QTest::keyClick(window.get(), Qt::Key_F6);
    EXPECT_NE(top, frame());
}

// Pixels of strong colour (not white, grey, black or the dots' blue) in a region.
int colourfulPixels(const QImage& image, const QRect& region)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The spread is 0 for white, grey and black, and 160 for a red of (200, 40, 40), which
            // counts. The dots' own blue has a spread of 184 and needs the separate exclusion.
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread > 120 && !RenderedFrames::near(c, DotColour, 40))
                ++count;
        }
    return count;
}

TEST_F(CorrectionViewerFrames, LegendShowsOnlyOverSolidHorizontalPlanes)
{
    // The legend's colour bar sits in the upper right corner, right of the lattice.
    const int left = int(projected(Samples - 1, 0).x) + 8;
    // The region starts 8 pixels right of the last column of dots and leaves out the window's last
    // 4 columns. It is computed once, in the default view, before the cases change the plane.
    const QRect corner(left, 0, window->width() - 4 - left, 120);
    // An empty region would count 0 pixels and let the cases without a legend pass for nothing.
    ASSERT_GT(corner.width(), 20);
    struct Case
    {
        int planeKind;
        int style;
        bool legend;
    };
    const Case cases[] = {{2, 0, false}, {2, 1, false}, {2, 2, false}, {2, 3, true}, {0, 3, false}, {1, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plane kind " << c.planeKind << ", style " << c.style);
        // The style is set on a horizontal plane first, so the last two cases test that leaving a
        // solid horizontal plane takes the legend away again.
        window->showPlane(2, 0);
        window->setViewStyle(c.style);
        window->showPlane(c.planeKind, 0);
        EXPECT_EQ(c.legend, window->legend()->isEnabled());
        const QImage image = frame();
        keep(image, QStringLiteral("viewer-legend-%1-%2.png").arg(c.planeKind).arg(c.style).toLatin1().constData());
        if (c.legend)
            EXPECT_GT(colourfulPixels(image, corner), 200);
        else
            EXPECT_EQ(0, colourfulPixels(image, corner));
    }
}

int differingPixels(const QImage& a, const QImage& b)
{
    // Images of different size count as wholly different, which also keeps the loops from reading
    // outside the smaller one.
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += RenderedFrames::near(a.pixelColor(x, y), b.pixelColor(x, y), 40) ? 0 : 1;
    return count;
}

TEST_F(CorrectionViewerFrames, AnimatedResetAfterAResetStartsNothing)
{
    // An immediate reset puts the camera in the default view, so the animated one that follows has
    // no way to go and must create no animation object.
    window->resetView(false);
    const QImage reset = frame();
    window->resetView(true);
    EXPECT_TRUE(window->findChildren<QAbstractAnimation*>().isEmpty());
    EXPECT_EQ(reset, frame());

    // From the oblique view the animated reset runs and ends in the default view.
    Qt3DRender::QCamera* camera = window->camera();
    // The default view as the first reset left it, recorded before F6 moves the camera.
    const QVector3D position = camera->position();
    const QVector3D up = camera->upVector();
    const float top = camera->top();
    QTest::keyClick(window.get(), Qt::Key_F6);
    // Out of 409600 pixels more than 10000 must change, which shows that the camera really left
    // the default view.
    EXPECT_GT(differingPixels(reset, frame()), 10000);
    window->resetView(true);
    // Checked before the wait, because without a running animation the wait would succeed at once
    // and prove nothing.
    ASSERT_FALSE(window->findChildren<QAbstractAnimation*>().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->findChildren<QAbstractAnimation*>().isEmpty(); }, 10000));
    // The tolerance is relative to the camera's distance from the origin, as the animation ends on
    // interpolated floats.
    EXPECT_LT((camera->position() - position).length(), 1e-3f * position.length());
    EXPECT_LT((camera->upVector() - up).length(), 1e-5f);
    EXPECT_NEAR(top, camera->top(), 1e-4f * top);
}

// Left and right edge of the dots in the middle band of rows, in pixels.
std::pair<int, int> dotExtent(const QImage& image)
{
    // Starting values outside the image: without any dot the left edge stays larger than the right
    // one.
    int left = image.width();
    int right = -1;
    // The middle quarter of the rows, for example 150 to 249 of 400.
    for (int y = image.height() * 3 / 8; y < image.height() * 5 / 8; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (RenderedFrames::near(image.pixelColor(x, y), DotColour, 40)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST_F(CorrectionViewerFrames, ResizeFromWideToTallKeepsTheVisibleWidth)
{
    // The camera follows once the window has its new size.
    window->resize(800, 400);
    // The exact comparison works because 2.0 and 0.5 have exact float representations.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->camera()->aspectRatio() == 2.0f; }));
    // Fits the view to the wide window, so the visible width measured next belongs to this size
    // and not to the square one.
    window->resetView(false);
    const float visibleWidth = window->camera()->right() - window->camera()->left();
    const QImage wide = frame();
    keep(wide, "viewer-wide.png");
    const auto wideExtent = dotExtent(wide);

    window->resize(400, 800);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->camera()->aspectRatio() == 0.5f; }));
    EXPECT_FLOAT_EQ(visibleWidth, window->camera()->right() - window->camera()->left());
    // At an aspect ratio of 0.5 the height is twice the width, so a kept width doubles as the
    // measure for the height.
    EXPECT_FLOAT_EQ(2.0f * visibleWidth, window->camera()->top() - window->camera()->bottom());
    const QImage tall = frame();
    ASSERT_EQ(QSize(400, 800), tall.size());
    keep(tall, "viewer-tall.png");
    const auto tallExtent = dotExtent(tall);
    // The same world width on half the pixels.
    EXPECT_NEAR((wideExtent.second - wideExtent.first) / 2.0, tallExtent.second - tallExtent.first, 3.0);
    // The lattice is symmetric about zero, so its dots stay centred: at 200 of 400 pixels here and
    // at 400 of 800 in the wide window.
    EXPECT_NEAR(200.0, (tallExtent.first + tallExtent.second) / 2.0, 2.0);
    EXPECT_NEAR(400.0, (wideExtent.first + wideExtent.second) / 2.0, 2.0);
}

} // namespace
