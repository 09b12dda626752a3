#include "TLV_CAL/nodes/NodeFactoryWorker.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/BoolVariableNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/Float64VariableNode.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/Int64VariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_CAL/nodes/NodeHandleText.h"
#include "TLV_CAL/nodes/SelectVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"

#include <QDebug>

namespace TLV_CAL {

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
    case VAR_TYPE_INT32: node = new CIntVariableNode(handle, controller, parent); break;
    case VAR_TYPE_INT64: node = new CInt64VariableNode(handle, controller, parent); break;
    case VAR_TYPE_REAL32: node = new CFloatVariableNode(handle, controller, parent); break;
    case VAR_TYPE_REAL64: node = new CFloat64VariableNode(handle, controller, parent); break;
    case VAR_TYPE_BOOLEAN: node = new CBoolVariableNode(handle, controller, parent); break;
    case VAR_TYPE_STRING:
    case VAR_TYPE_TEXT: node = new CStringVariableNode(handle, controller, parent); break;
    case VAR_TYPE_SELECT: node = new CSelectVariableNode(handle, controller, parent); break;
    case VAR_TYPE_SET: {
        // A set below a driver below "drv" is a device.
        auto* parentNode = qobject_cast<CAbstractNode*>(parent);
        CAbstractNode* drv = controller ? controller->getSubNode_Drv() : nullptr;
        if (parentNode && drv && parentNode->isChildOf(drv))
            node = new CDeviceNode(handle, controller, parent);
        else
            node = new CAbstractNode(handle, controller, parent);
        break;
    }
    case VAR_TYPE_BIN: node = new CBinVariableNode(handle, controller, parent); break;
    case VAR_TYPE_FILE:
    case VAR_TYPE_JOB: {
        const HController controllerHandle = controller ? controller->getControllerHandle() : TLV_INVALID_HANDLE_VALUE;
        const QString typeText = controllerHandle != TLV_INVALID_HANDLE_VALUE && handle != TLV_INVALID_HANDLE_VALUE
                                     ? CAbstractNode::getType(controllerHandle, handle)
                                     : QString();
        if (!typeText.isNull() && typeText.section(QLatin1Char(':'), 1, 1) == QLatin1String("Job"))
            node = new CJobNode(handle, controller, parent);
        else
            node = new CAbstractJobNode(handle, controller, parent);
        break;
    }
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
    } else {
        node->processNodeEntered();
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
    // From the last child back: the navigator mirrors the tree from the
    // first child on at the same time, and meets these halfway instead of
    // racing for every node.
    for (auto position = children.crbegin(); position != children.crend(); ++position) {
        const HNodeObject childHandle = *position;
        if (aborted())
            return;
        CAbstractNode* child = controller->findExistingNode(childHandle);
        if (child) {
            ++m_availableNodes;
        } else {
            const int type = GetNodeType(controllerHandle, childHandle);
            if (type == -15) {
                qDebug().noquote() << nodeHandleText(childHandle);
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
