#include "TLV_CAL/nodes/SelectVariableNode.h"

#include "TLV_CAL/messages/CALMessageHandler.h"

#include <vector>

namespace TLV_CAL {

CSelectVariableNode::CSelectVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller,
                                         QObject* parent)
    : CVariableNode(nodeHandle, controller, parent)
{
}

QString CSelectVariableNode::getValue()
{
    return getValueAsString();
}

QStringList CSelectVariableNode::getCurrentValuesList()
{
    if (m_entriesValid)
        return m_entries;
    m_entries.clear();
    if (!getOwner()) {
        m_entriesValid = true;
        return m_entries;
    }
    if (bound()) {
        const HController controller = controllerHandle();
        const HNodeObject node = getNodeHandle();
        int count = 0;
        const int rc = GetSelectEntriesCount(controller, node, &count);
        if (rc != 0) {
            reportKovlinkError(rc, QStringLiteral("CSelectVariableNode::getCurrentValuesList()"),
                               QStringLiteral("GetSelectEntriesCount"));
            count = 0;
        }
        // Entries that cannot be read are left out.
        for (int i = 0; i < count; ++i) {
            int length = 0;
            if (GetSelectEntryLength(controller, node, i, &length) != 0 || length < 0)
                continue;
            std::vector<char> buffer(size_t(length) + 1, '\0');
            if (GetSelectEntry(controller, node, i, buffer.data(), length + 1) == 0)
                m_entries.append(QString::fromUtf8(buffer.data()));
        }
    }
    m_entriesValid = true;
    return m_entries;
}

int CSelectVariableNode::count()
{
    return getCurrentValuesList().size();
}

QString CSelectVariableNode::getCurrentText()
{
    return getValueAsString();
}

int CSelectVariableNode::getCurrentIndex()
{
    const QStringList entries = getCurrentValuesList();
    return entries.isEmpty() ? -1 : entries.indexOf(getValueAsString());
}

QString CSelectVariableNode::getTextAtIndex(int index)
{
    const QStringList entries = getCurrentValuesList();
    return index >= 0 && index < entries.size() ? entries.at(index) : QString();
}

void CSelectVariableNode::setCurrentIndex(int index)
{
    const QStringList entries = getCurrentValuesList();
    if (index >= 0 && index < entries.size())
        setValueAsString(entries.at(index));
}

void CSelectVariableNode::setCurrentText(const QString& text)
{
    if (getCurrentValuesList().contains(text) || extendRangeAllowed())
        setValueAsString(text);
}

bool CSelectVariableNode::extendRangeAllowed()
{
    if (!bound())
        return false;
    int allowed = 0;
    const int rc = ExtendRangeAllowed(controllerHandle(), getNodeHandle(), &allowed);
    if (rc != 0) {
        reportKovlinkError(rc, QStringLiteral("CSelectVariableNode::extendRangeAllowed()"),
                           QStringLiteral("ExtendRangeAllowed"));
        return false;
    }
    return allowed == 1;
}

bool CSelectVariableNode::processNodeValueChanged()
{
    // A value outside the entries means the controller changed them.
    if (!getCurrentValuesList().contains(getValueAsString()))
        m_entriesValid = false;
    return CVariableNode::processNodeValueChanged();
}

} // namespace TLV_CAL
