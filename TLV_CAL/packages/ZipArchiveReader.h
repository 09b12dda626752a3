#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TLV_CAL {

// Lists and reads the entries of a ZIP archive through minizip. Problems go
// to standard output as plain lines; the archive is opened anew by every
// operation and closed before it returns.
class TLV_CAL_EXPORT CZipArchiveReader
{
public:
    struct Entry
    {
        // As stored, folder part included; longer names are cut to 255 bytes.
        std::string name;
        // Uncompressed size.
        std::uint64_t size = 0;
        // The whole uncompressed content, once 'readEntries' read it intact.
        std::optional<std::vector<char>> data;
    };

    // Receives one chunk of an entry's content; false stops the extraction.
    using ChunkSink = std::function<bool(const char* data, std::size_t size)>;

    explicit CZipArchiveReader(std::string path);

    // The number of entries, -1 when the file is no readable archive (said
    // once on standard output).
    int countEntries() const;
    // The same without a word.
    int countEntriesQuietly() const;
    // Appends every entry's name and size, in the archive's order.
    void listEntries();
    // Gives every listed entry its content; an entry that cannot be read
    // intact stays without.
    void readEntries();
    // Streams the listed entry's content in chunks, so that no entry needs to
    // fit into memory. True only when every byte of the entry's size arrived,
    // its checksum held and the sink took every chunk.
    bool extractEntry(std::size_t index, const ChunkSink& sink) const;

    const std::string& path() const { return m_path; }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    struct Position
    {
        std::uint64_t directoryOffset = 0;
        std::uint64_t fileNumber = 0;
    };

    std::string m_path;
    std::vector<Entry> m_entries;
    // Where each listed entry starts, for going straight back to it.
    std::vector<Position> m_positions;
};

} // namespace TLV_CAL
