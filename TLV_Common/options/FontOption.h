#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

#include <QFont>

namespace TLV_Common {

class CApplicationOptions;

// A font setting, stored in the settings store's serialised form.
class TLV_COMMON_EXPORT CFontOption : public CGenericOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    QFont getValue() const;
    QFont getDefault() const;
    // Stores the value and emits valueChanged when it differs from the current one.
    void setValue(const QFont& value);

signals:
    void valueChanged(QObject* sender, const QFont& newValue, const QFont& oldValue);

protected:
    CFontOption(const QString& group, const QString& key, const QFont& defaultValue);

private:
    friend class CApplicationOptions;

    QFont m_Value;
    QFont m_Default;
};

} // namespace TLV_Common
