/*
 * Keeps an integer slider and a spin box on the same number and starts a write when the operator
 * changes either. Changes made by code run under signal blockers, because an unblocked one would
 * come back through the slots and end in set_button_clicked(). Operator changes enter through four
 * slots; with tracking off, slider movements are written on release or after a step action, and
 * m_lastPosition suppresses a write for an unmoved slider. Controller texts enter through
 * showValueText(), which widens the range if needed or switches to a text-only display for numbers
 * beyond 32 bits.
 */
#include "QorWidgets/classic/QorIntSliderBase.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>

namespace {

// A spin box that can show a value text it cannot hold (an INT64 beyond 32
// bits) in place of its own value.
class ValueTextSpinBox : public QSpinBox
{
public:
    // The spin box's own value stays as it was; only the text changes, so value() does not
    // describe what is shown until clearForeignText() runs.
    void showForeignText(const QString& text)
    {
        m_foreignText = text;
        lineEdit()->setText(prefix() + text + suffix());
    }
    void clearForeignText()
    {
        if (m_foreignText.isEmpty())
            return;
        // Must be emptied before the text is rebuilt, since textFromValue() returns the foreign
        // text as long as there is one.
        m_foreignText.clear();
        lineEdit()->setText(prefix() + textFromValue(value()) + suffix());
    }

protected:
    // QSpinBox calls this when it rebuilds its text, so the foreign text also survives such a
    // rebuild.
    QString textFromValue(int value) const override
    {
        return m_foreignText.isEmpty() ? QSpinBox::textFromValue(value) : m_foreignText;
    }

private:
    QString m_foreignText;
};

} // namespace

// The spin box created here must stay a ValueTextSpinBox: showValueText() casts m_intSpin back to
// that type without a check.
QorIntSliderBase::QorIntSliderBase(QWidget* parent, Qt::Orientation orientation, const QString& sliderName)
    : QorNumericSliderBase(parent, orientation, new ValueTextSpinBox, QStringLiteral("intslider"), sliderName)
    , m_intSpin(static_cast<QSpinBox*>(m_spin))
{
    m_nodeName = QStringLiteral("usr.var.int");
    connect(m_slider, &QSlider::sliderReleased, this, &QorIntSliderBase::slider_released);
    connect(m_slider, &QSlider::valueChanged, this, &QorIntSliderBase::slider_value_changed);
    connect(m_slider, &QSlider::actionTriggered, this, &QorIntSliderBase::slider_actionTriggered_slot);
    connect(m_intSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &QorIntSliderBase::spin_value_changed);
    setWindowTitle(QStringLiteral("QorIntSlider"));
    setDefaultValueString(QStringLiteral("---"));
    // The limits come before the steps because applyRange() also sets the slider's steps from the
    // span.
    set_max_value(100);
    set_min_value(0);
    setSliderSingleStep(1);
    setSliderPageStep(10);
    setSliderValue(0);
}

void QorIntSliderBase::reset_qor_node_name()
{
    m_nodeName = QStringLiteral("usr.var.int");
}

void QorIntSliderBase::set_max_value(int value)
{
    m_max = value;
    applyRange();
}

void QorIntSliderBase::set_min_value(int value)
{
    m_min = value;
    applyRange();
}

void QorIntSliderBase::applyRange()
{
    // Computed in 64 bits, as INT_MIN to INT_MAX spans 4294967295, which overflows an int.
    const qint64 span = qint64(m_max) - qint64(m_min);
    // Narrowing a range can clamp the current value and raise valueChanged, which would write the
    // clamped number to the node.
    const QSignalBlocker quietSpin(m_intSpin);
    const QSignalBlocker quietSlider(m_slider);
    m_slider->setMaximum(m_max);
    m_slider->setMinimum(m_min);
    // One percent of the span, at least 1: a range of 0 to 250 gives a single step of 2 and a page
    // step of 25, while 0 to 50 gives 1 and 5.
    m_slider->setSingleStep(int(std::clamp<qint64>(span / 100, 1, INT_MAX)));
    m_slider->setPageStep(int(std::clamp<qint64>(span / 10, 1, INT_MAX)));
    m_intSpin->setRange(m_min, m_max);
}

void QorIntSliderBase::setSliderSingleStep(int step)
{
    m_singleStep = step;
    m_slider->setSingleStep(step);
    m_intSpin->setSingleStep(step);
}

void QorIntSliderBase::setSliderPageStep(int step)
{
    m_pageStep = step;
    m_slider->setPageStep(step);
}

void QorIntSliderBase::setSliderValue(int value)
{
    // Keeps the requested number even if the slider clamps it. Signals stay on here, so a changed
    // position runs slider_value_changed().
    m_sliderValue = value;
    m_slider->setValue(value);
}

