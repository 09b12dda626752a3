#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"

namespace TLV_CAL {

// An INT32 variable.
class TLV_CAL_EXPORT CIntVariableNode : public CVariableNode, public IIntValueReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::IIntValueReader)
    friend class CNodeFactoryWorker;

public:
    int getValue() override;
    // 1 when the node holds the value already, else the operation identifier.
    uint setValue(int value);
    // Limits pass through Kovlink's float.
    int getMin();
    int getMax();

protected:
    CIntVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);
};

} // namespace TLV_CAL
