#pragma once
// Kinds of pixels in widgets painted into images, for drawing tests.
#include <QColor>

namespace PaintedPixels {

inline bool red(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// Outlines and fillings, whatever their colour, against a white background.
inline bool dark(QRgb pixel)
{
    return qGray(pixel) < 200;
}

inline bool white(QRgb pixel)
{
    return qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235;
}

} // namespace PaintedPixels
