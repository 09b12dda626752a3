#pragma once
// Marks of one colour in a rendered frame, found with OpenCV.
#include <QColor>
#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace FrameMarks {

struct Mark
{
    cv::Point2d centroid;
    cv::Rect bounds;
};

// The marks drawn in 'colour': areas of such pixels, where pixels up to two
// apart count as one mark (a line of a few pixels may rasterise with gaps).
// Centroid and bounds are those of the drawn pixels themselves.
inline std::vector<Mark> marksIn(const QImage& frame, const QColor& colour, int tolerance = 40)
{
    QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    const cv::Mat image(rgb.height(), rgb.width(), CV_8UC3, rgb.bits(), size_t(rgb.bytesPerLine()));
    cv::Mat mask;
    cv::inRange(image,
                cv::Scalar(colour.red() - tolerance, colour.green() - tolerance, colour.blue() - tolerance),
                cv::Scalar(colour.red() + tolerance, colour.green() + tolerance, colour.blue() + tolerance), mask);
    cv::Mat joined;
    cv::dilate(mask, joined, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::Mat labels;
    const int count = cv::connectedComponents(joined, labels, 8, CV_32S);
    std::vector<cv::Point2d> sums(static_cast<size_t>(count));
    std::vector<int> pixels(static_cast<size_t>(count), 0);
    std::vector<cv::Rect> bounds(static_cast<size_t>(count));
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x) {
            if (!mask.at<uchar>(y, x))
                continue;
            const size_t label = size_t(labels.at<int>(y, x));
            sums[label] += cv::Point2d(x, y);
            bounds[label] = pixels[label] == 0 ? cv::Rect(x, y, 1, 1) : (bounds[label] | cv::Rect(x, y, 1, 1));
            ++pixels[label];
        }
    std::vector<Mark> marks;
    for (size_t label = 1; label < size_t(count); ++label)
        marks.push_back({sums[label] / double(pixels[label]), bounds[label]});
    return marks;
}

} // namespace FrameMarks
