/*
 * Keeps an integer slider and a double spin box showing the same real value. Range and step count
 * determine the resolution, and applyRange has to run after any change to them. Values set by code
 * go through showValue or showPosition with signals blocked, while user changes end in
 * set_button_clicked. The last position handled is remembered, so that the several signals Qt
 * raises for one slider movement do not each lead to that call.
 */
#include "QorWidgets/classic/QorFloatSliderBase.h"

#include "QorWidgets/messages/ExceptionGuard.h"

#include <QDoubleSpinBox>

#include <algorithm>
#include <climits>
#include <cmath>

// The base receives the spin box created here and keeps it in m_spin, so the static_cast back to
// QDoubleSpinBox is valid.
QorFloatSliderBase::QorFloatSliderBase(QWidget* parent, Qt::Orientation orientation, const QString& sliderName)
    : QorNumericSliderBase(parent, orientation, new QDoubleSpinBox, QStringLiteral("floatslider"), sliderName)
    , m_doubleSpin(static_cast<QDoubleSpinBox*>(m_spin))
{
    m_nodeName = QStringLiteral("usr.var.real");
    connect(m_slider, &QSlider::sliderReleased, this, &QorFloatSliderBase::slider_released);
    connect(m_slider, &QSlider::sliderPressed, this, &QorFloatSliderBase::slider_pressed);
    connect(m_slider, &QSlider::valueChanged, this, &QorFloatSliderBase::slider_value_changed);
    connect(m_slider, &QSlider::actionTriggered, this, &QorFloatSliderBase::slider_actionTriggered_slot);
    connect(m_doubleSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &QorFloatSliderBase::spin_value_changed);
    setWindowTitle(QStringLiteral("QorFloatSlider"));
    setDefaultValueString(QStringLiteral("0"));
    set_max_value(100.0);
    set_min_value(0.0);
    setDecimalPlaces(6);
}

void QorFloatSliderBase::reset_qor_node_name()
{
    m_nodeName = QStringLiteral("usr.var.real");
}

void QorFloatSliderBase::set_slider_steps(int steps)
{
    m_steps = std::max(steps, 1);
    applyRange();
}

void QorFloatSliderBase::setSliderValue(int value)
{
    // Unlike showValue this does not block signals, so a changed position runs
    // slider_value_changed.
    m_sliderValue = value;
    m_slider->setValue(value);
}

// With a range of 100, a resolution of 30 gives trunc(3.33) = 3 steps, and applyRange then makes
// the effective resolution 33.33. A resolution of 0 or 150 gives one step of 100.
void QorFloatSliderBase::set_slider_resolution(double resolution)
{
    const double range = m_max - m_min;
    double steps = 1.0;
    if (resolution > 0.0 && resolution <= range)
        steps = std::min(std::trunc(range / resolution), double(INT_MAX));
    m_steps = std::max(int(steps), 1);
    applyRange();
}

void QorFloatSliderBase::set_max_value(double value)
{
    m_max = value;
    applyRange();
}

// Moving both bounds passes through an intermediate range: going from 0..100 to 200..300 by the
// minimum first gives a resolution of -1 at 100 steps, and positionOf answers 0 until the maximum
// follows.
void QorFloatSliderBase::set_min_value(double value)
{
    m_min = value;
    applyRange();
}

void QorFloatSliderBase::setDecimalPlaces(int decimals)
{
    m_decimals = decimals;
    // Fewer decimals can round the shown value and raise valueChanged, which would count as a
    // user's edit.
    const QSignalBlocker quiet(m_doubleSpin);
    m_doubleSpin->setDecimals(decimals);
}

void QorFloatSliderBase::set_slider_single_step(int step)
{
    m_singleStep = step;
    m_slider->setSingleStep(step);
}

void QorFloatSliderBase::set_slider_page_step(int step)
{
    m_pageStep = step;
    m_slider->setPageStep(step);
}

double QorFloatSliderBase::get_value_float() const
{
    return m_doubleSpin->value();
}

QDoubleSpinBox* QorFloatSliderBase::get_spin_box() const
{
    return m_doubleSpin;
}

// With a minimum of 0 and a resolution of 1, 37.9 gives position 37. An empty or reversed range
// and a value that is not finite give 0.
int QorFloatSliderBase::positionOf(double value) const
{
    // Written as a negation so that a NaN resolution is caught as well.
    if (!(m_resolution > 0.0))
        return 0;
    const double position = (value - m_min) / m_resolution;
    if (!std::isfinite(position))
        return 0;
    // Clamped while still a double, since an int cast out of range is undefined.
    return int(std::trunc(std::clamp(position, double(INT_MIN), double(INT_MAX))));
}

