/*
 * Answers one request for a job subtree as SVG text. A worker without a parent uses two threads:
 * the constructing thread keeps the private scene manager and builds the scene, while the worker's
 * own thread runs createVectorGraphics() and blocks in buildSvg() until nodes, initialisation and
 * lines are ready. The constructing thread must therefore keep its event loop running. Failures
 * end in an empty text, so the answer is sent either way. Scene teardown is posted back to the
 * manager's thread, and the worker then deletes itself.
 */
#include "Veltrano3/scene/SceneNodeToVectorGraphicsWorker.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDebug>
#include <QPointer>
#include <QRectF>
#include <QThread>

namespace {

// Shared by the exception handler and reportFailure(), so failures inside buildSvg() are reported
// under the slot's name as well.
const char* const Place = "CSceneNodeToVectorGraphicsWorker::createVectorGraphics()";

// Returns the first job scene node whose object name equals name exactly, including case. Nodes of
// other types are skipped even when their name matches.
CJobSceneNode* findJobSceneNode(CVectorEditorSceneNode* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (CVectorEditorSceneNode* node : root->allSubSceneNodes()) {
        auto* jobSceneNode = qobject_cast<CJobSceneNode*>(node);
        if (jobSceneNode && jobSceneNode->objectName() == name)
            return jobSceneNode;
    }
    return nullptr;
}

} // namespace

CSceneNodeToVectorGraphicsWorker::CSceneNodeToVectorGraphicsWorker(quint32 requestId, QObject* parent)
    : QObject(parent), m_RequestId(requestId), m_Thread(new QThread)
{
    // A queued call to createVectorGraphics() has to copy its HController argument, which Qt can
    // only do for a type registered under the name used in the slot.
    qRegisterMetaType<HController>("HController");
    // The QThread object belongs to the constructing thread, so its deletion is carried out there,
    // after the thread it controls has finished.
    connect(m_Thread, &QThread::finished, m_Thread, &QObject::deleteLater);
    m_Thread->setObjectName(QStringLiteral("SceneNodeToVectorGraphicsWorkerThread"));
    m_Thread->start();
    // The private manager and its factory stay on this thread, where the
    // scene is built while the worker's thread waits.
    m_jobSceneManager = new CJobSceneManager();
    // An object with a parent cannot change threads, so such a worker stays where it was made. The
    // manager is not a child of the worker and is not moved along with it.
    if (!parent)
        moveToThread(m_Thread);
    qDebug() << m_Thread << "- the SceneNodeToVectorGraphicsWorker thread";
}

CSceneNodeToVectorGraphicsWorker::~CSceneNodeToVectorGraphicsWorker()
{
    // The destructor normally runs on the worker's thread, while the manager lives on the
    // constructing one, so it is deleted there through its event loop.
    if (m_jobSceneManager)
        m_jobSceneManager->deleteLater();
    // The thread is told to end by the thread that owns it, once that one has
    // returned from posting to this worker: a thread that ends while another
    // is still posting to it frees its event dispatcher under the poster.
    QMetaObject::invokeMethod(m_Thread, &QThread::quit, Qt::QueuedConnection);
}

// The values are plain members without a lock, read later on the worker's thread. Setting them
// before the request is posted keeps the two accesses apart.
void CSceneNodeToVectorGraphicsWorker::setWaitTimes(qint64 sceneMs, qint64 initialisationMs, qint64 linesMs)
{
    m_sceneWaitMs = sceneMs;
    m_initialisationWaitMs = initialisationMs;
    m_linesWaitMs = linesMs;
}

void CSceneNodeToVectorGraphicsWorker::createVectorGraphics(HController controller, QString subtreeName,
                                                            float leftMM, float topMM, float widthMM,
                                                            float heightMM, float lineWidth)
{
    Q_UNUSED(lineWidth)
    m_svgData.clear();
    try {
        // An invalid handle or an empty name gives an empty answer without a report; failures
        // inside buildSvg() are reported.
        if (controller != HController(TLV_INVALID_HANDLE_VALUE) && !subtreeName.isEmpty())
            m_svgData = buildSvg(controller, subtreeName, leftMM, topMM, widthMM, heightMM);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QString::fromLatin1(Place));
        m_svgData.clear();
    }
    // Reached on success, on failure and after an exception, so one call gives one answer. The
    // worker is good for a single request, as it schedules its own deletion right after.
    emit vectorGraphicsCreationFinished(m_RequestId, m_svgData);
    deleteLater();
}

