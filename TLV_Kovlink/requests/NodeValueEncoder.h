#pragma once

#include "TLV_Kovlink/model/NodeObject.h"

#include <cstdint>

namespace TLV_Kovlink {

class TAGOBJECT;

// Appends the description of one node with its pending value, as the set
// requests send it: UINT32 mask, STRING type text, UINT32 flags, [value],
// [INT64 node id]. 0, or -15 for no tree or node, a type that cannot be
// described (what was appended stays; the caller discards the tree) or a
// text value that cannot be read.
int32_t appendNodeValue(TAGOBJECT* tree, const CNodeObject* node);

// "VAR:INT32" and so on for the types the encoder sends; none for the others.
const char* encodedTypeText(int32_t varType);

} // namespace TLV_Kovlink
