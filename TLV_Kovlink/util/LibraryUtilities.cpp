#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace TLV_Kovlink {

std::string localTimeStamp()
{
    return localTimeStamp(std::chrono::system_clock::now());
}

std::string localTimeStamp(std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    const auto sinceEpoch = moment.time_since_epoch();
    long milliseconds = long(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    if (milliseconds < 0)
        milliseconds += 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d:%03ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
    return text;
}

int32_t getFileSize(const char* path)
{
    if (!path)
        return 0;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return 0;
    const std::streamoff size = file.tellg();
    return size > 0 ? int32_t(size) : 0;
}

std::string readWholeFile(const char* path)
{
    if (!path)
        return std::string();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string readWholeFile(const char* path, int64_t limit)
{
    if (!path || limit < 0)
        return std::string();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    std::string bytes;
    char block[65536];
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        if (int64_t(bytes.size()) + file.gcount() > limit)
            return std::string();
        bytes.append(block, size_t(file.gcount()));
    }
    return file.bad() ? std::string() : bytes;
}

namespace {

// The process's umask, read without changing it: umask(2) can only be read by
// setting it, which would race with files other threads create meanwhile.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0)
            return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
}

bool writeAll(int descriptor, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0) {
            if (result == 0)
                errno = EIO;
            return false;
        }
        written += size_t(result);
    }
    return true;
}

// Makes the rename itself last; a folder that cannot be synced does not make
// the save fail, its file is already in place.
void syncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                          : path.substr(0, slash);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

bool writeWholeFile(const char* path, const std::string& bytes)
{
    if (!path || !*path) {
        errno = ENOENT;
        return false;
    }
    const std::string target(path);
    struct stat earlier {};
    const mode_t mode = ::lstat(path, &earlier) == 0 && S_ISREG(earlier.st_mode) ? mode_t(earlier.st_mode & 07777)
                                                                                 : mode_t(0666 & ~currentUmask());
    std::string temporary = target + ".XXXXXX";
    const int descriptor = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool written = ::fchmod(descriptor, mode) == 0 && writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    int cause = errno;
    if (::close(descriptor) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (written && ::rename(temporary.c_str(), path) == 0) {
        syncFolderOf(target);
        return true;
    }
    if (written)
        cause = errno;
    ::unlink(temporary.c_str());
    errno = cause;
    return false;
}

int64_t regularFileSize(const char* path)
{
    struct stat status {};
    if (!path || ::stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return int64_t(status.st_size);
}

std::vector<std::string> splitAtSemicolons(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(';', begin);
        if (end == std::string::npos)
            end = text.size();
        if (end > begin)
            pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return pieces;
}

} // namespace TLV_Kovlink
