/*
 * Shows a pen and adds its sections as children sorted by name. The system pen gets its display
 * name through the base's name override, while the controller's node keeps its own name.
 */
#include "Veltrano3/navigator/PenNavNode.h"

#include "Veltrano3/navigator/PenSectionNavNode.h"
#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <algorithm>

CPenNavNode::CPenNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controllerContext,
                         HNodeObject parentHandle)
    : CProxyNavNode(owner, controllerContext, parentHandle)
{
}

void CPenNavNode::setNode(TLV_CAL::CAbstractNode* node)
{
    CProxyNavNode::setNode(node);
    // The base must have taken the node first, since getName() reads the name from it while no
    // override is set.
    if (getName() == QLatin1String("default"))
        setName(QStringLiteral("default (systempen)"));
}

QIcon CPenNavNode::getIcon()
{
    return iconOfFile(CResourceManager::getPenIconPath());
}

void CPenNavNode::createChildNodes()
{
    const HNodeObject own = getNodeHandle();
    if (own == kInvalidNavHandle || !m_controllerContext)
        return;
    QList<TLV_CAL::CAbstractNode*> sections;
    for (HNodeObject handle : queryChildNodeHandles(own)) {
        if (handle == kInvalidNavHandle)
            continue;
        // Nodes the controller does not find are dropped here, because the sort below dereferences
        // every entry.
        if (TLV_CAL::CAbstractNode* node = m_controllerContext->getNode(handle))
            sections.append(node);
    }
    std::sort(sections.begin(), sections.end(), [](TLV_CAL::CAbstractNode* a, TLV_CAL::CAbstractNode* b) {
        return a->getName() < b->getName();
    });
    for (TLV_CAL::CAbstractNode* section : sections)
        addChild<CPenSectionNavNode>(section);
}
