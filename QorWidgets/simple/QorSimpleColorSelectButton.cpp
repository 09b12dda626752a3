/*
 * Binds one node to a colour button in both directions. A controller value arrives through the
 * binding's callback or value_changed, and both end in updateValueFromControllerValue, which sets
 * the colour with signals blocked. A colour the user picks raises colorChanged, and onColorChanged
 * hands it to the consumer as decimal text. Connection, path, flag and event handling goes to
 * m_binding first.
 */
#include "QorWidgets/simple/QorSimpleColorSelectButton.h"

#include "TLV_Common/util/ColorUtil.h"

#include <QContextMenuEvent>

QorSimpleColorSelectButton::QorSimpleColorSelectButton(QWidget* parent)
    : CGenericColorSelectButton(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, []() {},
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      }, {}})
{
    setEnabled(false);
    // The direct connection runs onColorChanged inside the emit, so the value is handed on before
    // the emitting call returns.
    connect(this, &CGenericColorSelectButton::colorChanged, this, &QorSimpleColorSelectButton::onColorChanged,
            Qt::DirectConnection);
}

QorSimpleColorSelectButton::~QorSimpleColorSelectButton() = default;

void QorSimpleColorSelectButton::onColorChanged(QColor)
{
    consumer()->acceptLocalValue(QString::number(TLV_Common::CColorUtil::colorToInt32(getColor()), 10));
}

// toInt gives 0 for text that is empty, not a number or outside the signed 32-bit range, so the
// button then shows the colour packed as 0.
void QorSimpleColorSelectButton::updateValueFromControllerValue()
{
    // A controller value is shown, never written back.
    const qint32 value = consumer()->getNodeValue().toInt();
    const bool wasBlocked = blockSignals(true);
    setColor(TLV_Common::CColorUtil::colorFromInt32(value));
    // If a caller had already blocked the signals, they stay blocked.
    if (!wasBlocked)
        blockSignals(false);
}

void QorSimpleColorSelectButton::process_connectionStateChanged(HController hc)
{
    m_binding.connectionStateChanged(hc);
    // The tool tip is the node's name alone; a disconnect keeps it.
    if (hc != -1 && !toolTip().isEmpty())
        setToolTip(consumer()->full_node_name());
}

void QorSimpleColorSelectButton::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == consumer()->getBasePath())
        return;
    m_binding.basePathChanged(newBasePath);
    // This fills even an empty tool tip; process_connectionStateChanged refreshes only one that
    // already has text.
    setToolTip(consumer()->full_node_name());
}

void QorSimpleColorSelectButton::value_changed(QString) { updateValueFromControllerValue(); }
void QorSimpleColorSelectButton::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimpleColorSelectButton::process_node_created_slot(QString varname)
{
    consumer()->process_node_created_slot(varname);
}
void QorSimpleColorSelectButton::process_node_deleted_slot(HNodeObject HNO)
{
    consumer()->process_node_deleted_slot(HNO);
}

bool QorSimpleColorSelectButton::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return CGenericColorSelectButton::event(e);
}

void QorSimpleColorSelectButton::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
