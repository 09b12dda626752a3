/*
 * Requests are queued from other threads, and run() takes them in order and hands each to a
 * private factory worker for completion. m_queueLock guards the queue together with the two
 * pointers that mark the nodes in use, while m_currentOperationId has a lock of its own.
 * releaseNode() first strips a dying node from the waiting requests, then uses those marks to
 * block until a running completion is done with it. stop() lets the queue drain, whereas
 * clearQueue() empties it and aborts the completion in progress.
 */
#include "Veltrano3/scene/SceneNodeFactoryJobNodeWorker.h"

#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

CSceneNodeFactoryJobNodeWorker::CSceneNodeFactoryJobNodeWorker(QObject* parent)
    : QThread(parent)
{
    // Direct, so the announcement is passed on from the thread in run(). An automatic connection
    // would queue it to the thread this object belongs to, which is the one that created it.
    if (!connect(&m_worker, &CSceneNodeFactoryWorker::sceneNodeAddedSignal, this,
                 &CSceneNodeFactoryJobNodeWorker::sceneNodeAddedSignal, Qt::DirectConnection))
        qDebug() << "";
}

CSceneNodeFactoryJobNodeWorker::~CSceneNodeFactoryJobNodeWorker()
{
    stop();
    wait();
}

void CSceneNodeFactoryJobNodeWorker::enqueueJobSceneNode(uint operationId, CVectorEditorSceneNode* node,
                                                         TLV_CAL::CAbstractJobNode* dataNode, CPageData* pageData)
{
    {
        QMutexLocker locker(&m_queueLock);
        m_queue.append({operationId, node, dataNode, pageData});
    }
    if (dataNode) {
        // The job node lives in its controller's thread, which deletes it
        // whenever the tree goes: it must wait while the node is in use here.
        connect(dataNode, &TLV_CAL::CAbstractNode::nodeDestroying, this,
                &CSceneNodeFactoryJobNodeWorker::process_nodeDestroying,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
        // Announced as going before the connection was made: no later signal.
        if (dataNode->getInitState() == TLV_CAL::Destroying)
            releaseNode(dataNode);
    }
    m_queueChanged.wakeAll();
}

bool CSceneNodeFactoryJobNodeWorker::releaseNode(const QObject* node, int timeoutMs)
{
    if (!node)
        return true;
    QMutexLocker locker(&m_queueLock);
    // With requests {A, d} and {B, d} queued, releasing d keeps both with a null job node, while
    // releasing A drops the first.
    for (auto request = m_queue.begin(); request != m_queue.end();) {
        if (request->node == node) {
            request = m_queue.erase(request);
            continue;
        }
        if (request->dataNode == node)
            request->dataNode = nullptr;
        ++request;
    }
    // A completion that deletes a node of its own cannot wait for itself.
    if (QThread::currentThread() == this)
        return true;
    // One deadline covers all rounds of the loop, so repeated wake-ups cannot stretch the wait
    // beyond timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    while (m_currentNode == node || m_currentDataNode == node) {
        if (!m_currentDone.wait(&m_queueLock, deadline)) {
            qWarning().noquote() << "CSceneNodeFactoryJobNodeWorker::releaseNode timed out.";
            return false;
        }
    }
    return true;
}

void CSceneNodeFactoryJobNodeWorker::process_nodeDestroying(QObject* sender)
{
    releaseNode(sender);
}

void CSceneNodeFactoryJobNodeWorker::clearQueue()
{
    QMutexLocker locker(&m_queueLock);
    m_queue.clear();
    // Done under the queue lock because run() clears the abort flag in the same locked step that
    // takes a request: a request is either dropped here or sees this abort.
    m_worker.abort();
}

bool CSceneNodeFactoryJobNodeWorker::isBusy() const
{
    {
        QMutexLocker locker(&m_queueLock);
        if (!m_queue.isEmpty())
            return true;
    }
    // run() sets the operation id before it gives up the queue lock, so a request just taken
    // already shows here. Id 0 means idle.
    QReadLocker locker(&m_currentLock);
    return m_currentOperationId != 0;
}

void CSceneNodeFactoryJobNodeWorker::stop()
{
    {
        QMutexLocker locker(&m_queueLock);
        // Set under the queue lock: otherwise run() could test the flag, miss the change and fall
        // asleep after the wake-up has passed.
        m_stop.setValue(true);
    }
    m_queueChanged.wakeAll();
}

void CSceneNodeFactoryJobNodeWorker::run()
{
    QMutexLocker locker(&m_queueLock);
    for (;;) {
        while (m_queue.isEmpty() && !m_stop.getValue())
            m_queueChanged.wait(&m_queueLock);
        // Requests still queued when stopping are completed first.
        while (!m_queue.isEmpty()) {
            const JobSceneNodeRequest request = m_queue.takeFirst();
            m_worker.resetAbort();
            {
                QWriteLocker current(&m_currentLock);
                m_currentOperationId = request.operationId;
            }
            // Taken and marked in use under one lock: a deletion either finds
            // the request queued or waits for its end.
            m_currentNode = request.node;
            m_currentDataNode = request.dataNode;
            // Unlocked during the completion, so other threads can queue requests meanwhile and a
            // completion that calls releaseNode() does not deadlock on this non-recursive mutex.
            locker.unlock();
            m_worker.jobSceneNodeCreatedSlot(request.operationId, request.node, request.dataNode, request.pageData);
            {
                QWriteLocker current(&m_currentLock);
                m_currentOperationId = 0;
            }
            locker.relock();
            m_currentNode = nullptr;
            m_currentDataNode = nullptr;
            m_currentDone.wakeAll();
        }
        if (m_stop.getValue())
            return;
    }
}
