#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVector>
#include <QVector3D>
#include <QVector4D>

namespace TLV_Common {

// A named colour palette: colour steps with red, green and blue in x, y, z
// (0..1) and the step's position along the palette in w (0..1), in ascending
// order of position. Positions between steps are interpolated linearly; every
// colour a palette yields is opaque.
class TLV_COMMON_EXPORT CPaletteData
{
public:
    CPaletteData(const QString& name, const QList<QVector4D>& colorSteps);

    QString name() const;
    QList<QVector4D> colorStepsF() const;

    // The colour at 'position'. Positions at or past the last step (and NaN)
    // give the last step's colour; positions before the first step are
    // extrapolated from the first segment and may give an invalid colour.
    // A palette without steps gives an invalid colour.
    QColor lookupF(float position) const;
    // lookupF at index / 255.
    QColor lookup(quint8 index) const;

    // 256 entries, entry i being lookupF at i / 255.
    QVector<QColor> lookupTableAsColors() const;
    QVector<QVector3D> lookupTableAsVectors() const;
    // 768 bytes: red, green, blue of each entry, component × 255 truncated.
    QVector<unsigned char> lookupTableAsRGBValues() const;
    // The same bytes with each entry in the order blue, green, red.
    QVector<unsigned char> lookupTableAsBGRValues() const;

private:
    QString m_Name;
    QList<QVector4D> m_ColorSteps;
};

} // namespace TLV_Common
