// What the SSH client reads back from a controller's commands and transfers.
// The first byte picks the reader, the rest is its input:
//   0  a temperature sensor file as "cat" prints it
//   1  /proc/cpuinfo as "cat" prints it
//   2  the size that an scp download's header announced: eight bytes,
//      least significant first (missing ones are zero)
#include "FuzzCheck.h"

#include "TLV_CAL/ssh/QorSsh.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using namespace TLV_CAL;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0]) {
    case 0: {
        const float degrees = CQorSsh::temperatureFromSensorText(text);
        FUZZ_CHECK(std::isfinite(degrees));
        break;
    }
    case 1: {
        const std::pair<QOR_TYPE, QOR_TYPE> type = CQorSsh::qorTypeFromCpuInfo(text);
        // Only the multi-core board has a revision of its own.
        FUZZ_CHECK(type.first == QOR_TYPE_UNKNOWN || type.first == QOR_TYPE_GEN4
                   || type.first == QOR_TYPE_SINGLE_CORE);
        FUZZ_CHECK(type.second == QOR_TYPE_UNKNOWN
                   || (type.first == QOR_TYPE_GEN4 && type.second == QOR_TYPE_GEN4_REV1));
        break;
    }
    case 2: {
        uint64_t bits = 0;
        for (size_t i = 0; i < 8 && i < text.size(); ++i)
            bits |= uint64_t(uint8_t(text[i])) << (8 * i);
        const int64_t announced = static_cast<int64_t>(bits);
        const std::optional<uint64_t> expected = CQorSsh::downloadSizeFromAnnounced(announced);
        FUZZ_CHECK(expected.has_value() == (announced >= 0));
        if (expected)
            FUZZ_CHECK(*expected == uint64_t(announced));
        break;
    }
    default: break;
    }
    return 0;
}
