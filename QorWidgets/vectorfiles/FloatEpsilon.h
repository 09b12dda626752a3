#pragma once

#include <limits>

// The converters' points are floats: lengths and distances at or below one
// machine epsilon (2^-23) count as zero.
constexpr float floatEpsilon = std::numeric_limits<float>::epsilon();
