/*
 * Splits a text at its opening brackets into section bodies and turns the key=value lines of such
 * a body into numbers.
 */
#include "Veltrano3/wizard/MeasureTextSections.h"

namespace MeasureTextSections {

QStringList sections(const QString& text, const std::vector<std::pair<QString, QString>>& prefixAndMarker)
{
    QStringList bodies;
    for (size_t i = 0; i < prefixAndMarker.size(); ++i)
        bodies << QString();
    const QStringList pieces = text.split(QLatin1Char('['), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece.trimmed().isEmpty())
            continue;
        for (size_t i = 0; i < prefixAndMarker.size(); ++i) {
            // The first matching prefix takes the piece, so a prefix that begins with another one
            // has to stand before it in the list.
            if (!piece.startsWith(prefixAndMarker[i].first, Qt::CaseInsensitive))
                continue;
            QString body = piece;
            body.remove(prefixAndMarker[i].second, Qt::CaseInsensitive);
            bodies[int(i)] = body;
            break;
        }
    }
    return bodies;
}

QVector<double> values(const QString& section, const std::function<void()>& malformed)
{
    QVector<double> result;
    const QStringList lines = section.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char('='), Qt::SkipEmptyParts);
        if (parts.size() == 2) {
            // QString's conversion is the C locale's; text that is no number gives 0.
            result << parts.at(1).toDouble();
        } else {
            if (malformed)
                malformed();
            // The 0.0 keeps later values at the position of their line: the lines a=1.5, b and c=2
            // give 1.5, 0 and 2, with one call of malformed.
            result << 0.0;
        }
    }
    return result;
}

} // namespace MeasureTextSections
