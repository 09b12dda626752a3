#include "TLV_Common/options/FontOption.h"

#include <QVariant>

namespace TLV_Common {

CFontOption::CFontOption(const QString& group, const QString& key, const QFont& defaultValue)
    : CGenericOption(group, key), m_Value(defaultValue), m_Default(defaultValue)
{
}

bool CFontOption::hasDefaultValue() const
{
    return m_Value == m_Default;
}

void CFontOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    QVariant stored = settings.value(key(), QVariant::fromValue(m_Default));
    if (stored.userType() == QMetaType::QFont || stored.convert(QMetaType::QFont))
        m_Value = stored.value<QFont>();
    else
        m_Value = QFont();
    setClean();
}

void CFontOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    settings.setValue(key(), QVariant::fromValue(m_Value));
    setClean();
}

QFont CFontOption::getValue() const
{
    return m_Value;
}

QFont CFontOption::getDefault() const
{
    return m_Default;
}

void CFontOption::setValue(const QFont& value)
{
    if (value == m_Value)
        return;
    const QFont oldValue = m_Value;
    m_Value = value;
    setDirty();
    emit valueChanged(this, m_Value, oldValue);
}

} // namespace TLV_Common
