#pragma once

#include "Veltrano3/navigator/ProxyNavNode.h"

// "usr.pens": "default" first, the others by name, "bitmap" left out.
class CPenContainerNavNode : public CProxyNavNode
{
    Q_OBJECT

public:
    CPenContainerNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller, HNodeObject parentHandle = kInvalidNavHandle);

    QIcon getIcon() override;
    void createChildNodes() override;
};
