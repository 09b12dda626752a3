#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QMutex>
#include <QString>

namespace TLV_Common {

class CAbstractMessage;

// "message.log": an XML declaration followed by one SYSMESSAGE record per
// message. The file is opened, appended and closed for every record.
class TLV_COMMON_EXPORT CMessageLogFile
{
public:
    explicit CMessageLogFile(QString filePath);

    QString filePath() const { return m_FilePath; }
    // False when the file cannot be opened; the record is then dropped.
    bool append(const CAbstractMessage* message);

    // One SYSMESSAGE record as written to the file, without the trailing line break.
    static QString recordText(const CAbstractMessage* message);

private:
    QString m_FilePath;
    QMutex m_Lock;
};

} // namespace TLV_Common
