#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <chrono>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace TLV_Kovlink {

// Entry types of the library log; an entry whose type is below the level is dropped.
enum ELogType : int32_t { LOG_TYPE_SUCCESS = 0, LOG_TYPE_INFORMATION = 1, LOG_TYPE_WARNING = 2, LOG_TYPE_ERROR = 3 };

using LogFunction = void (*)(int32_t type, const char* timeText, const char* message, void* userData);

// The library log, one per process: entries of the application (through the
// exported Log) go to a file and to one callback. Each entry in the file is the
// local time stamp, the type's tag and the message, as in
// "2024-03-05 09:07:03:045 [WARNING] text"; no line break is added. Entries,
// file writes and callback calls are serialised by the logger's lock, so the
// callback must not wait for another thread that logs.
class CLogger : public CTELVORObject {
public:
    // Longer messages are cut to one character less (the terminator).
    static constexpr size_t MESSAGE_BUFFER_SIZE = 8192;
    using TimeSource = std::function<std::chrono::system_clock::time_point()>;

    static CLogger& instance();

    void setLogLevel(int32_t level);
    int32_t logLevel() const;
    // Null or empty: no file.
    void setLogFilename(const char* path);
    std::string logFilename() const;
    // The single callback and its user data; a null function switches it off.
    void setLogCallback(LogFunction function, void* userData);

    // One entry (printf rules). Nothing is formatted when the type is below the
    // level or neither a file nor a callback is set. A file that cannot be
    // opened loses the entry; the callback still gets it.
    void log(int32_t type, const char* format, va_list arguments);

    // " [WARNING] " and the others; empty for a type outside 0 to 3.
    static const char* typeTag(int32_t type);

    // For tests: where the time stamps come from (none: the clock).
    void setTimeSource(TimeSource source);

private:
    CLogger() = default;

    mutable std::recursive_mutex m_mutex;
    int32_t m_level = 0;
    std::string m_path;
    LogFunction m_function = nullptr;
    void* m_userData = nullptr;
    TimeSource m_timeSource;
};

// The body of the exported Log: -15 for a type outside 0 to 3 and -4 for a
// missing format (nothing is logged), else the entry goes to CLogger and 0.
int32_t logLibraryEntry(int32_t type, const char* format, ...) __attribute__((format(printf, 2, 3)));
int32_t logLibraryEntryV(int32_t type, const char* format, va_list arguments);

} // namespace TLV_Kovlink
