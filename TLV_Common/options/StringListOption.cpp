#include "TLV_Common/options/StringListOption.h"

#include <QVariant>

namespace TLV_Common {

CStringListOption::CStringListOption(const QString& group, const QString& key,
                                     const QStringList& defaultValue)
    : CGenericOption(group, key), m_Value(defaultValue), m_Default(defaultValue)
{
}

bool CStringListOption::hasDefaultValue() const
{
    return m_Value == m_Default;
}

void CStringListOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    m_Value = settings.value(key(), m_Default).toStringList();
    setClean();
}

void CStringListOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    settings.setValue(key(), m_Value);
    setClean();
}

void CStringListOption::setValue(const QStringList& value)
{
    if (value == m_Value)
        return;
    const QStringList oldValue = m_Value;
    m_Value = value;
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

const QStringList& CStringListOption::getValue() const
{
    return m_Value;
}

void CStringListOption::addValue(const QStringList& values)
{
    const QStringList oldValue = m_Value;
    for (const QString& value : values)
        if (!m_Value.contains(value))
            m_Value.append(value);
    if (m_Value.size() == oldValue.size())
        return;
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

void CStringListOption::addValue(const QString& value)
{
    if (m_Value.contains(value))
        return;
    const QStringList oldValue = m_Value;
    m_Value.append(value);
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

const QStringList& CStringListOption::getDefault() const
{
    return m_Default;
}

void CStringListOption::replaceValue(const QStringList& value)
{
    m_Value = value;
}

} // namespace TLV_Common
