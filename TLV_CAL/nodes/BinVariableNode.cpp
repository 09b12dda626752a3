#include "TLV_CAL/nodes/BinVariableNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

namespace {

// No data or a negative length is no bytes (a negative length would make
// QByteArray read up to a zero byte).
QByteArray bytesOf(const char* data, int length)
{
    return data && length > 0 ? QByteArray(data, length) : QByteArray();
}

// The length-then-copy pair cannot tell how many bytes it copied: a value that
// another thread made longer in between is refused, a shorter one is copied
// short. Two copies into buffers prefilled differently agree only when one of
// them was whole, so the pair is read again (a few times at most) until they do.
// The copy's result, or -15 when the value kept changing.
int copyValue(HController controller, HNodeObject node, QByteArray& value)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int length = GetNodeValueBinCopyLen(controller, node);
        if (length <= 0)
            return 0;
        QByteArray first(length, '\0');
        QByteArray second(length, '\xff');
        if (GetNodeValueBinCopy(controller, node, first.data(), length) == 0
            && GetNodeValueBinCopy(controller, node, second.data(), length) == 0 && first == second) {
            value = first;
            return 0;
        }
    }
    return -15;
}

} // namespace

CBinVariableNode::CBinVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CVariableNode(nodeHandle, controller, parent)
{
}

int CBinVariableNode::getSize()
{
    if (!bound())
        return 0;
    const int length = GetNodeValueBinCopyLen(controllerHandle(), getNodeHandle());
    if (length == -15)
        reportKovlinkError(length, QStringLiteral("CBinVariableNode::getSize()"),
                           QStringLiteral("GetNodeValueBinCopyLen"));
    return length < 0 ? 0 : length;
}

QByteArray CBinVariableNode::getValue()
{
    if (!bound())
        return QByteArray();
    QByteArray value;
    const int rc = copyValue(controllerHandle(), getNodeHandle(), value);
    if (rc != 0) {
        reportKovlinkError(rc, QStringLiteral("CBinVariableNode::getValue()"), QStringLiteral("GetNodeValueBinCopy"));
        return QByteArray();
    }
    return value;
}

uint CBinVariableNode::write(const QByteArray& value, bool storeLocal)
{
    if (!bound())
        return 0;
    if (getValue() == value)
        return 1;
    QByteArray bytes = value;
    return storeLocal ? getOwner()->setNodeValueAsBinaryAndStoreLocal(getNodeHandle(), bytes)
                      : getOwner()->setNodeValueAsBinary(getNodeHandle(), bytes);
}

uint CBinVariableNode::setValue(const char* data, int length)
{
    return write(bytesOf(data, length), false);
}

uint CBinVariableNode::setValue(const QByteArray& value)
{
    return write(value, false);
}

uint CBinVariableNode::setValueAndStoreLocal(const char* data, int length)
{
    return write(bytesOf(data, length), true);
}

uint CBinVariableNode::setValueAndStoreLocal(const QByteArray& value)
{
    return write(value, true);
}

} // namespace TLV_CAL
