#include "TLV_Kovlink/base/ObjectCounter.h"

#include <atomic>

namespace TLV_Kovlink {

namespace {
// Constant-initialised, so it counts from 1 even for objects made during
// static initialisation.
std::atomic<int32_t> objectCounter{1};
} // namespace

int32_t takeObjectId()
{
    return objectCounter.fetch_add(1);
}

} // namespace TLV_Kovlink
