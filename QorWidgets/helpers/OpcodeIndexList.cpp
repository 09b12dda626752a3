/*
 * Converts between separated text and a list of indices; parse() trims each part, so blanks after
 * the commas do no harm.
 */
#include "QorWidgets/helpers/OpcodeIndexList.h"

#include <QStringList>

namespace OpcodeIndexList {

QList<quint32> parse(const QString& text)
{
    QList<quint32> indices;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // A negative number or one beyond 32 bits also clears ok: "7, -1, 9" gives 7 and 9.
        const uint value = part.trimmed().toUInt(&ok);
        if (ok)
            indices << quint32(value);
    }
    return indices;
}

QString format(const QList<quint32>& indices, const QString& separator)
{
    QStringList parts;
    parts.reserve(indices.size());
    for (quint32 index : indices)
        parts << QString::number(index);
    return parts.join(separator);
}

} // namespace OpcodeIndexList
