#include "TLV_Common/options/FloatVectorOption.h"

namespace TLV_Common {

CFloatVectorOption::CFloatVectorOption(const QString& group)
    : CGenericOption(group, QStringLiteral("Key"))
{
}

bool CFloatVectorOption::hasDefaultValue() const
{
    return m_Values == m_Defaults;
}

void CFloatVectorOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    for (int i = 0; i < m_Values.size(); ++i)
        m_Values[i] = settings.value(QString::number(i), m_Defaults.at(i)).toDouble();
    setClean();
}

void CFloatVectorOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    for (int i = 0; i < m_Values.size(); ++i)
        settings.setValue(QString::number(i), m_Values.at(i));
    setClean();
}

void CFloatVectorOption::addValue(const double& value, const double& defaultValue)
{
    m_Values.append(value);
    m_Defaults.append(defaultValue);
}

int CFloatVectorOption::count() const
{
    return m_Values.size();
}

double CFloatVectorOption::getValueAt(const int& index) const
{
    return m_Values.value(index, 0.0);
}

double CFloatVectorOption::getDefaultAt(const int& index) const
{
    return m_Defaults.value(index, 0.0);
}

void CFloatVectorOption::setValueAt(const int& index, const double& value)
{
    if (index < 0 || index >= m_Values.size())
        return;
    m_Values[index] = value;
    emit valueChanged(this);
}

QList<double> CFloatVectorOption::getValues() const
{
    return m_Values.toList();
}

} // namespace TLV_Common
