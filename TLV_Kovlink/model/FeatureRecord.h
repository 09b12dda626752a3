#pragma once

#include <cstdint>
#include <string>

namespace TLV_Kovlink {

// A feature of a controller or of the library. On the wire a NAME followed by
// an INT32 with the flags and an INT32 with the version.
struct CFeatureRecord {
    std::string name;
    int32_t version = 0;
    int32_t flags = 0;

    bool operator==(const CFeatureRecord& other) const
    {
        return name == other.name && version == other.version && flags == other.flags;
    }
};

} // namespace TLV_Kovlink
