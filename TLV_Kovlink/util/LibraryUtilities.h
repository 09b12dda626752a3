#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// "2024-03-05 09:07:03:045": local date and time with milliseconds, the stamp of
// every log line and request-log entry.
std::string localTimeStamp();
// The same for a given moment (tests pass a fixed one).
std::string localTimeStamp(std::chrono::system_clock::time_point moment);

// Size of the file in bytes; 0 when the path is none or the file cannot be opened.
int32_t getFileSize(const char* path);

// All bytes of the file (NUL bytes included); empty when it cannot be opened.
std::string readWholeFile(const char* path);
// The same, but empty as well when the file holds more than `limit` bytes
// (it may have grown since its size was checked): never more is read.
std::string readWholeFile(const char* path, int64_t limit);

// Writes the bytes as the whole file: into a temporary file beside it, synced,
// then renamed over it, so that a failed write leaves an earlier file as it
// was and no temporary behind. An earlier regular file keeps its mode; a new
// file gets 0666 less the umask, as a file opened for writing would; a link at
// the path is replaced, never written through. False with errno set to the
// cause when the file could not be written.
bool writeWholeFile(const char* path, const std::string& bytes);

// The size of a regular file in bytes, also beyond 2 GiB; -1 when the path is
// none or names no regular file that can be examined.
int64_t regularFileSize(const char* path);

// The largest job or subtree file that is read: a real job holds a few
// megabytes at most, and its text and the tree built from it take several
// times the file's size in memory.
constexpr int64_t MaxJobFileBytes = 128LL * 1024 * 1024;
// The largest pen file that is read: a pen holds a few dozen parameters, a
// few KiB of text.
constexpr int64_t MaxPenFileBytes = 1LL * 1024 * 1024;
// The largest font file that is read: a controller font (FDT) of a large
// character set holds a few MiB.
constexpr int64_t MaxFontFileBytes = 16LL * 1024 * 1024;

// The non-empty pieces between semicolons, in order: ";a;;b;" gives a and b.
std::vector<std::string> splitAtSemicolons(const std::string& text);

} // namespace TLV_Kovlink
