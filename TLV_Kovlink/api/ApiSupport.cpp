#include "TLV_Kovlink/api/ApiSupport.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace TLV_Kovlink {
namespace Api {

namespace {

std::atomic<bool> decimalCommaConversion{true};

std::mutex& jobNamesMutex()
{
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

char* cachedJobNames = nullptr;

} // namespace

std::shared_ptr<CController> findController(HController handle)
{
    if (handle <= 0)
        return nullptr;
    return CControllerCollection::instance().getController(handle);
}

char* duplicateText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

int32_t writeFile(const char* file, const std::string& text)
{
    return writeWholeFile(file, text) ? 0 : -15;
}

int32_t writeDump(int32_t dumpResult, const char* file, const std::string& text)
{
    if (dumpResult == 0)
        return writeFile(file, text);
    // Whatever the dump left in errno is not a cause of the file's.
    errno = 0;
    return dumpResult;
}

int32_t copyTextOut(const std::string& text, char* buffer, int32_t length)
{
    if (!buffer || length < 0 || size_t(length) <= text.size())
        return -3;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

bool isDecimalCommaConversionOn()
{
    return decimalCommaConversion.load(std::memory_order_acquire);
}

void switchDecimalCommaConversionOff()
{
    decimalCommaConversion.store(false, std::memory_order_release);
}

void handleDecimalComma(std::string& text)
{
    if (text.find(',') == std::string::npos)
        return;
    if (isDecimalCommaConversionOn()) {
        for (char& character : text)
            if (character == ',')
                character = '.';
    } else {
        std::fputs("WARNING: Floating point with a comma as separator.\n", stderr);
    }
}

void setCachedJobNames(char* text)
{
    std::lock_guard<std::mutex> guard(jobNamesMutex());
    std::free(cachedJobNames);
    cachedJobNames = text;
}

void releaseCachedJobNames()
{
    setCachedJobNames(nullptr);
}

} // namespace Api
} // namespace TLV_Kovlink
