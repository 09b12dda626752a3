// An update or configuration package is a ZIP archive a user picks: listed,
// read and streamed entry by entry, it gives each entry at most its stated
// size and never more than the archive can hold.
#include "FuzzCheck.h"

#include "TLV_CAL/packages/ZipArchiveReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

using TLV_CAL::CZipArchiveReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader reports problems on standard output, line by line.
    static const std::string path = [] {
        std::freopen("/dev/null", "w", stdout);
        return "/tmp/veltrano-fuzz-" + std::to_string(::getpid()) + ".zip";
    }();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file);
    FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    CZipArchiveReader reader(path);
    if (reader.countEntries() < 0)
        return 0;
    reader.listEntries();
    reader.readEntries();
    for (const CZipArchiveReader::Entry& entry : reader.entries())
        FUZZ_CHECK(!entry.data || entry.data->size() == entry.size);
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        std::uint64_t received = 0;
        const bool whole = reader.extractEntry(i, [&received](const char*, std::size_t chunk) {
            received += chunk;
            return true;
        });
        FUZZ_CHECK(received <= reader.entries()[i].size);
        FUZZ_CHECK(!whole || received == reader.entries()[i].size);
    }
    return 0;
}
