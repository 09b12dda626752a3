/*
 * Converts one drill state between its nine numbers and text: a STATE element and a
 * semicolon-separated line, both read and written, and an HTML tool tip. The readers and writers
 * keep the column order of attributeNames(), and both writers format through numberText(). Column
 * 1 changes unit on the way, times 1000 when read and divided by 1000 when written. A reader
 * returns null for text it refuses; otherwise the caller owns the new item.
 */
#include "QorWidgets/tables/PrecessionDrillItem.h"

#include "TLV_Common/util/MathUtil.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <cmath>

using TLV_Common::CMathUtil;

namespace {

const QString g_StateStart = QStringLiteral("<STATE");

double readNumber(const QString& text)
{
    return CMathUtil::stringToDouble(text, QLocale::c());
}

bool isNameChar(QChar c)
{
    return !c.isSpace() && c != QLatin1Char('=') && c != QLatin1Char('/') && c != QLatin1Char('>')
           && c != QLatin1Char('"') && c != QLatin1Char('\'');
}

struct Attribute
{
    // Tells a missing attribute from one with an empty value; fromStateElement() derives the
    // calculated flag from it.
    bool present = false;
    QString value; // empty unless double-quoted
};

// Attributes of a state element by lower-case name, first occurrence kept.
// Values are skipped as a whole, so a name inside a value is never taken.
QHash<QString, Attribute> parseAttributes(const QString& element)
{
    QHash<QString, Attribute> result;
    const int n = element.size();
    int pos = g_StateStart.size();
    while (pos < n) {
        if (!isNameChar(element.at(pos))) {
            ++pos;
            continue;
        }
        const int nameStart = pos;
        while (pos < n && isNameChar(element.at(pos)))
            ++pos;
        const QString name = element.mid(nameStart, pos - nameStart).toLower();
        int p = pos;
        while (p < n && element.at(p).isSpace())
            ++p;
        Attribute attribute;
        attribute.present = true;
        if (p < n && element.at(p) == QLatin1Char('=')) {
            ++p;
            while (p < n && element.at(p).isSpace())
                ++p;
            if (p < n && (element.at(p) == QLatin1Char('"') || element.at(p) == QLatin1Char('\''))) {
                const QChar quote = element.at(p);
                const int close = element.indexOf(quote, p + 1);
                // An unclosed quote ends the scan; the attribute is still recorded, with no value.
                if (close < 0) {
                    pos = n;
                } else {
                    // A single-quoted value is skipped like a double-quoted one but not kept.
                    if (quote == QLatin1Char('"'))
                        attribute.value = element.mid(p + 1, close - p - 1);
                    pos = close + 1;
                }
            } else {
                pos = p;
            }
        }
        if (!result.contains(name))
            result.insert(name, attribute);
    }
    return result;
}

} // namespace

const std::array<const char*, CPrecessionDrillItem::ValueCount>& CPrecessionDrillItem::attributeNames()
{
    static const std::array<const char*, ValueCount> names{{"revs", "rad1", "pha1", "rot1", "rad2", "pha2", "rot2", "z", "a"}};
    return names;
}

QString CPrecessionDrillItem::numberText(double value)
{
    // Infinities and NaN have no exponent part to take apart.
    if (!std::isfinite(value))
        return QString::number(value, 'g', 15);
    // Qt's number formatting is always the C locale.
    const QString scientific = QString::number(value, 'e', 14);
    const int e = scientific.indexOf(QLatin1Char('e'));
    // The exponent is read from the rounded text, so a carry from rounding to 15 digits is already
    // in it.
    const int exponent = scientific.mid(e + 1).toInt();
    auto trimZeros = [](QString digits) {
        // Without the test for a point, a whole number such as 180 would lose its zero.
        if (digits.contains(QLatin1Char('.'))) {
            while (digits.endsWith(QLatin1Char('0')))
                digits.chop(1);
            if (digits.endsWith(QLatin1Char('.')))
                digits.chop(1);
        }
        return digits;
    };
    if (exponent < -4 || exponent >= 6)
        return trimZeros(scientific.left(e)) + scientific.mid(e);
    // 14 - exponent decimals make 15 significant digits: 0.25 has exponent -1, gets 15 decimals
    // and is trimmed back to 0.25. 1234567 has exponent 6 and has already left above as
    // 1.234567e+06.
    return trimZeros(QString::number(value, 'f', 14 - exponent));
}

// Unlike fromStateElement() this does not trim: text with a leading space gives an empty result.
QString CPrecessionDrillItem::attributeValue(const QString& element, const QString& name)
{
    if (!element.startsWith(g_StateStart))
        return QString();
    return parseAttributes(element).value(name.toLower()).value;
}

