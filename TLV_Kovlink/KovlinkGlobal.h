#pragma once

// Marks the functions of Kovlink's exported C interface; everything else of the
// library stays hidden.
#define KOVLINK_API __attribute__((visibility("default")))

namespace TLV_Kovlink {
}
