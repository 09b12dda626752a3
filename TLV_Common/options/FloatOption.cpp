#include "TLV_Common/options/FloatOption.h"

#include "TLV_Common/util/MathUtil.h"

namespace TLV_Common {

CFloatOption::CFloatOption(const QString& group, const QString& key, double defaultValue)
    : CGenericOption(group, key), m_Value(defaultValue), m_Default(defaultValue)
{
}

bool CFloatOption::hasDefaultValue() const
{
    return m_Value == m_Default;
}

void CFloatOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    m_Value = settings.value(key(), m_Default).toDouble();
    setClean();
}

void CFloatOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    settings.setValue(key(), m_Value);
    setClean();
}

double CFloatOption::getValue() const
{
    return m_Value;
}

double CFloatOption::getDefault() const
{
    return m_Default;
}

void CFloatOption::setValue(double value)
{
    if (!CMathUtil::isNotEqual(m_Value, value))
        return;
    const double oldValue = m_Value;
    m_Value = value;
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

} // namespace TLV_Common
