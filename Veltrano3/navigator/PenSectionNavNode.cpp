/*
 * Gives a pen section its own icon; name and handle come from CProxyNavNode, whose getIcon()
 * serves the top type "NAV" alone.
 */
#include "Veltrano3/navigator/PenSectionNavNode.h"

#include "Veltrano3/resources/ResourceManager.h"

CPenSectionNavNode::CPenSectionNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controllerContext,
                                       HNodeObject parentHandle)
    : CProxyNavNode(owner, controllerContext, parentHandle)
{
}

QIcon CPenSectionNavNode::getIcon()
{
    return iconOfFile(CResourceManager::getPenSectionIconPath());
}
