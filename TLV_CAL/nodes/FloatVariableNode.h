#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"

namespace TLV_CAL {

// A REAL32 variable.
class TLV_CAL_EXPORT CFloatVariableNode : public CVariableNode, public IFloatValueReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::IFloatValueReader)
    friend class CNodeFactoryWorker;

public:
    float getValue() override;
    // 1 when the node holds the value already, else the operation identifier.
    uint setValue(float value);
    // Limits pass through Kovlink's float.
    float getMin();
    float getMax();

protected:
    CFloatVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);
};

} // namespace TLV_CAL
