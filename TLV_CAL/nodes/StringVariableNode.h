#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"

namespace TLV_CAL {

// A STRING or TEXT variable.
class TLV_CAL_EXPORT CStringVariableNode : public CVariableNode, public IStringValueReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::IStringValueReader)
    friend class CNodeFactoryWorker;

public:
    QString getValue() override;
    // 1 when the node holds the text already, else the operation identifier.
    uint setValue(const QString& value);

protected:
    CStringVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);
};

} // namespace TLV_CAL
