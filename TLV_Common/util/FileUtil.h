#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QByteArray>
#include <QString>

namespace TLV_Common {

// Files a user saves.
class TLV_COMMON_EXPORT CFileUtil
{
public:
    // Writes the bytes as the whole file through QSaveFile: aside, synced and
    // renamed over the file, so that a failed save leaves an earlier file as
    // it was and no temporary behind (QSaveFile keeps an earlier file's
    // permissions). False with the cause in `error`, also for a write that
    // stopped short, which QFileDevice alone reports without one.
    static bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};

} // namespace TLV_Common
