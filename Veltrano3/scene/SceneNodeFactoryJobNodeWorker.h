#pragma once

#include "Veltrano3/scene/SceneNodeFactoryWorker.h"

#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QThread>
#include <QWaitCondition>

class CPageData;
class CVectorEditorSceneNode;

namespace TLV_CAL {
class CAbstractJobNode;
}

// Completes the job scene nodes the creator made, one after the other on a
// thread of its own, so that reading a large job's variables does not hold
// the GUI: page data, job node, announcement and the node's own completion.
class CSceneNodeFactoryJobNodeWorker : public QThread
{
    Q_OBJECT

public:
    explicit CSceneNodeFactoryJobNodeWorker(QObject* parent = nullptr);
    ~CSceneNodeFactoryJobNodeWorker() override;

    void enqueueJobSceneNode(uint operationId, CVectorEditorSceneNode* node, TLV_CAL::CAbstractJobNode* dataNode,
                             CPageData* pageData);
    // Called on the deleting thread before a job node or a scene node goes:
    // queued requests forget it (a job node's request completes without it, a
    // scene node's is dropped) and the completion in progress is waited for
    // when it uses the node. False when that wait ran out.
    bool releaseNode(const QObject* node, int timeoutMs = ReleaseWaitMs);
    // Drops every queued node; the node in progress is not announced.
    void clearQueue();
    bool isBusy() const;
    void stop();

    // Long enough for any completion; only a stuck controller call reaches it.
    static constexpr int ReleaseWaitMs = 10000;

signals:
    void sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);

protected:
    void run() override;

private slots:
    void process_nodeDestroying(QObject* sender);

private:
    struct JobSceneNodeRequest
    {
        uint operationId = 0;
        CVectorEditorSceneNode* node = nullptr;
        TLV_CAL::CAbstractJobNode* dataNode = nullptr;
        CPageData* pageData = nullptr;
    };

    CSceneNodeFactoryWorker m_worker;
    uint m_currentOperationId = 0;
    mutable QReadWriteLock m_currentLock;
    QList<JobSceneNodeRequest> m_queue;
    mutable QMutex m_queueLock;
    QWaitCondition m_queueChanged;
    // The nodes of the completion in progress, under the queue lock.
    const QObject* m_currentNode = nullptr;
    const QObject* m_currentDataNode = nullptr;
    QWaitCondition m_currentDone;
    TLV_Common::CThreadSafeBool m_stop;
};
