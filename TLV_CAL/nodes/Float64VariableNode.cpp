#include "TLV_CAL/nodes/Float64VariableNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

CFloat64VariableNode::CFloat64VariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CVariableNode(nodeHandle, controller, parent)
{
}

double CFloat64VariableNode::getValue()
{
    double value{};
    readValue(&GetNodeValueReal64, &value, QStringLiteral("TLV_CAL::CFloat64VariableNode::getValue()"), "GetNodeValueReal64");
    return value;
}

uint CFloat64VariableNode::setValue(double value)
{
    double current{};
    if (!readValue(&GetNodeValueReal64, &current, QStringLiteral("TLV_CAL::CFloat64VariableNode::setValue()"), "GetNodeValueReal64"))
        return 0;
    // Ordered comparison: NaN never equals, so it is always written.
    if (current == value)
        return 1;
    return getOwner()->setNodeValueAsFloat64(getNodeHandle(), value);
}

double CFloat64VariableNode::getMin()
{
    return double(CVariableNode::getMin());
}

double CFloat64VariableNode::getMax()
{
    return double(CVariableNode::getMax());
}

} // namespace TLV_CAL
