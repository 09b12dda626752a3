#include "QorWidgets/simple/QorSimpleLabel.h"

#include <QContextMenuEvent>

namespace {

// A node's value is the controller's text: shown as it is, whatever format
// the form set, so that it never loads an image nor renders markup.
void showValue(QLabel* label, const QString& value)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(value);
}

} // namespace

QorSimpleLabel::QorSimpleLabel(QWidget* parent)
    : QLabel(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, [this]() { showNeutral(); },
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      },
          [this]() { setEnabled(consumer()->getControllerHandle() != -1); }})
{
    // Controller values are shown as they are, never as rich text.
    setTextFormat(Qt::PlainText);
    setEnabled(false);
}

QorSimpleLabel::~QorSimpleLabel() = default;

void QorSimpleLabel::setDecimals(int decimals)
{
    m_decimals = uint(qBound(0, decimals, 99));
    update();
}

void QorSimpleLabel::updateValueFromControllerValue()
{
    const HController hc = consumer()->getControllerHandle();
    consumer()->updateNodeObject();
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    const int type = hc == -1 || hno == -1 ? -1 : GetNodeType(hc, hno);
    if (type == 3) {
        float value = 0;
        showValue(this, GetNodeValueReal32(hc, hno, &value) == 0 ? QString::number(double(value), 'f', int(m_decimals))
                                                         : QString());
    } else if (type == 4) {
        double value = 0;
        showValue(this, GetNodeValueReal64(hc, hno, &value) == 0 ? QString::number(value, 'f', int(m_decimals))
                                                         : QString());
    } else {
        showValue(this, consumer()->getNodeValue());
    }
}

void QorSimpleLabel::showNeutral() { clear(); }

bool QorSimpleLabel::event(QEvent* e) { return QLabel::event(e); }

// The label opens no menu.
void QorSimpleLabel::contextMenuEvent(QContextMenuEvent*) {}

void QorSimpleLabel::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }
void QorSimpleLabel::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
// A text node's values are shown as notified, one after the other: reading
// the node when the notification is handled could skip a text that a later
// one replaced meanwhile (a calculation's first status behind its last on a
// busy GUI thread).
void QorSimpleLabel::value_changed(QString newval)
{
    const HController hc = consumer()->getControllerHandle();
    consumer()->updateNodeObject();
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    if (hc != -1 && hno != -1 && GetNodeType(hc, hno) == VAR_TYPE_STRING)
        showValue(this, newval);
    else
        updateValueFromControllerValue();
}
void QorSimpleLabel::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimpleLabel::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleLabel::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

