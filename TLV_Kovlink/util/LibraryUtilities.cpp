#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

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
