#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"

namespace TLV_CAL {

// A BOOLEAN variable.
class TLV_CAL_EXPORT CBoolVariableNode : public CVariableNode, public IBoolValueReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::IBoolValueReader)
    friend class CNodeFactoryWorker;

public:
    bool getValue() override;
    // 1 when the node holds the value already, else the operation identifier.
    uint setValue(bool value);

protected:
    CBoolVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);
};

} // namespace TLV_CAL
