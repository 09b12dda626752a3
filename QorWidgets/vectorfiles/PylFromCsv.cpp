/*
 * Turns a CSV text file into raw-lines words, one row at a time. Each usable row may add a pen
 * selection and then a command word with three coordinates. The words gather in a local vector and
 * reach the caller's bytes in one append at the end, so a file that is missing or can't be opened
 * leaves those bytes alone. Rows that are empty, too short or of another kind add no point.
 */
#include "QorWidgets/vectorfiles/PylFromCsv.h"
#include "QorWidgets/vectorfiles/RawLinesWords.h"

#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/util/MathUtil.h"

#include <QFile>
#include <QLocale>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using QorRawLines::appendFloat;
using QorRawLines::penSelectWord;
// Lies outside the accepted pens 0 to 32, so a pen that follows it counts as a change.
constexpr unsigned short noPen = 0xFFFF;

// Text that is no number, and a non-finite one, reads as 0: no NaN or
// infinity may reach the raw-lines data.
float coordinate(const QStringRef& text)
{
    const float value = TLV_Common::CMathUtil::stringToFloat(text, QLocale::c());
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

CPylFromCsv::CPylFromCsv(int byteOrder, QObject* parent)
    : CPylConverterBase(byteOrder, parent)
{
}

CPylFromCsv::~CPylFromCsv() = default;

bool CPylFromCsv::convert(const QString& fileName, QByteArray& data)
{
    m_messages.clear();
    m_messages << fileNameLine(fileName);
    QFile file(fileName);
    if (!file.exists()) {
        m_messages << QStringLiteral("   File not found.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_messages << QStringLiteral("   Error opening file.");
        return false;
    }

    std::vector<unsigned short> words;
    unsigned short lastPen = noPen;
    quint64 pointCount = 0;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Empty parts stay so that the columns keep their index: in "M;;2" the 2 is still y, and
        // the empty x reads as 0.
        const QVector<QStringRef> fields = line.splitRef(m_separator, Qt::KeepEmptyParts);
        if (fields.size() < 3)
            continue;

        const int signedPen = fields.size() >= 5 ? fields[4].toInt() : -1;
        if (signedPen >= 0 && signedPen <= 32) {
            const unsigned short pen = static_cast<unsigned short>(fields[4].toUInt());
            // Rows with pens 3, 3 and 5 get two selections, ahead of the first and the third.
            if (pen != noPen && (pointCount == 0 || pen != lastPen)) {
                words.push_back(penSelectWord);
                words.push_back(pen);
            }
            lastPen = pen;
        } else {
            lastPen = noPen;
        }

        unsigned short command = 0;
        if (fields[0] == QLatin1String("M"))
            command = 0x7426;
        else if (fields[0] == QLatin1String("L"))
            command = 0x7427;
        else if (fields[0] == QLatin1String("D"))
            command = 0x742A;
        else
            continue;

        // The top digit, 7, is the length in words: the command and two for each float.
        words.push_back(command);
        appendFloat(words, coordinate(fields[1]));
        appendFloat(words, coordinate(fields[2]));
        appendFloat(words, fields.size() >= 4 ? coordinate(fields[3]) : 0.0f);
        ++pointCount;
    }
    file.close();

    QByteArray bytes;
    CRawLinesHelper::convertFromUint16VectorToByteArray(words, bytes);
    data.append(bytes);
    return true;
}
