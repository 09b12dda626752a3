#include "TLV_CAL/nodes/Int64VariableNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

CInt64VariableNode::CInt64VariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CVariableNode(nodeHandle, controller, parent)
{
}

qint64 CInt64VariableNode::getValue()
{
    qint64 value{};
    readValue(&GetNodeValueInt64, &value, QStringLiteral("TLV_CAL::CInt64VariableNode::getValue()"), "GetNodeValueInt64");
    return value;
}

uint CInt64VariableNode::setValue(qint64 value)
{
    qint64 current{};
    if (!readValue(&GetNodeValueInt64, &current, QStringLiteral("TLV_CAL::CInt64VariableNode::setValue()"), "GetNodeValueInt64"))
        return 0;
    if (current == value)
        return 1;
    return getOwner()->setNodeValueAsInt64(getNodeHandle(), value);
}

qint64 CInt64VariableNode::getMin()
{
    return toInt64(CVariableNode::getMin());
}

qint64 CInt64VariableNode::getMax()
{
    return toInt64(CVariableNode::getMax());
}

} // namespace TLV_CAL
