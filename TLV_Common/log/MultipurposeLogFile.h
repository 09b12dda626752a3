#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/log/Log.h"

#include <memory>

namespace TLV_Common {

class CDebugMessageAppender;
class CFileAppender;

// A log into a file of any name in any folder, optionally echoed to the
// debug output. Set folder, name and echo flag, then initialize(), then log;
// records made before initialize() are not written.
class TLV_COMMON_EXPORT CMultipurposeLogFile : public CLog
{
public:
    explicit CMultipurposeLogFile(QObject* parent = nullptr);
    ~CMultipurposeLogFile() override;

    void setFilePath(const QString& folder);
    QString filePath() const;
    void setFileName(const QString& fileName);
    QString fileName() const;
    void setShowAsDebugMessage(bool show);
    bool showAsDebugMessage() const;
    void initialize();

    void add(const QString& message, const QString& caller = QString()) override;
    void info(const QString& message, const QString& caller = QString()) override;
    void warn(const QString& message, const QString& caller = QString()) override;
    void error(const QString& message, const QString& caller = QString()) override;

protected:
    bool isInitialized() const;

private:
    QString m_filePath;
    QString m_fileName;
    bool m_showAsDebugMessage = false;
    std::unique_ptr<CFileAppender> m_fileAppender;
    std::unique_ptr<CDebugMessageAppender> m_debugAppender;
};

} // namespace TLV_Common
