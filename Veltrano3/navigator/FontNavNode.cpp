/*
 * Represents a single font in the navigator, with an icon looked up by subtype; a subtype missing
 * from the table gives an empty path.
 */
#include "Veltrano3/navigator/FontNavNode.h"

#include "Veltrano3/resources/ResourceManager.h"

CFontNavNode::CFontNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controllerContext,
                           HNodeObject parentHandle)
    : CProxyNavNode(owner, controllerContext, parentHandle)
{
}

QIcon CFontNavNode::getIcon()
{
    const QString path = CResourceManager::instance()->m_jobNodeIconPaths.value(getSubType());
    return iconOfFile(path);
}
