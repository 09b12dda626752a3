#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

#include <Qt>

namespace TLV_Common {

// A configurable input trigger: the keyboard modifiers that must be held.
// Stored as the entry "modifiers" in the settings group group/key. Triggers
// have no setters: a binding other than the default comes from the file.
// Users match a trigger by exact equality of modifiers (and buttons or key).
class TLV_COMMON_EXPORT CGenericInputOption : public CGenericOption
{
    Q_OBJECT

public:
    CGenericInputOption(const QString& group, const QString& key, Qt::KeyboardModifiers modifiers);

    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    Qt::KeyboardModifiers modifiers() const;

protected:
    // The settings group of the trigger's entries: group/key.
    QString entryGroup() const;
    // Reads an unsigned entry: missing gives 'fallback', text that is not a
    // number gives 0.
    static uint readEntry(QSettings& settings, const QString& entry, uint fallback);

private:
    Qt::KeyboardModifiers m_Modifiers;
    Qt::KeyboardModifiers m_DefaultModifiers;
};

} // namespace TLV_Common
