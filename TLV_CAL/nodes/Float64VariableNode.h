#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"

namespace TLV_CAL {

// A REAL64 variable.
class TLV_CAL_EXPORT CFloat64VariableNode : public CVariableNode
{
    Q_OBJECT
    friend class CNodeFactoryWorker;

public:
    double getValue();
    // 1 when the node holds the value already, else the operation identifier.
    uint setValue(double value);
    // Limits pass through Kovlink's float.
    double getMin();
    double getMax();

protected:
    CFloat64VariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);
};

} // namespace TLV_CAL
