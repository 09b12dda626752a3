#pragma once

#include "Veltrano3/navigator/AbstractNavNode.h"

class CProxyNavNode;
class CPenContainerNavNode;
class CFontContainerNavNode;
class CDeviceContainerNavNode;

// The row of one controller; its four containers exist while it is connected.
class CControllerNavNode : public CAbstractNavNode
{
    Q_OBJECT

public:
    CControllerNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                       HNodeObject parentHandle = kInvalidNavHandle);
    ~CControllerNavNode() override;

    static int getFixedChildNodeCount() { return 4; }

    QString getName() const override;
    QString getTopType() override { return QStringLiteral("NAV"); }
    QString getSubType() override { return QStringLiteral("CONTROLLER"); }
    HNodeObject getNodeHandle() const override;
    TLV_CAL::CAbstractNode* getNode() override;
    QIcon getIcon() override;
    int childNodeHandlesCount() override;
    HNodeObject childNodeHandlesAt(int row) override;
    int childNodeHandlesIndexOf(HNodeObject handle) override;
    bool hasChildNodeHandles() override;
    void createChildNodes() override;
    void destroyChildNodes() override;
    // Set by the model while it removes the four rows of a disconnecting controller.
    void setRemovingChildren(bool removing) { m_removingChildren = removing; }

private:
    template <class Container>
    void destroyContainer(Container*& container);

    CProxyNavNode* m_jobsNavNode = nullptr;
    CPenContainerNavNode* m_pensNavNode = nullptr;
    CFontContainerNavNode* m_fontsNavNode = nullptr;
    CDeviceContainerNavNode* m_devicesNavNode = nullptr;
    bool m_removingChildren = false;
};
