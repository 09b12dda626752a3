/*
 * Declares a leaf of the navigator tree: createChildNodes() is empty, so no child nodes are built
 * below a font.
 */
#pragma once

#include "Veltrano3/navigator/ProxyNavNode.h"

// One font of the controller.
class CFontNavNode : public CProxyNavNode
{
    Q_OBJECT

public:
    Q_INVOKABLE CFontNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controllerContext,
                    HNodeObject parentHandle = kInvalidNavHandle);

    QIcon getIcon() override;
    void createChildNodes() override {}
};
