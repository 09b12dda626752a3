#include "QorWidgets/images/CvUtils.h"

#include <QDebug>

QImage CCvUtils::cvMatToImage(const cv::Mat& m)
{
    QImage::Format format = QImage::Format_Invalid;
    switch (m.type()) {
    case CV_8UC1: format = QImage::Format_Grayscale8; break;
    // The bytes in the order stored: a BGR matrix shows red and blue exchanged.
    case CV_8UC3: format = QImage::Format_RGB888; break;
    case CV_8UC4: format = QImage::Format_ARGB32; break;
    default:
        qDebug() << "CCvMatPainter::cvMatToImage error - unsupported image type" << m.type();
        return QImage();
    }
    if (m.empty())
        return QImage();
    return QImage(m.data, m.cols, m.rows, int(m.step), format);
}
