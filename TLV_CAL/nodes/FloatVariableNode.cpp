#include "TLV_CAL/nodes/FloatVariableNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

CFloatVariableNode::CFloatVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CVariableNode(nodeHandle, controller, parent)
{
}

float CFloatVariableNode::getValue()
{
    float value{};
    readValue(&GetNodeValueReal32, &value, QStringLiteral("TLV_CAL::CFloatVariableNode::getValue()"), "GetNodeValueReal32");
    return value;
}

uint CFloatVariableNode::setValue(float value)
{
    float current{};
    if (!readValue(&GetNodeValueReal32, &current, QStringLiteral("TLV_CAL::CFloatVariableNode::setValue()"), "GetNodeValueReal32"))
        return 0;
    // Ordered comparison: NaN never equals, so it is always written.
    if (current == value)
        return 1;
    return getOwner()->setNodeValueAsFloat(getNodeHandle(), value);
}

float CFloatVariableNode::getMin()
{
    return float(CVariableNode::getMin());
}

float CFloatVariableNode::getMax()
{
    return float(CVariableNode::getMax());
}

} // namespace TLV_CAL
