/*
 * Checks the path of a matrix from its conversion to a QImage up to the pixels the scrolling view
 * shows. The conversion cases are a table that runs through one parameterized test, with a message
 * handler collecting the debug lines that a refused type writes. The view tests share a fixture
 * with an exposed 200 x 200 window and read the picture back from the pixmap of its label. They
 * cover fitting, scrolling, empty input and frames handed over by another thread.
 */
#include "QorWidgets/images/CvImageLabel.h"
#include "QorWidgets/images/CvMatViewWidget.h"
#include "QorWidgets/images/CvUtils.h"

#include "TestSupport/WaitBounds.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Global because a Qt message handler is a plain function pointer and can carry no state of its
// own.
QStringList g_Debug;

void collectDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg)
        g_Debug << text;
}

struct ConversionCase
{
    const char* name;
    std::function<cv::Mat()> matrix;
    QImage::Format format;
    // Expected pixel (x, y) -> colour; empty for a null image.
    std::vector<std::tuple<int, int, QRgb>> pixels;
    // Null when the conversion must succeed. Otherwise the image must be null and this must be the
    // one debug line written.
    const char* debugLine;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const ConversionCase& row, std::ostream* out) { *out << row.name; }

class CvMatToImageTest : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(CvMatToImageTest, ConvertsByMatrixType)
{
    const cv::Mat matrix = GetParam().matrix();
    g_Debug.clear();
    // Installed around the conversion alone, and put back before the first check, so that a
    // failing ASSERT cannot leave the collector in place for later tests.
    const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    const QImage image = CCvUtils::cvMatToImage(matrix);
    qInstallMessageHandler(previous);
    if (GetParam().debugLine) {
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(g_Debug, QStringList{QString::fromUtf8(GetParam().debugLine)});
        return;
    }
    EXPECT_TRUE(g_Debug.isEmpty());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), GetParam().format);
    EXPECT_EQ(image.size(), QSize(matrix.cols, matrix.rows));
    // The image points into the matrix's buffer, so the matrix has to outlive it, as the local one
    // does here.
    EXPECT_EQ(image.constBits(), matrix.data); // no copy
    for (const auto& [x, y, rgb] : GetParam().pixels)
        EXPECT_EQ(image.pixel(x, y), rgb) << x << "," << y;
}

// Needs no more than 4 bytes per channel, for example 12 for CV_8UC3. The copy runs straight
// through because a freshly allocated matrix has no padding between its rows.
cv::Mat filled(int type, const std::vector<uchar>& bytes)
{
    cv::Mat m(2, 2, type);
    std::copy(bytes.begin(), bytes.end(), m.data);
    return m;
}

