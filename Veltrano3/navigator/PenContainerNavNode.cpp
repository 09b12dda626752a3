/*
 * Lists the pens below one controller node as CPenNavNode children. createChildNodes() fetches
 * each child with its name, sorts that list and then adds the children one by one, so the sort
 * decides the order in which they are added.
 */
#include "Veltrano3/navigator/PenContainerNavNode.h"

#include "Veltrano3/navigator/PenNavNode.h"
#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <algorithm>

CPenContainerNavNode::CPenContainerNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                                           HNodeObject parentHandle)
    : CProxyNavNode(owner, controller, parentHandle)
{
}

QIcon CPenContainerNavNode::getIcon()
{
    return iconOfFile(CResourceManager::getPensIconPath());
}

void CPenContainerNavNode::createChildNodes()
{
    const HNodeObject own = getNodeHandle();
    if (!m_controllerContext || own == kInvalidNavHandle)
        return;
    // Names are asked once; a missing node sorts first and is skipped below.
    struct Pen
    {
        TLV_CAL::CAbstractNode* node;
        QString name;
    };
    QList<Pen> pens;
    for (HNodeObject handle : queryChildNodeHandles(own)) {
        TLV_CAL::CAbstractNode* node = m_controllerContext->getNode(handle);
        pens.append({node, node ? node->getName() : QString()});
    }
    // Case matters here: "Default" is sorted as an ordinary name.
    const auto first = [](const Pen& pen) { return !pen.node || pen.name == QLatin1String("default"); };
    std::sort(pens.begin(), pens.end(), [&first](const Pen& a, const Pen& b) {
        // Two entries that both go first compare as equal, which std::sort needs for a consistent
        // order. The names "red", "default", "Blue" end as "default", "Blue", "red".
        if (first(a))
            return !first(b);
        if (first(b))
            return false;
        return a.name < b.name;
    });
    for (const Pen& pen : pens) {
        // Lower-cased, so "Bitmap" is left out too.
        if (!pen.node || pen.name.toLower() == QLatin1String("bitmap"))
            continue;
        addChild<CPenNavNode>(pen.node);
    }
}
