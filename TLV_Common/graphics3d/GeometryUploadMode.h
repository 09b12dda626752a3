#pragma once

namespace TLV_Common {

// When appended content reaches the GPU buffer: at the owner's applyGeometry()
// (element setters update the buffer at once), or on a repeating timer.
enum GeometryUploadMode
{
    IMMEDIATE = 0,
    INTERVAL = 1
};

} // namespace TLV_Common
