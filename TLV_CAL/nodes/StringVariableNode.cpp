#include "TLV_CAL/nodes/StringVariableNode.h"

namespace TLV_CAL {

CStringVariableNode::CStringVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller,
                                         QObject* parent)
    : CVariableNode(nodeHandle, controller, parent)
{
}

QString CStringVariableNode::getValue()
{
    return getValueAsString();
}

uint CStringVariableNode::setValue(const QString& value)
{
    return setValueAsString(value);
}

} // namespace TLV_CAL