int QorIntSliderBase::get_value_int() const
{
    return m_intSpin->value();
}

QSpinBox* QorIntSliderBase::get_spin_box() const
{
    return m_intSpin;
}

void QorIntSliderBase::reportWrongType(const QString& path)
{
    reportError("ERROR: node %s is not of VT_I32 or VT_I64 type !", path.toUtf8().constData());
}

void QorIntSliderBase::relabelOnConnection()
{
    m_label->setText(m_nodeLabel);
}

// Without a node range the current limits are applied again. Unlike applyRange(), this leaves the
// slider's steps alone.
void QorIntSliderBase::applyNodeRange(bool ranged, float minimum, float maximum)
{
    if (ranged)
        QorClassic::widenIntRange(minimum, maximum, m_min, m_max);
    const QSignalBlocker quietSpin(m_intSpin);
    const QSignalBlocker quietSlider(m_slider);
    m_intSpin->setRange(m_min, m_max);
    m_slider->setMaximum(m_max);
    m_slider->setMinimum(m_min);
}

void QorIntSliderBase::showValueText(const QString& text)
{
    bool ok = false;
    qint64 value = text.trimmed().toLongLong(&ok);
    // Text that is no integer, such as an empty one, counts as 0.
    if (!ok)
        value = 0;
    auto* spin = static_cast<ValueTextSpinBox*>(m_intSpin);
    const QSignalBlocker quietSpin(m_intSpin);
    const QSignalBlocker quietSlider(m_slider);
    if (value < INT_MIN || value > INT_MAX) {
        // Clamped or truncated, the value would be written back wrong.
        m_foreign = true;
        spin->showForeignText(text.trimmed());
        return;
    }
    m_foreign = false;
    spin->clearForeignText();
    // Without widening, both controls would clamp the value: with 0 to 100, a node value of 250
    // would show as 100. The maximum becomes 250 instead. The casts to int are exact because
    // larger values returned above.
    if (value < m_min || value > m_max) {
        m_min = std::min(m_min, int(value));
        m_max = std::max(m_max, int(value));
        applyRange();
    }
    m_intSpin->setValue(int(value));
    m_slider->setValue(int(value));
}

QString QorIntSliderBase::cleanSpinText() const
{
    return m_intSpin->cleanText();
}

void QorIntSliderBase::showDefaultValue()
{
    const QSignalBlocker quiet(m_intSpin);
    // A default text that is no number, such as "---", converts to 0, which the spin box then
    // clamps to its range.
    m_intSpin->setValue(m_defaultValue.toInt());
}

void QorIntSliderBase::showPosition(int position)
{
    const QSignalBlocker quiet(m_intSpin);
    m_intSpin->setValue(position);
}

void QorIntSliderBase::spin_value_changed(int value)
{
    QorWidgets::runGuarded(this, "QorIntSliderBase::spin_value_changed()", [&]() {
        {
            // The slider follows silently; otherwise slider_value_changed() would run as well and
            // could start a second write.
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(value);
        }
        set_button_clicked();
    });
}

void QorIntSliderBase::slider_value_changed(int value)
{
    QorWidgets::runGuarded(this, "QorIntSliderBase::slider_value_changed()", [&]() {
        if (spinLocked())
            return;
        showPosition(value);
        // With tracking on, the change is written at once. With it off, the number is shown and
        // the write is left to slider_released() or slider_actionTriggered_slot().
        if (sliderTracking()) {
            m_lastPosition = value;
            set_button_clicked();
        }
    });
}

void QorIntSliderBase::slider_released()
{
    QorWidgets::runGuarded(this, "QorIntSliderBase::slider_released()", [&]() {
        if (spinLocked())
            return;
        // The position is read instead of value(), which can still lag behind it when the slider
        // does not track.
        const int position = m_slider->sliderPosition();
        showPosition(position);
        if (!sliderTracking() && position != m_lastPosition)
            set_button_clicked();
        m_lastPosition = position;
    });
}

void QorIntSliderBase::slider_actionTriggered_slot(int action)
{
    QorWidgets::runGuarded(this, "QorIntSliderBase::slider_actionTriggered_slot()", [&]() {
        // Lets the step, page and to-end actions through; SliderNoAction and SliderMove lie
        // outside these bounds, and a drag is handled by slider_released().
        if (action < QAbstractSlider::SliderSingleStepAdd || action > QAbstractSlider::SliderToMaximum
            || spinLocked())
            return;
        // Qt raises actionTriggered after adjusting the position but before updating the value, so
        // value() would still be the old number.
        const int position = m_slider->sliderPosition();
        showPosition(position);
        if (!sliderTracking() && position != m_lastPosition) {
            set_button_clicked();
            m_lastPosition = position;
        }
    });
}
