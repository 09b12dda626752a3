#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

#include <QList>
#include <QVector>

namespace TLV_Common {

class CApplicationOptions;

// An indexed list of floating-point numbers under the keys 0, 1, ... of its
// group. setValueAt neither compares nor marks the option dirty.
class TLV_COMMON_EXPORT CFloatVectorOption : public CGenericOption
{
    Q_OBJECT

public:
    // Exact comparison; an entry that is not a number never equals.
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    void addValue(const double& value, const double& defaultValue);
    int count() const;
    // Out of range: 0.0.
    double getValueAt(const int& index) const;
    double getDefaultAt(const int& index) const;
    void setValueAt(const int& index, const double& value);
    QList<double> getValues() const;

signals:
    void valueChanged(QObject* sender);

protected:
    explicit CFloatVectorOption(const QString& group);

private:
    friend class CApplicationOptions;

    QVector<double> m_Values;
    QVector<double> m_Defaults;
};

} // namespace TLV_Common
