/*
 * Turns requests for scene nodes into work spread over three helpers and reports the results back
 * by operation identifier. Most requests go by signal to the relay worker, from there to the
 * creator and back through the worker as an announcement; a job node instead passes from the
 * creator through this object into the job-node thread's queue. Layer requests skip the first hop
 * and call the creator directly. Announcements end in sceneNodeAddedSlot, which wires line-data
 * nodes to the factory before telling listeners. Moving and removing run in the calling thread and
 * depend on a strict order of signals and tree changes.
 */
#include "Veltrano3/scene/SceneNodeFactory.h"

#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorLayerList.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/LineDataPassingSceneNode.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/scene/SceneNodeFactoryJobNodeWorker.h"
#include "Veltrano3/scene/SceneNodeFactoryWorker.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/SceneThreads.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

namespace {

// Signals that cross threads are delivered as queued events holding copies of their arguments, and
// Qt can make these copies just for types its meta-type system knows. This has to run before the
// first such signal is emitted, hence its place at the top of the constructor.
void registerTypes()
{
    // The static local makes the registrations run once per process, even when factories are
    // constructed on several threads at the same time.
    static const bool registered = [] {
        qRegisterMetaType<LayerSceneNodeType>("LayerSceneNodeType");
        qRegisterMetaType<PrimitiveSceneNodeType>("PrimitiveSceneNodeType");
        qRegisterMetaType<GenericSceneNodeType>("GenericSceneNodeType");
        qRegisterMetaType<CPageData*>("CPageData*");
        qRegisterMetaType<CJobSceneNode*>("CJobSceneNode*");
        qRegisterMetaType<QUrl>("QUrl");
        qRegisterMetaType<CVectorEditorSceneNode*>("CVectorEditorSceneNode*");
        qRegisterMetaType<TLV_CAL::CAbstractJobNode*>("TLV_CAL::CAbstractJobNode*");
        qRegisterMetaType<TLV_CAL::CDeviceNode*>("TLV_CAL::CDeviceNode*");
        qRegisterMetaType<QMatrix4x4>("QMatrix4x4");
        return true;
    }();
    Q_UNUSED(registered)
}

// Lets the calling thread's events run in slices of at most a millisecond
// until the condition no longer holds.
template <typename Busy>
void waitWhile(Busy busy)
{
    // The events must keep running here: when the awaited work is itself queued to the calling
    // thread, a plain sleep would keep it from ever finishing. Slots of other objects may
    // therefore run during the wait, so a caller must expect state to change under it.
    while (busy()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::yieldCurrentThread();
    }
}

} // namespace