// Four channels are read as blue, green, red, alpha: the bytes 10, 20, 30, 255 become qRgba(30,
// 20, 10, 255). The numbers 2 and 5 in the error lines are OpenCV's values for CV_16UC1 and
// CV_32FC1.
const ConversionCase g_Conversions[] = {
    {"Grey", [] { return filled(CV_8UC1, {0, 64, 128, 255}); }, QImage::Format_Grayscale8,
     {{0, 0, qRgb(0, 0, 0)}, {1, 0, qRgb(64, 64, 64)}, {1, 1, qRgb(255, 255, 255)}}, nullptr},
    // Stored order: the first byte is red, so a BGR matrix shows red and blue exchanged.
    {"ThreeChannels", [] { return filled(CV_8UC3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); },
     QImage::Format_RGB888, {{0, 0, qRgb(1, 2, 3)}, {1, 1, qRgb(10, 11, 12)}}, nullptr},
    {"FourChannels", [] { return filled(CV_8UC4, {10, 20, 30, 255, 1, 2, 3, 128, 0, 0, 0, 0, 0, 0, 0, 0}); },
     QImage::Format_ARGB32, {{0, 0, qRgba(30, 20, 10, 255)}, {1, 0, qRgba(3, 2, 1, 128)}}, nullptr},
    {"SixteenBitGrey", [] { return cv::Mat(2, 2, CV_16UC1, cv::Scalar(7)); }, QImage::Format_Invalid, {},
     "CCvMatPainter::cvMatToImage error - unsupported image type 2"},
    {"FloatGrey", [] { return cv::Mat(2, 2, CV_32FC1, cv::Scalar(0.5)); }, QImage::Format_Invalid, {},
     "CCvMatPainter::cvMatToImage error - unsupported image type 5"},
    // A region of a wider matrix: every row is padded (step 8, width 3).
    {"PaddedRows",
     [] {
         // Each cell holds 10 * y + x. The region starts at (1, 1), so its pixel (0, 0) is 11 and
         // its pixel (2, 1) is 10 * 2 + 3 = 23. A reader that ignored the step of 8 and took the
         // rows as packed would find 14 instead of 21 at (0, 1).
         static cv::Mat wide(4, 8, CV_8UC1);
         for (int y = 0; y < 4; ++y)
             for (int x = 0; x < 8; ++x)
                 wide.at<uchar>(y, x) = uchar(10 * y + x);
         return wide(cv::Rect(1, 1, 3, 2));
     },
     QImage::Format_Grayscale8, {{0, 0, qRgb(11, 11, 11)}, {2, 0, qRgb(13, 13, 13)}, {0, 1, qRgb(21, 21, 21)},
                                 {2, 1, qRgb(23, 23, 23)}}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Types, CvMatToImageTest, ::testing::ValuesIn(g_Conversions),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// A 400 x 100 grey ramp with a bright bar, so that scaling shows.
cv::Mat wideFrame()
{
    cv::Mat frame(100, 400, CV_8UC1);
    // The ramp rises by one every two columns, up to 199. Rows 41 to 59 get 80 more, which wraps
    // at the right: 199 + 80 = 279 becomes 23.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            frame.at<uchar>(y, x) = uchar((x / 2 + (y > 40 && y < 60 ? 80 : 0)) % 256);
    return frame;
}

// Without a frame border the viewport is exactly 200 x 200, which the sizes and positions in the
// tests rely on.
class CvMatViewWidgetTest : public ::testing::Test
{
protected:
    CvMatViewWidgetTest()
    {
        view.setFrameShape(QFrame::NoFrame);
        view.resize(200, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QLabel* label() const { return qobject_cast<QLabel*>(view.widget()); }
    // Brought to one byte per pixel so that rows can be compared with those of a CV_8UC1 matrix by
    // memcmp. Requires that the label already has a pixmap.
    QImage shown() const { return label()->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_Grayscale8); }

    CCvMatViewWidget view;
};

TEST_F(CvMatViewWidgetTest, StartsFittingWithItsMinimumSize)
{
    EXPECT_TRUE(view.fitToWindow());
    EXPECT_EQ(view.minimumSizeHint(), QSize(200, 150));
    EXPECT_NE(dynamic_cast<CCvImageLabel*>(view.widget()), nullptr);
    EXPECT_EQ(view.widget()->minimumSizeHint(), QSize(200, 20));
}

TEST_F(CvMatViewWidgetTest, FitsTheFrameCentredAsOpenCvScalesIt)
{
    const cv::Mat frame = wideFrame();
    view.setFrame(frame);
    ASSERT_EQ(view.viewport()->size(), QSize(200, 200));
    const QImage image = shown();
    // The width decides the scale: 200 / 400 = 0.5, so the height of 100 becomes 50 and the aspect
    // ratio stays.
    ASSERT_EQ(image.size(), QSize(200, 50));
    cv::Mat expected;
    cv::resize(frame, expected, cv::Size(200, 50), 0, 0, cv::INTER_LINEAR);
    for (int y = 0; y < 50; ++y)
        ASSERT_EQ(0, memcmp(image.constScanLine(y), expected.ptr(y), 200)) << "row " << y;

    // Centred in the viewport: the image's rows lie from 75 to 124.
    const QImage screen = view.viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    // The free height is 200 - 50 = 150, half of it above the image, so image row 25 is screen row
    // 100.
    EXPECT_EQ(screen.pixelColor(100, 75 + 25).red(), expected.at<uchar>(25, 100));
    EXPECT_EQ(screen.pixelColor(199, 124).red(), expected.at<uchar>(49, 199));
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST_F(CvMatViewWidgetTest, UnfittedShowsTheWholeFrameTopLeftWithScrollBars)
{
    const cv::Mat frame = wideFrame();
    view.setFrame(frame);
    view.setFitToWindow(false);
    // Lets pending layout work run before geometry and scroll bars are read.
    QApplication::processEvents();
    EXPECT_EQ(shown().size(), QSize(400, 100));
    EXPECT_EQ(label()->geometry(), QRect(0, 0, 400, 100));
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 400 - view.viewport()->width());
    EXPECT_EQ(0, memcmp(shown().constScanLine(50), frame.ptr(50), 400));
}

TEST_F(CvMatViewWidgetTest, EverySetFitToWindowIsAnnounced)
{
    QSignalSpy changes(&view, &CCvMatViewWidget::fitToWindowChanged);
    // Fitting is already on at the start, so the first two calls change nothing and still have to
    // emit.
    view.setFitToWindow(true);
    view.setFitToWindow(true);
    view.setFitToWindow(false);
    ASSERT_EQ(changes.count(), 3);
    EXPECT_TRUE(changes[1][0].toBool());
    EXPECT_FALSE(changes[2][0].toBool());
}

TEST_F(CvMatViewWidgetTest, EmptyMatrixKeepsThePreviousFrame)
{
    view.setFitToWindow(false);
    view.setFrame(wideFrame());
    const QImage before = shown();
    view.setFrame(cv::Mat());
    // Has five columns but no rows, so it is empty although it is not a default matrix.
    view.setFrame(cv::Mat(0, 5, CV_8UC1));
    EXPECT_EQ(shown(), before);
    // The view holds its own copy.
    cv::Mat frame = wideFrame();
    view.setFrame(frame);
    // Blackens the caller's buffer after the hand-over. A view that still pointed into it would
    // show black once it draws again.
    frame.setTo(cv::Scalar(0));
    view.setFitToWindow(false);
    EXPECT_EQ(shown(), before);
}

TEST_F(CvMatViewWidgetTest, FramesFromAnotherThreadAreShownWhole)
{
    view.setFitToWindow(false);
    // Each matrix is a temporary that is gone when setFrame returns, so nothing shown later may
    // depend on the caller's object.
    std::thread decoder([&] {
        for (int value : {10, 20, 30})
            view.setFrame(cv::Mat(100, 400, CV_8UC1, cv::Scalar(value)));
    });
    decoder.join();
    // The GUI thread was blocked in join, so the picture may only arrive once events run again.
    // The null test comes first because shown() has no pixels to read before the first frame. The
    // last frame, 30, must be the one that stays.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !label()->pixmap(Qt::ReturnByValue).isNull() && shown().pixelColor(0, 0).red() == 30; },
        TestSupport::WaitBoundMs));
    EXPECT_EQ(shown().pixelColor(399, 99).red(), 30);
}

} // namespace
