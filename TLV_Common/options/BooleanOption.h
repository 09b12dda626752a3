#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

namespace TLV_Common {

class CApplicationOptions;

// A boolean setting.
class TLV_COMMON_EXPORT CBooleanOption : public CGenericOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    bool getValue() const;
    bool getDefault() const;
    // Stores the value and emits valueChanged when it differs from the current one.
    void setValue(bool value);

signals:
    void valueChanged(QObject* sender, bool newValue, bool oldValue);

protected:
    CBooleanOption(const QString& group, const QString& key, bool defaultValue);

private:
    friend class CApplicationOptions;

    bool m_Value;
    bool m_Default;
};

} // namespace TLV_Common
