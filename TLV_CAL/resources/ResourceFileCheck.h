#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QByteArray>
#include <QString>

namespace TLV_CAL {

// Checks a binary Qt resource file (as "rcc -binary" writes it) whole before
// Qt is given it: Qt trusts the offsets inside such a file and reads wherever
// they point, so a controller's damaged or hostile file would crash the
// program at the first lookup. Every node of the tree, every name and every
// data block must lie inside the file, the tree must be a tree, and every
// compressed entry must unpack within the bounds below.
class TLV_CAL_EXPORT CResourceFileCheck
{
public:
    // Far above what a controller's forms, icons and translations take.
    static constexpr qint64 MaxFileBytes = 256LL * 1024 * 1024;
    static constexpr qint64 MaxEntryBytes = 64LL * 1024 * 1024;
    static constexpr qint64 MaxUnpackedBytes = 512LL * 1024 * 1024;

    // Empty when the data is a sound resource file, else why it is not.
    static QString problemOf(const QByteArray& data);
    // The same, and every entry must lie in the folder "/<root>" (a
    // controller's firmware build): Qt serves a name from the first file
    // registered that holds it, so a file with entries elsewhere could stand
    // in for another controller's forms or the program's own resources.
    static QString problemOf(const QByteArray& data, const QString& root);
    // The same for a file; a file that cannot be read has a problem too.
    static QString problemOfFile(const QString& path);
    static QString problemOfFile(const QString& path, const QString& root);
};

} // namespace TLV_CAL
