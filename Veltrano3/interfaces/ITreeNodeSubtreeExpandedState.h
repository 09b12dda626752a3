#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QList>
#include <QtPlugin>

// Saving and restoring which rows of a subtree are expanded, by node handle.
class ITreeNodeSubtreeExpandedState
{
public:
    virtual void getSubtreeExpandedState(HNodeObject handle, QList<HNodeObject>& expandedHandles) = 0;
    virtual void setSubtreeExpandedState(HNodeObject handle, const QList<HNodeObject>& expandedHandles) = 0;

protected:
    ~ITreeNodeSubtreeExpandedState() = default;
};

#define ITreeNodeSubtreeExpandedState_iid "telvor.widgets.ITreeNodeSubtreeExpandedState/1.0"
Q_DECLARE_INTERFACE(ITreeNodeSubtreeExpandedState, ITreeNodeSubtreeExpandedState_iid)
