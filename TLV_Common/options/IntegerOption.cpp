#include "TLV_Common/options/IntegerOption.h"

namespace TLV_Common {

CIntegerOption::CIntegerOption(const QString& group, const QString& key, int defaultValue)
    : CGenericOption(group, key), m_Value(defaultValue), m_Default(defaultValue)
{
}

bool CIntegerOption::hasDefaultValue() const
{
    return m_Value == m_Default;
}

void CIntegerOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    m_Value = settings.value(key(), m_Default).toInt();
    setClean();
}

void CIntegerOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    settings.setValue(key(), m_Value);
    setClean();
}

int CIntegerOption::getValue() const
{
    return m_Value;
}

int CIntegerOption::getDefault() const
{
    return m_Default;
}

void CIntegerOption::setValue(int value)
{
    if (value == m_Value)
        return;
    const int oldValue = m_Value;
    m_Value = value;
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

} // namespace TLV_Common