// Builds the helpers, starts their threads and then joins them by connections. The connections use
// the default type unless stated, so Qt compares the emitting thread with the receiver's thread at
// each emission and queues the call when they differ.
CSceneNodeFactory::CSceneNodeFactory(QObject* parent)
    : QObject(parent)
    , m_operationCounter(0, TLV_Common::CThreadSafeCounter::GlobalCounter)
{
    try {
        registerTypes();
        // The worker and the creator get no parent, because Qt refuses to move an object with a
        // parent to another thread. The destructor deletes them by hand for the same reason.
        m_worker = new CSceneNodeFactoryWorker();
        m_creator = new CSceneNodeFactoryCreator();
        m_jobNodeWorker = new CSceneNodeFactoryJobNodeWorker();
        qDebug() << QThread::currentThread() << "- the SceneNodeFactory thread";

        // The name is set before the start because Qt hands it to the operating system when the
        // thread starts.
        m_workerThread.setObjectName(QStringLiteral("SceneNodeFactoryWorkerThread"));
        m_workerThread.start(QThread::InheritPriority);
        m_worker->moveToThread(&m_workerThread);
        qDebug() << m_worker->thread() << "- the SceneNodeFactoryWorker thread";
        // Without an application object there is no GUI thread to move to, and the creator stays
        // in the constructing thread.
        if (QCoreApplication::instance())
            m_creator->moveToThread(QCoreApplication::instance()->thread());
        qDebug() << m_creator->thread() << "- the SceneNodeFactoryCreator thread";
        m_jobNodeWorker->setObjectName(QStringLiteral("SceneNodeFactoryJobNodeWorkerThread"));
        // This helper is a thread itself, so it is started directly and not moved into one as the
        // worker is.
        m_jobNodeWorker->start(QThread::InheritPriority);

        // First hop: requests emitted in the caller's thread are taken up in the worker thread.
        connect(this, &CSceneNodeFactory::addJobSceneNodeSignal, m_worker,
                &CSceneNodeFactoryWorker::addJobSceneNodeSlot);
        connect(this, &CSceneNodeFactory::addPrimitiveSceneNodeSignal, m_worker,
                &CSceneNodeFactoryWorker::addPrimitiveSceneNodeSlot);
        connect(this, &CSceneNodeFactory::addGenericSceneNodeSignal, m_worker,
                &CSceneNodeFactoryWorker::addGenericSceneNodeSlot);
        connect(this, &CSceneNodeFactory::addMeshSceneNodeByUrlSignal, m_worker,
                &CSceneNodeFactoryWorker::addMeshSceneNodeByUrlSlot);
        connect(this, &CSceneNodeFactory::addModelSceneNodeByUrlSignal, m_worker,
                &CSceneNodeFactoryWorker::addModelSceneNodeByUrlSlot);
        connect(this, &CSceneNodeFactory::addModelSceneNodeByDeviceSignal, m_worker,
                &CSceneNodeFactoryWorker::addModelSceneNodeByDeviceSlot);

        // Second hop: the worker passes the requests on to the creator, whose slots run in the
        // thread it was moved to above.
        connect(m_worker, &CSceneNodeFactoryWorker::createLayerSceneNodeSignal, m_creator,
                &CSceneNodeFactoryCreator::createLayerSceneNodeSlot);
        connect(m_worker, &CSceneNodeFactoryWorker::createJobSceneNodeSignal, m_creator,
                &CSceneNodeFactoryCreator::createJobSceneNodeSlot);
        connect(m_worker, &CSceneNodeFactoryWorker::createPrimitiveSceneNodeSignal, m_creator,
                &CSceneNodeFactoryCreator::createPrimitiveSceneNodeSlot);
        connect(m_worker, &CSceneNodeFactoryWorker::createGenericSceneNodeSignal, m_creator,
                &CSceneNodeFactoryCreator::createGenericSceneNodeSlot);
        connect(m_worker, &CSceneNodeFactoryWorker::createMeshSceneNodeByUrlSignal, m_creator,
                &CSceneNodeFactoryCreator::createMeshSceneNodeByUrlSlot);
        connect(m_worker, &CSceneNodeFactoryWorker::createModelSceneNodeByUrlSignal, m_creator,
                &CSceneNodeFactoryCreator::createModelSceneNodeByUrlSlot);
        connect(m_worker, &CSceneNodeFactoryWorker::createModelSceneNodeByDeviceSignal, m_creator,
                &CSceneNodeFactoryCreator::createModelSceneNodeByDeviceSlot);

        // Way back: the creator reports its nodes and finished operations to the worker, which
        // then emits the signals connected to this factory below.
        connect(m_creator, &CSceneNodeFactoryCreator::layerSceneNodeCreatedSignal, m_worker,
                &CSceneNodeFactoryWorker::layerSceneNodeCreatedSlot);
        connect(m_creator, &CSceneNodeFactoryCreator::primitiveSceneNodeCreatedSignal, m_worker,
                &CSceneNodeFactoryWorker::primitiveSceneNodeCreatedSlot);
        connect(m_creator, &CSceneNodeFactoryCreator::genericSceneNodeCreatedSignal, m_worker,
                &CSceneNodeFactoryWorker::genericSceneNodeCreatedSlot);
        connect(m_creator, &CSceneNodeFactoryCreator::modelSceneNodeCreatedSignal, m_worker,
                &CSceneNodeFactoryWorker::modelSceneNodeCreatedSlot);
        connect(m_creator, &CSceneNodeFactoryCreator::operationFinishedSignal, m_worker,
                &CSceneNodeFactoryWorker::operationFinishedSlot);

        // Announcements cross to this thread guarded: a node removed meanwhile
        // is not announced.
        auto announce = [this](uint operationId, CVectorEditorSceneNode* node) {
            // The guard is taken in the emitting thread and travels in the queued call in place of
            // the raw pointer, so it turns null if the node is deleted before the call runs.
            QPointer<CVectorEditorSceneNode> guarded(node);
            QMetaObject::invokeMethod(
                this, [this, operationId, guarded] {
                    // Two cases are dropped here: a node already deleted, whose guard is null, and
                    // a node that removeSceneNode has marked while its deletion is still pending.
                    if (guarded && !guarded->isBeingDeleted())
                        sceneNodeAddedSlot(operationId, guarded);
                },
                Qt::QueuedConnection);
        };
        // Direct delivery runs the lambda in the emitting thread. A queued connection would carry
        // the raw pointer across threads and create the guard just on arrival, when the node may
        // already be gone.
        connect(m_worker, &CSceneNodeFactoryWorker::sceneNodeAddedSignal, this, announce, Qt::DirectConnection);
        connect(m_worker, &CSceneNodeFactoryWorker::operationFinishedSignal, this,
                &CSceneNodeFactory::operationFinishedSignal);
        // Job nodes do not return through the worker: they come here and go on to the job-node
        // thread, which announces them itself.
        connect(m_creator, &CSceneNodeFactoryCreator::jobSceneNodeCreatedSignal, this,
                &CSceneNodeFactory::jobSceneNodeCreatedSlot);
        connect(m_jobNodeWorker, &CSceneNodeFactoryJobNodeWorker::sceneNodeAddedSignal, this, announce,
                Qt::DirectConnection);
    } catch (...) {
        reportException(this, "CSceneNodeFactory::CSceneNodeFactory()");
    }
}

