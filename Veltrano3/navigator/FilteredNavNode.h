#pragma once

#include "Veltrano3/navigator/AbstractNavNode.h"

#include <QPointer>

// A visible nav node in the navigator filter's mirror tree. Answers every
// identity question from the source nav node it mirrors (same handle); only
// its parent, the nearest visible ancestor, is its own.
class CFilteredNavNode : public CAbstractNavNode
{
    Q_OBJECT

public:
    CFilteredNavNode(QObject* owner, CAbstractNavNode* sourceNavNode);

    HNodeObject getNodeHandle() const override;
    QString getName() const override;
    QString getTopType() override;
    QString getSubType() override;
    TLV_CAL::CAbstractSystemController* getControllerContext() const override;
    TLV_CAL::CAbstractNode* getNode() override;
    QIcon getIcon() override;

    // registerNavNode, with the handle inserted at `row` of the parent's list.
    virtual void registerNavNodeAt(int row);

    CAbstractNavNode* getSourceNavNode() const { return m_sourceNavNode; }

private:
    QPointer<CAbstractNavNode> m_sourceNavNode;
    // Kept: the mirror stays in the map under it after the source is gone.
    HNodeObject m_handle;
};
