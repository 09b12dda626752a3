// Jobs and the pen and font search folders.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

using TLV_Kovlink::CController;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;

namespace {

constexpr size_t JOB_NAME_SIZE = 32;

// The answer of the last GetJobNamesLen, kept for the matching GetJobNames.
// Filled and taken by application threads, so it has a lock; it is sized to
// the answer, so a long list is never cut.
std::mutex jobNamesCacheMutex;
std::optional<std::string> jobNamesCache;

void storeJobNames(std::optional<std::string> text)
{
    std::lock_guard<std::mutex> guard(jobNamesCacheMutex);
    jobNamesCache = std::move(text);
}

// The cached list when it fits a buffer of `length` bytes (it is then forgotten).
std::optional<std::string> takeJobNames(int length)
{
    std::lock_guard<std::mutex> guard(jobNamesCacheMutex);
    if (!jobNamesCache || length < 0 || size_t(length) < jobNamesCache->size() + 1)
        return std::nullopt;
    std::optional<std::string> text = std::move(jobNamesCache);
    jobNamesCache.reset();
    return text;
}

int loadJob(HController ctrl, const char* file, int clearFirst, int dependencyFlag, char* name)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !file)
            return -15;
        std::string jobName;
        const int32_t result = controller->loadJob(file, clearFirst != 0, dependencyFlag, &jobName);
        if (result != 0 || !name)
            return result;
        if (jobName.size() >= JOB_NAME_SIZE)
            return -3;
        std::memcpy(name, jobName.c_str(), jobName.size() + 1);
        return 0;
    });
}

int setPath(HController ctrl, const char* key, const char* path)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        controller->pathHandler().setPath(key, path ? path : "");
        return 0;
    });
}

char* getPath(HController ctrl, const char* key)
{
    return guarded(static_cast<char*>(nullptr), [&]() {
        const auto controller = findController(ctrl);
        return TLV_Kovlink::Api::duplicateText(controller ? controller->pathHandler().path(key) : std::string());
    });
}

} // namespace

int LoadJob(HController ctrl, const char* file, int clearFirst, int dependencyFlag)
{
    return loadJob(ctrl, file, clearFirst, dependencyFlag, nullptr);
}

int LoadJobExt(HController ctrl, const char* file, int clearFirst, int dependencyFlag, char* name)
{
    return loadJob(ctrl, file, clearFirst, dependencyFlag, name);
}

int GetJobNamesLen(HController ctrl, int* length)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        storeJobNames(std::nullopt);
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        std::string text = controller->jobNamesText();
        if (text.size() >= size_t(INT32_MAX))
            return -3;
        if (length)
            *length = int(text.size());
        storeJobNames(std::move(text));
        return 0;
    });
}

int GetJobNames(HController ctrl, char* buffer, int length)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        if (!buffer)
            return -15;
        if (const auto cached = takeJobNames(length)) {
            std::memset(buffer, 0, size_t(length));
            std::memcpy(buffer, cached->c_str(), cached->size());
            return 0;
        }
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        uint32_t available = length > 0 ? uint32_t(length) : 0u;
        return controller->getJobNames(buffer, available);
    });
}

int SetPenPath(HController ctrl, const char* path)
{
    return setPath(ctrl, "pen", path);
}

int SetFontPath(HController ctrl, const char* path)
{
    return setPath(ctrl, "font", path);
}

int SetBitmapPath(HController ctrl, const char* path)
{
    return setPath(ctrl, "bitmap", path);
}

char* GetPenPath(HController ctrl)
{
    return getPath(ctrl, "pen");
}

char* GetFontPath(HController ctrl)
{
    return getPath(ctrl, "font");
}

char* GetBitmapPath(HController ctrl)
{
    return getPath(ctrl, "bitmap");
}
