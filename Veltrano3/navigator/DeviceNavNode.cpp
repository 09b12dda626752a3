/*
 * Shows a device as a leaf row whose icon depends on its driver and on whether it is active.
 * setNode keeps a typed pointer beside the proxied node, and getNode and getIcon rely on that
 * pointer.
 */
#include "Veltrano3/navigator/DeviceNavNode.h"

#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"

#include <QPixmap>

CDeviceNavNode::CDeviceNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controllerContext,
                               HNodeObject parentHandle)
    : CProxyNavNode(owner, controllerContext, parentHandle)
{
}

void CDeviceNavNode::setNode(TLV_CAL::CAbstractNode* node)
{
    if (node == getProxiedNode())
        return;
    CProxyNavNode::setNode(node);
    // Null if the node is of another type; getNode then returns null and getIcon an empty icon.
    m_deviceNode = qobject_cast<TLV_CAL::CDeviceNode*>(node);
}

TLV_CAL::CAbstractNode* CDeviceNavNode::getNode()
{
    return m_deviceNode;
}

QIcon CDeviceNavNode::getIcon()
{
    if (!m_deviceNode || !m_controllerContext)
        return QIcon();
    const QString driver = m_deviceNode->driverName();
    QIcon icon;
    QPixmap pixmap;
    const QString file = TLV_CAL::CControllerResourcesManager::deviceIconName(m_controllerContext, driver);
    // A picture from the controller's resources comes first; the icon file for the driver is used
    // when there is none or it fails to load.
    if (!file.isEmpty() && pixmap.load(file, "PNG") && !pixmap.isNull())
        icon.addPixmap(pixmap, QIcon::Active, QIcon::On);
    if (icon.isNull())
        icon = iconOfFile(CResourceManager::getDeviceIconPath(driver));
    if (m_deviceNode->isActive())
        return icon;
    const QSize size = icon.actualSize(QSize(256, 256), QIcon::Normal, QIcon::Off);
    QIcon greyed;
    // The disabled rendering is stored as the normal one, so a view that paints the row as enabled
    // still shows it grey.
    greyed.addPixmap(icon.pixmap(size, QIcon::Disabled, QIcon::On), QIcon::Normal, QIcon::Off);
    return greyed;
}