// Expects m_steps to be at least 1, which set_slider_steps and set_slider_resolution ensure;
// otherwise the division fails.
void QorFloatSliderBase::applyRange()
{
    m_resolution = (m_max - m_min) / m_steps;
    // A new range may clamp what the children show; that is no user's value.
    const QSignalBlocker quietSpin(m_doubleSpin);
    const QSignalBlocker quietSlider(m_slider);
    m_doubleSpin->setRange(m_min, m_max);
    m_slider->setRange(0, m_steps);
    m_doubleSpin->setSingleStep(m_resolution);
}

void QorFloatSliderBase::showValue(double value)
{
    // Showing 150 in a range of 0..100 with 100 steps raises the maximum to 150 and the resolution
    // to 1.5, and the slider stands at 100. The wider range stays in force afterwards.
    if (std::isfinite(value) && (value < m_min || value > m_max)) {
        // Shown as it is: clamped, it would be written back on the next edit.
        m_min = std::min(m_min, value);
        m_max = std::max(m_max, value);
        applyRange();
    }
    const QSignalBlocker quietSpin(m_doubleSpin);
    const QSignalBlocker quietSlider(m_slider);
    m_doubleSpin->setValue(value);
    m_slider->setValue(positionOf(value));
}

void QorFloatSliderBase::showPosition(int position)
{
    // Blocked so that spin_value_changed does not treat the slider's own movement as a typed
    // value.
    const QSignalBlocker quiet(m_doubleSpin);
    m_doubleSpin->setValue(position * m_resolution + m_min);
}

void QorFloatSliderBase::reportWrongType(const QString& path)
{
    reportError("ERROR: node %s is not of VT_R32 or VT_R64 type !", path.toUtf8().constData());
}

void QorFloatSliderBase::applyNodeRange(bool ranged, float minimum, float maximum)
{
    if (ranged) {
        // The node's range can only widen the configured one: 0..100 with a node range of -10..50
        // becomes -10..100.
        m_min = std::min(m_min, double(minimum));
        m_max = std::max(m_max, double(maximum));
    }
    // The step count is kept, so the resolution changes with the range.
    set_slider_steps(m_steps);
}

void QorFloatSliderBase::showValueText(const QString& text)
{
    showValue(text.toDouble());
}

QString QorFloatSliderBase::cleanSpinText() const
{
    return m_doubleSpin->cleanText();
}

QString QorFloatSliderBase::writtenText(const QString& cleanText) const
{
    // The node takes a point whatever the operator's locale writes.
    QString text = cleanText;
    // For example "1,5" becomes "1.5".
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

void QorFloatSliderBase::showDefaultValue()
{
    const QSignalBlocker quiet(m_doubleSpin);
    m_doubleSpin->setValue(m_defaultValue.toDouble());
}

void QorFloatSliderBase::spin_value_changed(double value)
{
    QorWidgets::runGuarded(this, "QorFloatSliderBase::spin_value_changed()", [&]() {
        {
            // Otherwise slider_value_changed would replace a typed 37.9 by the value of position
            // 37.
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(positionOf(value));
        }
        set_button_clicked();
    });
}

void QorFloatSliderBase::slider_value_changed(int value)
{
    QorWidgets::runGuarded(this, "QorFloatSliderBase::slider_value_changed()", [&]() {
        if (spinLocked())
            return;
        showPosition(value);
        if (sliderTracking()) {
            // Marks the position as handled, so followPosition does nothing when the release
            // signal reports it again.
            m_lastPosition = value;
            set_button_clicked();
        }
    });
}

void QorFloatSliderBase::slider_pressed()
{
    m_lastPosition = m_slider->sliderPosition();
}

// Uses sliderPosition because Qt raises sliderReleased and actionTriggered before value has caught
// up. With tracking on, it only updates the spin box and leaves set_button_clicked to
// slider_value_changed; with tracking off, it makes that call itself.
void QorFloatSliderBase::followPosition()
{
    if (spinLocked())
        return;
    const int position = m_slider->sliderPosition();
    if (position == m_lastPosition)
        return;
    showPosition(position);
    if (!sliderTracking()) {
        set_button_clicked();
        m_lastPosition = position;
    }
}

void QorFloatSliderBase::slider_released()
{
    QorWidgets::runGuarded(this, "QorFloatSliderBase::slider_released()", [&]() { followPosition(); });
}

void QorFloatSliderBase::slider_actionTriggered_slot(int action)
{
    QorWidgets::runGuarded(this, "QorFloatSliderBase::slider_actionTriggered_slot()", [&]() {
        // Covers the step, page and jump actions. SliderMove lies outside this range; a drag is
        // handled on release.
        if (action >= QAbstractSlider::SliderSingleStepAdd && action <= QAbstractSlider::SliderToMaximum)
            followPosition();
    });
}
