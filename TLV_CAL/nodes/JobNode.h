#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"

namespace TLV_CAL {

// A job itself ("JOB:Job"): besides "exec" it watches its "modified" variable.
class TLV_CAL_EXPORT CJobNode : public CAbstractJobNode
{
    Q_OBJECT
    friend class CNodeFactoryWorker;

public:
    ~CJobNode() override;

    bool isModified();

public slots:
    void process_modifiedVariableChanged(QObject* sender);

protected:
    CJobNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);

    void processNodeEntered() override;
    void createModifiedVariableConnections();
    void destroyModifiedVariableConnections();

private:
    QMetaObject::Connection m_modifiedConnection;
};

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::CJobNode*)
