#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

namespace TLV_Common {

class CApplicationOptions;

// A floating-point setting, stored as a double.
class TLV_COMMON_EXPORT CFloatOption : public CGenericOption
{
    Q_OBJECT

public:
    // Exact comparison, unlike setValue.
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    double getValue() const;
    double getDefault() const;
    // Stores the value and emits valueChanged unless it equals the current one
    // within a relative 1e-12 (any difference from 0 counts).
    void setValue(double value);

signals:
    void valueChanged(QObject* sender, double newValue, double oldValue);

protected:
    CFloatOption(const QString& group, const QString& key, double defaultValue);

private:
    friend class CApplicationOptions;

    double m_Value;
    double m_Default;
};

} // namespace TLV_Common
