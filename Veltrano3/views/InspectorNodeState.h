#pragma once

#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Kovlink/api/Kovlink.h"

// Shared by the inspector's model and widget.

// No node.
constexpr HNodeObject kNoHandle = HNodeObject(TLV_INVALID_HANDLE_VALUE);

// Whether there is a node and it is initialised.
inline bool isInitialised(const TLV_CAL::CAbstractNode* node)
{
    return node && node->getInitState() == TLV_CAL::Initialised;
}
