#include "TLV_Common/options/KeyboardInputOption.h"

namespace TLV_Common {

CKeyboardInputOption::CKeyboardInputOption(const QString& group, const QString& key,
                                           Qt::Key keyCode, Qt::KeyboardModifiers modifiers)
    : CGenericInputOption(group, key, modifiers), m_Key(keyCode), m_DefaultKey(keyCode)
{
}

bool CKeyboardInputOption::hasDefaultValue() const
{
    return CGenericInputOption::hasDefaultValue() && m_Key == m_DefaultKey;
}

void CKeyboardInputOption::read(QSettings& settings)
{
    CGenericInputOption::read(settings);
    m_Key = Qt::Key(readEntry(settings, QStringLiteral("key"), uint(m_DefaultKey)));
}

void CKeyboardInputOption::write(QSettings& settings)
{
    CGenericInputOption::write(settings);
    settings.setValue(QStringLiteral("key"), uint(m_Key));
}

Qt::Key CKeyboardInputOption::key() const
{
    return m_Key;
}

} // namespace TLV_Common
