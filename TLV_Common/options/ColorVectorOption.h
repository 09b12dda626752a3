#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/GenericOption.h"

#include <QColor>
#include <QList>
#include <QVector>
#include <QVector4D>

namespace TLV_Common {

class CApplicationOptions;

// An indexed list of colours, stored as "#rrggbbaa" under the keys 0, 1, ...
// of its group. Entries are added by code; the store cannot add any.
// setValueAt neither compares nor marks the option dirty.
class TLV_COMMON_EXPORT CColorVectorOption : public CGenericOption
{
    Q_OBJECT

public:
    bool hasDefaultValue() const override;
    void read(QSettings& settings) override;
    void write(QSettings& settings) override;

    void addValue(const QColor& value, const QColor& defaultValue);
    int count() const;
    // Out of range: an invalid colour.
    QColor getValueAt(const int& index) const;
    QColor getDefaultAt(const int& index) const;
    // Out of range: (0, 0, 0, 0).
    QVector4D getValueAsVector4DAt(const int& index) const;
    void setValueAt(const int& index, const QColor& value);
    QList<QColor> getValues() const;

signals:
    void valueChanged(QObject* sender);

protected:
    explicit CColorVectorOption(const QString& group);

private:
    friend class CApplicationOptions;

    QVector<QColor> m_Values;
    QVector<QColor> m_Defaults;
};

} // namespace TLV_Common
