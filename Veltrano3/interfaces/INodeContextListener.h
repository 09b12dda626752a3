#pragma once

#include <QtPlugin>

namespace TLV_CAL {
class CAbstractNode;
}

// A view that follows the node context (when it is not locked). The
// implementing class declares onNodeContextChanged as a public slot too: the
// lifetime manager connects the context manager to it by signature.
class INodeContextListener
{
public:
    virtual void onNodeContextChanged(TLV_CAL::CAbstractNode* currentContext,
                                      TLV_CAL::CAbstractNode* previousContext) = 0;
    virtual ~INodeContextListener() = default;
};

#define INodeContextListener_iid "telvor.widgets.INodeContextListener/1.0"
Q_DECLARE_INTERFACE(INodeContextListener, INodeContextListener_iid)
