/*
 * Shows one controller as a tree row and manages up to four containers below it: jobs, pens, fonts
 * and devices. createChildNodes builds a container for a node the controller has, and
 * destroyChildNodes takes them down through the guarded pointers kept here. The number of rows
 * reported depends on the connection state and, during removal, on a count frozen by
 * setRemovingChildren. Without a controller the row has no name, no valid handle and no children.
 */
#include "Veltrano3/navigator/ControllerNavNode.h"

#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/navigator/FontContainerNavNode.h"
#include "Veltrano3/navigator/PenContainerNavNode.h"
#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <type_traits>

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
    // The controller's handle serves as a node handle, so that the controller row shares one map
    // with the node rows and its containers can name it as their parent.
    return m_controllerContext ? HNodeObject(m_controllerContext->getWholeLifeHandle()) : kInvalidNavHandle;
}

TLV_CAL::CAbstractNode* CControllerNavNode::getNode()
{
    return m_controllerContext ? m_controllerContext->getRootNode() : nullptr;
}

QIcon CControllerNavNode::getIcon()
{
    const QString path = CResourceManager::instance()->m_topLevelIconPaths.value(QStringLiteral("CONTROLLER"));
    return iconOfFile(path);
}

// The count can differ from the length of the list. While disconnecting with removal under way it
// stays at the number saved at the start: with four containers it remains 4 while
// destroyChildNodes empties the list. In states other than connected and disconnecting it is 0,
// whatever the list holds.
int CControllerNavNode::childNodeHandlesCount()
{
    if (!m_controllerContext)
        return 0;
    switch (m_controllerContext->getConnectionState()) {
    case TLV_CAL::Connected:
        return CAbstractNavNode::childNodeHandlesCount();
    case TLV_CAL::Disconnecting:
        // The rows stay until the model ends their removal.
        return m_removingChildren ? m_rowsBeingRemoved : CAbstractNavNode::childNodeHandlesCount();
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

// Tests the same four nodes as createChildNodes, so the two must change together. A controller
// with jobs, pens and fonts but no "dev" node gives 3.
int CControllerNavNode::containerCountToCreate() const
{
    if (!m_controllerContext)
        return 0;
    int count = 0;
    for (TLV_CAL::CAbstractNode* node :
         {m_controllerContext->getSubNode_UsrJob(), m_controllerContext->getSubNode_UsrPens(),
          m_controllerContext->getSubNode_UsrDataFonts(), devicesNode()})
        count += node ? 1 : 0;
    return count;
}

TLV_CAL::CAbstractNode* CControllerNavNode::devicesNode() const
{
    return m_controllerContext ? m_controllerContext->getNode(QStringLiteral("dev")) : nullptr;
}

void CControllerNavNode::createChildNodes()
{
    if (!m_controllerContext)
        return;
    try {
        // A container whose node the controller lacks gets no row: it would
        // have no handle to be found by, nothing to show and nothing to act on.
        auto proxy = [this](auto& child, TLV_CAL::CAbstractNode* node, const char* name, const char* subType) {
            if (!node)
                return;
            // The class to build is taken from the type of the guarded pointer passed in. Storing
            // the object at once lets destroyChildNodes reach it even if a later step throws.
            child = new std::remove_reference_t<decltype(*child.data())>(m_owner, m_controllerContext,
                                                                         getNodeHandle());
            child->setNode(node);
            child->setName(QString::fromLatin1(name));
            child->setTopType(QStringLiteral("NAV"));
            child->setSubType(QString::fromLatin1(subType));
            // Comes after the setters, so the row is complete when it is entered, and before
            // createChildNodes, because children find their parent through the map.
            child->registerNavNode();
            child->createChildNodes();
        };
        proxy(m_jobsNavNode, m_controllerContext->getSubNode_UsrJob(), "Jobs", "JOBS");
        proxy(m_pensNavNode, m_controllerContext->getSubNode_UsrPens(), "Pens", "PENS");
        proxy(m_fontsNavNode, m_controllerContext->getSubNode_UsrDataFonts(), "Fonts", "FONTS");
        // This container finds its node, name and type by itself, so it needs none of the setters
        // above.
        if (devicesNode()) {
            m_devicesNavNode = new CDeviceContainerNavNode(m_owner, m_controllerContext, getNodeHandle());
            m_devicesNavNode->registerNavNode();
            m_devicesNavNode->createChildNodes();
        }
    } catch (...) {
        reportException("CControllerNavNode::createChildNodes()");
    }
}

bool CControllerNavNode::ownsContainer(const CAbstractNavNode* navNode) const
{
    // The null test matters: the pointer of a container that was not created is null too and would
    // match a null argument.
    return navNode
           && (navNode == m_jobsNavNode.data() || navNode == m_pensNavNode.data() || navNode == m_fontsNavNode.data()
               || navNode == m_devicesNavNode.data());
}

template <class Container>
void CControllerNavNode::destroyContainer(QPointer<Container>& container)
{
    Container* own = container.data();
    // Cleared before the teardown, so that ownsContainer no longer recognises this container while
    // its rows go; the local pointer keeps it reachable until the delete.
    container.clear();
    if (!own)
        return;
    // The children go first, while their parent can still be looked up in the map.
    own->destroyChildNodes();
    own->unregisterNavNode();
    // A container that never got a handle is in no map and no list.
    removeChildNodeHandle(own->getNodeHandle());
    delete own;
}

// Goes through the four pointers rather than the handle list used by the base class. A pointer
// that is null is skipped, so a second call does no harm.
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
