#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/log/Log.h"

#include <memory>

namespace TLV_Common {

class CDebugMessageAppender;
class CFileAppender;

// The process-wide application log: "application.log" in the log folder in
// the date-time layout, and the bare text on the debug output.
class TLV_COMMON_EXPORT CApplicationLog : public CLog
{
public:
    static CApplicationLog* instance();
    static QString fileName();

    // Moves the file to "application.log" in the folder; refused once the
    // first record has been written.
    void setFilePath(const QString& folder);

private:
    CApplicationLog();
    ~CApplicationLog() override;

    static void release();

    std::unique_ptr<CFileAppender> m_fileAppender;
    std::unique_ptr<CDebugMessageAppender> m_debugAppender;

    static CApplicationLog* g_Instance;
};

} // namespace TLV_Common
