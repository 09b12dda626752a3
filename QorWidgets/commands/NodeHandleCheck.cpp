/*
 * Tests a node handle and falls back to a lookup by path.
 */
#include "QorWidgets/commands/NodeHandleCheck.h"

namespace QorWidgets {

HNodeObject recheckNodeHandle(HController hc, HNodeObject hno, const QString& path)
{
    if (hc == -1)
        return -1;
    // The info serves only as a sign of life, but must still be released.
    if (TLV_NODEINFO* info = GetNodeInfo(hc, hno)) {
        DestroyNodeInfo(info);
        return hno;
    }
    const QByteArray utf8 = path.toUtf8();
    return GetNodeFromCache(hc, utf8.constData());
}

} // namespace QorWidgets
