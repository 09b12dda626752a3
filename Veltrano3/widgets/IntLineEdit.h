#pragma once

#include "TLV_Common/validators/Int64Validator.h"

#include <QLineEdit>

// A line edit for a whole number or a relative change of one ("++5", "--5"),
// like CDoubleLineEdit. Input is limited to the int range, the range of
// getValue.
class CIntLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CIntLineEdit(QWidget* parent = nullptr);

    bool isEmpty() const;
    bool isRelative() const;
    // 0 for an empty or unconvertible text; for a relative entry the number
    // after the first sign.
    int getValue() const;

public slots:
    void setValue(int val);
    void setEmpty();

private:
    TLV_Common::CInt64Validator m_validator;
};
