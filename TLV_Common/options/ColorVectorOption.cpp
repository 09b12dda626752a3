#include "TLV_Common/options/ColorVectorOption.h"

#include "TLV_Common/util/ColorUtil.h"

namespace TLV_Common {

CColorVectorOption::CColorVectorOption(const QString& group)
    : CGenericOption(group, QStringLiteral("Key"))
{
}

bool CColorVectorOption::hasDefaultValue() const
{
    return m_Values == m_Defaults;
}

void CColorVectorOption::read(QSettings& settings)
{
    makeGroupCurrent(settings);
    for (int i = 0; i < m_Values.size(); ++i) {
        const QString entry = QString::number(i);
        if (settings.contains(entry))
            m_Values[i] = CColorUtil::colorFromRGBAString(settings.value(entry).toString(), m_Defaults.at(i));
        else
            m_Values[i] = m_Defaults.at(i);
    }
    setClean();
}

void CColorVectorOption::write(QSettings& settings)
{
    makeGroupCurrent(settings);
    for (int i = 0; i < m_Values.size(); ++i)
        settings.setValue(QString::number(i), CColorUtil::colorToRGBAString(m_Values.at(i)));
    setClean();
}

void CColorVectorOption::addValue(const QColor& value, const QColor& defaultValue)
{
    m_Values.append(value);
    m_Defaults.append(defaultValue);
}

int CColorVectorOption::count() const
{
    return m_Values.size();
}

QColor CColorVectorOption::getValueAt(const int& index) const
{
    return m_Values.value(index);
}

QColor CColorVectorOption::getDefaultAt(const int& index) const
{
    return m_Defaults.value(index);
}

QVector4D CColorVectorOption::getValueAsVector4DAt(const int& index) const
{
    if (index < 0 || index >= m_Values.size())
        return QVector4D(0.0f, 0.0f, 0.0f, 0.0f);
    return CColorUtil::colorToVector4D(m_Values.at(index));
}

void CColorVectorOption::setValueAt(const int& index, const QColor& value)
{
    if (index < 0 || index >= m_Values.size())
        return;
    m_Values[index] = value;
    emit valueChanged(this);
}

QList<QColor> CColorVectorOption::getValues() const
{
    return m_Values.toList();
}

} // namespace TLV_Common
