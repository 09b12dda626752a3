/*
 * Reads a whole file into memory under a size limit, and writes one so that the new contents
 * appear complete or not at all. Both functions give the outcome as return value and the cause of
 * a failure through an optional string.
 */
#include "TLV_Common/util/FileUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace TLV_Common {

CFileUtil::ReadResult CFileUtil::readWholeFileWithin(const QString& path, qint64 limit, QByteArray& bytes,
                                                     qint64* size, QString* error)
{
    // Emptied first, so that every result other than Read leaves no bytes behind.
    bytes.clear();
    const auto fail = [error](const QString& cause) {
        if (error)
            *error = cause;
        return ReadResult::Failed;
    };
    // A pipe or device of that name would block the open or never end.
    const QFileInfo info(path);
    // A missing file passes this test, so that the open below supplies the system's own cause.
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("it is no regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    qint64 found = file.size();
    if (found <= limit) {
        // QByteArray is sized by int here, so the limit must stay within that range, as
        // MaxJobFileBytes (134217728) does.
        bytes.reserve(int(found));
        char block[65536];
        for (;;) {
            const qint64 read = file.read(block, sizeof block);
            if (read < 0) {
                bytes.clear();
                return fail(file.errorString());
            }
            if (read == 0)
                return ReadResult::Read;
            // Tested before the append, so the buffer never exceeds the limit. A file of exactly
            // the limit goes on to a read of 0 bytes and succeeds.
            if (bytes.size() + read > limit)
                break;
            bytes.append(block, int(read));
        }
        // It grew while it was read.
        found = qMax(file.size(), qint64(bytes.size()) + 1);
        bytes.clear();
    }
    if (size)
        *size = found;
    return ReadResult::TooLarge;
}

bool CFileUtil::saveWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // Unbuffered: each write reaches the system at once, so that errno still
    // holds the cause of one that failed or stopped short.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        // Reset so that a value left by an earlier call is not taken for the cause of this write.
        errno = 0;
        const qint64 result = file.write(bytes.constData() + written, bytes.size() - written);
        // Zero counts as failure too, since a write without progress would keep the loop running
        // forever.
        if (result <= 0) {
            // Copied at once, because later calls may overwrite errno.
            const int cause = errno;
            if (error)
                *error = cause != 0 ? QString::fromLocal8Bit(std::strerror(cause)) : file.errorString();
            file.cancelWriting();
            return false;
        }
        written += result;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace TLV_Common
