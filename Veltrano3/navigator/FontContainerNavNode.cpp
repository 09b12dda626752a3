/*
 * Builds the navigator node that holds the fonts: createChildNodes() asks for the controller's
 * child handles and adds one CFontNavNode for each handle that resolves to a node, in the order
 * received. The icon comes from the resource manager.
 */
#include "Veltrano3/navigator/FontContainerNavNode.h"

#include "Veltrano3/navigator/FontNavNode.h"
#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CFontContainerNavNode::CFontContainerNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                                             HNodeObject parentHandle)
    : CProxyNavNode(owner, controller, parentHandle)
{
}

QIcon CFontContainerNavNode::getIcon()
{
    return iconOfFile(CResourceManager::getFontsFolderIconPath());
}

void CFontContainerNavNode::createChildNodes()
{
    const HNodeObject own = getNodeHandle();
    // Without an own handle or a controller there is nothing to query.
    if (own == kInvalidNavHandle || !m_controllerContext)
        return;
    for (HNodeObject handle : queryChildNodeHandles(own)) {
        if (TLV_CAL::CAbstractNode* node = m_controllerContext->getNode(handle))
            addChild<CFontNavNode>(node);
    }
}
