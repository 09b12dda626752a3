#pragma once

#include <string>

namespace TLV_Kovlink {

class TAGOBJECT;

// The frame part of a request-log entry: the head line of a REQUEST or
// RESPONSE and one line per first-level child, each ending with a line break.
std::string requestLogFrameText(const TAGOBJECT* tree);

// The log's name of a tag type ("NAME" for TCT_NAME), "Unknown Tagobject" when none.
std::string requestLogTypeName(unsigned type);

} // namespace TLV_Kovlink
