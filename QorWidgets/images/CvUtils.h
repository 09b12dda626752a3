#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QImage>

#include <opencv2/core/mat.hpp>

// Conversions between OpenCV matrices and Qt images.
class QORWIDGETS_EXPORT CCvUtils
{
public:
    CCvUtils& operator=(const CCvUtils&) { return *this; }
    CCvUtils& operator=(CCvUtils&&) { return *this; }

    // An image over the matrix's own memory, valid only while the matrix
    // lives unchanged. 8-bit grey, three and four channels; any other type
    // gives a null image.
    static QImage cvMatToImage(const cv::Mat& m);
};
