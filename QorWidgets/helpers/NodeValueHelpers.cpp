#include "QorWidgets/helpers/NodeValueHelpers.h"

#include "QorWidgets/helpers/KovlinkQUtils.h"

#include <QStringList>

#include <utility>

QString shortenNodeName(const QString& name, int maxLength)
{
    if (name.isEmpty())
        return QString();
    const QStringList parts = name.split(QLatin1Char('.'));
    QString candidate = parts.last();
    for (int i = parts.size() - 2; i >= 0; --i) {
        const QString next = parts.at(i) + QLatin1Char('.') + candidate;
        if (next.size() > maxLength)
            return candidate;
        candidate = next;
    }
    return name;
}

namespace {

// Whether the controller's big-endian words hold the host-order bytes `host`.
bool sameWords(const QByteArray& controller, const QByteArray& host)
{
    if (controller.size() != host.size())
        return false;
    const char* a = controller.constData();
    const char* b = host.constData();
    const int pairs = controller.size() & ~1;
    for (int i = 0; i < pairs; i += 2) {
        if (a[i] != b[i + 1] || a[i + 1] != b[i])
            return false;
    }
    return pairs == controller.size() || a[pairs] == b[pairs];
}

} // namespace

bool setBinaryNodeValue(HController hc, HNodeObject hno, const QByteArray& value)
{
    if (hc == -1 || hno == -1 || value.isNull())
        return false;
    // An unchanged value is not written; a value of another length is never
    // the same, and is not copied to find that out.
    if (GetNodeValueBinCopyLen(hc, hno) == value.size() && sameWords(CKovlinkQUtils::getBinaryVariableValue(hc, hno), value))
        return false;
    if (SetNodeValueBin(hc, hno, value.constData(), unsigned(value.size())) != 0)
        return false;
    return WriteNode(hc, hno) == 0;
}
