/*
 * Checks the OpenGL painter for matrices, the scroll view around it and the shader program they
 * draw with. Frames go in through setFrame and come back through grabFramebuffer, so the tests
 * judge pixels that were really drawn. The last two tests call setFrame from several threads while
 * the GUI thread reads back, and look for pictures mixed from two frames. The decoder threads
 * there must be joined before the painter goes away, as they use it until they stop.
 */
#include "QorWidgets/images/CvMatGLPainter.h"
#include "QorWidgets/images/CvMatGLViewWidget.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QSignalSpy>
#include <QTest>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include "TestSupport/WaitBounds.h"

#include <atomic>
#include <thread>

namespace {

// 400 x 100 grey frame: rows 0..49 at 200, rows 50..99 at 100.
cv::Mat wideFrame()
{
    cv::Mat frame(100, 400, CV_8UC1, cv::Scalar(200));
    frame.rowRange(50, 100).setTo(cv::Scalar(100));
    return frame;
}

int grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST(CvMatGLPainterTest, FittedFrameIsDrawnCentredBetweenClearBands)
{
    CCvMatGLPainter painter;
    painter.setFitToWindow(true);
    painter.resize(200, 200);
    painter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    painter.setFrame(wideFrame());
    // Renders at once into the framebuffer and returns the result, so no wait for a paint event is
    // needed after setFrame.
    const QImage image = painter.grabFramebuffer();
    image.save(QStringLiteral("cvmat-gl-fitted.png"));
    ASSERT_EQ(image.size(), QSize(200, 200));
    // Row 2 lies far above the fitted frame and gives the clear colour without fixing its value in
    // the test.
    const QRgb clear = image.pixel(100, 2);
    EXPECT_EQ(image.pixel(100, 72), clear);
    EXPECT_EQ(image.pixel(100, 127), clear);
    // The frame spans rows 75 to 124: its upper half light, its lower half dark.
    EXPECT_NEAR(grey(image, 100, 78), 200, 2);
    // 400 x 100 fits 200 x 200 at half size, so the light half covers rows 75 to 99 and the dark
    // one 100 to 124. The samples keep a few rows away from the edges, where filtering could blend
    // neighbours.
    EXPECT_NEAR(grey(image, 5, 95), 200, 2);
    EXPECT_NEAR(grey(image, 100, 104), 100, 2);
    EXPECT_NEAR(grey(image, 195, 121), 100, 2);
    EXPECT_NE(image.pixel(100, 78), clear);
}

TEST(CvMatGLPainterTest, UnfittedPainterTakesTheFrameSize)
{
    CCvMatGLPainter painter;
    EXPECT_FALSE(painter.fitToWindow());
    // The size that holds until a first frame arrives.
    EXPECT_EQ(painter.frameSize(), QSize(200, 150));
    painter.setFrame(wideFrame());
    EXPECT_EQ(painter.frameSize(), QSize(400, 100));
    // Equal minimum and maximum fix the widget to the frame's size, so a layout or scroll area
    // cannot stretch it.
    EXPECT_EQ(painter.minimumSize(), QSize(400, 100));
    EXPECT_EQ(painter.maximumSize(), QSize(400, 100));
    painter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    const QImage image = painter.grabFramebuffer();
    ASSERT_EQ(image.size(), QSize(400, 100));
    EXPECT_NEAR(grey(image, 0, 0), 200, 2);
    EXPECT_NEAR(grey(image, 399, 99), 100, 2);
}

TEST(CvMatGLViewWidgetTest, ViewStartsUnfittedAtTheMinimumSize)
{
    CCvMatGLViewWidget view;
    EXPECT_FALSE(view.fitToWindow());
    EXPECT_EQ(view.painter()->size(), QSize(200, 150));
    EXPECT_EQ(view.minimumSizeHint(), QSize(200, 150));
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    QSignalSpy changes(&view, &CCvMatGLViewWidget::fitToWindowChanged);
    view.setFitToWindow(true);
    view.setFitToWindow(true);
    // The second call sets the value that is already set and is announced all the same.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(view.fitToWindow());
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    view.setFitToWindow(false);
    view.setFrame(wideFrame());
    EXPECT_EQ(view.painter()->size(), QSize(400, 100));

    // Takes the painter away behind the view's back: the calls below must cope with its absence.
    delete view.painter();
    EXPECT_FALSE(view.fitToWindow());
    view.setFrame(wideFrame()); // nothing to hand it to
}

TEST(CvMatGLShaderTest, StagesLinkAndOfferTheirUniforms)
{
    QSurfaceFormat format;
    format.setVersion(3, 2);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QOpenGLContext context;
    context.setFormat(format);
    ASSERT_TRUE(context.create());
    QOffscreenSurface surface;
    // Takes the format the context really got, which may differ from the one requested, since
    // surface and context have to be compatible for makeCurrent.
    surface.setFormat(context.format());
    surface.create();
    ASSERT_TRUE(context.makeCurrent(&surface));
    QOpenGLShaderProgram program;
    ASSERT_TRUE(program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/shaders/cvMatPainterGL32Shader.vert"))
        << program.log().toStdString();
    ASSERT_TRUE(program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/shaders/cvMatPainterGL32Shader.frag"))
        << program.log().toStdString();
    ASSERT_TRUE(program.link()) << program.log().toStdString();
    // A location is -1 for a name the linked program does not use, so this also fails when a
    // uniform is declared but optimized away.
    for (const char* uniform : {"fitToWindow", "windowSize", "projection", "imageSize", "texture"})
        EXPECT_GE(program.uniformLocation(uniform), 0) << uniform;
    for (const char* attribute : {"vertex", "texCoord"})
        EXPECT_GE(program.attributeLocation(attribute), 0) << attribute;
    context.doneCurrent();
}

// Two decoder threads hand frames over at about 100 frames/s each while the
// GUI repaints: every frame read back is one whole frame (one grey value).
// Counted in read-backs, not in time, so that a slow build (the sanitizers)
// on a loaded machine checks as many.
TEST(CvMatGLPainterTest, FramesFromDecoderThreadsAreShownWhole)
{
    CCvMatGLPainter painter;
    painter.setFitToWindow(true);
    painter.resize(128, 128);
    painter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
    std::atomic<bool> running{true};
    const auto decoder = [&](int first) {
        int value = first;
        while (running) {
            painter.setFrame(cv::Mat(64, 64, CV_8UC1, cv::Scalar(value)));
            // The step of 2 and the even modulus keep one thread on even and the other on odd
            // values: 248 goes to 0, 249 goes to 1. The two threads therefore never send the same
            // grey.
            value = (value + 2) % 250;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    std::thread a(decoder, 0);
    std::thread b(decoder, 1);
    QElapsedTimer clock;
    clock.start();
    int checked = 0;
    // Ends after 40 read-backs or when the time bound runs out; the count checked after the loop
    // tells the two apart.
    while (checked < 40 && clock.elapsed() < TestSupport::WaitBoundMs) {
        const QImage image = painter.grabFramebuffer();
        const int value = grey(image, 5, 5);
        bool whole = true;
        // Samples 10 x 10 points, from 5 to 122 in steps of 13, against the one at (5, 5). A
        // square frame fills the square painter, so no point falls on a clear band.
        for (int y = 5; y < 123; y += 13)
            for (int x = 5; x < 123; x += 13)
                whole = whole && std::abs(grey(image, x, y) - value) <= 1;
        EXPECT_TRUE(whole);
        ++checked;
        QTest::qWait(5);
    }
    running = false;
    a.join();
    b.join();
    EXPECT_EQ(checked, 40);
}

// Decoder threads hand over frames of changing sizes and kinds (odd widths,
// one, three and four channels) while the GUI repaints, reads back and moves
// the painter into another window (a new GL context): every read-back shows
// one whole frame on the clear colour, also after each move. Runs in the
// sanitizer build too.
TEST(CvMatGLPainterTest, FramesOfChangingSizesAndKindsFromThreadsAreShownWhole)
{
    // Both windows outlive the painter's moves, and the one that is its parent at the end deletes
    // it.
    QWidget first;
    QWidget second;
    auto* painter = new CCvMatGLPainter(&first);
    painter->setFitToWindow(true);
    painter->resize(120, 120);
    for (QWidget* window : {&first, &second}) {
        window->resize(120, 120);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Read before any frame is set, so its middle pixel shows the clear colour.
    const QImage blank = painter->grabFramebuffer();
    ASSERT_FALSE(blank.isNull());
    const int clear = grey(blank, 60, 60);
    const struct
    {
        int rows;
        int cols;
        int type;
    } kinds[] = {{64, 64, CV_8UC1}, {17, 33, CV_8UC3}, {80, 48, CV_8UC4}, {1, 3, CV_8UC1}, {65, 31, CV_8UC1}};
    std::atomic<bool> running{true};
    const auto decoder = [&](int first) {
        int value = 20 + first;
        for (int i = first; running; ++i) {
            const auto& kind = kinds[size_t(i) % (sizeof(kinds) / sizeof(kinds[0]))];
            cv::Mat frame(kind.rows, kind.cols, kind.type, cv::Scalar(value, value, value, 255));
            painter->setFrame(frame);
            // Wipes the buffer right after the hand-over, so a painter that still read from it
            // would show black or a mixture.
            frame.setTo(cv::Scalar(0, 0, 0, 0)); // the caller's buffer is its own again
            // Keeps the values from 20 to 219: 196 is followed by 219, and 197 by 20.
            value = 20 + (value + 3) % 200;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    std::thread a(decoder, 0);
    std::thread b(decoder, 1);
    std::thread c(decoder, 2);
    int checked = 0;
    int shownSinceMove = 0;
    for (int round = 0; round < 60; ++round) {
        // True in rounds 19, 39 and 59, which makes three moves. Before each one, at least one
        // frame must have been seen since the move before it.
        if (round % 20 == 19) {
            EXPECT_GT(shownSinceMove, 0) << "round " << round;
            shownSinceMove = 0;
            // Changing the parent hides a widget, so it has to be shown again.
            painter->setParent(painter->parentWidget() == &first ? &second : &first);
            painter->show();
        }
        const QImage image = painter->grabFramebuffer();
        ASSERT_FALSE(image.isNull());
        // Stays -1 while only clear colour is found. Such a read-back passes as whole but is not
        // counted as one that showed a frame.
        int shown = -1;
        bool whole = true;
        for (int y = 1; y < image.height(); y += 7) {
            for (int x = 1; x < image.width(); x += 7) {
                const int value = grey(image, x, y);
                // Points on the bands around a frame are skipped; the first other point sets the
                // grey that the rest must match.
                if (std::abs(value - clear) <= 1)
                    continue;
                if (shown < 0)
                    shown = value;
                whole = whole && std::abs(value - shown) <= 1;
            }
        }
        EXPECT_TRUE(whole) << "round " << round;
        checked += shown >= 0 ? 1 : 0;
        shownSinceMove += shown >= 0 ? 1 : 0;
        QTest::qWait(3);
    }
    // The last move happens in round 59, so the read-back of that same round has to show a frame
    // already.
    EXPECT_GT(shownSinceMove, 0) << "after the last move";
    running = false;
    a.join();
    b.join();
    c.join();
    EXPECT_GT(checked, 10);
}

} // namespace
