#pragma once

#include "TestSupport/Qt3DCaptureWindow.h"
#include "TestSupport/WaitBounds.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Reading rendered frames of a Qt3DCaptureWindow in pixel tests.
namespace RenderedFrames {

// The clear colour the pixel tests give their views.
inline const QColor Background(Qt::white);

// The first frames may come before the scene reached the renderer; a frame
// equal to the one before it is the settled picture.
inline QImage settledFrame(TestSupport::Qt3DCaptureWindow& window)
{
    QImage previous = window.capture();
    for (int i = 0; i < 10 && !previous.isNull(); ++i) {
        QImage next = window.capture();
        if (next == previous)
            return next;
        previous = next;
    }
    return previous;
}

// A settled frame for which 'drawn' holds: a scene just changed may take more
// than two frames to reach the renderer on a loaded machine, and two equal
// frames from before it would pass for settled. Up to the shared bound; then
// the last frame, which the test's own checks judge.
template <typename Predicate>
QImage settledFrameWhere(TestSupport::Qt3DCaptureWindow& window, Predicate drawn)
{
    QElapsedTimer waited;
    waited.start();
    QImage frame = settledFrame(window);
    while (!frame.isNull() && !drawn(frame) && waited.elapsed() < TestSupport::WaitBoundMs)
        frame = settledFrame(window);
    return frame;
}

// A settled frame on which the test's own checks pass, judged quietly (their
// failures are not reported here): for checks that tell the scene apart
// from a frame of before it. The caller then checks the frame for real.
template <typename Check>
QImage settledFramePassing(TestSupport::Qt3DCaptureWindow& window, Check check)
{
    return settledFrameWhere(window, [&](const QImage& frame) {
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter quiet(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            check(frame);
        }
        return failures.size() == 0;
    });
}

// Saves the frame into the folder named by VELTRANO_KEEP_CAPTURES, if set.
inline void keep(const QImage& image, const char* name)
{
    if (qEnvironmentVariableIsSet("VELTRANO_KEEP_CAPTURES"))
        image.save(QString::fromLocal8Bit(qgetenv("VELTRANO_KEEP_CAPTURES")) + "/" + name);
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixel position of a point in [-1, 1]^2 (y upwards) of the whole window.
inline QPoint pixelOf(const QImage& image, float x, float y)
{
    return QPoint(qRound((x + 1.0f) * 0.5f * float(image.width() - 1)),
                  qRound((1.0f - y) * 0.5f * float(image.height() - 1)));
}

inline QColor colourAt(const QImage& image, float x, float y)
{
    return image.pixelColor(pixelOf(image, x, y));
}

// The smallest rectangle holding every pixel of 'region' in that colour;
// empty when there is none.
inline QRect boundsOf(const QImage& image, const QColor& colour, const QRect& region, int tolerance = 2)
{
    QRect bounds;
    const QRect clipped = region.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (near(image.pixelColor(x, y), colour, tolerance))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// True when the colour lies within a pixel of the point.
inline bool shows(const QImage& image, const QColor& colour, float x, float y)
{
    const QPoint at = pixelOf(image, x, y);
    return !boundsOf(image, colour, QRect(at.x() - 1, at.y() - 1, 3, 3)).isEmpty();
}

} // namespace RenderedFrames
