#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

#include <QStringList>

namespace TLV_Common {

class CApplicationOptions;

// A list of texts. Comparisons are case-sensitive; addValue appends only
// texts that are not in the list yet.
class TLV_COMMON_EXPORT CStringListOption : public CGenericOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    virtual void setValue(const QStringList& value);
    virtual const QStringList& getValue() const;
    // Appends each text not yet present; one valueChanged for the whole call.
    virtual void addValue(const QStringList& values);
    virtual void addValue(const QString& value);

    const QStringList& getDefault() const;

signals:
    void valueChanged(QObject* sender, QStringList newValue, QStringList oldValue);

protected:
    CStringListOption(const QString& group, const QString& key, const QStringList& defaultValue);

    // Replaces the value without a signal and without touching the flag.
    void replaceValue(const QStringList& value);

private:
    friend class CApplicationOptions;

    QStringList m_Value;
    QStringList m_Default;
};

} // namespace TLV_Common
