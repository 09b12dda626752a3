#include "TLV_CAL/nodes/IntVariableNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

CIntVariableNode::CIntVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CVariableNode(nodeHandle, controller, parent)
{
}

int CIntVariableNode::getValue()
{
    int value{};
    readValue(&GetNodeValueInt32, &value, QStringLiteral("TLV_CAL::CIntVariableNode::getValue()"), "GetNodeValueInt32");
    return value;
}

uint CIntVariableNode::setValue(int value)
{
    int current{};
    if (!readValue(&GetNodeValueInt32, &current, QStringLiteral("TLV_CAL::CIntVariableNode::setValue()"), "GetNodeValueInt32"))
        return 0;
    if (current == value)
        return 1;
    return getOwner()->setNodeValueAsInt(getNodeHandle(), value);
}

int CIntVariableNode::getMin()
{
    return toInt32(CVariableNode::getMin());
}

int CIntVariableNode::getMax()
{
    return toInt32(CVariableNode::getMax());
}

} // namespace TLV_CAL
