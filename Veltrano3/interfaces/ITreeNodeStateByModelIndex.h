#pragma once

#include <QModelIndex>
#include <QtPlugin>

// The expansion and visibility of a tree view's rows by model index. The
// operations keep their order (the contract with plug-ins).
class ITreeNodeStateByModelIndex
{
public:
    virtual bool isNodeExpanded(const QModelIndex& index) = 0;
    virtual bool isNodeVisible(const QModelIndex& index) = 0;

protected:
    ~ITreeNodeStateByModelIndex() = default;
};

#define ITreeNodeStateByModelIndex_iid "telvor.widgets.ITreeNodeStateByModelIndex/1.0"
Q_DECLARE_INTERFACE(ITreeNodeStateByModelIndex, ITreeNodeStateByModelIndex_iid)
