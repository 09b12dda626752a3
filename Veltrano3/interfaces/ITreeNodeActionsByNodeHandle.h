#pragma once

#include <QtPlugin>

// Expanding and collapsing the nodes of a tree view by node handle.
// The operations keep their order (the contract with plug-ins).
class ITreeNodeActionsByNodeHandle
{
public:
    virtual void expandNode(int nodeHandle) = 0;
    virtual void expandSubtree(int nodeHandle) = 0;
    virtual void collapseNode(int nodeHandle) = 0;
    virtual void collapseSubtree(int nodeHandle) = 0;

protected:
    ~ITreeNodeActionsByNodeHandle() = default;
};

#define ITreeNodeActionsByNodeHandle_iid "telvor.widgets.ITreeNodeActionsByNodeHandle/1.0"
Q_DECLARE_INTERFACE(ITreeNodeActionsByNodeHandle, ITreeNodeActionsByNodeHandle_iid)
