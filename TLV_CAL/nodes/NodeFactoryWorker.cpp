#include "TLV_CAL/nodes/NodeFactoryWorker.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"

#include <QDebug>

namespace TLV_CAL {

namespace {

QString handleText(HNodeObject handle)
{
    return QStringLiteral("$%1").arg(quint32(handle), 8, 16, QLatin1Char('0'));
}

} // namespace

CNodeFactoryWorker::CNodeFactoryWorker(std::shared_ptr<std::atomic<bool>> abort)
    : QObject(nullptr)
    , m_abort(std::move(abort))
{
}

CAbstractNode* CNodeFactoryWorker::_createNode(HNodeObject handle, CAbstractSystemController* controller,
                                               QObject* parent, VAR_TYPE type)
{
    CAbstractNode* node = nullptr;
    switch (unsigned(type)) {
    // Typed variables, device sets and job nodes get their own classes
    // later; until then they are mirrored as plain nodes.
    case VAR_TYPE_INT32:
    case VAR_TYPE_INT64:
    case VAR_TYPE_REAL32:
    case VAR_TYPE_REAL64:
    case VAR_TYPE_BOOLEAN:
    case VAR_TYPE_STRING:
    case VAR_TYPE_TEXT:
    case VAR_TYPE_SELECT:
    case VAR_TYPE_SET:
    case VAR_TYPE_BIN:
    case VAR_TYPE_FILE:
    case VAR_TYPE_JOB:
    case VAR_TYPE_UNKNOWN:
    case 13:
        node = new CAbstractNode(handle, controller, parent);
        break;
    default:
        CCALMessageHandler::instance()->appendMessage(CAL_ParameterValidationFailed, controller,
                                                      QStringLiteral("CNodeFactoryWorker::_createNode()"),
                                                      QStringLiteral("PARAM"), QStringLiteral("nodeType"));
        return nullptr;
    }
    if (!controller)
        return node;
    CAbstractNode* entered = controller->enterNodeObject(node);
    if (entered != node) {
        // Another thread mirrored the handle first. The loser never was
        // visible, so it leaves without touching the map or its parent.
        node->m_nodeHandle.store(TLV_INVALID_HANDLE_VALUE);
        node->m_controller.store(nullptr);
        node->m_state.store(Destroying);
        delete node;
    }
    return entered;
}

void CNodeFactoryWorker::createSubtree()
{
    if (m_rootNode) {
        m_availableNodes = 0;
        m_newCreatedNodes = 0;
        const QString name = m_rootNode->getFullName();
        internalCreateSubtree(m_rootNode, nullptr);
        TLV_Common::CTraceFunctionHelper::trace(
            QStringLiteral("CNodeFactory::createAllChildren(\"%1\") finished").arg(name));
        qDebug().noquote() << QStringLiteral("   available nodes   %1").arg(m_availableNodes);
        qDebug().noquote() << QStringLiteral("   new created nodes %1").arg(m_newCreatedNodes);
    }
    emit createSubtreeFinished();
}

void CNodeFactoryWorker::internalCreateSubtree(CAbstractNode* node, CAbstractSystemController* controller)
{
    if (!node || aborted())
        return;
    const HNodeObject handle = node->getNodeHandle();
    if (!controller)
        controller = node->getControllerContext();
    if (!controller)
        return;
    const HController controllerHandle = controller->getControllerHandle();
    if (controllerHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
        return;
    const QList<HNodeObject> children = CAbstractNode::childNodeHandles(controllerHandle, handle);
    node->fillChildNodeHandles(children);
    for (HNodeObject childHandle : children) {
        if (aborted())
            return;
        CAbstractNode* child = controller->findExistingNode(childHandle);
        if (child) {
            ++m_availableNodes;
        } else {
            const int type = GetNodeType(controllerHandle, childHandle);
            if (type == -15) {
                qDebug().noquote() << handleText(childHandle);
                CCALMessageHandler::instance()->appendMessage(
                    CAL_APIFunctionCallFailed, controller, QStringLiteral("CNodeFactoryWorker::internalCreateSubtree()"),
                    QStringLiteral("NAME"), QStringLiteral("GetNodeType"));
                continue;
            }
            child = _createNode(childHandle, controller, node, VAR_TYPE(type));
            ++m_newCreatedNodes;
        }
        if (child && GetSubnodesCount(controllerHandle, childHandle) > 0)
            internalCreateSubtree(child, controller);
    }
}

} // namespace TLV_CAL
