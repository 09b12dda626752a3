#include "TLV_Common/options/IntegerVectorOption.h"

namespace TLV_Common {

CIntegerVectorOption::CIntegerVectorOption(const QString& group)
    : CGenericOption(group, QStringLiteral("Key"))
{
}

bool CIntegerVectorOption::hasDefaultValue() const
{
    return m_Values == m_Defaults;
}

void CIntegerVectorOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    for (int i = 0; i < m_Values.size(); ++i)
        m_Values[i] = settings.value(QString::number(i), m_Defaults.at(i)).toInt();
    setClean();
}

void CIntegerVectorOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    for (int i = 0; i < m_Values.size(); ++i)
        settings.setValue(QString::number(i), m_Values.at(i));
    setClean();
}

void CIntegerVectorOption::addValue(const int& value, const int& defaultValue)
{
    m_Values.append(value);
    m_Defaults.append(defaultValue);
}

int CIntegerVectorOption::count() const
{
    return m_Values.size();
}

int CIntegerVectorOption::getValueAt(const int& index) const
{
    return m_Values.value(index, 0);
}

int CIntegerVectorOption::getDefaultAt(const int& index) const
{
    return m_Defaults.value(index, 0);
}

void CIntegerVectorOption::setValueAt(const int& index, const int& value)
{
    if (index < 0 || index >= m_Values.size())
        return;
    m_Values[index] = value;
    emit valueChanged(this);
}

QList<int> CIntegerVectorOption::getValues() const
{
    return m_Values.toList();
}

bool CIntegerVectorOption::getValueAsBoolAt(const int& index) const
{
    return getValueAt(index) == 1;
}

bool CIntegerVectorOption::getDefaultAsBoolAt(const int& index) const
{
    return getDefaultAt(index) == 1;
}

void CIntegerVectorOption::setValueAsBoolAt(const int& index, const bool& value)
{
    setValueAt(index, value ? 1 : 0);
}

} // namespace TLV_Common
