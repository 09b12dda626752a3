#include "TLV_Common/validators/DoubleValidator.h"

#include "TLV_Common/validators/IncrementPrefix.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace TLV_Common {

namespace {

const QLatin1Char Point('.');
const QLatin1Char Comma(',');

int separatorCount(const QString& text)
{
    return text.count(Point) + text.count(Comma);
}

double parseDouble(const QString& text, bool* ok)
{
    return QLocale::c().toDouble(withoutIncrementPrefix(text), ok);
}

bool isPartialPoint(const QString& text)
{
    return text == QLatin1String(".") || text.startsWith(Point) || text.endsWith(Point);
}

} // namespace

CDoubleValidator::CDoubleValidator(QObject* parent)
    : CDoubleValidator(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(),
                       parent)
{
}

CDoubleValidator::CDoubleValidator(double bottom, double top, QObject* parent)
    : QValidator(parent), m_Bottom(bottom), m_Top(top)
{
}

double CDoubleValidator::bottom() const
{
    return m_Bottom;
}

double CDoubleValidator::top() const
{
    return m_Top;
}

void CDoubleValidator::setBottom(double bottom)
{
    m_Bottom = bottom;
}

void CDoubleValidator::setTop(double top)
{
    m_Top = top;
}

bool CDoubleValidator::isRelative() const
{
    return m_Relative;
}

void CDoubleValidator::setRelative(bool relative)
{
    m_Relative = relative;
}

void CDoubleValidator::setRange(double bottom, double top)
{
    m_Bottom = bottom;
    m_Top = std::max(bottom, top);
}

QValidator::State CDoubleValidator::validate(QString& input, int& position) const
{
    if (m_Relative)
        return validateRelative(input, position);

    if (separatorCount(input) > 1)
        return Invalid;
    input.replace(Comma, Point);
    if (input.isEmpty())
        return Intermediate;
    if (input == QLatin1String("-") || input == QLatin1String("+") || isPartialPoint(input))
        return Intermediate;

    bool ok = false;
    const double value = QLocale::c().toDouble(input, &ok);
    if (!ok)
        return Invalid;
    // Not-a-number fails both comparisons and so stays Intermediate.
    return (m_Bottom <= value && value <= m_Top) ? Acceptable : Intermediate;
}

QValidator::State CDoubleValidator::validateRelative(QString& input, int& /*position*/) const
{
    if (input.isEmpty())
        return Intermediate;
    if (separatorCount(input) > 1)
        return Invalid;
    input.replace(Comma, Point);
    if (input == QLatin1String("-") || input == QLatin1String("+") || input == QLatin1String("--")
        || input == QLatin1String("++") || isPartialPoint(input))
        return Intermediate;

    bool ok = false;
    const double value = parseDouble(input, &ok);
    if (!ok)
        return Invalid;
    return (m_Bottom <= value && value <= m_Top) ? Acceptable : Intermediate;
}

void CDoubleValidator::fixup(QString& input) const
{
    QString probe = input;
    int position = 0;
    if (input.isEmpty() || validate(probe, position) != Intermediate)
        return;

    QString text = input;
    text.replace(Comma, Point);
    bool ok = false;
    double value = parseDouble(text, &ok);
    if (!ok)
        value = 0.0;
    if (value < m_Bottom)
        value = m_Bottom;
    if (value > m_Top)
        value = m_Top;
    input = QString::number(value, 'g', 6);
}

} // namespace TLV_Common
