#include "TLV_Common/util/FileUtil.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace TLV_Common {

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
        errno = 0;
        const qint64 result = file.write(bytes.constData() + written, bytes.size() - written);
        if (result <= 0) {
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
