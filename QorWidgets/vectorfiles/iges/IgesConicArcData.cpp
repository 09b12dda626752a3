/*
 * Prints the numbers of a conic arc to the debug output by walking a table of labels and values.
 */
#include "QorWidgets/vectorfiles/iges/IgesConicArcData.h"

#include <QDebug>

void CIgesConicArcData::dump(const QString& prefix) const
{
    // Each label carries the %1 that arg() fills, so a further value needs one more row.
    const struct
    {
        const char* name;
        float value;
    } values[] = {{"   A  = %1", A},  {"   B  = %1", B},  {"   C  = %1", C},  {"   D  = %1", D},
                  {"   E  = %1", E},  {"   F  = %1", F},  {"   X1 = %1", X1}, {"   Y1 = %1", Y1},
                  {"   Z1 = %1", Z1}, {"   X2 = %1", X2}, {"   Y2 = %1", Y2}, {"   Z2 = %1", Z2}};
    qDebug().noquote() << prefix + QStringLiteral("ConicArcData:");
    for (const auto& v : values)
        qDebug().noquote() << prefix + QString::fromLatin1(v.name).arg(double(v.value));
}
