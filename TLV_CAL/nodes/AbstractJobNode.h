#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <QMetaObject>

namespace TLV_CAL {

// A node of a job below "usr.job": a job itself or one of its elements. It
// watches its "exec" variable and tells its controller of every change.
class TLV_CAL_EXPORT CAbstractJobNode : public CAbstractNode
{
    Q_OBJECT
    friend class CNodeFactoryWorker;

public:
    ~CAbstractJobNode() override;

    // Job elements, never a job, may be created below a job node.
    bool acceptsChildNodeOfType(const QString& topType, const QString& subType) override;
    // Skipped itself, or (when asked) inside a skipped element or job.
    virtual bool isSkipped(bool includeAncestors);
    virtual bool isNeutral();
    virtual bool isViewOnly();

public slots:
    void process_execVariableChanged(QObject* sender);

protected:
    CAbstractJobNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);

    void processNodeEntered() override;
    virtual void createExecVariableConnections();
    virtual void destroyExecVariableConnections();

private:
    // The "exec" value of a node in lower case; empty without the variable.
    static QString execValue(CAbstractNode* node);

    QMetaObject::Connection m_execConnection;
};

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::CAbstractJobNode*)