// Ends both threads first, then cuts the connections, then deletes the helpers, so that no helper
// is deleted while its thread still runs its slots.
CSceneNodeFactory::~CSceneNodeFactory()
{
    try {
        m_workerThread.quit();
        // Once the thread has ended, the worker has no running event loop and can be deleted from
        // this thread.
        m_workerThread.wait();
        // Queued completions are done before the thread ends.
        m_jobNodeWorker->stop();
        // Completions that run during this wait can still post announcements to this object. Those
        // pending when it is destroyed are discarded by Qt.
        m_jobNodeWorker->wait();
        disconnect(this, nullptr, m_worker, nullptr);
        disconnect(m_worker, nullptr, this, nullptr);
        disconnect(m_worker, nullptr, m_creator, nullptr);
        disconnect(m_creator, nullptr, m_worker, nullptr);
        // The creator may outlive this object when it is deleted later below, so its connections
        // are cut explicitly.
        disconnect(m_creator, nullptr, this, nullptr);
        disconnect(m_jobNodeWorker, nullptr, this, nullptr);
        delete m_jobNodeWorker;
        delete m_worker;
        // An object living in another thread may be handling events there, so its deletion is left
        // to that thread's event loop.
        if (m_creator->thread() == QThread::currentThread())
            delete m_creator;
        else
            m_creator->deleteLater();
    } catch (...) {
        reportException(this, "CSceneNodeFactory::~CSceneNodeFactory()");
    }
}

// Returns the identifier at once, while the node is made later. The identifier is drawn before the
// check, so a null owner still yields one although no request is sent; the parent is passed on
// unchecked.
uint CSceneNodeFactory::addGenericSceneNode(QObject* owner, CVectorEditorSceneNode* parent, GenericSceneNodeType type)
{
    const uint operationId = m_operationCounter.next();
    try {
        if (owner)
            emit addGenericSceneNodeSignal(operationId, owner, parent, type);
    } catch (...) {
        reportException(this, "CSceneNodeFactory::addGenericSceneNode()");
    }
    return operationId;
}

