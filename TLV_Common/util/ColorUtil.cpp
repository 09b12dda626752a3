/*
 * Converts QColor to and from a packed 32-bit integer, hexadecimal text and float vectors. Nothing
 * is stored, so calls need no order. Text is written through twoHexDigits and read back through
 * hexPair, which relies on hexDigit to reject a character; vectors pass isUnitRange before they
 * reach QColor. Input that does not fit raises no error but turns into 0, the fallback or an
 * invalid colour.
 */
#include "TLV_Common/util/ColorUtil.h"

namespace TLV_Common {

namespace {

int hexDigit(QChar character)
{
    // The ranges are ASCII, so a digit of another script gives -1 although QChar would class it as
    // a digit.
    const ushort code = character.unicode();
    if (code >= '0' && code <= '9')
        return code - '0';
    if (code >= 'a' && code <= 'f')
        return code - 'a' + 10;
    if (code >= 'A' && code <= 'F')
        return code - 'A' + 10;
    return -1;
}

// The byte written as two hexadecimal digits at 'position'; 0 when the pair
// is cut short or holds anything but hexadecimal digits.
int hexPair(const QString& text, int position)
{
    // Both characters must exist: in "#ff0" the pair at 3 gives 3 + 1 >= 4 and reads as 0.
    if (position + 1 >= text.size())
        return 0;
    const int high = hexDigit(text.at(position));
    const int low = hexDigit(text.at(position + 1));
    if (high < 0 || low < 0)
        return 0;
    return high * 16 + low;
}

// QColor turns components outside 0..1 into an extended-range colour; the
// option files and palettes know only plain 8-bit colours, so such input
// gives an invalid colour instead.
bool isUnitRange(double component)
{
    // Not-a-number fails the comparison and so counts as outside.
    return component >= 0.0 && component <= 1.0;
}

QString twoHexDigits(int value)
{
    return QStringLiteral("%1").arg(value & 0xff, 2, 16, QLatin1Char('0'));
}

} // namespace

QColor CColorUtil::colorFromInt32(qint32 value)
{
    const quint32 bits = static_cast<quint32>(value);
    return QColor(int((bits >> 24) & 0xff), int((bits >> 16) & 0xff), int((bits >> 8) & 0xff),
                  int(bits & 0xff));
}

qint32 CColorUtil::colorToInt32(const QColor& color)
{
    // An invalid QColor still reports an alpha of 255, so without this check it would pack as
    // opaque black.
    if (!color.isValid())
        return 0;
    // Shifted as unsigned because a red of 128 or more reaches the sign bit: opaque red packs to
    // 0xff0000ff, which is -16776961 as qint32.
    const quint32 bits = (quint32(color.red()) << 24) | (quint32(color.green()) << 16)
                         | (quint32(color.blue()) << 8) | quint32(color.alpha());
    return static_cast<qint32>(bits);
}

QString CColorUtil::colorToRGBAString(const QColor& color)
{
    return QStringLiteral("#%1%2%3%4")
        .arg(twoHexDigits(color.red()), twoHexDigits(color.green()), twoHexDigits(color.blue()),
             twoHexDigits(color.alpha()));
}

QString CColorUtil::colorToRGBString(const QColor& color)
{
    return QStringLiteral("#%1%2%3")
        .arg(twoHexDigits(color.red()), twoHexDigits(color.green()), twoHexDigits(color.blue()));
}

QColor CColorUtil::colorFromRGBAString(const QString& text, const QColor& fallback)
{
    if (text.isEmpty())
        return fallback;
    // Characters after position 8 are ignored.
    return QColor(hexPair(text, 1), hexPair(text, 3), hexPair(text, 5), hexPair(text, 7));
}

QColor CColorUtil::colorFromVector3D(const QVector3D& rgb)
{
    if (!isUnitRange(rgb.x()) || !isUnitRange(rgb.y()) || !isUnitRange(rgb.z()))
        return QColor();
    return QColor::fromRgbF(double(rgb.x()), double(rgb.y()), double(rgb.z()), 1.0);
}

QColor CColorUtil::colorFromVector4D(const QVector4D& rgba)
{
    if (!isUnitRange(rgba.x()) || !isUnitRange(rgba.y()) || !isUnitRange(rgba.z())
        || !isUnitRange(rgba.w()))
        return QColor();
    return QColor::fromRgbF(double(rgba.x()), double(rgba.y()), double(rgba.z()), double(rgba.w()));
}

QVector3D CColorUtil::colorToVector3D(const QColor& color)
{
    // Alpha is dropped, so a way back through colorFromVector3D gives an opaque colour.
    return QVector3D(float(color.redF()), float(color.greenF()), float(color.blueF()));
}

QVector4D CColorUtil::colorToVector4D(const QColor& color)
{
    return QVector4D(float(color.redF()), float(color.greenF()), float(color.blueF()),
                     float(color.alphaF()));
}

} // namespace TLV_Common
