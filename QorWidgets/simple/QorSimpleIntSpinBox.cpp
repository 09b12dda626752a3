/*
 * Edits an integer node in a spin box that can show any int, applying the node's limits only when
 * it writes. Typing and stepping both set m_edited, and onEditingFinished writes only when that
 * flag is set. Every path that shows a controller value clears the flag, so a shown value is not
 * mistaken for an edit. The same path picks the colours from the node's value.
 */
#include "QorWidgets/simple/QorSimpleIntSpinBox.h"

#include "QorWidgets/simple/NumericText.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>
#include <limits>

using QorWidgets::integerOf;

namespace {

// The node's float limit cut towards zero.
int limitOf(float limit) { return QorWidgets::clampedToInt(std::trunc(double(limit))); }

} // namespace

QorSimpleIntSpinBox::QorSimpleIntSpinBox(QWidget* parent)
    : QSpinBox(parent)
    , m_binding(this, {[this]() {
                           // The range is widened first, since setValue would cut 500 to 99 under
                           // Qt's default range of 0 to 99.
                           updateMinMaxFromController();
                           updateValueFromControllerValue();
                       },
                       [this]() { showNeutral(); },
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
{
    // Goes with showNeutral, which resets the number but leaves the tool tip alone.
    m_binding.setKeepsToolTipWhenInvalid(true);
    setAutoFillBackground(true);
    setEnabled(false);
    // Qt raises textEdited for typing but not for setValue, so showing a value leaves the flag
    // alone.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this]() { m_edited = true; });
    connect(this, &QAbstractSpinBox::editingFinished, this, &QorSimpleIntSpinBox::onEditingFinished);
}

QorSimpleIntSpinBox::~QorSimpleIntSpinBox() = default;

// The node's own range limits the writes, not the field.
void QorSimpleIntSpinBox::updateMinMaxFromController()
{
    // A node limited to 0 to 10 that holds 25 is thus shown as 25, not as 10.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    updateStylesheet();
}

void QorSimpleIntSpinBox::updateValueFromControllerValue()
{
    m_edited = false;
    setValue(integerOf(consumer()->getNodeValue()));
    updateStylesheet();
    updateMinMaxFromController();
    m_binding.updateToolTip();
}

void QorSimpleIntSpinBox::updateStylesheet()
{
    setStyleSheet(m_bands.styleSheet(integerOf(consumer()->getNodeValue())));
}

void QorSimpleIntSpinBox::showNeutral()
{
    m_edited = false;
    setValue(0);
}

void QorSimpleIntSpinBox::onEditingFinished()
{
    if (m_edited && !text().isEmpty()) {
        int number = integerOf(text());
        // Limits are cut towards zero before use: 10.9 becomes 10 and -2.7 becomes -2.
        const int minimum = limitOf(consumer()->getNodeMinimum());
        const int maximum = limitOf(consumer()->getNodeMaximum());
        // qBound needs a minimum that is not above the maximum; limits the wrong way round leave
        // the number as typed. With 0 to 10, a typed 12 is written as 10.
        if (maximum >= minimum)
            number = qBound(minimum, number, maximum);
        consumer()->acceptLocalValue(QString::number(number));
    }
    // Shows what the consumer now holds and clears m_edited, so a second editingFinished writes
    // nothing.
    updateValueFromControllerValue();
}

void QorSimpleIntSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    // A step raises no textEdited, so the flag is set by hand; onEditingFinished would otherwise
    // discard the step and show the old value.
    m_edited = true;
    onEditingFinished();
}

void QorSimpleIntSpinBox::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Cancel)) {
        // Clears m_edited before the focus goes, so the editingFinished raised by clearFocus does
        // not write the cancelled text.
        updateValueFromControllerValue();
        clearFocus();
    }
    QSpinBox::keyPressEvent(e);
}

void QorSimpleIntSpinBox::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }

void QorSimpleIntSpinBox::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }

void QorSimpleIntSpinBox::value_changed(QString) { updateValueFromControllerValue(); }

void QorSimpleIntSpinBox::flags_changed(uint)
{
    m_binding.flagsChanged();
    updateMinMaxFromController();
}

void QorSimpleIntSpinBox::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleIntSpinBox::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

bool QorSimpleIntSpinBox::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QSpinBox::event(e);
}

void QorSimpleIntSpinBox::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
