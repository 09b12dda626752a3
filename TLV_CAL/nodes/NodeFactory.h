#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/NodeFactoryWorker.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QList>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace TLV_CAL {

class CAbstractNode;
class CAbstractSystemController;

// Turns node handles into mirror objects of the right class, and mirrors
// whole subtrees on "CreateSubtreeWorkerThread"s. One per connected controller.
class TLV_CAL_EXPORT CNodeFactory : public QObject
{
    Q_OBJECT

public:
    explicit CNodeFactory(CAbstractSystemController* controller);
    // Stops and joins subtree workers still running.
    ~CNodeFactory() override;

    CAbstractNode* createNode(HNodeObject handle, CAbstractSystemController* controller, int level);
    CAbstractNode* createNode(HNodeObject handle, CAbstractSystemController* controller, VAR_TYPE type, int level);
    // Starts a subtree worker for the node and returns at once.
    void createAllChildren(CAbstractNode* node);
    int getRunningSubtreeWorkersCount() const;
    bool moveNode(QObject* node, QObject* oldParent, QObject* newParent, int from, int to);
    // Asks running workers to stop at their next node and joins them.
    void stopSubtreeWorkers();

private:
    struct CRunningWorker
    {
        CNodeFactoryWorker* worker;
        QThread* thread;
    };

    CAbstractNode* _findParentNode(HNodeObject handle, CAbstractSystemController* controller);
    void processCreateSubtreeFinished(CNodeFactoryWorker* worker);

    std::shared_ptr<std::atomic<bool>> m_abort;
    CNodeFactoryWorker m_worker;
    mutable QMutex m_runningLock;
    QList<CRunningWorker> m_running;
};

} // namespace TLV_CAL
