/*
 * Represents the controller's "dev" node as a container row and adds one row below it for each
 * device the controller lists. Its handle is looked up on demand and then kept, and it serves as
 * the parent handle of the device rows.
 */
#include "Veltrano3/navigator/DeviceContainerNavNode.h"

#include "Veltrano3/navigator/DeviceNavNode.h"
#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/DeviceNode.h"

#include <QCoreApplication>

CDeviceContainerNavNode::CDeviceContainerNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                                                 HNodeObject parentHandle)
    : CAbstractNavNode(owner, controller, parentHandle)
{
}

QString CDeviceContainerNavNode::getName() const
{
    return QCoreApplication::translate("CDeviceContainerNavNode", "Devices");
}

TLV_CAL::CAbstractNode* CDeviceContainerNavNode::getNode()
{
    return m_controllerContext ? m_controllerContext->getNode(QStringLiteral("dev")) : nullptr;
}

HNodeObject CDeviceContainerNavNode::getNodeHandle() const
{
    // Once found, the handle no longer depends on the controller, so unregistering uses the same
    // key as registering even if the "dev" node has gone. An invalid result is not final: the next
    // call looks again.
    if (m_nodeHandle != kInvalidNavHandle)
        return m_nodeHandle;
    TLV_CAL::CAbstractNode* node = m_controllerContext ? m_controllerContext->getNode(QStringLiteral("dev")) : nullptr;
    if (node)
        m_nodeHandle = node->getNodeHandle();
    return m_nodeHandle;
}

QIcon CDeviceContainerNavNode::getIcon()
{
    const QString path = CResourceManager::instance()->m_topLevelIconPaths.value(QStringLiteral("DEVICES"));
    return iconOfFile(path);
}

void CDeviceContainerNavNode::createChildNodes()
{
    if (!m_controllerContext)
        return;
    try {
        const HNodeObject own = getNodeHandle();
        // Without a handle of its own the container could not be found as a parent, and device
        // rows would stand in the map but in no list.
        if (own == kInvalidNavHandle)
            return;
        for (TLV_CAL::CDeviceNode* device : m_controllerContext->getDeviceNodes()) {
            // No children are requested, as a device row is a leaf.
            if (device)
                addChild<CDeviceNavNode>(device, false);
        }
    } catch (...) {
        reportException("CDeviceContainerNavNode::createChildNodes()");
    }
}
