/*
 * Keeps numbers that the base class would reject while they are being typed, and corrects them
 * afterwards. validate() turns Invalid into Intermediate when typedNumber() can read the text, and
 * fixup() uses the same reading to produce a value the box can hold.
 */
#include "QorWidgets/vectorfiles/OffsetSpinBox.h"

#include <cmath>

COffsetSpinBox::COffsetSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

bool COffsetSpinBox::typedNumber(const QString& text, double& value) const
{
    QString number = text;
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    bool ok = false;
    value = locale().toDouble(number, &ok);
    return ok && std::isfinite(value);
}

QValidator::State COffsetSpinBox::validate(QString& text, int& position) const
{
    const QValidator::State state = QDoubleSpinBox::validate(text, position);
    double value = 0.0;
    if (state == QValidator::Invalid && typedNumber(text, value))
        return QValidator::Intermediate;
    return state;
}

void COffsetSpinBox::fixup(QString& text) const
{
    double value = 0.0;
    if (!typedNumber(text, value)) {
        QDoubleSpinBox::fixup(text);
        return;
    }
    const double scale = std::pow(10.0, decimals());
    // Limiting comes before rounding: with range 0 to 10 and 2 decimals, 12 becomes 10 and 3.14159
    // becomes 314 / 100 = 3.14.
    value = std::round(qBound(minimum(), value, maximum()) * scale) / scale;
    text = textFromValue(value);
}