CPrecessionDrillItem* CPrecessionDrillItem::fromStateElement(const QString& text)
{
    const QString element = text.trimmed();
    if (!element.startsWith(g_StateStart))
        return nullptr;
    const QHash<QString, Attribute> attributes = parseAttributes(element);
    auto* item = new CPrecessionDrillItem;
    for (int c = 0; c < ValueCount; ++c) {
        const Attribute attribute = attributes.value(QLatin1String(attributeNames()[c]));
        double v = readNumber(attribute.value);
        // Millimetres to micrometres: a rad1 of "0.25" is held as 250.
        if (c == 1)
            v *= 1000.0;
        item->m_values[c] = v;
        // An absent attribute marks a calculated value, the counterpart of toStateElement()
        // leaving it out.
        item->m_calculated[c] = !attribute.present;
    }
    // Without zm or am in the element these texts become empty; the defaults of a new item do not
    // stay.
    item->m_zm = attributes.value(QStringLiteral("zm")).value;
    item->m_am = attributes.value(QStringLiteral("am")).value;
    item->m_add1 = readNumber(attributes.value(QStringLiteral("add1")).value);
    item->m_add2 = attributes.value(QStringLiteral("add2")).value;
    return item;
}

CPrecessionDrillItem* CPrecessionDrillItem::fromCsvLine(const QString& text)
{
    const QStringList fields = text.trimmed().split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    qDebug() << fields.size() << fields;
    // toCsvLine() ends with a semicolon, so its own lines split into ten fields; what follows the
    // ninth is ignored.
    if (fields.size() < ValueCount)
        return nullptr;
    auto* item = new CPrecessionDrillItem;
    for (int c = 0; c < ValueCount; ++c)
        item->m_values[c] = readNumber(fields.at(c)) * (c == 1 ? 1000.0 : 1.0);
    // Empties the defaults, as a state element without zm and am does.
    item->m_zm.clear();
    item->m_am.clear();
    return item;
}

QString CPrecessionDrillItem::toStateElement(bool honourCalculated) const
{
    QString element = g_StateStart;
    for (int c = 0; c < ValueCount; ++c) {
        if (honourCalculated && m_calculated[c])
            continue;
        element += QLatin1Char(' ') + QLatin1String(attributeNames()[c]) + QStringLiteral("=\"")
                   + numberText(c == 1 ? m_values[c] / 1000.0 : m_values[c]) + QLatin1Char('"');
    }
    return element + QStringLiteral("/>");
}

// Calculated cells are written with their stored number; the line has no place for the flag.
QString CPrecessionDrillItem::toCsvLine() const
{
    QString line;
    for (int c = 0; c < ValueCount; ++c)
        line += numberText(c == 1 ? m_values[c] / 1000.0 : m_values[c]) + QLatin1Char(';');
    return line + QLatin1Char('\n');
}

QString CPrecessionDrillItem::toolTipTable() const
{
    // The first arg() call fills %1 to %9, the second %10 and %11. m_add2 is free text, so it is
    // escaped to keep a "<" in it from being read as markup.
    const QString form = QCoreApplication::translate(
        "CPrecessionDrillModel",
        "<table><tr><td><b>Revolution&nbsp;&nbsp;</b></td><td>%1</td></tr><tr><td><b>Radius1</b></td><td>%2\u00b5m</td></tr>"
        "<tr><td><b>Phase1</b></td><td>%3&deg;</td></tr><tr><td><b>Rotation1</b></td><td>%4&deg;</td></tr>"
        "<tr><td><b>Radius2</b></td><td>%5%</td></tr><tr><td><b>Phase2</b></td><td>%6&deg;</td></tr>"
        "<tr><td><b>Rotation2</b></td><td>%7&deg;</td></tr><tr><td><b>Z</b></td><td>%8%</td></tr>"
        "<tr><td><b>Aux</b></td><td>%9%</td></tr><tr><td><b>ADD1</b></td><td>%10%</td></tr>"
        "<tr><td><b>ADD2</b></td><td>%11%</td></tr></table>");
    auto g = [](double v) { return QString::number(v, 'g', 6); };
    // Multi-argument arg() fills every marker in one pass, so a "%" inside a
    // value is never taken for a marker.
    return form.arg(g(m_values[0]), g(m_values[1]), g(m_values[2]), g(m_values[3]), g(m_values[4]), g(m_values[5]),
                    g(m_values[6]), g(m_values[7]), g(m_values[8]))
        .arg(g(m_add1), m_add2.toHtmlEscaped());
}
