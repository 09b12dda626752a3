/*
 * Turns requests tagged with an operation id into scene nodes, reporting a new node first and the
 * end of the request afterwards. Job requests go through a waiting list and are built one at a
 * time from an explicit stack, so that a build can stop after any node and be resumed by a queued
 * call. The other requests run to their end in one call, though a model's content arrives later
 * through its loader's status. The current id, the abort flag and the active flag are shared by
 * these paths. A nested call recognises its outer request by finding its own id already current.
 */
#include "Veltrano3/scene/SceneNodeFactoryCreator.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"
#include "Veltrano3/interfaces/IVectorEditorOverlay.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/scene/AxesSceneNode.h"
#include "Veltrano3/scene/ClipRectSceneNode.h"
#include "Veltrano3/scene/DeviceModelSceneNode.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/RawLinesSceneNode.h"
#include "Veltrano3/scene/GridSceneNode.h"
#include "Veltrano3/scene/IVectorEditorOverlayList.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/MarkRectSceneNode.h"
#include "Veltrano3/scene/MeshSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/scene/JobPreviewSceneNode.h"
#include "Veltrano3/scene/LineDataPassingSceneNode.h"
#include "Veltrano3/scene/MoveRectSceneNode.h"
#include "Veltrano3/scene/OnTheFlySceneNode.h"
#include "Veltrano3/scene/PenMapSceneNode.h"
#include "Veltrano3/scene/PrimitiveSceneNodes.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/TileSceneNode.h"
#include "Veltrano3/scene/TilingSceneNode.h"
#include "Veltrano3/scene/Transform3DSceneNode.h"
#include "Veltrano3/scene/TransformSceneNode.h"
#include "Veltrano3/scene/UsePenSceneNode.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QSceneLoader>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>

#include <functional>

namespace {

// Clears the creator's current request on every way out.
class CRequestGuard
{
public:
    explicit CRequestGuard(std::function<void()> release) : m_release(std::move(release)) { }
    // Runs during stack unwinding too, so the release function must not throw.
    ~CRequestGuard() { m_release(); }

private:
    std::function<void()> m_release;
};

} // namespace

// The build hands the event loop back between slices, and a disconnect
// deletes the controller's tree then: every node is held weakly.
struct CSceneNodeFactoryCreator::JobBuildFrame
{
    QPointer<TLV_CAL::CAbstractJobNode> jobNode;
    QPointer<CVectorEditorSceneNode> sceneNode;
    // The resume point of this frame: a slice that ends leaves the index here and the next slice
    // goes on from it.
    int nextChild = 1;
};

// The whole state of one job request, kept outside the call stack so that it survives the return
// to the event loop. A waiting request has the same form, with an empty stack and no root yet.
struct CSceneNodeFactoryCreator::JobBuild
{
    uint operationId = 0;
    QPointer<QObject> owner;
    QPointer<CVectorEditorSceneNode> parent;
    QPointer<TLV_CAL::CAbstractJobNode> jobNode;
    // Handed on unchanged to the created signal and not dereferenced here.
    CPageData* pageData = nullptr;
    // Becomes null if the root is deleted between slices; the finished signal then carries null.
    QPointer<CVectorEditorSceneNode> root;
    // Tells the first slice from later ones. A null root cannot serve for this, because the root
    // may also have been refused or deleted since.
    bool started = false;
    // The path from the root to the node whose children are being built, deepest last. Empty means
    // that nothing is left to build.
    QList<JobBuildFrame> stack;
};

