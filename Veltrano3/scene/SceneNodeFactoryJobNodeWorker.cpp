#include "Veltrano3/scene/SceneNodeFactoryJobNodeWorker.h"

#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QDebug>
#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

CSceneNodeFactoryJobNodeWorker::CSceneNodeFactoryJobNodeWorker(QObject* parent)
    : QThread(parent)
{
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
    m_queueChanged.wakeAll();
}

void CSceneNodeFactoryJobNodeWorker::clearQueue()
{
    QMutexLocker locker(&m_queueLock);
    m_queue.clear();
    m_worker.abort();
}

bool CSceneNodeFactoryJobNodeWorker::isBusy() const
{
    {
        QMutexLocker locker(&m_queueLock);
        if (!m_queue.isEmpty())
            return true;
    }
    QReadLocker locker(&m_currentLock);
    return m_currentOperationId != 0;
}

void CSceneNodeFactoryJobNodeWorker::stop()
{
    {
        QMutexLocker locker(&m_queueLock);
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
            locker.unlock();
            m_worker.jobSceneNodeCreatedSlot(request.operationId, request.node, request.dataNode, request.pageData);
            {
                QWriteLocker current(&m_currentLock);
                m_currentOperationId = 0;
            }
            locker.relock();
        }
        if (m_stop.getValue())
            return;
    }
}
