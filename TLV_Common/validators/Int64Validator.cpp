#include "TLV_Common/validators/Int64Validator.h"

#include "TLV_Common/validators/IncrementPrefix.h"

#include <algorithm>
#include <limits>

namespace TLV_Common {

namespace {

qint64 parseInt64(const QString& text, bool* ok)
{
    return withoutIncrementPrefix(text).toLongLong(ok, 10);
}

} // namespace

CInt64Validator::CInt64Validator(QObject* parent)
    : CInt64Validator(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), parent)
{
}

CInt64Validator::CInt64Validator(qint64 bottom, qint64 top, QObject* parent)
    : QValidator(parent), m_Bottom(bottom), m_Top(top)
{
}

qint64 CInt64Validator::bottom() const
{
    return m_Bottom;
}

qint64 CInt64Validator::top() const
{
    return m_Top;
}

void CInt64Validator::setBottom(qint64 bottom)
{
    m_Bottom = bottom;
}

void CInt64Validator::setTop(qint64 top)
{
    m_Top = top;
}

bool CInt64Validator::isRelative() const
{
    return m_Relative;
}

void CInt64Validator::setRelative(bool relative)
{
    m_Relative = relative;
}

void CInt64Validator::setRange(qint64 bottom, qint64 top)
{
    m_Bottom = bottom;
    m_Top = std::max(bottom, top);
}

QValidator::State CInt64Validator::validate(QString& input, int& /*position*/) const
{
    if (m_Relative)
        return validateRelative(input);

    const QString text = input.trimmed();
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
        return Intermediate;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || value < m_Bottom || value > m_Top)
        return Invalid;
    return Acceptable;
}

QValidator::State CInt64Validator::validateRelative(const QString& input) const
{
    const QString text = input.trimmed();
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")
        || text == QLatin1String("--") || text == QLatin1String("++"))
        return Intermediate;
    bool ok = false;
    const qint64 value = parseInt64(text, &ok);
    if (!ok || value < m_Bottom || value > m_Top)
        return Invalid;
    return Acceptable;
}

void CInt64Validator::fixup(QString& input) const
{
    QString probe = input;
    int position = 0;
    if (input.isEmpty() || validate(probe, position) != Intermediate)
        return;

    bool ok = false;
    qint64 value = parseInt64(input, &ok);
    if (!ok)
        value = 0;
    value = std::min(std::max(value, m_Bottom), m_Top);
    input = QString::number(value);
}

} // namespace TLV_Common
