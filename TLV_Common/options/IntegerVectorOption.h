#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

#include <QList>
#include <QVector>

namespace TLV_Common {

class CApplicationOptions;

// An indexed list of integers under the keys 0, 1, ... of its group; also
// used for lists of flags, where exactly 1 means true. setValueAt and
// setValueAsBoolAt neither compare nor mark the option dirty.
class TLV_COMMON_EXPORT CIntegerVectorOption : public CGenericOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    void addValue(const int& value, const int& defaultValue);
    int count() const;
    // Out of range: 0.
    int getValueAt(const int& index) const;
    int getDefaultAt(const int& index) const;
    void setValueAt(const int& index, const int& value);
    QList<int> getValues() const;

    // True exactly when the entry is 1; out of range: false.
    bool getValueAsBoolAt(const int& index) const;
    bool getDefaultAsBoolAt(const int& index) const;
    // Stores 1 or 0.
    void setValueAsBoolAt(const int& index, const bool& value);

signals:
    void valueChanged(QObject* sender);

protected:
    explicit CIntegerVectorOption(const QString& group);

private:
    friend class CApplicationOptions;

    QVector<int> m_Values;
    QVector<int> m_Defaults;
};

} // namespace TLV_Common
