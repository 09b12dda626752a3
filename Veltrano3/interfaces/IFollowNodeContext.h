#pragma once

#include <QtPlugin>

// Whether a view follows the node context or the job context.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IFollowNodeContext
{
public:
    virtual bool isFollowingNodeContext() const = 0;
    virtual void setFollowNodeContext(bool follow) = 0;

    virtual ~IFollowNodeContext() = default;
};

#define IFollowNodeContext_iid "telvor.widgets.IFollowNodeContext/1.0"
Q_DECLARE_INTERFACE(IFollowNodeContext, IFollowNodeContext_iid)
