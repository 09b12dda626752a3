#include "TLV_Common/options/StringOption.h"

namespace TLV_Common {

CStringOption::CStringOption(const QString& group, const QString& key, QString defaultValue)
    : CGenericOption(group, key), m_Value(defaultValue), m_Default(defaultValue)
{
}

bool CStringOption::hasDefaultValue() const
{
    return m_Value == m_Default;
}

void CStringOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    m_Value = settings.value(key(), m_Default).toString();
    setClean();
}

void CStringOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    settings.setValue(key(), m_Value);
    setClean();
}

QString CStringOption::getValue() const
{
    return m_Value;
}

QString CStringOption::getDefault() const
{
    return m_Default;
}

void CStringOption::setValue(QString value)
{
    if (value == m_Value)
        return;
    const QString oldValue = m_Value;
    m_Value = value;
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

} // namespace TLV_Common
