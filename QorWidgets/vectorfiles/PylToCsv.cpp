/*
 * Renders raw-lines data as CSV text and saves it. The bytes are brought to host order, parsed
 * into a CRawLines and walked element by element, each point becoming one row. The row pieces
 * carry their own leading separator, so a missing pen leaves no empty column behind.
 */
#include "QorWidgets/vectorfiles/PylToCsv.h"

#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/util/MathUtil.h"
#include "Vectane/collections/DotCollection.h"
#include "Vectane/collections/SubPath.h"
#include "Vectane/document/RawLines.h"

#include <QLocale>

CPylToCsv::CPylToCsv(int byteOrder, QObject* parent)
    : CPylConverterBase(byteOrder, parent)
{
}

CPylToCsv::~CPylToCsv() = default;

bool CPylToCsv::convert(QByteArray data, const QString& fileName)
{
    const QByteArray text = toCsv(data);
    return saveFile(fileName, text);
}

// Takes the bytes by value because the swap works in place; the caller's array keeps its order.
QByteArray CPylToCsv::toCsv(QByteArray data)
{
    m_messages.clear();
    // Only 4321 swaps; an odd last byte then forms a word with a zero byte.
    CRawLinesHelper::convertFromControllerEndianess(m_byteOrder, data);
    Vectane::TWords words;
    CRawLinesHelper::convertFromByteArrayToUint16Vector(data, words);
    Vectane::CRawLines rawLines;
    rawLines.setBinaryRawLinesData(words);

    QByteArray text;
    for (auto it = rawLines.cbegin(); it != rawLines.cend(); ++it) {
        if (const auto* subPath = dynamic_cast<const Vectane::CSubPath*>(*it)) {
            bool first = true;
            for (auto line = subPath->cbegin(); line != subPath->cend(); ++line) {
                // A subpath stores lines, not points: the first gives its start as "M" and its end
                // as "L", the later ones just their end. Two lines make three rows, an empty
                // subpath none.
                if (first)
                    text += row('M', line->getPosition(), line->getPenNumber());
                first = false;
                text += row('L', line->getEndPosition(), line->getPenNumber());
            }
        } else if (const auto* dots = dynamic_cast<const Vectane::CDotCollection*>(*it)) {
            for (auto dot = dots->cbegin(); dot != dots->cend(); ++dot)
                text += row('D', dot->getPosition(), dot->getPenNumber());
        }
    }
    return text;
}

QString CPylToCsv::coordinateText(const Vectane::TPoint& point) const
{
    const QLocale c = QLocale::c();
    QString text;
    for (int i = 0; i < 3; ++i)
        text += m_separator + TLV_Common::CMathUtil::floatToString(point(i), m_precision, c);
    return text;
}

QString CPylToCsv::penText(unsigned short pen) const
{
    // Without a pen the row ends after z and has four fields, which CPylFromCsv reads as no pen.
    return pen == Vectane::NO_PEN ? QString() : m_separator + QString::number(pen);
}

QByteArray CPylToCsv::row(char kind, const Vectane::TPoint& point, unsigned short pen) const
{
    QString text = QLatin1Char(kind) + coordinateText(point) + penText(pen) + QLatin1Char('\n');
    // Runs over the finished row: the kind, the separator and the pen hold no point, so just the
    // decimals change, 1.5 to 1,5.
    if (m_decimalChar != QString(QLocale::c().decimalPoint()))
        text.replace(QLatin1Char('.'), m_decimalChar);
    return text.toUtf8();
}
