#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/log/AbstractLogAppender.h"

#include <QMutex>
#include <QString>

namespace TLV_Common {

// Appends each record to a file that is opened and closed for every record,
// so no handle stays open. The file name is fixed by the first write.
class TLV_COMMON_EXPORT CFileAppender : public CAbstractLogAppender
{
public:
    explicit CFileAppender(const QString& fileName, CAbstractLogFormatter* formatter = nullptr);

    void doWrite(const CLogMessage* logMessage) override;
    void setFileName(const QString& fileName);
    QString fileName() const;

private:
    bool m_written = false;
    QString m_fileName;
    mutable QMutex m_mutex;
};

} // namespace TLV_Common
