#pragma once

#include "Veltrano3/navigator/ProxyNavNode.h"

// A job or a node inside a job.
class CJobsNavNode : public CProxyNavNode
{
    Q_OBJECT

public:
    Q_INVOKABLE CJobsNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* pControllerContext,
                    HNodeObject parentHandle = kInvalidNavHandle);

    bool firstChildNodeIsUnnamedVarSet() override { return true; }
    int getNodeIndex(HNodeObject nodeHandle) override;
    QIcon getIcon() override;
    // Every child but the first, the hidden parameter set.
    void createChildNodes() override;
};
