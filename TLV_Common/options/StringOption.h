#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

#include <QString>

namespace TLV_Common {

class CApplicationOptions;

// A text setting.
class TLV_COMMON_EXPORT CStringOption : public CGenericOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    QString getValue() const;
    QString getDefault() const;
    // Stores the value and emits valueChanged when it differs from the current one.
    void setValue(QString value);

signals:
    void valueChanged(QObject* sender, QString newValue, QString oldValue);

protected:
    CStringOption(const QString& group, const QString& key, QString defaultValue);

private:
    friend class CApplicationOptions;

    QString m_Value;
    QString m_Default;
};

} // namespace TLV_Common
