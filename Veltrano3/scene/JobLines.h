#pragma once

#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QtGlobal>

#include <cstring>

// A float of the job lines the controller sends: two 16-bit words, the high
// word first.
inline float floatOfWords(quint16 high, quint16 low)
{
    const quint32 bits = (quint32(high) << 16) | quint32(low);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whether the node is a variable whose change changes the job's lines.
inline bool isLineDataModifyingVariable(TLV_CAL::CAbstractNode* node)
{
    auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(node);
    return variable && variable->isLineDataModifying();
}
