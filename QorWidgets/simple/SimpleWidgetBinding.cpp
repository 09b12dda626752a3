/*
 * Drives one widget from one node: connection, base-path and flags changes go to the consumer
 * first, then either the value hook or the neutral hook runs and the enabled state is settled.
 * isValidNodeType() is the test that both binding paths and the enablement rule share. A handle of
 * -1 means that nothing is bound.
 */
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include "QorWidgets/constants/WidgetConstants.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>

CSimpleWidgetBinding::CSimpleWidgetBinding(QWidget* widget, Hooks hooks)
    : m_widget(widget)
    , m_consumer(new CSimpleNodeConsumer())
    , m_hooks(std::move(hooks))
{
    m_consumer->setOwner(widget);
}

CSimpleWidgetBinding::~CSimpleWidgetBinding() { delete m_consumer; }

bool CSimpleWidgetBinding::isValidNodeType() const
{
    const HController hc = m_consumer->getControllerHandle();
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    if (hc == -1 || hno == -1)
        return false;
    // Without the type test a bound node of whatever type counts as valid.
    if (!m_testsNodeType)
        return true;
    // metaObject() is virtual, so a derived class with its own Q_OBJECT is looked up under its own
    // name.
    return QorWidgets::acceptsNodeType(QString::fromLatin1(m_widget->metaObject()->className()),
                                       GetNodeType(hc, hno));
}

void CSimpleWidgetBinding::connectionStateChanged(HController hc)
{
    m_consumer->process_connectionStateChanged(hc);
    if (hc == -1) {
        m_widget->setEnabled(false);
        m_hooks.showNeutral();
        return;
    }
    m_consumer->updateNodeObject();
    m_hooks.registerName(m_consumer->full_node_name(), QString());
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    // The order matters: ReadNode() needs a node handle, and the value is shown only after a read
    // that returned 0.
    if (hno != -1 && ReadNode(hc, hno) == 0 && isValidNodeType()) {
        updateToolTip();
        m_hooks.showValue();
        updateEnabled();
        return;
    }
    m_widget->setEnabled(false);
    if (!m_keepsToolTipWhenInvalid)
        m_widget->setToolTip(QString());
    m_hooks.showNeutral();
}

void CSimpleWidgetBinding::basePathChanged(const QString& newBasePath)
{
    if (newBasePath == m_consumer->getBasePath())
        return;
    // Taken before setBasePath(), since the registration at the end needs the name used until now.
    const QString oldName = m_consumer->full_node_name();
    m_consumer->setBasePath(newBasePath);
    updateEnabled();
    if (isValidNodeType()) {
        m_hooks.showValue();
        updateToolTip();
    } else {
        m_hooks.showNeutral();
        if (!m_keepsToolTipWhenInvalid)
            m_widget->setToolTip(QString());
    }
    m_hooks.registerName(m_consumer->full_node_name(), oldName);
}

void CSimpleWidgetBinding::flagsChanged() { updateEnabled(); }

void CSimpleWidgetBinding::applyEnablementRule()
{
    // Starts at 0, so the widget ends up disabled if ModifyAllowed() writes nothing.
    int allowed = 0;
    ModifyAllowed(m_consumer->getControllerHandle(), m_consumer->getNodeObjectHandle(), &allowed);
    m_widget->setEnabled(allowed != 0 && !m_consumer->get_read_only() && isValidNodeType());
}

// A hook replaces the shared rule; it may call applyEnablementRule() itself but not this method,
// which would recurse.
void CSimpleWidgetBinding::updateEnabled()
{
    if (m_hooks.updateEnabled)
        m_hooks.updateEnabled();
    else
        applyEnablementRule();
}

void CSimpleWidgetBinding::updateToolTip()
{
    if (!m_consumer->isConnected())
        m_widget->setToolTip(QString());
    else
        m_widget->setToolTip(m_showsNodeNameAsToolTip ? m_consumer->full_node_name() : m_consumer->getToolTip());
}

void CSimpleWidgetBinding::acceptEditedValue(bool& edited, const QString& value)
{
    if (!edited)
        return;
    // Cleared before the write, so a nested call finds nothing to write; an edit on a disabled or
    // read-only widget is dropped.
    edited = false;
    if (m_widget->isEnabled() && !m_consumer->get_read_only())
        m_consumer->acceptLocalValue(value);
}

bool CSimpleWidgetBinding::handleEvent(QEvent* event, const std::function<void(QContextMenuEvent*)>& contextMenu)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    switch (m_widget->contextMenuPolicy()) {
    case Qt::DefaultContextMenu:
        contextMenu(menuEvent);
        break;
    case Qt::CustomContextMenu:
        emit m_widget->customContextMenuRequested(menuEvent->pos());
        break;
    default:
        break;
    }
    // True for the other policies as well, though they open nothing here.
    return true;
}

void CSimpleWidgetBinding::openContextMenu(QContextMenuEvent* event)
{
    m_consumer->getPopupMenu()->popup(event->globalPos());
}
