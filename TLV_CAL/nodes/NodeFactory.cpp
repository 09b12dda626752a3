#include "TLV_CAL/nodes/NodeFactory.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/NodeHandleText.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"

#include <QDebug>
#include <QThread>

namespace TLV_CAL {

CNodeFactory::CNodeFactory(CAbstractSystemController*)
    : QObject(nullptr)
    , m_abort(std::make_shared<std::atomic<bool>>(false))
    , m_worker(m_abort)
{
}

CNodeFactory::~CNodeFactory()
{
    stopSubtreeWorkers();
}

CAbstractNode* CNodeFactory::createNode(HNodeObject handle, CAbstractSystemController* controller, int level)
{
    if (!controller || controller->getControllerHandle() == TLV_INVALID_HANDLE_VALUE
        || handle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    const int type = GetNodeType(controller->getControllerHandle(), handle);
    if (type == -15) {
        qDebug().noquote() << nodeHandleText(handle);
        CCALMessageHandler::instance()->appendMessage(CAL_APIFunctionCallFailed, controller,
                                                      QStringLiteral("CNodeFactory::createNode()"),
                                                      QStringLiteral("NAME"), QStringLiteral("GetNodeType"));
        return nullptr;
    }
    return createNode(handle, controller, VAR_TYPE(type), level);
}

CAbstractNode* CNodeFactory::createNode(HNodeObject handle, CAbstractSystemController* controller, VAR_TYPE type,
                                        int)
{
    CAbstractNode* parent = _findParentNode(handle, controller);
    CAbstractNode* node = m_worker._createNode(handle, controller, parent, type);
    if (!node) {
        QString name = controller ? controller->getNodeFullName(handle) : QString();
        if (name.isEmpty())
            name = nodeHandleText(handle);
        CCALMessageHandler::instance()->appendMessage(CAL_CreateNodeFailed, controller,
                                                      QStringLiteral("CNodeFactory::createNode()"),
                                                      QStringLiteral("NAME"), name);
    }
    return node;
}

CAbstractNode* CNodeFactory::_findParentNode(HNodeObject handle, CAbstractSystemController* controller)
{
    if (!controller || controller->getControllerHandle() == TLV_INVALID_HANDLE_VALUE
        || handle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    const HNodeObject parent = GetParentNode(controller->getControllerHandle(), handle);
    if (parent == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    return controller->getNode(parent);
}

void CNodeFactory::createAllChildren(CAbstractNode* node)
{
    if (node)
        TLV_Common::CTraceFunctionHelper::trace(
            QStringLiteral("CNodeFactory::createAllChildren(\"%1\") started").arg(node->getFullName()));
    auto* thread = new QThread();
    thread->setObjectName(QStringLiteral("CreateSubtreeWorkerThread"));
    auto* worker = new CNodeFactoryWorker(m_abort);
    worker->setRootNode(node);
    worker->moveToThread(thread);
    {
        QMutexLocker locker(&m_runningLock);
        m_running.append({worker, thread});
    }
    connect(thread, &QThread::started, worker, &CNodeFactoryWorker::createSubtree);
    // Queued to this thread; the worker is identified by value, never read.
    connect(worker, &CNodeFactoryWorker::createSubtreeFinished, this,
            [this, worker] { processCreateSubtreeFinished(worker); });
    thread->start(QThread::InheritPriority);
}

int CNodeFactory::getRunningSubtreeWorkersCount() const
{
    QMutexLocker locker(&m_runningLock);
    return m_running.size();
}

void CNodeFactory::processCreateSubtreeFinished(CNodeFactoryWorker* worker)
{
    CRunningWorker entry{nullptr, nullptr};
    {
        QMutexLocker locker(&m_runningLock);
        for (int i = 0; i < m_running.size(); ++i)
            if (m_running.at(i).worker == worker) {
                entry = m_running.takeAt(i);
                break;
            }
    }
    if (!entry.worker)
        return;
    // The worker has emitted its last signal: its thread ends at once.
    entry.thread->quit();
    entry.thread->wait();
    delete entry.worker;
    delete entry.thread;
}

void CNodeFactory::stopSubtreeWorkers()
{
    m_abort->store(true);
    QList<CRunningWorker> running;
    {
        QMutexLocker locker(&m_runningLock);
        running.swap(m_running);
    }
    for (const CRunningWorker& entry : running) {
        entry.thread->quit();
        entry.thread->wait();
        delete entry.worker;
        delete entry.thread;
    }
    m_abort->store(false);
}

bool CNodeFactory::moveNode(QObject* nodeObject, QObject* oldParentObject, QObject* newParentObject, int from, int to)
{
    auto* node = qobject_cast<CAbstractNode*>(nodeObject);
    auto* oldParent = qobject_cast<CAbstractNode*>(oldParentObject);
    auto* newParent = qobject_cast<CAbstractNode*>(newParentObject);
    if (!node)
        return true;
    if (oldParent == newParent) {
        if (oldParent)
            oldParent->moveChildNodeHandle(node->getNodeHandle(), from, to);
        return true;
    }
    node->processNodeMoving(oldParent, newParent, from, to);
    node->setParentNode(newParent);
    node->processNodeMoved(oldParent, newParent, from, to);
    return true;
}

} // namespace TLV_CAL
