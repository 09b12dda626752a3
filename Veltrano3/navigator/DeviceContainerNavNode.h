/*
 * Declares a container row that works out its own name, type and handle from the controller, so it
 * can be registered right after construction, without a node being set.
 */
#pragma once

#include "Veltrano3/navigator/AbstractNavNode.h"

// The "Devices" container: the node "dev" with one row per device.
class CDeviceContainerNavNode : public CAbstractNavNode
{
    Q_OBJECT

public:
    CDeviceContainerNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                            HNodeObject parentHandle = kInvalidNavHandle);

    QString getName() const override;
    QString getTopType() override { return QStringLiteral("NAV"); }
    QString getSubType() override { return QStringLiteral("DEVICES"); }
    TLV_CAL::CAbstractNode* getNode() override;
    HNodeObject getNodeHandle() const override;
    QIcon getIcon() override;
    void createChildNodes() override;

private:
    // Filled by the first successful lookup in getNodeHandle, which is const, hence mutable.
    mutable HNodeObject m_nodeHandle = kInvalidNavHandle;
};
