#include "TLV_Common/options/MouseInputOption.h"

namespace TLV_Common {

CMouseInputOption::CMouseInputOption(const QString& group, const QString& key,
                                     Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    : CGenericInputOption(group, key, modifiers), m_Buttons(buttons), m_DefaultButtons(buttons)
{
}

bool CMouseInputOption::hasDefaultValue() const
{
    return CGenericInputOption::hasDefaultValue() && m_Buttons == m_DefaultButtons;
}

void CMouseInputOption::read(QSettings& settings)
{
    CGenericInputOption::read(settings);
    m_Buttons = Qt::MouseButtons(
        int(readEntry(settings, QStringLiteral("buttons"), uint(m_DefaultButtons))));
}

void CMouseInputOption::write(QSettings& settings)
{
    CGenericInputOption::write(settings);
    settings.setValue(QStringLiteral("buttons"), uint(m_Buttons));
}

Qt::MouseButtons CMouseInputOption::buttons() const
{
    return m_Buttons;
}

} // namespace TLV_Common
