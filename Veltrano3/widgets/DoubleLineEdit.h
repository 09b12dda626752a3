#pragma once

#include "TLV_Common/validators/DoubleValidator.h"

#include <QLineEdit>

// A line edit for a number or a relative change of one: "++5" adds 5, "--5"
// takes 5 away. The widget only reports the number and whether the entry was
// relative; its owner applies the change.
class CDoubleLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CDoubleLineEdit(QWidget* parent = nullptr);

    bool isEmpty() const;
    // Whether the text begins with "++", "--", "+-" or "-+".
    bool isRelative() const;
    // 0.0 for an empty text; for a relative entry the number after the first sign.
    double getValue() const;

    // The relative test of both numeric line edits.
    static bool isRelativeText(const QString& text);

public slots:
    void setValue(double val);
    void setEmpty();

private:
    TLV_Common::CDoubleValidator m_validator;
};
