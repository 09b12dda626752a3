#pragma once

namespace TLV_Common {

enum ActivityType {
    ActivityTypeGeneric = 0,    // counted, but without effect on the cursor
    ActivityTypeBackground = 1, // busy cursor
    ActivityTypeForeground = 2  // wait cursor
};

} // namespace TLV_Common