CSceneNodeFactoryCreator::CSceneNodeFactoryCreator(QObject* parent)
    : QObject(parent)
{
    // Subtypes that do not get a line-passing scene node even if their job node can pass lines. A
    // "Group" that passes but does not make lines therefore ends up as a CJobSceneNode.
    m_linePassingExclusions << QStringLiteral("Group") << QStringLiteral("Job") << QStringLiteral("UsePen")
                            << QStringLiteral("PenMap") << QStringLiteral("Loop") << QStringLiteral("ROOT")
                            << QStringLiteral("Tiling") << QStringLiteral("Source") << QStringLiteral("Tiles")
                            << QStringLiteral("PrePost") << QStringLiteral("Tile") << QStringLiteral("Bitmap")
                            << QStringLiteral("Transform2D") << QStringLiteral("Transform3D")
                            << QStringLiteral("OnTheFly");
    m_lineMakingExclusions << QStringLiteral("Tiling") << QStringLiteral("Tile");
}

// Defined here and not in the header because the unique_ptr to JobBuild needs the complete type to
// delete it.
CSceneNodeFactoryCreator::~CSceneNodeFactoryCreator() = default;

// Only raises a flag, which the build reads between nodes; nodes already made stay. The flag
// remains set until startNextJobBuild() clears it, so this stops the running build but not those
// waiting behind it.
void CSceneNodeFactoryCreator::abort()
{
    m_abort.setValue(true);
}

// createJobSceneNodeSlot() looks the entry up by operation id and removes it. A second guard under
// the same id replaces the first, so ids must be distinct among queued requests.
void CSceneNodeFactoryCreator::guardJobRequest(uint operationId, QObject* owner, CVectorEditorSceneNode* parent,
                                               TLV_CAL::CAbstractJobNode* jobNode)
{
    QMutexLocker locker(&m_mutex);
    m_guardedRequests.insert(operationId, {owner, parent, jobNode});
}

bool CSceneNodeFactoryCreator::isBusy() const
{
    // Both tests are needed. Between two slices another slot may run and set the current id back
    // to 0 when it ends, while the job build is still unfinished; the active flag covers that gap.
    return currentOperationId() != 0 || m_jobBuildActive.load();
}

void CSceneNodeFactoryCreator::setCurrentOperationId(uint operationId)
{
    // The same non-recursive mutex protects the guarded requests, so this must not be called while
    // it is held.
    QMutexLocker locker(&m_mutex);
    m_currentOperationId = operationId;
}

uint CSceneNodeFactoryCreator::currentOperationId() const
{
    QMutexLocker locker(&m_mutex);
    return m_currentOperationId;
}

