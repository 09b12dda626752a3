/*
 * Keeps a named list of colour steps and turns a position into a colour by linear interpolation
 * between neighbouring steps. A step holds red, green and blue in x, y and z and its position in
 * w. The table functions sample lookupF at 256 positions and repack the colours as vectors or
 * bytes; nothing is cached, so each call computes its table anew. The steps are expected in order
 * of rising position, because the search stops at the first match.
 */
#include "TLV_Common/util/PaletteData.h"

namespace TLV_Common {

namespace {

constexpr int LookupTableSize = 256;

QColor opaqueColorOfStep(const QVector4D& step)
{
    // The w component is a position and not an alpha, so alpha is fixed at 1.
    return QColor::fromRgbF(double(step.x()), double(step.y()), double(step.z()), 1.0);
}

unsigned char truncatedByte(double component)
{
    // Cuts off instead of rounding: 0.5 gives 127.5 and so 127.
    return static_cast<unsigned char>(component * 255.0);
}

} // namespace

CPaletteData::CPaletteData(const QString& name, const QList<QVector4D>& colorSteps)
    : m_Name(name), m_ColorSteps(colorSteps)
{
}

QString CPaletteData::name() const
{
    return m_Name;
}

QList<QVector4D> CPaletteData::colorStepsF() const
{
    return m_ColorSteps;
}

QColor CPaletteData::lookupF(float position) const
{
    const int count = m_ColorSteps.size();
    if (count == 0)
        return QColor();
    if (count == 1)
        return opaqueColorOfStep(m_ColorSteps.first());

    // Looks for the first pair whose second step lies beyond the position. A position equal to a
    // step belongs to the pair that starts there, so of two steps at one position the later takes
    // over.
    for (int i = 0; i + 1 < count; ++i) {
        const QVector4D& next = m_ColorSteps.at(i + 1);
        if (!(next.w() > position))
            continue;
        const QVector4D& current = m_ColorSteps.at(i);
        const QColor c0 = opaqueColorOfStep(current);
        const QColor c1 = opaqueColorOfStep(next);
        const double w0 = double(current.w());
        const double w1 = double(next.w());
        // With steps at 0.2 and 0.6, position 0.3 gives 0.25. Position 0.1 gives -0.25, which
        // extrapolates backwards.
        const double fraction = (double(position) - w0) / (w1 - w0);
        const double red = c0.redF() + fraction * (c1.redF() - c0.redF());
        const double green = c0.greenF() + fraction * (c1.greenF() - c0.greenF());
        const double blue = c0.blueF() + fraction * (c1.blueF() - c0.blueF());
        // Extrapolation before the first step can leave 0..1; QColor would
        // make an extended-range colour of it, the palette an invalid one.
        if (red < 0.0 || red > 1.0 || green < 0.0 || green > 1.0 || blue < 0.0 || blue > 1.0)
            return QColor();
        return QColor::fromRgbF(red, green, blue, 1.0);
    }
    // Reached at or beyond the last step, whose colour then holds.
    return opaqueColorOfStep(m_ColorSteps.last());
}

QColor CPaletteData::lookup(quint8 index) const
{
    return lookupF(float(index) / 255.0f);
}

QVector<QColor> CPaletteData::lookupTableAsColors() const
{
    QVector<QColor> table;
    table.reserve(LookupTableSize);
    // Divided by 255 and not 256, so that the first entry falls on 0 and the last on 1.
    for (int i = 0; i < LookupTableSize; ++i)
        table.append(lookupF(float(double(i) / 255.0)));
    return table;
}

QVector<QVector3D> CPaletteData::lookupTableAsVectors() const
{
    QVector<QVector3D> table;
    table.reserve(LookupTableSize);
    for (const QColor& color : lookupTableAsColors())
        table.append(QVector3D(float(color.redF()), float(color.greenF()), float(color.blueF())));
    return table;
}

QVector<unsigned char> CPaletteData::lookupTableAsRGBValues() const
{
    QVector<unsigned char> bytes;
    bytes.reserve(LookupTableSize * 3);
    // An invalid colour reads as 0 in each component, so it adds three zero bytes and the table
    // keeps its 768.
    for (const QColor& color : lookupTableAsColors()) {
        bytes.append(truncatedByte(color.redF()));
        bytes.append(truncatedByte(color.greenF()));
        bytes.append(truncatedByte(color.blueF()));
    }
    return bytes;
}

QVector<unsigned char> CPaletteData::lookupTableAsBGRValues() const
{
    QVector<unsigned char> bytes;
    bytes.reserve(LookupTableSize * 3);
    for (const QColor& color : lookupTableAsColors()) {
        bytes.append(truncatedByte(color.blueF()));
        bytes.append(truncatedByte(color.greenF()));
        bytes.append(truncatedByte(color.redF()));
    }
    return bytes;
}

} // namespace TLV_Common
