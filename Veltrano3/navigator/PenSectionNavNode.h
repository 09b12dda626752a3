/*
 * Declares a proxy node that ends the pen branch of the tree.
 */
#pragma once

#include "Veltrano3/navigator/ProxyNavNode.h"

// One section of a pen.
class CPenSectionNavNode : public CProxyNavNode
{
    Q_OBJECT

public:
    Q_INVOKABLE CPenSectionNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controllerContext,
                    HNodeObject parentHandle = kInvalidNavHandle);

    QIcon getIcon() override;
    // Without this the base would add CJobsNavNode children.
    void createChildNodes() override {}
};
