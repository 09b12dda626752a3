#include "TLV_Common/options/GenericOption.h"

#include <QDir>

namespace TLV_Common {

CGenericOption::CGenericOption(const QString& group, const QString& key)
    : QObject(nullptr), m_Group(group), m_Key(key)
{
}

CGenericOption::~CGenericOption() = default;

void CGenericOption::validate()
{
}

bool CGenericOption::isDirty() const
{
    return m_Dirty;
}

void CGenericOption::setDirty()
{
    m_Dirty = true;
}

void CGenericOption::setClean()
{
    m_Dirty = false;
}

QString CGenericOption::group() const
{
    return m_Group;
}

QString CGenericOption::key() const
{
    return m_Key;
}

QString CGenericOption::settingsId() const
{
    return QDir::toNativeSeparators(m_Group + QDir::separator() + m_Key);
}

bool CGenericOption::operator<(const CGenericOption& other) const
{
    return (m_Group + QLatin1Char('.') + m_Key) < (other.m_Group + QLatin1Char('.') + other.m_Key);
}

void CGenericOption::makeGroupCurrent(QSettings& settings, const QString& group)
{
    const QString current = settings.group();
    if (current == group)
        return;
    // An empty group is the top level: there is nothing to close or open.
    if (!current.isEmpty())
        settings.endGroup();
    if (!group.isEmpty())
        settings.beginGroup(group);
}

void CGenericOption::makeGroupCurrent(QSettings& settings) const
{
    makeGroupCurrent(settings, m_Group);
}

} // namespace TLV_Common
