#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QByteArray>
#include <QString>

namespace TLV_Common {

// Files a user saves, and files a user opens that are read whole.
class TLV_COMMON_EXPORT CFileUtil
{
public:
    // The largest job or subtree file read, the bound of the controller
    // library's job files: a real job holds a few megabytes at most.
    static constexpr qint64 MaxJobFileBytes = 128LL * 1024 * 1024;

    enum class ReadResult { Read, TooLarge, Failed };
    // Reads the whole file when it holds no more than `limit` bytes: its size
    // is checked before it is read, and never more than the bound is read
    // (the file may grow meanwhile, or be no regular file). TooLarge with
    // the size found in `size`; Failed with the cause in `error`.
    static ReadResult readWholeFileWithin(const QString& path, qint64 limit, QByteArray& bytes, qint64* size = nullptr,
                                          QString* error = nullptr);

    // Writes the bytes as the whole file through QSaveFile: aside, synced and
    // renamed over the file, so that a failed save leaves an earlier file as
    // it was and no temporary behind (QSaveFile keeps an earlier file's
    // permissions). False with the cause in `error`, also for a write that
    // stopped short, which QFileDevice alone reports without one.
    static bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};

} // namespace TLV_Common
