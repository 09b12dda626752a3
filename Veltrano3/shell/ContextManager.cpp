/*
 * Holds the current controller, node, message and view as plain pointers and announces each
 * change. The setters share one pattern: return if the value is unchanged, store the new one, then
 * emit the new and the previous value through a guard. The process_ slots feed these setters from
 * outside signals. Only the node is watched for its end; the other three change solely through
 * their setters.
 */
#include "Veltrano3/shell/ContextManager.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// A receiver's exception must not leave the setter; the new value stays.
template <typename Emit>
void emitGuarded(CContextManager* sender, const char* place, Emit emitSignal)
{
    try {
        emitSignal();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(sender, QString::fromLatin1(place));
    }
}

} // namespace

CContextManager::CContextManager(QObject* parent)
    : QObject(parent)
{
}

void CContextManager::setControllerContext(TLV_CAL::CAbstractSystemController* controller)
{
    if (controller == m_ControllerContext)
        return;
    TLV_CAL::CAbstractSystemController* previous = m_ControllerContext;
    // Stored before the signal goes out, so a receiver that asks the getter already sees the new
    // controller.
    m_ControllerContext = controller;
    emitGuarded(this, "CContextManager::setControllerContext()",
                [&] { emit controllerContextChanged(controller, previous); });
}

void CContextManager::setNodeContext(TLV_CAL::CAbstractNode* node)
{
    if (node == m_NodeContext)
        return;
    TLV_CAL::CAbstractNode* previous = m_NodeContext;
    // The old node is disconnected before the new one is connected, so that only the current
    // node's end is listened for.
    if (previous)
        CUserInterfaceUtils::disconnectByName(previous, "nodeDestroying(QObject*)", this,
                                              "process_nodeDestroying(QObject*)");
    m_NodeContext = node;
    if (node)
        CUserInterfaceUtils::connectByName(node, "nodeDestroying(QObject*)", this, "process_nodeDestroying(QObject*)",
                                           getConnectionType(this));
    emitGuarded(this, "CContextManager::setNodeContext()", [&] { emit nodeContextChanged(node, previous); });
}

void CContextManager::setMessageContext(TLV_Common::CAbstractMessage* message)
{
    if (message == m_MessageContext)
        return;
    TLV_Common::CAbstractMessage* previous = m_MessageContext;
    m_MessageContext = message;
    emitGuarded(this, "CContextManager::setMessageContext()",
                [&] { emit messageContextChanged(message, previous); });
}

void CContextManager::setViewContext(QWidget* view)
{
    if (view == m_ViewContext)
        return;
    QWidget* previous = m_ViewContext;
    m_ViewContext = view;
    emitGuarded(this, "CContextManager::setViewContext()", [&] { emit viewContextChanged(view, previous); });
}

Qt::ConnectionType CContextManager::getConnectionType(const QObject* object)
{
    // A null object, or no application object, falls through to the blocking type.
    QCoreApplication* application = QCoreApplication::instance();
    if (application && object && object->thread() == application->thread())
        return Qt::DirectConnection;
    return Qt::BlockingQueuedConnection;
}

void CContextManager::process_resourceContextChanged(TLV_CAL::CAbstractSystemController* newControllerContext,
                                                     TLV_CAL::CAbstractNode* newNodeContext)
{
    // The controller goes first: receivers of its signal still find the old node in
    // getNodeContext(). If both values differ, two signals follow; if neither does, none.
    setControllerContext(newControllerContext);
    setNodeContext(newNodeContext);
}

void CContextManager::process_messageContextChanged(TLV_Common::CAbstractMessage* newMessageContext)
{
    setMessageContext(newMessageContext);
}

void CContextManager::process_activeViewChanged(QWidget* newView)
{
    setViewContext(newView);
}

void CContextManager::process_nodeDestroying(QObject* sender)
{
    // A notice from a node that is no longer current changes nothing. For the current one,
    // receivers get null as the new node and the ending node as the previous one.
    if (sender && sender == m_NodeContext)
        setNodeContext(nullptr);
}
