#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"

namespace TLV_CAL {

// An INT64 variable.
class TLV_CAL_EXPORT CInt64VariableNode : public CVariableNode
{
    Q_OBJECT
    friend class CNodeFactoryWorker;

public:
    qint64 getValue();
    // 1 when the node holds the value already, else the operation identifier.
    uint setValue(qint64 value);
    // Limits pass through Kovlink's float.
    qint64 getMin();
    qint64 getMax();

protected:
    CInt64VariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);
};

} // namespace TLV_CAL
