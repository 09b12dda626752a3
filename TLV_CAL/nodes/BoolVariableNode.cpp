#include "TLV_CAL/nodes/BoolVariableNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

CBoolVariableNode::CBoolVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CVariableNode(nodeHandle, controller, parent)
{
}

bool CBoolVariableNode::getValue()
{
    bool value{};
    readValue(&GetNodeValueBool, &value, QStringLiteral("CBoolVariableNode::getValue()"), "GetNodeValueBool");
    return value;
}

uint CBoolVariableNode::setValue(bool value)
{
    bool current{};
    if (!readValue(&GetNodeValueBool, &current, QStringLiteral("CBoolVariableNode::setValue()"), "GetNodeValueBool"))
        return 0;
    if (current == value)
        return 1;
    return getOwner()->setNodeValueAsBool(getNodeHandle(), value);
}

} // namespace TLV_CAL
