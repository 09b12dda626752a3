/*
 * Edits a floating-point node in a spin box and colours it by value band. Controller values pass
 * through updateValueFromControllerValue, which drops typed text and renews value, range, colours
 * and tool tip. Typing collects in m_editedText and is written when editing finishes, while a step
 * is written at once. After a finished edit the field shows the consumer's value again, not the
 * typed text.
 */
#include "QorWidgets/simple/QorSimpleDoubleSpinBox.h"

#include "TLV_Common/util/MathUtil.h"
#include "TLV_Common/validators/DoubleValidator.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>

using TLV_Common::CMathUtil;

namespace {

// Numbers shown, typed and written use the decimal point, whatever the user's locale.
QLocale numberLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Used when the node has no range: its minimum is not below its maximum.
constexpr double g_FallbackLimit = 10000000.0;

} // namespace

QorSimpleDoubleSpinBox::QorSimpleDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
    , m_binding(this, {[this]() {
                           // The range goes first because setValue clamps to it: under Qt's
                           // default range of 0 to 99.99, a node value of 500 would show as 99.99.
                           updateMinMaxFromController();
                           updateValueFromControllerValue();
                       },
                       [this]() { showNeutral(); },
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
{
    setAutoFillBackground(true);
    setLocale(numberLocale());
    lineEdit()->setLocale(numberLocale());
    // setValue rounds to these decimals, so 1.23456 is shown as 1.235.
    setDecimals(3);
    m_validator = new TLV_Common::CDoubleValidator(this);
    lineEdit()->setValidator(m_validator);
    setEnabled(false);
    // Only typing counts as an edit: text shown from the controller is never written back.
    connect(lineEdit(), &QLineEdit::textEdited, this, &QorSimpleDoubleSpinBox::onTextChanged);
    connect(this, &QAbstractSpinBox::editingFinished, this, &QorSimpleDoubleSpinBox::onEditingFinished);
}

QorSimpleDoubleSpinBox::~QorSimpleDoubleSpinBox() = default;

// Parses the text in the field, so it follows typing that is not finished yet. The base value() is
// not virtual: a call through a QDoubleSpinBox pointer does not come here.
double QorSimpleDoubleSpinBox::value() const { return valueFromText(lineEdit()->text()); }

void QorSimpleDoubleSpinBox::updateMinMaxFromController()
{
    double minimum = double(consumer()->getNodeMinimum());
    double maximum = double(consumer()->getNodeMaximum());
    // Equal limits count as no range: 0 and 0 give -10000000 to 10000000.
    if (minimum >= maximum) {
        minimum = -g_FallbackLimit;
        maximum = g_FallbackLimit;
    }
    setRange(minimum, maximum);
    // One validator at a time, always with the range in effect.
    auto* validator = new TLV_Common::CDoubleValidator(minimum, maximum, this);
    // The new validator is installed before the old one is deleted, so the line edit never points
    // at a deleted object. Without the delete, old ones would pile up as children until the widget
    // goes.
    lineEdit()->setValidator(validator);
    delete m_validator;
    m_validator = validator;
}

void QorSimpleDoubleSpinBox::updateValueFromControllerValue()
{
    // Typed text is dropped before the new value is shown; otherwise the next editingFinished
    // would write it over that value.
    m_editedText.clear();
    setValue(CMathUtil::stringToDouble(consumer()->getNodeValue(), QLocale::c()));
    updateMinMaxFromController();
    updateStylesheet();
    m_binding.updateToolTip();
}

void QorSimpleDoubleSpinBox::updateStylesheet()
{
    // The band follows the node's own value, not the rounded one in the field: 9.9996 shows as
    // 10.000 but is coloured as 9.9996.
    setStyleSheet(m_bands.styleSheet(CMathUtil::stringToDouble(consumer()->getNodeValue(), QLocale::c())));
}

void QorSimpleDoubleSpinBox::showNeutral()
{
    m_editedText.clear();
    setToolTip(QString());
    setValue(0.0);
}

void QorSimpleDoubleSpinBox::onTextChanged(QString text) { m_editedText = text; }

void QorSimpleDoubleSpinBox::onEditingFinished()
{
    // editingFinished also comes when the focus leaves without any typing, and then nothing may be
    // written.
    if (!m_editedText.isEmpty()) {
        double number = CMathUtil::stringToDouble(m_editedText, QLocale::c());
        // Typing 12 with a range of 0 to 10 writes 10.
        if (minimum() < maximum())
            number = qBound(minimum(), number, maximum());
        consumer()->acceptLocalValue(CMathUtil::doubleToString(number, 6, QLocale::c()));
    }
    // This also clears m_editedText, so losing the focus after Return does not write the same text
    // again.
    updateValueFromControllerValue();
    lineEdit()->deselect();
    lineEdit()->end(false);
}

void QorSimpleDoubleSpinBox::stepBy(int steps)
{
    QDoubleSpinBox::stepBy(steps);
    // The step replaced whatever was typed; it alone is written.
    m_editedText.clear();
    // The text is taken after the step, with the field's decimals: one step of 1 up from 2.500
    // writes 3.500.
    consumer()->acceptLocalValue(lineEdit()->text());
}

void QorSimpleDoubleSpinBox::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Cancel)) {
        // Must come before clearFocus: losing the focus raises editingFinished, which would write
        // the text the user is cancelling.
        updateValueFromControllerValue();
        clearFocus();
    }
    QDoubleSpinBox::keyPressEvent(e);
}

void QorSimpleDoubleSpinBox::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }

void QorSimpleDoubleSpinBox::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }

void QorSimpleDoubleSpinBox::value_changed(QString) { updateValueFromControllerValue(); }

void QorSimpleDoubleSpinBox::flags_changed(uint)
{
    m_binding.flagsChanged();
    updateMinMaxFromController();
}

void QorSimpleDoubleSpinBox::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleDoubleSpinBox::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

bool QorSimpleDoubleSpinBox::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QDoubleSpinBox::event(e);
}

void QorSimpleDoubleSpinBox::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
