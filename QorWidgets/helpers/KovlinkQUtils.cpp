#include "QorWidgets/helpers/KovlinkQUtils.h"

#include <QDebug>

#include <algorithm>
#include <vector>

QString CKovlinkQUtils::getNodeName(HController hc, HNodeObject hno)
{
    if (hc == -1 || hno == -1)
        return QString();
    std::vector<char> buffer(257, '\0');
    if (GetNodeName(hc, hno, buffer.data(), int(buffer.size())) == 0)
        return QString::fromUtf8(buffer.data());
    const int length = GetNodeNameLen(hc, hno);
    if (length <= 0)
        return QString();
    buffer.assign(size_t(length) + 1, '\0');
    if (GetNodeName(hc, hno, buffer.data(), int(buffer.size())) != 0)
        return QString();
    return QString::fromUtf8(buffer.data());
}

QString CKovlinkQUtils::getNodeTypeString(HController hc, HNodeObject hno)
{
    if (hc == -1 || hno == -1)
        return QString();
    // Most type texts fit the first buffer; longer ones are read again.
    std::vector<char> buffer(33, '\0');
    const int result = GetNodeTypeString(hc, hno, buffer.data(), int(buffer.size()));
    if (result == 0)
        return QString::fromUtf8(buffer.data());
    if (result != -3)
        return QString();
    int length = 0;
    if (GetNodeTypeStringLen(hc, hno, &length) != 0 || length <= 0)
        return QString();
    buffer.assign(size_t(length) + 1, '\0');
    if (GetNodeTypeString(hc, hno, buffer.data(), int(buffer.size())) != 0)
        return QString();
    return QString::fromUtf8(buffer.data());
}

QByteArray CKovlinkQUtils::getBinaryVariableValue(HController hc, HNodeObject hno)
{
    if (hc == -1 || hno == -1)
        return QByteArray();
    QByteArray value;
    if (copyBinaryValue(hc, hno, value) != 0) {
        qDebug() << "CKovlinkQUtils::getBinaryVariableValue(), The Kovlink function call \"GetNodeValueBinCopy\" failed.";
        return QByteArray();
    }
    return value;
}

int CKovlinkQUtils::copyBinaryValue(HController hc, HNodeObject hno, QByteArray& value)
{
    value.clear();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int length = GetNodeValueBinCopyLen(hc, hno);
        if (length <= 0)
            return length < 0 ? length : 0;
        // The copy cannot tell how many bytes it wrote: a value made longer in
        // between is refused, a shorter one copied short. A last byte that no
        // longer holds the mark put there before the copy was written, so the
        // copy was whole; of two different marks one differs from any value's
        // last byte. A length read again after the copy would miss a value
        // that shrank and grew back in between; one copy of a large value
        // costs a fraction of two prefilled ones compared.
        QByteArray buffer(length, Qt::Uninitialized);
        for (const char mark : {'\0', '\xff'}) {
            buffer.data()[length - 1] = mark;
            if (GetNodeValueBinCopy(hc, hno, buffer.data(), length) != 0)
                break;
            if (buffer.constData()[length - 1] != mark) {
                value = buffer;
                return 0;
            }
        }
    }
    return -15;
}

QString CKovlinkQUtils::getValueAsString(HController hc, HNodeObject hno)
{
    if (hc == -1 || hno == -1)
        return QString();
    const int length = GetNodeValueStringLen(hc, hno);
    if (length < 0) {
        qDebug() << "CKovlinkQUtils::getValueAsString(), The Kovlink function call \"GetNodeValueStringLen\" failed.";
        return QString();
    }
    if (length == 0)
        return QString();
    std::vector<char> buffer(size_t(length) + 1, '\0');
    if (GetNodeValueString(hc, hno, buffer.data(), int(buffer.size())) != 0) {
        qDebug() << "CKovlinkQUtils::getValueAsString(), The Kovlink function call \"GetNodeValueString\" failed.";
        return QString();
    }
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}

QList<HNodeObject> CKovlinkQUtils::getSubnodeHandles(HController hc, HNodeObject hno)
{
    QList<HNodeObject> handles;
    if (hc == -1 || hno == -1)
        return handles;
    int count = GetSubnodesCount(hc, hno);
    if (count < 1)
        return handles;
    std::vector<int> buffer(size_t(count), -1);
    if (GetSubnodesHNOArray(hc, hno, buffer.data(), &count) != 0)
        return handles;
    // The library tells how many it wrote; never past the buffer.
    const size_t written = std::min(buffer.size(), size_t(std::max(count, 0)));
    for (size_t i = 0; i < written; ++i)
        if (buffer[i] != -1)
            handles.append(HNodeObject(buffer[i]));
    return handles;
}

QString CKovlinkQUtils::getNodeLastName(HController hc, HNodeObject hno)
{
    if (hc == -1 || hno == -1)
        return QString();
    std::vector<char> buffer(257, '\0');
    if (GetNodeLastName(hc, hno, buffer.data(), int(buffer.size())) == 0)
        return QString::fromUtf8(buffer.data());
    const int length = GetNodeLastNameLen(hc, hno);
    if (length < 1)
        return QString();
    buffer.assign(size_t(length) + 1, '\0');
    if (GetNodeLastName(hc, hno, buffer.data(), int(buffer.size())) != 0)
        return QString();
    return QString::fromUtf8(buffer.data());
}

float CKovlinkQUtils::getValueAsFloat(HController hc, HNodeObject hno)
{
    if (hc == -1 || hno == -1)
        return 0.0f;
    float value = 0.0f;
    if (GetNodeValueReal32(hc, hno, &value) != 0)
        return 0.0f;
    return value;
}
