#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericInputOption.h"

namespace TLV_Common {

// A mouse trigger: buttons with modifiers, stored as the entries "buttons"
// and "modifiers" in the settings group group/key.
class TLV_COMMON_EXPORT CMouseInputOption : public CGenericInputOption
{
    Q_OBJECT

public:
    CMouseInputOption(const QString& group, const QString& key, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers);

    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    Qt::MouseButtons buttons() const;

private:
    Qt::MouseButtons m_Buttons;
    Qt::MouseButtons m_DefaultButtons;
};

} // namespace TLV_Common
