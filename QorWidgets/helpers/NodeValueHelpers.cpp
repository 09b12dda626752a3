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

bool setBinaryNodeValue(HController hc, HNodeObject hno, const QByteArray& value)
{
    if (hc == -1 || hno == -1 || value.isNull())
        return false;
    QByteArray current = CKovlinkQUtils::getBinaryVariableValue(hc, hno);
    if (current.size() == value.size()) {
        // The controller holds big-endian words; compare in host order.
        char* bytes = current.data();
        for (int i = 0; i + 1 < current.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
        if (current == value)
            return false;
    }
    if (SetNodeValueBin(hc, hno, value.constData(), unsigned(value.size())) != 0)
        return false;
    return WriteNode(hc, hno) == 0;
}
