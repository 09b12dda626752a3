#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QByteArray>

namespace TLV_CAL {

// A BIN variable.
class TLV_CAL_EXPORT CBinVariableNode : public CVariableNode
{
    Q_OBJECT
    friend class CNodeFactoryWorker;

public:
    int getSize();
    QByteArray getValue();
    // 1 when the node holds the same bytes already, else the operation identifier.
    uint setValue(const char* data, int length);
    uint setValue(const QByteArray& value);
    uint setValueAndStoreLocal(const char* data, int length);
    uint setValueAndStoreLocal(const QByteArray& value);

protected:
    CBinVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);

private:
    uint write(const QByteArray& value, bool storeLocal);
};

} // namespace TLV_CAL
