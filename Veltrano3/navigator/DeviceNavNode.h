/*
 * Declares the leaf row for a device, which adds a typed node pointer and a state-dependent icon
 * to the proxy row.
 */
#pragma once

#include "Veltrano3/navigator/ProxyNavNode.h"

// One device of the controller.
namespace TLV_CAL {
class CDeviceNode;
}

class CDeviceNavNode : public CProxyNavNode
{
    Q_OBJECT

public:
    // Invokable, so that an object can also be created through the meta-object.
    Q_INVOKABLE CDeviceNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controllerContext,
                    HNodeObject parentHandle = kInvalidNavHandle);

    void setNode(TLV_CAL::CAbstractNode* node) override;
    QString getTopType() override { return QStringLiteral("NAV"); }
    QString getSubType() override { return QStringLiteral("DEVICE"); }
    TLV_CAL::CAbstractNode* getNode() override;
    // Greyed while the device is inactive.
    QIcon getIcon() override;
    void createChildNodes() override {}

private:
    // Not owned by this row; set in setNode together with the proxied node.
    TLV_CAL::CDeviceNode* m_deviceNode = nullptr;
};