// Refuses whatever could add a level to a path or climb out of one. "v1.2" passes, while "a/b",
// "a\b", ".." and the empty name do not.
bool CSceneNodeFactoryCreator::isSinglePathComponent(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

QString CSceneNodeFactoryCreator::modelNameOfUrl(const QUrl& source)
{
    // baseName() stops at the first dot, so "arm.v2.obj" gives "arm".
    if (source.isLocalFile())
        return QFileInfo(source.toLocalFile()).baseName();
    // Dropping the three letters "qrc" leaves the colon form that QFileInfo understands:
    // "qrc:/m/arm.obj" becomes ":/m/arm.obj" and yields "arm".
    if (source.scheme() == QLatin1String("qrc"))
        return QFileInfo(source.toString().mid(3)).baseName();
    return QStringLiteral("ModelSceneNode");
}

// ------------------------------------------------------------------ layers, shapes, plain nodes

void CSceneNodeFactoryCreator::createLayerSceneNodeSlot(uint operationId, QObject* pOwner,
                                                        CVectorEditorSceneNode* pParentSceneNode,
                                                        LayerSceneNodeType type, CPageData* pPageData)
{
    setCurrentOperationId(operationId);
    CRequestGuard idle([this] { setCurrentOperationId(0); });
    try {
        CVectorEditorSceneNode* node = nullptr;
        switch (type) {
        case GridSceneNodeType:
            node = new CGridSceneNode(pParentSceneNode, pOwner);
            break;
        case AxesSceneNodeType:
            node = new CAxesSceneNode(pParentSceneNode, pOwner);
            break;
        case MarkRectSceneNodeType:
            node = new CMarkRectSceneNode(pParentSceneNode, pOwner);
            break;
        case MoveRectSceneNodeType:
            node = new CMoveRectSceneNode(pParentSceneNode, pOwner);
            break;
        case ClipRectSceneNodeType:
            node = new CClipRectSceneNode(pParentSceneNode, pOwner);
            break;
        case JobPreviewSceneNodeType:
            node = new CJobPreviewSceneNode(pParentSceneNode, pOwner);
            break;
        // An unknown type makes no node, yet the request still finishes below, with null.
        default:
            break;
        }
        // The created signal must precede the finished one, so that a receiver knows the node by
        // the time it hears that the request is over.
        if (node)
            emit layerSceneNodeCreatedSignal(operationId, node, pPageData);
        emit operationFinishedSignal(operationId, node);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryCreator::createLayerSceneNodeSlot()");
    }
}

void CSceneNodeFactoryCreator::createPrimitiveSceneNodeSlot(uint operationId, QObject* pOwner,
                                                            CVectorEditorSceneNode* pParentSceneNode,
                                                            PrimitiveSceneNodeType type)
{
    setCurrentOperationId(operationId);
    CRequestGuard idle([this] { setCurrentOperationId(0); });
    try {
        CAbstractPrimitiveSceneNode* node = nullptr;
        QVector3D translation;
        // The shapes are set around the origin in the plane z = 0, as the corners of a
        // near-regular hexagon. The cube and the plane lie 20 units away, the other four at
        // (±17.5, ±10), which is about 20.2 units.
        switch (type) {
        case CubeSceneNodeType:
            node = new CCubeSceneNode(pParentSceneNode, pOwner);
            translation = QVector3D(0.0f, 20.0f, 0.0f);
            break;
        case SphereSceneNodeType:
            node = new CSphereSceneNode(pParentSceneNode, pOwner);
            translation = QVector3D(17.5f, 10.0f, 0.0f);
            break;
        case TorusSceneNodeType:
            node = new CTorusSceneNode(pParentSceneNode, pOwner);
            translation = QVector3D(-17.5f, 10.0f, 0.0f);
            break;
        case CylinderSceneNodeType:
            node = new CCylinderSceneNode(pParentSceneNode, pOwner);
            translation = QVector3D(-17.5f, -10.0f, 0.0f);
            break;
        case ConeSceneNodeType:
            node = new CConeSceneNode(pParentSceneNode, pOwner);
            translation = QVector3D(17.5f, -10.0f, 0.0f);
            break;
        case PlaneSceneNodeType:
            node = new CPlaneSceneNode(pParentSceneNode, pOwner);
            translation = QVector3D(0.0f, -20.0f, 0.0f);
            break;
        default:
            break;
        }
        if (node) {
            {
                // The blocker's scope covers the placement only and ends before the overlays are
                // attached and the node is announced.
                CSignalBlocker blocking(node);
                if (Qt3DCore::QTransform* transform = node->transform()) {
                    // QTransform keeps rotation and translation apart, so the tilt does not shift
                    // the position set next, and the order of the two calls does not matter.
                    if (type == PlaneSceneNodeType)
                        transform->setRotationX(22.5f);
                    transform->setTranslation(translation);
                }
            }
            // Done before the announcement, so that receivers get a node that already has its
            // overlays.
            attachOverlays(node);
            emit primitiveSceneNodeCreatedSignal(operationId, node);
        }
        emit operationFinishedSignal(operationId, node);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryCreator::createPrimitiveSceneNodeSlot()");
    }
}

void CSceneNodeFactoryCreator::createGenericSceneNodeSlot(uint operationId, QObject* pOwner,
                                                          CVectorEditorSceneNode* pParentSceneNode,
                                                          GenericSceneNodeType type)
{
    setCurrentOperationId(operationId);
    CRequestGuard idle([this] { setCurrentOperationId(0); });
    try {
        CVectorEditorSceneNode* node = nullptr;
        // Any other value falls through and finishes the request with a null node.
        if (type == PlainSceneNodeType) {
            node = new CVectorEditorSceneNode(pParentSceneNode, pOwner);
            emit genericSceneNodeCreatedSignal(operationId, node);
        }
        emit operationFinishedSignal(operationId, node);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryCreator::createGenericSceneNodeSlot()");
    }
}

// ------------------------------------------------------------------ job subtrees

// A large job is built in slices that hand the GUI thread back in between;
// requests that arrive meanwhile wait their turn, so that subtrees are still
// built one after the other.
void CSceneNodeFactoryCreator::createJobSceneNodeSlot(uint operationId, QObject* pOwner,
                                                      CVectorEditorSceneNode* pParentSceneNode,
                                                      TLV_CAL::CAbstractJobNode* pJobNode, CPageData* pPageData)
{
    auto build = std::make_shared<JobBuild>();
    build->operationId = operationId;
    build->pageData = pPageData;
    bool guarded = false;
    {
        QMutexLocker locker(&m_mutex);
        const auto found = m_guardedRequests.constFind(operationId);
        if (found != m_guardedRequests.constEnd()) {
            // The pointers of a queued request may name nodes deleted since:
            // only the guards taken when it was queued are trusted.
            build->owner = found->owner;
            // A pointer whose object has been deleted reads as null here. makeJobSceneNode() then
            // refuses the root, and the request finishes with null.
            build->parent = found->parent;
            build->jobNode = found->jobNode;
            // A guard serves one request. The values are copied first because erasing invalidates
            // the iterator.
            m_guardedRequests.erase(found);
            guarded = true;
        }
    }
    // Without a guard the caller must pass pointers that are still alive; from here on the
    // QPointers follow any deletion.
    if (!guarded) {
        build->owner = pOwner;
        build->parent = pParentSceneNode;
        build->jobNode = pJobNode;
    }
    // Every request joins the end of the list, even when nothing is running, which keeps them in
    // order of arrival. The lock has been released by now, as it must be: starting a build takes
    // the same mutex again in setCurrentOperationId().
    m_waitingBuilds.append(build);
    if (!m_build)
        startNextJobBuild();
}

void CSceneNodeFactoryCreator::startNextJobBuild()
{
    // A small build ends inside continueJobBuild() and leaves m_build null, so the loop goes
    // straight to the next one. A build that runs out of time keeps m_build set and ends the loop.
    // With requests 5 and 6 waiting, 5 may finish at once and 6 may pause; the queued call that 5
    // posted then finds m_build set and does nothing.
    while (!m_build && !m_waitingBuilds.isEmpty()) {
        const std::shared_ptr<JobBuild> next = m_waitingBuilds.takeFirst();
        m_build = std::make_unique<JobBuild>(*next);
        m_jobBuildActive.store(true);
        setCurrentOperationId(m_build->operationId);
        // An abort raised for an earlier build must not stop this one.
        m_abort.setValue(false);
        continueJobBuild();
    }
}

// Runs one slice. The first slice also makes the root; each one then walks the stack until it is
// empty, an abort is seen or the time is up.
void CSceneNodeFactoryCreator::continueJobBuild()
{
    if (!m_build)
        return;
    JobBuild& build = *m_build;
    // Only running out of time sets this to false. An abort, an exception while making the root
    // and an empty stack all end the request and send its finished signal.
    bool finish = true;
    try {
        QElapsedTimer slice;
        slice.start();
        if (!build.started) {
            build.started = true;
            bool leftOut = false;
            build.root = makeJobSceneNode(build.operationId, build.owner.data(), build.parent.data(),
                                          build.jobNode.data(), build.pageData, &leftOut);
            if (leftOut) {
                // A Testmark root: nothing at all, not even the end.
                m_build.reset();
                m_jobBuildActive.store(false);
                setCurrentOperationId(0);
                // Posted and not called, since this code may itself be running inside the loop of
                // startNextJobBuild().
                QMetaObject::invokeMethod(this, &CSceneNodeFactoryCreator::startNextJobBuild, Qt::QueuedConnection);
                return;
            }
            if (build.root && !m_abort.getValue())
                build.stack.append({build.jobNode, build.root, 1});
        }
        // Every slice makes progress, however short it is.
        bool progressed = false;
        while (!build.stack.isEmpty() && !m_abort.getValue()) {
            // The time is checked only after one pass has been made. With a budget of 20 ms, a
            // node that takes 35 ms is still completed and the slice ends before the next; a
            // budget of 0 gives one pass per slice, not an endless wait.
            if (progressed && slice.elapsed() >= m_buildSliceMs) {
                finish = false;
                break;
            }
            progressed = true;
            JobBuildFrame& top = build.stack.last();
            // The child count is read afresh on each pass, so children added between slices are
            // seen. With four children the indices 1, 2 and 3 are built and the frame is dropped
            // at 4; with none or one it is dropped at once.
            if (!top.jobNode || !top.sceneNode || top.sceneNode->isBeingDeleted()
                || top.nextChild >= top.jobNode->childNodesCount()) {
                build.stack.removeLast();
                continue;
            }
            // The first child is the variable container and is never shown.
            TLV_CAL::CAbstractJobNode* parentJob = top.jobNode.data();
            // Both pointers are copied out of the frame because appending to the stack below may
            // move its elements, after which "top" must not be used.
            CVectorEditorSceneNode* parentScene = top.sceneNode.data();
            // The index advances before the child is built, so a child that is skipped or throws
            // is not tried again.
            auto* child = qobject_cast<TLV_CAL::CAbstractJobNode*>(parentJob->childNodesAt(top.nextChild++));
            // Skipping a child also skips everything below it, since no frame is pushed for it.
            if (!child || child->isMoving())
                continue;
            try {
                bool leftOut = false;
                // Taken before the call because the child may be deleted while its scene node is
                // announced. The frame then holds null and is dropped on the next pass.
                const QPointer<TLV_CAL::CAbstractJobNode> guardedChild(child);
                const QPointer<CVectorEditorSceneNode> node = makeJobSceneNode(
                    build.operationId, build.owner.data(), parentScene, child, build.pageData, &leftOut);
                if (node)
                    build.stack.append({guardedChild, node, 1});
            } catch (...) {
                // The branch of that node ends; its siblings are built.
                reportException(this, "CSceneNodeFactoryCreator::createJobSceneNode()");
            }
        }
    } catch (...) {
        reportException(this, "CSceneNodeFactoryCreator::createJobSceneNode()");
    }
    if (!finish) {
        // The build, its id and the active flag stay set while control is away, so isBusy()
        // remains true and new requests only join the waiting list.
        QMetaObject::invokeMethod(this, &CSceneNodeFactoryCreator::continueJobBuild, Qt::QueuedConnection);
        return;
    }
    // Both values are copied out first: "build" refers into the object that the reset destroys.
    const uint operationId = build.operationId;
    CVectorEditorSceneNode* root = build.root.data();
    m_build.reset();
    m_jobBuildActive.store(false);
    setCurrentOperationId(0);
    // Sent after the state is cleared, so that a receiver sees this build as over and a job
    // request it makes directly can start at once.
    emit operationFinishedSignal(operationId, root);
    if (!m_waitingBuilds.isEmpty())
        QMetaObject::invokeMethod(this, &CSceneNodeFactoryCreator::startNextJobBuild, Qt::QueuedConnection);
}

CVectorEditorSceneNode* CSceneNodeFactoryCreator::makeJobSceneNode(uint operationId, QObject* owner,
                                                                   CVectorEditorSceneNode* parent,
                                                                   TLV_CAL::CAbstractJobNode* jobNode,
                                                                   CPageData* pageData, bool* leftOut)
{
    *leftOut = false;
    // Null without leftOut means that the node could not be made, as opposed to being left out on
    // purpose. For a root the difference decides whether a finished signal is sent.
    if (!jobNode || !parent || m_abort.getValue() || parent->isBeingDeleted())
        return nullptr;
    const QString subType = jobNode->getSubType();
    if (subType == QLatin1String("Testmark") || subType == QLatin1String("TestPatterns")) {
        *leftOut = true;
        return nullptr;
    }
    CVectorEditorSceneNode* node = nullptr;
    // The subtype is tested before the abilities, so a "Transform2D" that can also pass lines
    // still gets its own class. Among the abilities, making lines wins over passing them.
    if (subType == QLatin1String("UsePen"))
        node = new CUsePenSceneNode(parent, owner);
    else if (subType == QLatin1String("Transform2D"))
        node = new CTransformSceneNode(parent, owner);
    else if (subType == QLatin1String("Transform3D"))
        node = new CTransform3DSceneNode(parent, owner);
    else if (subType == QLatin1String("Tiling"))
        node = new CTilingSceneNode(parent, owner);
    else if (subType == QLatin1String("Tile"))
        node = new CTileSceneNode(parent, owner);
    else if (subType == QLatin1String("PenMap"))
        node = new CPenMapSceneNode(parent, owner);
    else if (subType == QLatin1String("OnTheFly"))
        node = new COnTheFlySceneNode(parent, owner);
    else if (subType == QLatin1String("RawLines"))
        node = new CRawLinesSceneNode(parent, owner);
    else if (jobNode->canMakeLines() && !m_lineMakingExclusions.contains(subType))
        node = new CGraphicSceneNode(parent, owner);
    else if (jobNode->canPassLines() && !m_linePassingExclusions.contains(subType))
        node = new CLineDataPassingSceneNode(parent, owner);
    else
        // A node that neither makes nor passes lines.
        node = new CJobSceneNode(parent, owner);

    // The node exists by now and is returned, but without a name, overlays or an announcement. The
    // caller's loop stops at the same conditions.
    if (m_abort.getValue() || parent->isBeingDeleted())
        return node;
    node->setObjectName(jobNode->getFullName());
    attachOverlays(node);
    emit jobSceneNodeCreatedSignal(operationId, node, jobNode, pageData);
    return node;
}

// The recursive counterpart of the sliced build. It uses neither the waiting list nor the current
// id and does not clear the abort flag, so a flag that is still set keeps it from making anything.
void CSceneNodeFactoryCreator::createJobSceneNode(uint operationId, QObject* owner, CVectorEditorSceneNode* parent,
                                                  TLV_CAL::CAbstractJobNode* jobNode, CPageData* pageData,
                                                  uint depth)
{
    QPointer<CVectorEditorSceneNode> node;
    try {
        bool leftOut = false;
        // Events handled while a node is announced may delete the tree.
        const QPointer<TLV_CAL::CAbstractJobNode> guardedJob(jobNode);
        const QPointer<CVectorEditorSceneNode> guardedParent(parent);
        node = makeJobSceneNode(operationId, owner, parent, jobNode, pageData, &leftOut);
        if (leftOut)
            return;
        // The guards come before the calls through the raw pointers, so that a tree deleted by the
        // previous child's announcement ends the loop before it is touched.
        for (int index = 1; node && guardedJob && guardedParent && !m_abort.getValue() && !parent->isBeingDeleted()
                            && index < jobNode->childNodesCount();
             ++index) {
            auto* child = qobject_cast<TLV_CAL::CAbstractJobNode*>(jobNode->childNodesAt(index));
            if (child && !child->isMoving())
                createJobSceneNode(operationId, owner, node, child, pageData, depth + 1);
        }
        // Nested calls pass depth + 1, so the finished signal is sent once, for the top node.
        if (depth == 0)
            emit operationFinishedSignal(operationId, node.data());
    } catch (...) {
        reportException(this, "CSceneNodeFactoryCreator::createJobSceneNode()");
    }
}

void CSceneNodeFactoryCreator::attachOverlays(CVectorEditorSceneNode* node)
{
    if (!node)
        return;
    CSignalBlocker blocking(node);
    // Nodes that do not implement the overlay list are passed over, so callers need not check the
    // node's class.
    auto* list = qobject_cast<IVectorEditorOverlayList*>(node);
    if (!list)
        return;
    CVectorEditorOverlayManager* overlays = CVeltranoLifetimeManager::getOverlayManager();
    if (!overlays)
        return;
    for (CVectorEditorSceneNode* overlay : overlays->createOverlays()) {
        // The overlay joins the list before it learns its host. One that does not implement
        // IVectorEditorOverlay is still added, only not told.
        list->addOverlay(overlay);
        if (auto* told = qobject_cast<IVectorEditorOverlay*>(overlay))
            told->setOverlayHost(node);
    }
}

// ------------------------------------------------------------------ meshes and models

void CSceneNodeFactoryCreator::createMeshSceneNodeByUrlSlot(uint operationId, QObject* pOwner,
                                                            CVectorEditorSceneNode* pParentSceneNode, QUrl source)
{
    // False when an outer call already made this id current; the outer call then keeps the id and
    // this one sends no finished signal. With id 7 current, a nested call with 7 owns nothing,
    // while a call with 9 does.
    const bool ownsRequest = currentOperationId() != operationId;
    if (ownsRequest)
        setCurrentOperationId(operationId);
    CRequestGuard idle([this, ownsRequest] {
        if (ownsRequest)
            setCurrentOperationId(0);
    });
    try {
        CMeshSceneNode* node = nullptr;
        if (source.isValid()) {
            node = new CMeshSceneNode(pParentSceneNode, pOwner);
            node->loadMesh(source);
            // Sent directly after loadMesh(), whereas a model is announced only once its loader
            // reports Ready.
            emit modelSceneNodeCreatedSignal(node);
        }
        if (ownsRequest)
            emit operationFinishedSignal(operationId, node);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryCreator::createMeshSceneNodeByUrlSlot()");
    }
}

// The finished signal means that the node exists, not that its content is loaded; that is reported
// separately by onSceneLoaderStatusChanged().
void CSceneNodeFactoryCreator::createModelSceneNodeByUrlSlot(uint operationId, QObject* pOwner,
                                                             CVectorEditorSceneNode* pParentSceneNode, QUrl source,
                                                             QMatrix4x4 initialTransform)
{
    const bool ownsRequest = currentOperationId() != operationId;
    if (ownsRequest)
        setCurrentOperationId(operationId);
    CRequestGuard idle([this, ownsRequest] {
        if (ownsRequest)
            setCurrentOperationId(0);
    });
    try {
        CModelSceneNode* node = nullptr;
        if (source.isValid()) {
            const QString name = modelNameOfUrl(source);
            node = new CModelSceneNode(pParentSceneNode, pOwner);
            node->setObjectName(name);
            node->setModelSource(name);
            auto* loader = new Qt3DRender::QSceneLoader();
            loader->setObjectName(QStringLiteral("ModelSceneLoader"));
            // Connected before the source is set, so that no status change is missed.
            connect(loader, &Qt3DRender::QSceneLoader::statusChanged, this,
                    &CSceneNodeFactoryCreator::onSceneLoaderStatusChanged);
            // Adding a component that has no parent makes the entity its parent. That gives the
            // loader an owner and lets the status slot find the node through parentNode().
            node->addComponent(loader);
            if (Qt3DCore::QTransform* transform = node->transform())
                transform->setMatrix(initialTransform);
            loader->setSource(source);
        }
        if (ownsRequest)
            emit operationFinishedSignal(operationId, node);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryCreator::createModelSceneNodeByUrlSlot()");
    }
}

void CSceneNodeFactoryCreator::onSceneLoaderStatusChanged()
{
    // sender() is set only while a signal is being delivered, so a plain call to this slot does
    // nothing.
    auto* loader = qobject_cast<Qt3DRender::QSceneLoader*>(sender());
    if (!loader)
        return;
    // A failed load is only reported as a message; the empty model node stays in the scene. States
    // other than Error and Ready are ignored.
    if (loader->status() == Qt3DRender::QSceneLoader::Error) {
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_OperationFailed, nullptr, QStringLiteral("CSceneNodeFactoryCreator::createModelSceneNodeSlot()"),
            QStringLiteral("OPERATION"), QStringLiteral("Qt3DRender::QSceneLoader::setSource()"),
            QStringLiteral("CAUSE"), QStringLiteral("The model has an unsupported file format or is damaged."),
            QStringLiteral("REMEDY"), QStringLiteral("Check the model file."));
    } else if (loader->status() == Qt3DRender::QSceneLoader::Ready) {
        if (auto* node = qobject_cast<CVectorEditorSceneNode*>(loader->parentNode()))
            emit modelSceneNodeCreatedSignal(node);
    }
}

