#pragma once

#include "TLV_Common/validators/Int64Validator.h"

#include <QAbstractSpinBox>

class QFocusEvent;

// A spin box over the full signed 64-bit range (QSpinBox stops at int). The
// value lives in the line edit's text; every step changes it by exactly 1,
// clamped to the range. setValue emits nothing.
class CInt64SpinBox : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(qlonglong minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(qlonglong maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(qlonglong singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(qlonglong value READ value WRITE setValue NOTIFY valueChanged USER true)

public:
    explicit CInt64SpinBox(QWidget* parent = nullptr);

    // The text as a number; 0 when it does not convert.
    qlonglong value() const;
    qlonglong minimum() const;
    qlonglong maximum() const;
    qlonglong singleStep() const;

signals:
    void valueChanged(qlonglong value);
    void valueChanged(const QString& value);

public slots:
    void stepBy(int steps) override;
    // Stored for callers that read it; stepping ignores it. Negative steps are ignored.
    void setSingleStep(int step);

protected slots:
    void focusInEvent(QFocusEvent* event) override;

public slots:
    void setValue(qlonglong val);
    // The minimum never rises above the maximum, nor the maximum below the minimum.
    void setMinimum(qlonglong min_);
    void setMaximum(qlonglong max_);
    void setRange(qlonglong min_, qlonglong max_);

private slots:
    void onEditingFinished();

public:
    virtual qlonglong valueFromText(const QString& text) const;
    virtual QString textFromValue(qlonglong value) const;

protected:
    StepEnabled stepEnabled() const override;

private:
    TLV_Common::CInt64Validator m_validator;
    qlonglong m_minimum;
    qlonglong m_maximum;
    int m_singleStep = 1;
};