// Needs owner, parent and job node, whereas the page data may be null here and is passed on as it
// is.
uint CSceneNodeFactory::addJobSceneNode(QObject* owner, CVectorEditorSceneNode* parent,
                                        TLV_CAL::CAbstractJobNode* jobNode, CPageData* pageData)
{
    const uint operationId = m_operationCounter.next();
    try {
        if (owner && parent && jobNode) {
            // The creator gets the pointers before the signal goes out, since the worker thread
            // may take up the request while this method is still running.
            m_creator->guardJobRequest(operationId, owner, parent, jobNode);
            emit addJobSceneNodeSignal(operationId, owner, parent, jobNode, pageData);
        }
    } catch (...) {
        reportException(this, "CSceneNodeFactory::addJobSceneNode()");
    }
    return operationId;
}

// Calls the creator's slot directly in the calling thread and does not go through the worker.
// Unlike the job variant, it requires page data.
uint CSceneNodeFactory::addLayerSceneNode(QObject* owner, CVectorEditorSceneNode* parent, LayerSceneNodeType type,
                                          CPageData* pageData)
{
    const uint operationId = m_operationCounter.next();
    try {
        if (owner && parent && pageData)
            m_creator->createLayerSceneNodeSlot(operationId, owner, parent, type, pageData);
    } catch (...) {
        reportException(this, "CSceneNodeFactory::addLayerSceneNode()");
    }
    return operationId;
}

uint CSceneNodeFactory::addModelSceneNodeByDevice(QObject* owner, CVectorEditorSceneNode* parent,
                                                  TLV_CAL::CDeviceNode* deviceNode)
{
    const uint operationId = m_operationCounter.next();
    try {
        if (owner)
            emit addModelSceneNodeByDeviceSignal(operationId, owner, parent, deviceNode);
    } catch (...) {
        reportException(this, "CSceneNodeFactory::addModelSceneNodeByDevice()");
    }
    return operationId;
}

// Works synchronously and without an operation identifier. A null list is allowed and leaves the
// layer in no list; null is returned after an exception.
CVectorEditorLayer* CSceneNodeFactory::createLayer(QObject* owner, CVectorEditorLayerList* layerList,
                                                   const QString& id, const QString& description)
{
    try {
        // Running elsewhere than on the application thread is logged but not prevented, here as in
        // moving and removing.
        if (!onApplicationThread())
            qDebug() << "CSceneNodeFactory::createLayer will be executed in " << QThread::currentThread();
        auto* layer = new CVectorEditorLayer(nullptr, owner, id, description);
        if (layerList)
            layerList->appendLayer(layer);
        return layer;
    } catch (...) {
        reportException(this, "CSceneNodeFactory::createLayer()");
    }
    return nullptr;
}

void CSceneNodeFactory::moveSceneNode(CVectorEditorSceneNode* moved, CVectorEditorSceneNode* oldParent,
                                      CVectorEditorSceneNode* newParent)
{
    try {
        if (!onApplicationThread())
            qDebug() << "CSceneNodeFactory::moveSceneNode will be executed in " << QThread::currentThread();
        if (!moved || !oldParent || !newParent)
            return;
        // Listeners are told before the parent changes, so those called directly still find the
        // node in its old place. The old parent is passed on as given and is not compared with the
        // actual one.
        emit sceneNodeMovingSignal(moved, oldParent);
        // The cast makes the argument a plain Qt3D node, for the setParent overload that takes
        // one.
        moved->setParent(static_cast<Qt3DCore::QNode*>(newParent));
        if (auto* jobSceneNode = qobject_cast<CJobSceneNode*>(moved)) {
            // This has to follow the change of parent, so that the refresh works on the subtree in
            // its new place.
            CJobSceneNode::refreshSubtreeLineData(jobSceneNode);
            TLV_CAL::CAbstractJobNode* jobNode = jobSceneNode->jobNode();
            // The full name is taken over just from an initialised job node; otherwise the scene
            // node keeps the name it had.
            if (jobNode && jobNode->getInitState() == TLV_CAL::Initialised)
                jobSceneNode->setObjectName(jobNode->getFullName());
        }
        emit sceneNodeMovedSignal(moved, newParent);
    } catch (...) {
        reportException(this, "CSceneNodeFactory::moveSceneNode()");
    }
}