void CSceneNodeFactoryCreator::createModelSceneNodeByDeviceSlot(uint operationId, QObject* pOwner,
                                                                CVectorEditorSceneNode* pParentSceneNode,
                                                                TLV_CAL::CDeviceNode* pDeviceNode)
{
    // Setting the id here is what makes the model calls below count as part of this request, so
    // they neither clear it nor report an end for each file.
    setCurrentOperationId(operationId);
    CRequestGuard idle([this] { setCurrentOperationId(0); });
    try {
        if (!pOwner || !pDeviceNode)
            return;
        TLV_CAL::CAbstractNode* machineModel = pDeviceNode->getChildByName(QStringLiteral("machineModel"));
        if (!machineModel)
            return;
        const QString modelName = machineModel->valueByNameAsString(QStringLiteral("modelName"), QString());
        if (modelName.isEmpty())
            return;
        TLV_CAL::CAbstractSystemController* controller = pDeviceNode->getOwner();
        // Without a controller the build name is empty, which the check below refuses.
        const QString buildName = controller ? controller->getFirmwareBuildName() : QString();
        // Both names come from the controller: each stays one folder of the path.
        if (!isSinglePathComponent(buildName) || !isSinglePathComponent(modelName)) {
            qDebug().noquote() << QStringLiteral(":/%1/models/%2/").arg(buildName, modelName) << "not found !!!";
            return;
        }
        const QString folder = QStringLiteral(":/%1/models/%2/").arg(buildName, modelName);
        auto* deviceModel = new CDeviceModelSceneNode(pParentSceneNode, pOwner);
        deviceModel->setDeviceNode(pDeviceNode);
        // Lists the direct entries of the folder only; without the subdirectory flag the iterator
        // does not descend.
        QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            entries.next();
            const QString path = folder + entries.fileName();
            // A missing entry is only logged, and its model node is still requested.
            if (!QFileInfo::exists(path))
                qDebug().noquote() << path << "not found !!!";
            // Resource paths go through as they are; QUrl::fromLocalFile keeps the colon.
            createModelSceneNodeByUrlSlot(operationId, pOwner, deviceModel, QUrl(QStringLiteral("qrc") + path),
                                          QMatrix4x4());
        }
        // The controller cannot be null here, because its empty build name would have ended the
        // call above. The loaders work asynchronously, so the models may not be ready yet at this
        // point.
        deviceModel->processTssChannelsChanged(controller);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryCreator::createModelSceneNodeByDeviceSlot()");
    }
}
