#pragma once

#include "Veltrano3/navigator/AbstractNavNode.h"

#include <QPointer>

class CProxyNavNode;
class CPenContainerNavNode;
class CFontContainerNavNode;
class CDeviceContainerNavNode;

// The row of one controller; its containers exist while it is connected.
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
    // Set by the model while it removes the container rows of a disconnecting controller.
    void setRemovingChildren(bool removing)
    {
        m_removingChildren = removing;
        m_rowsBeingRemoved = removing ? CAbstractNavNode::childNodeHandlesCount() : 0;
    }
    // The rows createChildNodes will make: one per container whose node the controller has.
    int containerCountToCreate() const;
    // True for the four rows this controller row owns.
    bool ownsContainer(const CAbstractNavNode* navNode) const;

private:
    TLV_CAL::CAbstractNode* devicesNode() const;
    template <class Container>
    void destroyContainer(QPointer<Container>& container);

    // Owned here alone; guarded all the same, so that no teardown meets a freed one.
    QPointer<CProxyNavNode> m_jobsNavNode;
    QPointer<CPenContainerNavNode> m_pensNavNode;
    QPointer<CFontContainerNavNode> m_fontsNavNode;
    QPointer<CDeviceContainerNavNode> m_devicesNavNode;
    bool m_removingChildren = false;
    int m_rowsBeingRemoved = 0;
};
