#pragma once

#include <QtPlugin>

namespace TLV_CAL {
class CAbstractNode;
}

// The node a view shows, or null. Objects that answer it announce changes with
// their signal viewedNodeChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*).
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IViewedNode
{
public:
    virtual TLV_CAL::CAbstractNode* getViewedNode() const = 0;
    virtual void setViewedNode(TLV_CAL::CAbstractNode* node) = 0;

    virtual ~IViewedNode() = default;
};

#define IViewedNode_iid "telvor.widgets.IViewedNode/1.0"
Q_DECLARE_INTERFACE(IViewedNode, IViewedNode_iid)