QString CSceneNodeToVectorGraphicsWorker::buildSvg(HController controller, const QString& subtreeName, float leftMM,
                                                   float topMM, float widthMM, float heightMM)
{
    // Held until the function returns, whichever way it does.
    TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
    TLV_CAL::CSystemControllerList* controllers = CVeltranoLifetimeManager::getSystemControllerList();
    TLV_CAL::CAbstractSystemController* systemController =
        controllers ? controllers->at(controllers->indexOf(controller)) : nullptr;
    TLV_CAL::CAbstractNode* node = systemController ? systemController->findExistingNode(subtreeName) : nullptr;
    if (!node) {
        reportFailure(QStringLiteral("findExistingNode"),
                      QStringLiteral("Node \"%1\" not found on controller.").arg(subtreeName));
        return QString();
    }
    m_jobSceneManager->setObjectName(QStringLiteral("SceneNodeToVectorGraphicsWorker_jobSceneManager"));
    // The layer node is the scene's first node: it may take as long as the scene.
    m_jobSceneManager->setCreateWaitMs(m_sceneWaitMs);
    CVectorEditorSceneNode* root = m_jobSceneManager->createVeSceneNode();
    // Nothing has been attached to the manager yet, so this way out needs no teardown.
    if (!root) {
        reportFailure(QStringLiteral("createVeSceneNode"), QStringLiteral("Timeout error"));
        return QString();
    }
    m_jobSceneManager->setLayerSceneNode(root);
    m_jobSceneManager->setPageData(nullptr);

    QString svg;
    // Each wait starts only when the one before it succeeded, and the first that fails is reported
    // and leaves svg empty. With the default times the three limits add up to 60000 + 2500 +
    // 120000 = 182500 ms. A subtree missing from the finished scene also gives empty text, but
    // without a report. The rectangle is normalized, so top 50 with height -20 becomes top 30 with
    // height 20.
    if (!m_jobSceneManager->setJobRootNodeAndWaitForScene(node, m_sceneWaitMs))
        reportFailure(QStringLiteral("setJobRootNodeAndWaitForScene"), QStringLiteral("Timeout error"));
    else if (!m_jobSceneManager->waitForInitialisationComplete(m_initialisationWaitMs))
        reportFailure(QStringLiteral("waitForInitialisationComplete"), QStringLiteral("Timeout error"));
    else if (!m_jobSceneManager->waitForUpdateLinesFinished(m_linesWaitMs))
        reportFailure(QStringLiteral("waitForUpdateLinesFinished"), QStringLiteral("Timeout error"));
    else if (CJobSceneNode* subtree = findJobSceneNode(root, subtreeName))
        subtree->writeToSVG(svg, QRectF(qreal(leftMM), qreal(topMM), qreal(widthMM), qreal(heightMM)).normalized());

    // The scene goes on every way out, on the thread it lives on: the manager
    // lets go of its nodes and the controller first, then the root goes.
    QPointer<CJobSceneManager> manager(m_jobSceneManager);
    // Guarded pointers, because the call below runs later on another thread and either object may
    // be gone by then.
    QPointer<CVectorEditorSceneNode> guardedRoot(root);
    // Queued, so the text is returned without waiting for the teardown. It is posted before the
    // destructor posts the manager's deletion, so the manager still exists to let go of its nodes.
    QMetaObject::invokeMethod(
        m_jobSceneManager,
        [manager, guardedRoot] {
            if (manager) {
                manager->setJobRootNode(nullptr);
                manager->setLayerSceneNode(nullptr);
            }
            if (guardedRoot)
                guardedRoot->deleteLater();
        },
        Qt::QueuedConnection);
    return svg;
}

// Only reports; the caller has to return the empty text itself. For a missing node the message
// carries OPERATION "findExistingNode" and the sentence naming the node as CAUSE, with REMEDY left
// empty.
void CSceneNodeToVectorGraphicsWorker::reportFailure(const QString& operation, const QString& cause)
{
    CVeltranoMessageHandler::instance()->appendMessage(VT_OperationFailed, nullptr, QString::fromLatin1(Place),
                                                       QStringLiteral("OPERATION"), operation,
                                                       QStringLiteral("CAUSE"), cause, QStringLiteral("REMEDY"),
                                                       QString());
}
