/*
 * Declares the navigator node whose children are CFontNavNode proxies, created on demand from the
 * handles the controller reports.
 */
#pragma once

#include "Veltrano3/navigator/ProxyNavNode.h"

// "usr.data.fonts": the fonts in the controller's order.
class CFontContainerNavNode : public CProxyNavNode
{
    Q_OBJECT

public:
    CFontContainerNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller, HNodeObject parentHandle = kInvalidNavHandle);

    QIcon getIcon() override;
    void createChildNodes() override;
};
