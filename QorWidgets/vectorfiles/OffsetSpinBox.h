#pragma once

#include <QDoubleSpinBox>

// A spin box that takes a typed number beyond its range or with more decimals
// and, when editing ends, limits it to the range and rounds it, instead of
// refusing the keystroke.
class COffsetSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit COffsetSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;

private:
    bool typedNumber(const QString& text, double& value) const;
};
