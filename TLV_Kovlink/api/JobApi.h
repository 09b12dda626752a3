#pragma once

#include <chrono>

namespace TLV_Kovlink {
namespace Api {

// How long BeginSpecialJob looks for the new job's node: `attempts` looks,
// `interval` apart (200 times 25 ms by default). Tests shorten it.
void setSpecialJobWait(int attempts, std::chrono::milliseconds interval);
void resetSpecialJobWait();

} // namespace Api
} // namespace TLV_Kovlink
