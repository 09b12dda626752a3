#include "TLV_Common/options/ColorOption.h"

#include "TLV_Common/util/ColorUtil.h"

namespace TLV_Common {

CColorOption::CColorOption(const QString& group, const QString& key, QColor defaultValue)
    : CGenericOption(group, key), m_Value(defaultValue), m_Default(defaultValue)
{
}

bool CColorOption::hasDefaultValue() const
{
    return m_Value == m_Default;
}

void CColorOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    if (settings.contains(key()))
        m_Value = CColorUtil::colorFromRGBAString(settings.value(key()).toString(), m_Default);
    else
        m_Value = m_Default;
    setClean();
}

void CColorOption::write(QSettings& settings)
{
    if (!m_Value.isValid())
        return;
    makeGroupCurrent(settings);
    settings.setValue(key(), CColorUtil::colorToRGBAString(m_Value));
    setClean();
}

QColor CColorOption::getValue() const
{
    return m_Value;
}

QColor CColorOption::getDefault() const
{
    return m_Default;
}

void CColorOption::setValue(QColor value)
{
    if (value == m_Value)
        return;
    const QColor oldValue = m_Value;
    m_Value = value;
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

} // namespace TLV_Common
