#pragma once

#include "TLV_Kovlink/codec/TagTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CController;

// True when the controller lists the feature in exactly that version and flags.
bool hasFeatureExactly(const CController* controller, const std::string& name, int32_t version, int32_t flags);
// The version of the controller's feature, or -1 when it lacks it.
int32_t featureVersion(const CController* controller, const std::string& name);

// The first child of an answer, or none.
inline const TAGOBJECT* firstAnswerChild(const TAGOBJECT* answer)
{
    return answer ? answer->firstChild() : nullptr;
}

// The data of a BIN as the decoded words lie in memory (host order, no pair
// swap): 2n bytes, one less when the odd flag is set.
void appendHostOrderBytes(const TOBJ_BIN& bin, std::vector<uint8_t>& bytes);

} // namespace TLV_Kovlink
