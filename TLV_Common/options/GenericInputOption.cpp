#include "TLV_Common/options/GenericInputOption.h"

namespace TLV_Common {

CGenericInputOption::CGenericInputOption(const QString& group, const QString& key,
                                         Qt::KeyboardModifiers modifiers)
    : CGenericOption(group, key), m_Modifiers(modifiers), m_DefaultModifiers(modifiers)
{
}

bool CGenericInputOption::hasDefaultValue() const
{
    return m_Modifiers == m_DefaultModifiers;
}

QString CGenericInputOption::entryGroup() const
{
    return group() + QLatin1Char('/') + key();
}

uint CGenericInputOption::readEntry(QSettings& settings, const QString& entry, uint fallback)
{
    return settings.value(entry, fallback).toUInt();
}

void CGenericInputOption::read(QSettings& settings)
{
    makeGroupCurrent(settings, entryGroup());
    m_Modifiers = Qt::KeyboardModifiers(
        int(readEntry(settings, QStringLiteral("modifiers"), uint(m_DefaultModifiers))));
    setClean();
}

void CGenericInputOption::write(QSettings& settings)
{
    makeGroupCurrent(settings, entryGroup());
    settings.setValue(QStringLiteral("modifiers"), uint(m_Modifiers));
    setClean();
}

Qt::KeyboardModifiers CGenericInputOption::modifiers() const
{
    return m_Modifiers;
}

} // namespace TLV_Common
