#pragma once

#include "Veltrano3/navigator/ProxyNavNode.h"

// One pen; the pen "default" shows as the system pen.
class CPenNavNode : public CProxyNavNode
{
    Q_OBJECT

public:
    Q_INVOKABLE CPenNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controllerContext,
                    HNodeObject parentHandle = kInvalidNavHandle);

    void setNode(TLV_CAL::CAbstractNode* node) override;
    QIcon getIcon() override;
    // The sections, sorted by name.
    void createChildNodes() override;
};
