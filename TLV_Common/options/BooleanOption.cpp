#include "TLV_Common/options/BooleanOption.h"

namespace TLV_Common {

CBooleanOption::CBooleanOption(const QString& group, const QString& key, bool defaultValue)
    : CGenericOption(group, key), m_Value(defaultValue), m_Default(defaultValue)
{
}

bool CBooleanOption::hasDefaultValue() const
{
    return m_Value == m_Default;
}

void CBooleanOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    m_Value = settings.value(key(), m_Default).toBool();
    setClean();
}

void CBooleanOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    settings.setValue(key(), m_Value);
    setClean();
}

bool CBooleanOption::getValue() const
{
    return m_Value;
}

bool CBooleanOption::getDefault() const
{
    return m_Default;
}

void CBooleanOption::setValue(bool value)
{
    if (value == m_Value)
        return;
    const bool oldValue = m_Value;
    m_Value = value;
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

} // namespace TLV_Common