void CSceneNodeFactory::removeSceneNode(CVectorEditorSceneNode* parent, CVectorEditorSceneNode* node)
{
    try {
        if (!onApplicationThread())
            qDebug() << "CSceneNodeFactory::removeSceneNode will be executed in " << QThread::currentThread();
        if (!parent || !node)
            return;
        // Marking comes first: an announcement of this node still queued to the factory then fails
        // its check and is not emitted.
        if (!node->isBeingDeleted())
            node->markBeingDeleted();
        // Queued completions of the subtree are dropped, one in progress ends
        // before the nodes can go.
        m_jobNodeWorker->releaseNode(node);
        // The descendants are collected while the subtree is still joined; after the detaching
        // below they could not be reached from the node.
        for (CVectorEditorSceneNode* descendant : node->allSubSceneNodes())
            m_jobNodeWorker->releaseNode(descendant);
        // Emitted before the disconnect and the detaching, so a line-data node also hears of its
        // own removal and listeners called directly see the subtree intact.
        emit sceneNodeRemovingSignal(node);
        if (auto* passing = qobject_cast<CLineDataPassingSceneNode*>(node))
            disconnect(this, nullptr, passing, nullptr);
        // Detaching leaves the subtree's nodes without parent: all of them go.
        node->detachAndDeleteLater();
    } catch (...) {
        reportException(this, "CSceneNodeFactory::removeSceneNode()");
    }
}

// The creator is emptied before the job-node thread because its job nodes feed that thread's
// queue. Those that arrive during the first wait are then caught by clearing the queue.
void CSceneNodeFactory::abortAndWait()
{
    if (m_creator->isBusy()) {
        m_creator->abort();
        waitWhile([this] { return m_creator->isBusy(); });
    }
    if (m_jobNodeWorker->isBusy()) {
        // Clearing takes care of the waiting entries; the loop after it lets a completion already
        // in progress end.
        m_jobNodeWorker->clearQueue();
        waitWhile([this] { return m_jobNodeWorker->isBusy(); });
    }
}

void CSceneNodeFactory::jobSceneNodeCreatedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode,
                                                TLV_CAL::CAbstractJobNode* pDataNode, CPageData* pPageData)
{
    m_jobNodeWorker->enqueueJobSceneNode(operationId, pCreatedSceneNode, pDataNode, pPageData);
}

void CSceneNodeFactory::sceneNodeAddedSlot(uint operationId, CVectorEditorSceneNode* pSceneNode)
{
    if (!pSceneNode)
        return;
    // Made before the announcement, so that the node hears of itself too.
    if (auto* passing = qobject_cast<CLineDataPassingSceneNode*>(pSceneNode)) {
        // The unique type keeps a node announced twice from being connected twice and then called
        // twice per signal. With two such nodes connected, adding a third calls
        // process_sceneNodeAddedSignal on all three.
        connect(this, &CSceneNodeFactory::sceneNodeAddedSignal, passing,
                &CLineDataPassingSceneNode::process_sceneNodeAddedSignal, Qt::UniqueConnection);
        connect(this, &CSceneNodeFactory::sceneNodeRemovingSignal, passing,
                &CLineDataPassingSceneNode::process_sceneNodeRemovingSignal, Qt::UniqueConnection);
        connect(this, &CSceneNodeFactory::sceneNodeMovingSignal, passing,
                &CLineDataPassingSceneNode::process_sceneNodeMoving, Qt::UniqueConnection);
        connect(this, &CSceneNodeFactory::sceneNodeMovedSignal, passing,
                &CLineDataPassingSceneNode::process_sceneNodeMoved, Qt::UniqueConnection);
    }
    emit sceneNodeAddedSignal(operationId, pSceneNode);
}
