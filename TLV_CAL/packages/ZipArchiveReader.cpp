/*
 * Lists the entries of a ZIP archive through minizip and reads their content, either whole into
 * memory or in chunks to a sink. Listing comes first: it fills the entries and positions that both
 * ways of reading depend on. Each operation works on its own archive handle, which closes itself,
 * and both ways leave the verdict on the content to readOpenedEntry.
 */
#include "TLV_CAL/packages/ZipArchiveReader.h"

#include <unzip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr std::size_t NAME_BUFFER = 256;
constexpr std::size_t CHUNK = 256 * 1024;

struct ArchiveCloser
{
    // Not called for a null handle, so a failed open needs no special care.
    void operator()(void* archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

Archive openArchive(const std::string& path)
{
    return Archive(unzOpen64(path.c_str()));
}

void say(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// The format must hold exactly one %d, for the code.
void sayError(const char* format, int code)
{
    std::printf(format, code);
    std::fflush(stdout);
}

// Reads the opened current entry to its end and closes it. Intact only when
// exactly 'size' bytes came, the sink took them and minizip's checksum held.
bool readOpenedEntry(unzFile archive, std::uint64_t size, const TLV_CAL::CZipArchiveReader::ChunkSink& sink)
{
    std::vector<char> buffer(CHUNK);
    std::uint64_t received = 0;
    bool intact = true;
    for (;;) {
        const int read = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (read < 0) {
            intact = false;
            break;
        }
        // An empty entry ends here at once: the sink is never called and the entry still counts as
        // intact.
        if (read == 0)
            break;
        // An entry of 600000 bytes arrives as 262144, 262144 and 75712. The total is checked
        // before the sink is called, so a surplus chunk is not passed on, but earlier chunks have
        // been; a caller must discard its output when the result is false.
        received += static_cast<std::uint64_t>(read);
        // More than the entry declared is as wrong as less.
        if (received > size || !sink(buffer.data(), static_cast<std::size_t>(read))) {
            intact = false;
            break;
        }
    }
    // Minizip reports a wrong checksum only on closing, and only after the entry was read to its
    // end, so this result and the size check are both needed.
    const int closed = unzCloseCurrentFile(archive);
    return intact && closed == UNZ_OK && received == size;
}

} // namespace

namespace TLV_CAL {

CZipArchiveReader::CZipArchiveReader(std::string path)
    : m_path(std::move(path))
{
}

int CZipArchiveReader::countEntriesQuietly() const
{
    const Archive archive = openArchive(m_path);
    unz_global_info64 info{};
    if (!archive || unzGetGlobalInfo64(archive.get(), &info) != UNZ_OK)
        return -1;
    // An archive without entries gives 0, not -1; a count of 3000000000 would be held at
    // 2147483647.
    return static_cast<int>(std::min<ZPOS64_T>(info.number_entry, static_cast<ZPOS64_T>(INT32_MAX)));
}

int CZipArchiveReader::countEntries() const
{
    const int count = countEntriesQuietly();
    if (count < 0)
        say("Error! Zipfile could not be opened!\n");
    return count;
}

void CZipArchiveReader::listEntries()
{
    // A file that is no archive has been named once already.
    const int count = countEntries();
    if (count < 0)
        return;
    const Archive archive = openArchive(m_path);
    if (!archive) {
        say("Error! Zipfile could not be opened!\n");
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int moved = i == 0 ? unzGoToFirstFile(archive.get()) : unzGoToNextFile(archive.get());
        if (moved != UNZ_OK) {
            sayError("error %d with zipfile in unzGoToFile\n", moved);
            return;
        }
        unz_file_info64 info{};
        char name[NAME_BUFFER] = {};
        const int got = unzGetCurrentFileInfo64(archive.get(), &info, name, NAME_BUFFER, nullptr, 0, nullptr, 0);
        if (got != UNZ_OK) {
            sayError("error %d with zipfile in unzGetCurrentFileInfo\n", got);
            return;
        }
        unz64_file_pos position{};
        unzGetFilePos64(archive.get(), &position);
        Entry entry;
        // Minizip writes no terminator when the name fills the buffer, so the length is given: a
        // name of 300 bytes keeps its first 255.
        entry.name.assign(name, std::min<std::size_t>(info.size_filename, NAME_BUFFER - 1));
        entry.size = info.uncompressed_size;
        // Both lists grow together, so one index finds an entry and its position; an error further
        // on keeps what was listed so far.
        m_entries.push_back(std::move(entry));
        m_positions.push_back({position.pos_in_zip_directory, position.num_of_file});
    }
}

void CZipArchiveReader::readEntries()
{
    const Archive archive = openArchive(m_path);
    if (!archive)
        return;
    // Walks the archive in step with the list, so entry k must be the archive's k-th file, as a
    // single listing leaves it.
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        const int moved = k == 0 ? unzGoToFirstFile(archive.get()) : unzGoToNextFile(archive.get());
        if (moved != UNZ_OK)
            return;
        if (unzOpenCurrentFile(archive.get()) != UNZ_OK)
            return;
        Entry& entry = m_entries[k];
        // The buffer grows with what really arrives, never with what a
        // damaged header claims.
        std::vector<char> content;
        const bool intact = readOpenedEntry(archive.get(), entry.size, [&content](const char* data, std::size_t size) {
            content.insert(content.end(), data, data + size);
            return true;
        });
        // A damaged entry gets no content and the walk goes on; an empty one gets a vector of
        // length 0, which differs from no value.
        if (intact)
            entry.data = std::move(content);
    }
}

bool CZipArchiveReader::extractEntry(std::size_t index, const ChunkSink& sink) const
{
    if (index >= m_entries.size() || !sink)
        return false;
    const Archive archive = openArchive(m_path);
    if (!archive)
        return false;
    // The stored position leads straight to the entry without a walk, and holds only while the
    // file is unchanged since it was listed.
    unz64_file_pos position{};
    position.pos_in_zip_directory = m_positions[index].directoryOffset;
    position.num_of_file = m_positions[index].fileNumber;
    if (unzGoToFilePos64(archive.get(), &position) != UNZ_OK || unzOpenCurrentFile(archive.get()) != UNZ_OK)
        return false;
    return readOpenedEntry(archive.get(), m_entries[index].size, sink);
}

} // namespace TLV_CAL
