#include "TLV_Kovlink/util/LibraryLog.h"

#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

using Guard = std::lock_guard<std::recursive_mutex>;

CLogger& CLogger::instance()
{
    static CLogger logger;
    return logger;
}

void CLogger::setLogLevel(int32_t level)
{
    Guard guard(m_mutex);
    m_level = level;
}

int32_t CLogger::logLevel() const
{
    Guard guard(m_mutex);
    return m_level;
}

void CLogger::setLogFilename(const char* path)
{
    Guard guard(m_mutex);
    m_path = path ? path : "";
}

std::string CLogger::logFilename() const
{
    Guard guard(m_mutex);
    return m_path;
}

void CLogger::setLogCallback(LogFunction function, void* userData)
{
    Guard guard(m_mutex);
    m_function = function;
    m_userData = function ? userData : nullptr;
}

void CLogger::setTimeSource(TimeSource source)
{
    Guard guard(m_mutex);
    m_timeSource = std::move(source);
}

const char* CLogger::typeTag(int32_t type)
{
    switch (type) {
    case LOG_TYPE_SUCCESS: return " [SUCCESS] ";
    case LOG_TYPE_INFORMATION: return " [INFO] ";
    case LOG_TYPE_WARNING: return " [WARNING] ";
    case LOG_TYPE_ERROR: return " [ERROR] ";
    default: return "";
    }
}

void CLogger::log(int32_t type, const char* format, va_list arguments)
{
    if (!format)
        return;
    Guard guard(m_mutex);
    if (type < m_level || (m_path.empty() && !m_function))
        return;
    std::vector<char> message(MESSAGE_BUFFER_SIZE);
    if (std::vsnprintf(message.data(), message.size(), format, arguments) < 0)
        message[0] = '\0';
    const std::string timeText =
        m_timeSource ? localTimeStamp(m_timeSource()) : localTimeStamp(std::chrono::system_clock::now());
    if (!m_path.empty()) {
        std::ofstream file(m_path, std::ios::app | std::ios::binary);
        if (file)
            file << timeText << typeTag(type) << message.data();
    }
    if (m_function)
        m_function(type, timeText.c_str(), message.data(), m_userData);
}

int32_t logLibraryEntryV(int32_t type, const char* format, va_list arguments)
{
    if (type < LOG_TYPE_SUCCESS || type > LOG_TYPE_ERROR)
        return -15;
    if (!format)
        return -4;
    CLogger::instance().log(type, format, arguments);
    return 0;
}

int32_t logLibraryEntry(int32_t type, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = logLibraryEntryV(type, format, arguments);
    va_end(arguments);
    return result;
}

} // namespace TLV_Kovlink
