#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericInputOption.h"

namespace TLV_Common {

class CGenericInputOptions;

// A keyboard trigger: a key with modifiers, stored as the entries "key" and
// "modifiers" in the settings group group/key.
class TLV_COMMON_EXPORT CKeyboardInputOption : public CGenericInputOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    Qt::Key key() const;

protected:
    CKeyboardInputOption(const QString& group, const QString& key, Qt::Key keyCode,
                         Qt::KeyboardModifiers modifiers);

private:
    friend class CGenericInputOptions;

    Qt::Key m_Key;
    Qt::Key m_DefaultKey;
};

} // namespace TLV_Common
