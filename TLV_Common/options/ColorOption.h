#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

#include <QColor>

namespace TLV_Common {

class CApplicationOptions;

// A colour setting, stored as the text "#rrggbbaa". An invalid colour is
// never written: write() then leaves the store and the dirty flag alone.
class TLV_COMMON_EXPORT CColorOption : public CGenericOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    QColor getValue() const;
    QColor getDefault() const;
    // Stores the value and emits valueChanged when it differs from the current one.
    void setValue(QColor value);

signals:
    void valueChanged(QObject* sender, QColor newValue, QColor oldValue);

protected:
    CColorOption(const QString& group, const QString& key, QColor defaultValue);

private:
    friend class CApplicationOptions;

    QColor m_Value;
    QColor m_Default;
};

} // namespace TLV_Common
