#include "Veltrano3/navigator/ControllerNavNode.h"

#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/navigator/FontContainerNavNode.h"
#include "Veltrano3/navigator/PenContainerNavNode.h"
#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CControllerNavNode::CControllerNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                                       HNodeObject parentHandle)
    : CAbstractNavNode(owner, controller, parentHandle)
{
}

CControllerNavNode::~CControllerNavNode() = default;

QString CControllerNavNode::getName() const
{
    return m_controllerContext ? m_controllerContext->getName() : QString();
}

HNodeObject CControllerNavNode::getNodeHandle() const
{
    return m_controllerContext ? HNodeObject(m_controllerContext->getWholeLifeHandle()) : kInvalidNavHandle;
}

TLV_CAL::CAbstractNode* CControllerNavNode::getNode()
{
    return m_controllerContext ? m_controllerContext->getRootNode() : nullptr;
}

QIcon CControllerNavNode::getIcon()
{
    const QString path = CResourceManager::instance()->m_topLevelIconPaths.value(QStringLiteral("CONTROLLER"));
    return path.isEmpty() ? QIcon() : QIcon(path);
}

int CControllerNavNode::childNodeHandlesCount()
{
    if (!m_controllerContext)
        return 0;
    switch (m_controllerContext->getConnectionState()) {
    case TLV_CAL::Connected:
        return CAbstractNavNode::childNodeHandlesCount();
    case TLV_CAL::Disconnecting:
        // The rows stay until the model ends their removal.
        return m_removingChildren ? getFixedChildNodeCount() : CAbstractNavNode::childNodeHandlesCount();
    default:
        return 0;
    }
}

HNodeObject CControllerNavNode::childNodeHandlesAt(int row)
{
    return m_controllerContext ? CAbstractNavNode::childNodeHandlesAt(row) : kInvalidNavHandle;
}

int CControllerNavNode::childNodeHandlesIndexOf(HNodeObject handle)
{
    return m_controllerContext ? CAbstractNavNode::childNodeHandlesIndexOf(handle) : -1;
}

bool CControllerNavNode::hasChildNodeHandles()
{
    return m_controllerContext && CAbstractNavNode::hasChildNodeHandles();
}

void CControllerNavNode::createChildNodes()
{
    if (!m_controllerContext)
        return;
    try {
        auto proxy = [this](auto* child, TLV_CAL::CAbstractNode* node, const char* name, const char* subType) {
            child->setNode(node);
            child->setName(QString::fromLatin1(name));
            child->setTopType(QStringLiteral("NAV"));
            child->setSubType(QString::fromLatin1(subType));
            child->registerNavNode();
            child->createChildNodes();
        };
        const HNodeObject own = getNodeHandle();
        m_jobsNavNode = new CProxyNavNode(m_owner, m_controllerContext, own);
        proxy(m_jobsNavNode.data(), m_controllerContext->getSubNode_UsrJob(), "Jobs", "JOBS");
        m_pensNavNode = new CPenContainerNavNode(m_owner, m_controllerContext, own);
        proxy(m_pensNavNode.data(), m_controllerContext->getSubNode_UsrPens(), "Pens", "PENS");
        m_fontsNavNode = new CFontContainerNavNode(m_owner, m_controllerContext, own);
        proxy(m_fontsNavNode.data(), m_controllerContext->getSubNode_UsrDataFonts(), "Fonts", "FONTS");
        m_devicesNavNode = new CDeviceContainerNavNode(m_owner, m_controllerContext, own);
        m_devicesNavNode->registerNavNode();
        m_devicesNavNode->createChildNodes();
    } catch (...) {
        reportException("CControllerNavNode::createChildNodes()");
    }
}

bool CControllerNavNode::ownsContainer(const CAbstractNavNode* navNode) const
{
    return navNode
           && (navNode == m_jobsNavNode.data() || navNode == m_pensNavNode.data() || navNode == m_fontsNavNode.data()
               || navNode == m_devicesNavNode.data());
}

template <class Container>
void CControllerNavNode::destroyContainer(QPointer<Container>& container)
{
    Container* own = container.data();
    container.clear();
    if (!own)
        return;
    own->destroyChildNodes();
    own->unregisterNavNode();
    // A container that never got a handle is in no map and no list.
    removeChildNodeHandle(own->getNodeHandle());
    delete own;
}

void CControllerNavNode::destroyChildNodes()
{
    try {
        destroyContainer(m_jobsNavNode);
        destroyContainer(m_pensNavNode);
        destroyContainer(m_fontsNavNode);
        destroyContainer(m_devicesNavNode);
    } catch (...) {
        reportException("CControllerNavNode::destroyChildNodes()");
    }
}
