#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QString>

namespace TLV_CAL {

// Checks a correction file (".dstx", the controller's own XML dump of its
// correction) before any of it is sent, so that a wrong file is refused with its
// reason and never leaves the controller half loaded or holding a value its node
// does not allow.
class CCorrectionFileCheck
{
public:
    // Far above a real correction (its tables take tens of kilobytes).
    static constexpr qint64 MaximumFileSize = 64 * 1024 * 1024;

    // Why the text cannot be loaded into the controller, or empty when it can.
    // The values are checked against the controller's mirrored nodes: a value
    // of a SELECT node must be one of its entries, a number must parse and lie
    // within the node's range, and every variable named must exist.
    static QString problemOf(HController controller, const QByteArray& text);
    // The same for a file: also a missing, empty or oversized one.
    static QString problemOfFile(HController controller, const QString& fileName);
};

} // namespace TLV_CAL
