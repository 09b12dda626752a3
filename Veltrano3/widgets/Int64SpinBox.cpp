/*
 * Edits a 64-bit number that is stored nowhere but in the line edit's text and is parsed again on
 * each read. Steps, finished edits and outside callers all go through setValue, which clamps the
 * number and writes it back as decimal text. The validator is kept on the same limits. Changing a
 * limit leaves the present text alone; the next setValue applies it.
 */
#include "Veltrano3/widgets/Int64SpinBox.h"

#include <QLineEdit>

#include <limits>

CInt64SpinBox::CInt64SpinBox(QWidget* parent)
    : QAbstractSpinBox(parent)
    , m_minimum(std::numeric_limits<qlonglong>::min())
    , m_maximum(std::numeric_limits<qlonglong>::max())
{
    m_validator.setRange(m_minimum, m_maximum);
    lineEdit()->setValidator(&m_validator);
    connect(lineEdit(), SIGNAL(editingFinished()), this, SLOT(onEditingFinished()));
    lineEdit()->selectAll();
}

qlonglong CInt64SpinBox::value() const
{
    return lineEdit()->text().toLongLong(nullptr, 10);
}

qlonglong CInt64SpinBox::minimum() const
{
    return m_minimum;
}

qlonglong CInt64SpinBox::maximum() const
{
    return m_maximum;
}

qlonglong CInt64SpinBox::singleStep() const
{
    return m_singleStep;
}

void CInt64SpinBox::setSingleStep(int step)
{
    if (step >= 0)
        m_singleStep = step;
}

void CInt64SpinBox::setMinimum(qlonglong min_)
{
    // With a maximum of 10, asking for a minimum of 20 stores 10.
    m_minimum = min_ > m_maximum ? m_maximum : min_;
    m_validator.setBottom(m_minimum);
}

void CInt64SpinBox::setMaximum(qlonglong max_)
{
    m_maximum = max_ < m_minimum ? m_minimum : max_;
    m_validator.setTop(m_maximum);
}

void CInt64SpinBox::setRange(qlonglong min_, qlonglong max_)
{
    setMinimum(min_);
    setMaximum(max_);
}

void CInt64SpinBox::setValue(qlonglong val)
{
    if (val > m_maximum)
        val = m_maximum;
    if (val < m_minimum)
        val = m_minimum;
    lineEdit()->setText(textFromValue(val));
}

void CInt64SpinBox::onEditingFinished()
{
    setValue(valueFromText(lineEdit()->text()));
}

void CInt64SpinBox::stepBy(int steps)
{
    // Saturate instead of overflowing at the ends of the 64-bit range;
    // setValue then clamps to the spin box's own range.
    const qlonglong current = value();
    qlonglong target;
    // The steps are taken off the limit because current + steps could itself overflow. Three below
    // the top, a step of 10 lands on the top.
    if (steps > 0 && current > std::numeric_limits<qlonglong>::max() - steps)
        target = std::numeric_limits<qlonglong>::max();
    else if (steps < 0 && current < std::numeric_limits<qlonglong>::min() - steps)
        target = std::numeric_limits<qlonglong>::min();
    else
        target = current + steps;
    setValue(target);
}

QAbstractSpinBox::StepEnabled CInt64SpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    // With wrapping on, both directions stay enabled even at a limit.
    if (wrapping())
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    const qlonglong current = value();
    if (current < m_maximum)
        enabled |= StepUpEnabled;
    if (current > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void CInt64SpinBox::focusInEvent(QFocusEvent* /*event*/)
{
    // The base handler is not called; the whole text is selected, so typing replaces it.
    lineEdit()->selectAll();
}

qlonglong CInt64SpinBox::valueFromText(const QString& text) const
{
    return text.toLongLong(nullptr, 10);
}

// value() parses base 10 by itself, so an override must still produce a plain decimal number.
QString CInt64SpinBox::textFromValue(qlonglong value) const
{
    return QString::number(value, 10);
}
