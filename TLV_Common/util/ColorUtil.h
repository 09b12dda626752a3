#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QColor>
#include <QString>
#include <QVector3D>
#include <QVector4D>

namespace TLV_Common {

// Conversions between QColor and the packed, vector and text forms used in
// option files, the controller protocol and the scene.
class TLV_COMMON_EXPORT CColorUtil
{
public:
    // Red in bits 31..24, green 23..16, blue 15..8, alpha 7..0.
    static QColor colorFromInt32(qint32 value);
    // The packed form of colorFromInt32; an invalid colour gives 0.
    static qint32 colorToInt32(const QColor& color);

    // "#rrggbbaa" in lower-case hexadecimal (opaque red is "#ff0000ff").
    static QString colorToRGBAString(const QColor& color);
    // "#rrggbb" in lower-case hexadecimal.
    static QString colorToRGBString(const QColor& color);
    // Reads "#rrggbbaa" leniently: the first character is skipped, a pair that
    // is missing or not hexadecimal reads as 0 (so "#rrggbb" has alpha 0).
    // A null or empty text gives the fallback.
    static QColor colorFromRGBAString(const QString& text, const QColor& fallback);

    // Components in 0..1; outside that range the colour is invalid.
    static QColor colorFromVector3D(const QVector3D& rgb);
    static QColor colorFromVector4D(const QVector4D& rgba);
    static QVector3D colorToVector3D(const QColor& color);
    static QVector4D colorToVector4D(const QColor& color);
};

} // namespace TLV_Common
