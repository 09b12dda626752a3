#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

namespace TLV_Common {

class CApplicationOptions;

// An integer setting; stored text that is not a number reads as 0.
class TLV_COMMON_EXPORT CIntegerOption : public CGenericOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    int getValue() const;
    int getDefault() const;
    // Stores the value and emits valueChanged when it differs from the current one.
    void setValue(int value);

signals:
    void valueChanged(QObject* sender, int newValue, int oldValue);

protected:
    CIntegerOption(const QString& group, const QString& key, int defaultValue);

private:
    friend class CApplicationOptions;

    int m_Value;
    int m_Default;
};

} // namespace TLV_Common
