/*
 * Hands the read to CFileUtil::readWholeFileWithin and turns its three outcomes into a bool,
 * posting a message for just one of them.
 */
#include "Veltrano3/shell/UserFileReader.h"

#include "TLV_Common/util/FileUtil.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

bool CUserFileReader::read(const QString& path, qint64 limit, QByteArray& bytes, QObject* sender,
                           const QString& place, QString* error)
{
    using TLV_Common::CFileUtil;
    qint64 size = 0;
    switch (CFileUtil::readWholeFileWithin(path, limit, bytes, &size, error)) {
    case CFileUtil::ReadResult::Read:
        return true;
    case CFileUtil::ReadResult::TooLarge:
        // After the place come pairs of a name and its value: FILE, SIZE and LIMIT.
        CVeltranoMessageHandler::instance()->appendMessage(VT_FileTooLarge, sender, place, QStringLiteral("FILE"), path,
                                                           QStringLiteral("SIZE"), QString::number(size),
                                                           QStringLiteral("LIMIT"), QString::number(limit));
        return false;
    // No message here: the cause is already in error, if the caller passed one.
    case CFileUtil::ReadResult::Failed:
        break;
    }
    return false;
}
