#pragma once

#include <QtPlugin>

#include "TLV_Kovlink/api/Kovlink.h"

// The expansion state of a tree view's rows by node handle; all false for an
// unknown handle. The operations keep their order (the contract with plug-ins).
class ITreeNodeStateByNodeHandle
{
public:
    virtual bool hasChildren(HNodeObject handle) = 0;
    virtual bool hasExpandedChildWithChildren(HNodeObject handle) = 0;
    virtual bool isExpanded(HNodeObject handle) = 0;
    virtual bool isSubtreeExpanded(HNodeObject handle) = 0;

    virtual ~ITreeNodeStateByNodeHandle() = default;
};

#define ITreeNodeStateByNodeHandle_iid "telvor.widgets.ITreeNodeStateByNodeHandle/1.0"
Q_DECLARE_INTERFACE(ITreeNodeStateByNodeHandle, ITreeNodeStateByNodeHandle_iid)
