/*
 * Fetches the lines of a job node from its controller, decodes them into a shared geometry and
 * draws them with a material that follows the pens in force. updateLineData() starts a request,
 * addJobLinesPacket() takes the packages as they come in, and the request's end returns through
 * CLineRequestWatch to processLineRequestFinished(). The decoded vertices sit behind the
 * geometry's read/write lock, while changes to the material are kept to the application thread.
 * Pens come from use-pen and pen-map nodes among the ancestors, whose reference-counted properties
 * override the colours and sizes of the preferences. The same vertices and pen tables also serve
 * picking and the SVG output.
 */
#include "Veltrano3/scene/GraphicSceneNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/graphics3d/Ray3D.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatVectorOption.h"
#include "TLV_Common/options/IntegerVectorOption.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/GraphicNodesMaterial.h"
#include "Veltrano3/scene/GraphicsSceneNodeClone.h"
#include "Veltrano3/scene/JobLines.h"
#include "Veltrano3/scene/PenMapSceneNode.h"
#include "Veltrano3/scene/RayCollisionPickingManager.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/SceneThreads.h"
#include "Veltrano3/scene/UsePenPropertyContainer.h"
#include "Veltrano3/scene/UsePenSceneNode.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DRender/QCamera>

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QReadLocker>
#include <QStringBuilder>
#include <QThread>
#include <QVariantList>
#include <QWriteLocker>

#include <cmath>
#include <cstring>

namespace {

// The shortest pause between two commits of a running transfer, in milliseconds. It applies while
// a commit costs 10 ms or less; above that CommitCostFactor sets the pause.
constexpr qint64 CommitIntervalMs = 100;
constexpr qint64 CommitCostFactor = 10;

// The fuzzy comparison of the vertex kinds stored as floats.
bool sameKind(float a, float b)
{
    // The tolerance is relative to the smaller value: 2 and 2.00001 count as equal (about 1 <= 2),
    // 2 and 2.0001 do not (about 10 > 2). If one side is 0, only an exact 0 matches.
    return std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b));
}

// Six significant digits without trailing zeros, so 0.1f gives "0.1" and 1234567 gives
// "1.23457e+06". QString::number() ignores the user's locale: a decimal comma would clash with the
// comma between x and y in the SVG points.
QString graphicSvgNumber(float value)
{
    return QString::number(double(value), 'g', 6);
}

// The material takes its per-pen tables as variant lists. The position in the list is the pen
// number, so order and length must be kept.
template <typename Value>
QVariantList variantList(const QVector<Value>& values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const Value& value : values)
        list << QVariant::fromValue(value);
    return list;
}

// Separate from variantList() because the sizes are kept as float but handed over as double.
QVariantList doubleList(const QVector<float>& values)
{
    QVariantList list;
    list.reserve(values.size());
    for (float value : values)
        list << double(value);
    return list;
}

// Hands the end of a line request's controller operation to the node that
// made it. One connection per controller serves every node, so that a large
// job's requests do not each hear of every other request's end.
class CLineRequestWatch
{
public:
    // May be called from several threads, so both tables are touched only under the mutex. The
    // first request of a controller makes the two connections; later ones just add an entry under
    // their request number.
    static void watch(TLV_CAL::CAbstractSystemController* controller, uint request, CGraphicSceneNode* node)
    {
        QMutexLocker locker(&mutex());
        if (!connected().contains(controller)) {
            connected().insert(controller);
            QObject::connect(controller, &TLV_CAL::CAbstractSystemController::operationFinished, controller,
                             [controller](uint operationId, bool success) {
                                 finished(controller, operationId, success);
                             });
            // Without this a new controller created at the same address would be taken for a
            // connected one and its requests would never be reported. The pointer serves only as a
            // key here, since the object is already being destroyed.
            QObject::connect(controller, &QObject::destroyed, [controller] {
                QMutexLocker locker(&mutex());
                controllers().remove(controller);
                connected().remove(controller);
            });
        }
        controllers()[controller].insert(request, node);
    }

    // True if each request still listed for the controller belongs to one of the given nodes. A
    // controller without an entry has nothing outstanding, so the answer is true for it as well.
    static bool allMadeBy(QObject* controller, const QSet<const QObject*>& nodes)
    {
        QMutexLocker locker(&mutex());
        const auto found = controllers().constFind(controller);
        if (found == controllers().cend())
            return true;
        // A request of a node deleted meanwhile may be anybody's.
        for (const QPointer<CGraphicSceneNode>& node : *found) {
            if (!node || !nodes.contains(node.data()))
                return false;
        }
        return true;
    }

private:
    // Runs for each operation the controller ends, not just line requests. For a number that was
    // never registered, take() gives a null pointer and nothing happens.
    static void finished(TLV_CAL::CAbstractSystemController* controller, uint operationId, bool success)
    {
        QPointer<CGraphicSceneNode> node;
        {
            // The lock covers only the lookup. The node's handler may run directly below and emit
            // signals, and a listener that starts the next request would come back to watch() and
            // wait for this mutex for ever.
            QMutexLocker locker(&mutex());
            auto found = controllers().find(controller);
            if (found == controllers().end())
                return;
            // Taking the entry out means a request is reported to its node once and no longer
            // counts in allMadeBy().
            node = found->take(operationId);
        }
        if (node)
            QMetaObject::invokeMethod(
                node, [node, operationId, success] {
                    if (node)
                        node->processLineRequestFinished(operationId, success);
                },
                Qt::AutoConnection);
    }

    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }
    // Controller, then request number, then the node that asked. The QPointer turns null when the
    // node is deleted, so an outstanding request does not keep a dangling pointer.
    static QHash<QObject*, QHash<uint, QPointer<CGraphicSceneNode>>>& controllers()
    {
        static QHash<QObject*, QHash<uint, QPointer<CGraphicSceneNode>>> map;
        return map;
    }
    // Kept apart from controllers() so that the connections are made once per controller, however
    // many requests follow.
    static QSet<QObject*>& connected()
    {
        static QSet<QObject*> set;
        return set;
    }
};

void watchLineRequest(TLV_CAL::CAbstractSystemController* controller, uint request, CGraphicSceneNode* node)
{
    CLineRequestWatch::watch(controller, request, node);
}

} // namespace

// The order matters: geometry and material come first, then the pen tables, and only then the pen
// nodes, because setting a pen node already compares against the tables and writes to the
// material.
CGraphicSceneNode::CGraphicSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CJobSceneNode(parent, owner)
{
    // The static makes the registration run once per process, however many nodes are built.
    static const int id = qRegisterMetaType<CGraphicSceneNode*>();
    Q_UNUSED(id)

    m_geometry = new CExtendedComponentSceneNode(this, owner);
    m_geometry->setObjectName(QStringLiteral("geometry of %1").arg(description()));
    m_material = new CGraphicNodesMaterial(this);
    m_material->setObjectName(QStringLiteral("material of %1").arg(description()));
    m_material->initTechnique();
    m_geometry->addComponent(m_material);
    m_pickingManager = std::make_unique<CRayCollisionPickingManager>();

    initPenTables();
    // Without this the material's own map-use of 1 would show its built-in
    // colour table instead of the preferences' pens.
    m_material->setSuperiorPenMapColors(variantList(m_penColors));
    m_material->setSuperiorPenMapSizes(doubleList(m_penSizes));
    m_material->setSuperiorPenMapUnits(variantList(m_penUnits));
    m_material->setSuperiorPenMapUse(variantList(m_penMapUse));

    // Later changes arrive through the signal; the calls below set up the state for the parent the
    // node has now.
    connect(this, &CVectorEditorSceneNode::sceneNodeParentChanged, this,
            &CGraphicSceneNode::processSceneNodeParentChanged);
    connectAncestors();
    setUsePenNode(qobject_cast<CUsePenSceneNode*>(activeUsePenSceneNode(this)));
    setPenMapNode(qobject_cast<CPenMapSceneNode*>(activePenMapSceneNode(this)));

    // A scene without a camera leaves m_camera unset, and updateJoblinesMatrices() then returns
    // without touching the material.
    if (Qt3DRender::QCamera* camera = glCamera()) {
        m_camera = camera;
        connect(camera, &Qt3DRender::QCamera::viewMatrixChanged, this, &CGraphicSceneNode::processViewMatrixChanged);
        connect(camera, &Qt3DRender::QCamera::projectionMatrixChanged, this,
                &CGraphicSceneNode::processProjectionMatrixChanged);
    }
    updateBoundingBox();
    updateJoblinesMatrices();
}

// Signals are cut before anything is taken apart, so that no slot runs on a half-dismantled node.
// After detachFromScene() the pen nodes are already null and their steps are skipped.
CGraphicSceneNode::~CGraphicSceneNode()
{
    if (m_camera)
        disconnect(m_camera, nullptr, this, nullptr);
    disconnectAncestors();
    // Setting null goes through processPenNameChanged(), which releases the pen's properties. This
    // needs the material, so it comes before the material is removed.
    if (m_usePenNode)
        setUsePenNode(nullptr);
    if (m_penMapNode)
        setPenMapNode(nullptr);
    disconnect(this, &CVectorEditorSceneNode::sceneNodeParentChanged, this,
               &CGraphicSceneNode::processSceneNodeParentChanged);
    m_geometry->removeComponent(m_material);
    m_geometry->clearGeometry();
    m_pickingManager.reset();
}

// Fills the four tables with exactly PenCount entries, the index being the pen number. Code
// further down indexes them without a size check of its own.
void CGraphicSceneNode::initPenTables()
{
    m_penColors.clear();
    m_penSizes.clear();
    m_penUnits.clear();
    m_penMapUse.clear();
    const QVector<QColor> builtIn = defaultPenColors();
    QList<QColor> colors;
    QList<double> sizes;
    QList<int> units;
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        colors = options->getStandardPenColors()->getValues();
        sizes = options->getStandardPenSizes()->getValues();
        units = options->getStandardPenUnits()->getValues();
    }
    // Each preference list may be shorter than PenCount. With 8 sizes listed, pens 0 to 7 take
    // theirs and pen 8 gets 0.1; a missing colour falls back to the built-in one, then to black.
    for (int pen = 0; pen < PenCount; ++pen) {
        m_penColors.append(pen < colors.size() ? colors.at(pen) : builtIn.value(pen, QColor(Qt::black)));
        m_penSizes.append(pen < sizes.size() ? float(sizes.at(pen)) : 0.1f);
        m_penUnits.append(pen < units.size() ? units.at(pen) : 0);
        m_penMapUse.append(0);
    }
}

// ------------------------------------------------------------------ line data

bool CGraphicSceneNode::isLineDataSource() const
{
    // Decides whether this node fetches lines itself. The job node must be initialised and in
    // state Exec, and no graphic node above may already be a source, or the same lines would be
    // fetched twice.
    if (isBeingDeleted())
        return false;
    TLV_CAL::CAbstractJobNode* node = jobNode();
    if (!node || node->getInitState() != TLV_CAL::Initialised || execState() != Exec)
        return false;
    // The walk goes up to the root and does not stop at the first graphic node. With A above B
    // above C, all executing, B is no source because of A, so C has to reach A to learn that it is
    // none either.
    for (QObject* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        auto* graphic = qobject_cast<CGraphicSceneNode*>(ancestor);
        if (graphic && graphic->isLineDataSource())
            return false;
    }
    return true;
}

// Asks for the lines of this node without its subnodes. The operation id is the caller's; a
// changed variable passes 0.
void CGraphicSceneNode::updateLineData(uint operationId)
{
    updateLineData(operationId, false);
}

// Returns as soon as the request is started; the lines come later in packages. The checks stand
// before clearLines(), so a node without a controller or a valid handle keeps the lines it has.
void CGraphicSceneNode::updateLineData(uint operationId, bool includesSubnodes)
{
    try {
        TLV_CAL::CAbstractJobNode* node = jobNode();
        if (isBeingDeleted() || !node)
            return;
        TLV_CAL::CAbstractSystemController* controller = node->getOwner();
        if (!controller)
            return;
        const HNodeObject handle = node->getNodeHandle();
        if (handle == HNodeObject(TLV_INVALID_HANDLE_VALUE)
            || controller->getControllerHandle() == HController(TLV_INVALID_HANDLE_VALUE))
            return;
        emit updateLinesStarted(handle);
        clearLines();
        m_lineDataComplete = false;
        m_transferHasData = false;
        m_lineRequestOperationId = operationId;
        // With the number at 0, a late end of the previous request no longer matches and is
        // ignored by processLineRequestFinished(). It also stays 0 if the controller refuses the
        // new request.
        m_lineRequest = 0;
        const uint request = controller->startGetJobLines(handle, includesSubnodes ? 1 : 0, operationId);
        // A result of 0 means that no request was started. No end will be signalled for it, so the
        // failure is reported here.
        if (request == 0) {
            reportLineRequestFailed(controller);
            return;
        }
        m_lineRequest = request;
        watchLineRequest(controller, request, this);
    } catch (...) {
        reportException(nullptr, "CGraphicSceneNode::updateLineData()");
    }
}

// A null controller can have no requests, so the answer is true.
bool CGraphicSceneNode::allLineRequestsMadeBy(TLV_CAL::CAbstractSystemController* controller,
                                              const QSet<const QObject*>& nodes)
{
    return !controller || CLineRequestWatch::allMadeBy(controller, nodes);
}

// Marks the data complete although no lines came, so that nothing keeps waiting and the same
// request is not reported a second time. updateLinesFinished is not emitted on this path.
void CGraphicSceneNode::reportLineRequestFailed(TLV_CAL::CAbstractSystemController* controller)
{
    m_lineDataComplete = true;
    TLV_CAL::CAbstractJobNode* node = jobNode();
    CVeltranoMessageHandler::instance()->appendMessage(VT_GetJobLinesFailed, controller,
                                                       QStringLiteral("CGraphicSceneNode::updateLineData"),
                                                       QStringLiteral("NAME"), node ? node->getFullName() : QString());
}

void CGraphicSceneNode::processLineRequestFinished(uint controllerOperationId, bool success)
{
    try {
        // Drops the end of a request that a newer one has replaced. If request 7 was followed by
        // request 8, the end of 7 finds m_lineRequest at 8 and changes nothing.
        if (controllerOperationId == 0 || controllerOperationId != m_lineRequest)
            return;
        m_lineRequest = 0;
        // Normally the last package has already completed the data and sent updateLinesFinished; a
        // second signal for the same transfer must not follow.
        if (m_lineDataComplete || isBeingDeleted())
            return;
        if (!success) {
            reportLineRequestFailed(jobNodeController());
            return;
        }
        // An empty transfer, or one the controller ended without lines.
        m_lineDataComplete = true;
        if (jobNode())
            emit updateLinesFinished(getNodeHandle());
    } catch (...) {
        reportException(this, "CGraphicSceneNode::processLineRequestFinished()");
    }
}

// The words are read straight from the array's memory without a copy, and only for the length of
// this call.
void CGraphicSceneNode::addJobLinesPacket(int includesSubnodes, int currentpackage, int lastPackage,
                                          const QByteArray& lineData)
{
    addJobLinesPacket(includesSubnodes, currentpackage, lastPackage,
                      reinterpret_cast<const quint16*>(lineData.constData()), lineData.size());
}

// Takes one package of a transfer. Packages count from 1, a non-zero lastPackage marks the final
// one, and an empty package is allowed. Decoded lines become visible only with commitGeometry(),
// which may be put off to a later package.
void CGraphicSceneNode::addJobLinesPacket(int includesSubnodes, int currentpackage, int lastPackage,
                                          const quint16* words, int byteCount)
{
    Q_UNUSED(includesSubnodes)
    try {
        bool linesChanged = false;
        if (currentpackage == 1)
            m_transferHasData = false;
        // A transfer may start while older lines are still there, for instance when
        // updateLineData() did not clear them first. Without this the new lines would be added to
        // the old ones.
        if (currentpackage == 1 && m_geometry && vertexCount() > 0) {
            clearLines();
            m_lineDataComplete = false;
            m_hasPenSelections = false;
        }
        if (words && byteCount != 0) {
            m_transferHasData = true;
            appendFromBuffer(words, byteCount, lastPackage > 0);
            linesChanged = true;
        }
        // The final package commits even when it is empty, since lines from earlier packages may
        // still be waiting.
        if (m_geometry && commitDue(lastPackage != 0)) {
            CSignalBlocker blocking(this);
            // The measured time feeds commitDue(), and the pause is counted from the end of the
            // commit, not from its start.
            QElapsedTimer cost;
            cost.start();
            m_geometry->commitGeometry();
            m_lastCommitCostMs = cost.elapsed();
            m_sinceCommit.start();
        }
        // New lines move the box as a transformation does: the selection's
        // bounds and whoever keeps the node's box must hear of it.
        if (linesChanged)
            emit boundingBoxChanged(this);
        // A refused request also ends with an empty last package: while the
        // request runs, its result decides.
        if (lastPackage != 0 && !m_transferHasData && m_lineRequest != 0)
            return;
        if (lastPackage != 0) {
            m_lineDataComplete = true;
            if (jobNode())
                emit updateLinesFinished(getNodeHandle());
        }
    } catch (...) {
        reportException(nullptr, "CGraphicSceneNode::addJobLinesPacket()");
    }
}

// The pause is the larger of 100 ms and ten times the last commit's cost: after a commit of 4 ms
// it is 100 ms, after one of 30 ms it is 300 ms.
bool CGraphicSceneNode::commitDue(bool lastPackage) const
{
    // The timer is invalid until the first commit, so the first lines show at once. The last
    // package must not wait, because no later one would bring its lines to the screen.
    if (lastPackage || !m_sinceCommit.isValid())
        return true;
    // Each commit copies everything decoded so far: the pause after one grows
    // with its cost, so that the commits before the last stay a small share.
    return m_sinceCommit.elapsed() >= qMax(CommitIntervalMs, CommitCostFactor * m_lastCommitCostMs);
}

// Decodes a stream of 16-bit words in which each command word is followed by its arguments. A
// vertex carries its pen and its kind as floats in a custom vertex, which both the material and
// the SVG output rely on.
void CGraphicSceneNode::appendFromBuffer(const quint16* words, int byteCount, bool lastPackage)
{
    Q_UNUSED(lastPackage)
    if (isBeingDeleted() || !words || byteCount <= 0 || !m_geometry)
        return;
    try {
        // Positions below count words, not bytes; an odd last byte is left out.
        const qint64 wordCount = byteCount / 2;
        // Held for the whole package, so a reader such as the SVG output never sees indices
        // without their vertices.
        QWriteLocker locker(m_geometry->geometryLock());
        m_geometry->beginAppend();
        // Numbering goes on from the earlier packages: with 120 vertices present, the first new
        // one gets index 120.
        uint nextVertex = m_geometry->vertexCount();
        float pen = float(NoPen);
        qint64 position = 0;
        // Reads the coordinates of a drawing command and adds its vertex.
        auto addVertex = [&](int coordinates, VertexKind kind, bool dot) {
            // A coordinate takes two words, so a 2D point uses 4 words and a 3D point 6. The
            // caller has already checked that they are there, as nothing is checked here.
            const float x = floatOfWords(words[position], words[position + 1]);
            const float y = floatOfWords(words[position + 2], words[position + 3]);
            const float z = coordinates == 3 ? floatOfWords(words[position + 4], words[position + 5]) : 0.0f;
            position += 2 * coordinates;
            // A dot lists its vertex twice, which makes it a line from the point to itself. It
            // also gives the segment the two indices that writeLineSegmentToSvg() asks for.
            m_geometry->addIndex(nextVertex);
            if (dot)
                m_geometry->addIndex(nextVertex);
            m_geometry->addVertex(QVector3D(x, y, z));
            // Vertex and custom vertex are added in pairs, so that one index finds both. Code that
            // adds one without the other would shift the pens of the vertices after it.
            m_geometry->addCustomVertex(QVector4D(pen, float(kind), 0.0f, 0.0f));
            ++nextVertex;
        };
        // Within the switch, continue goes on to the next command. A break leaves the switch,
        // reaches the break behind it and so ends the loop.
        while (position < wordCount) {
            // Checked for each command, so that deleting the node does not have to wait for a
            // large package to be decoded.
            if (isBeingDeleted())
                return;
            const quint16 command = words[position++];
            const qint64 left = wordCount - position;
            switch (command) {
            case 0x240A:
                if (left < 1)
                    break;
                // Lines that choose their own pens must not be painted over by the colour of a
                // use-pen node. The flag keeps that colour switched off, here and in
                // processForegroundColorChanged().
                m_hasPenSelections = true;
                pen = float(words[position++]);
                continue;
            case 0x5416:
            case 0x7426: {
                const int coordinates = command == 0x5416 ? 2 : 3;
                if (left < 2 * coordinates)
                    break;
                // A move starts a new segment, so the line before it is not joined to this point.
                // The vertex number is read again afterwards, so that it matches the place where
                // the vertex really lands.
                m_geometry->newSegment();
                nextVertex = m_geometry->vertexCount();
                addVertex(coordinates, VVT_MOVE_TO, false);
                continue;
            }
            case 0x5417:
            case 0x7427: {
                const int coordinates = command == 0x5417 ? 2 : 3;
                if (left < 2 * coordinates)
                    break;
                // Adds to the segment that is open, with no new one: a move and three of these
                // give one polyline of four points.
                addVertex(coordinates, VVT_LINE_TO, false);
                continue;
            }
            case 0x541A:
            case 0x742A: {
                const int coordinates = command == 0x541A ? 2 : 3;
                if (left < 2 * coordinates)
                    break;
                m_geometry->newSegment();
                nextVertex = m_geometry->vertexCount();
                addVertex(coordinates, VVT_DOT, true);
                continue;
            }
            default: {
                // The top four bits give the command's length in words, itself included. The known
                // commands fit this as well: 0x5416 is 5 words long, one for the command and four
                // for x and y. An unknown 0x3000 therefore has 2 words to skip.
                qint64 length = command >> 12;
                qint64 headerSize = 1;
                if (length == 0) {
                    if (left < 2)
                        break;
                    // A zero in those bits means that the length stands in the next two words,
                    // high word first. Words 0 and 5 give a length of 5; three words are read by
                    // then, so 2 remain to skip.
                    length = qint64((quint32(words[position]) << 16) | quint32(words[position + 1]));
                    position += 2;
                    headerSize = 3;
                    // A length that does not pass its own header would never advance.
                    if (length < 3)
                        break;
                }
                const qint64 skip = length - headerSize;
                // Compared with what is left before moving on, so position cannot run past the end
                // of the buffer, however large the stated length.
                if (skip > wordCount - position)
                    break;
                // An unknown command leaves a vertex of undefined kind at the origin, but no index
                // refers to it, so it is not part of any line.
                m_geometry->addVertex(QVector3D(0.0f, 0.0f, 0.0f));
                m_geometry->addCustomVertex(QVector4D(pen, float(VVT_UNDEFINED), 0.0f, 0.0f));
                ++nextVertex;
                position += skip;
                continue;
            }
            }
            // A command cut off by the end of the package ends its decoding.
            break;
        }
        m_geometry->endAppend();
        // Asks the geometry directly: this class's vertexCount() would wait for the read lock
        // while this thread still holds the write lock.
        const int count = int(m_geometry->vertexCount());
        locker.unlock();
        setLastVisibleVertex(count - 1);
        // On another thread the material is left alone. The flag stays set and takes effect the
        // next time processForegroundColorChanged() runs.
        if (onApplicationThread() && m_hasPenSelections)
            m_material->setUseSuperiorPenColor(false);
    } catch (...) {
        reportException(nullptr, "CGraphicSceneNode::appendFromBuffer()");
        if (jobNode())
            qDebug().noquote() << jobNode()->getFullName();
    }
}

// Takes the read lock itself, so it must not be called while the same thread holds the geometry's
// write lock.
int CGraphicSceneNode::vertexCount() const
{
    if (!m_geometry)
        return 0;
    QReadLocker locker(m_geometry->geometryLock());
    return int(m_geometry->vertexCount());
}

void CGraphicSceneNode::clearLines()
{
    // Read before clearing: listeners hear of a changed box only if there were lines to lose.
    const bool hadLines = vertexCount() > 0;
    {
        CSignalBlocker blocking(this);
        if (m_geometry)
            m_geometry->clearGeometry();
        // The extra transformation belonged to the old lines; left in place, it would displace the
        // ones that come next.
        if (onApplicationThread())
            setExtraTransformation(QMatrix4x4());
    }
    if (hadLines)
        emit boundingBoxChanged(this);
}

// The value is the index of the last vertex: 50 vertices give 49, an empty geometry gives -1.
// Equal values are not sent to the material again.
void CGraphicSceneNode::setLastVisibleVertex(int lastVisibleVertex)
{
    if (!onApplicationThread() || lastVisibleVertex == m_lastVisibleVertex)
        return;
    m_lastVisibleVertex = lastVisibleVertex;
    m_material->setLastVisibleVertex(lastVisibleVertex);
}

// Only marks the box as out of date. Listeners are told just by a node that supplies lines itself.
void CGraphicSceneNode::updateBoundingBox()
{
    if (m_geometry)
        m_geometry->invalidateBoundingBox();
    if (isLineDataSource())
        emit boundingBoxChanged(this);
}

// Gives null when called off the application thread, so callers have to check the result.
CVectorEditorSceneNode* CGraphicSceneNode::clone(Qt3DCore::QNode* parent)
{
    if (!onApplicationThread())
        return nullptr;
    auto* copy = new CGraphicsSceneNodeClone(parent, owner(), true);
    copy->setSourceNode(this);
    copy->setOriginalTransformation(worldModelMatrix());
    // Shared, so that lines fetched later show in the clone too.
    if (m_geometry)
        copy->addComponent(m_geometry->geometryRenderer());
    return copy;
}

void CGraphicSceneNode::updateJoblinesMatrices()
{
    Qt3DRender::QCamera* camera = glCamera();
    if (!m_material || !camera)
        return;
    // Matrix products apply from right to left: model to world, world to camera, then the
    // projection. A change of the camera or of the node's transformation therefore needs both
    // products computed again.
    const QMatrix4x4 model = worldModelMatrix();
    const QMatrix4x4 view = camera->viewMatrix();
    m_material->setJoblinesModelView(view * model);
    m_material->setJoblinesModelViewProjection(camera->projectionMatrix() * view * model);
}

void CGraphicSceneNode::processViewMatrixChanged()
{
    updateJoblinesMatrices();
}

void CGraphicSceneNode::processProjectionMatrixChanged()
{
    updateJoblinesMatrices();
}

// ------------------------------------------------------------------ appearance

void CGraphicSceneNode::setHighlighted(bool highlighted)
{
    // Also skips an unchanged state, so the material is not updated for nothing.
    if (!onApplicationThread() || highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    m_material->setUseHighlightedColor(highlighted);
}

void CGraphicSceneNode::setSelected(bool selected)
{
    if (!onApplicationThread() || selected == m_selected)
        return;
    m_selected = selected;
    // A node that is no longer selected cannot be in the middle of a manipulation. Both flags are
    // set before the signal, so listeners already read the new state.
    if (!selected)
        m_manipulated = false;
    emit selectionChanged(this);
    m_material->setUseSelectedColor(selected);
}

// An identity matrix switches the extra transformation off in the material instead of being
// applied.
void CGraphicSceneNode::setExtraTransformation(const QMatrix4x4& transformation)
{
    if (!onApplicationThread() || transformation == m_extraTransformation)
        return;
    m_extraTransformation = transformation;
    m_useExtraTransformation = !transformation.isIdentity();
    m_material->setExtraTransformation(transformation);
    m_material->setUseExtraTransformation(m_useExtraTransformation);
}

bool CGraphicSceneNode::isNearRay(const CRay3D& ray, double tolerance)
{
    if (!m_pickingManager)
        return false;
    // Moving one ray into the node's own coordinates is cheaper than moving each vertex into the
    // world. A matrix without an inverse, such as one that scales z by 0, rules this out, and then
    // the world matrix is passed along instead.
    const QMatrix4x4 world = worldModelMatrix();
    bool invertible = false;
    const QMatrix4x4 inverse = world.inverted(&invertible);
    if (invertible)
        return m_pickingManager->isNearRay(ray.transformed(inverse), tolerance, QMatrix4x4(), m_geometry);
    return m_pickingManager->isNearRay(ray, tolerance, world, m_geometry);
}

// The flag is tested first, so the costly search through the lines is left out for nodes that are
// not selected.
bool CGraphicSceneNode::isOnSelection(const CRay3D& ray, double tolerance)
{
    return m_selected && isNearRay(ray, tolerance);
}

QObject* CGraphicSceneNode::findOverlay(const QMetaObject* type)
{
    if (!type)
        return nullptr;
    // The first match in the order of adding wins.
    for (QObject* overlay : qAsConst(m_overlays)) {
        // Exactly that class: an overlay of a subclass does not count.
        if (overlay && std::strcmp(overlay->metaObject()->className(), type->className()) == 0)
            return overlay;
    }
    return nullptr;
}

bool CGraphicSceneNode::hasOverlayLike(QObject* overlay)
{
    return overlay && hasOverlay(overlay->metaObject());
}

bool CGraphicSceneNode::hasOverlay(const QMetaObject* type)
{
    return findOverlay(type) != nullptr;
}

// Does not look for an overlay of the same class already in the list; hasOverlayLike() answers
// that beforehand.
void CGraphicSceneNode::addOverlay(QObject* overlay)
{
    m_overlays.append(overlay);
}

void CGraphicSceneNode::removeOverlay(QObject* overlay)
{
    if (!overlay)
        return;
    // Removal goes by class, so the object taken from the list can be another one than the one
    // passed. It is only taken out, not deleted.
    if (QObject* listed = findOverlay(overlay->metaObject()))
        m_overlays.removeOne(listed);
}

// ------------------------------------------------------------------ scene node

void CGraphicSceneNode::sceneNodeAdded(uint operationId)
{
    CJobSceneNode::sceneNodeAdded(operationId);
    m_geometry->sceneNodeAdded(operationId);
}

void CGraphicSceneNode::sceneNodeRegistered(uint operationId)
{
    CJobSceneNode::sceneNodeRegistered(operationId);
    m_geometry->sceneNodeRegistered(operationId);
    // Lines are requested only after the base class and the geometry have dealt with the
    // registration. A node below another source asks for nothing.
    if (isLineDataSource())
        updateLineData(operationId);
}

void CGraphicSceneNode::detachFromScene()
{
    // A second call does nothing. The pens are released before the base class detaches, while the
    // ancestors that supply them can still be asked for their names.
    if (isDetachedFromScene())
        return;
    disconnect(this, &CVectorEditorSceneNode::sceneNodeParentChanged, this,
               &CGraphicSceneNode::processSceneNodeParentChanged);
    disconnectAncestors();
    if (m_usePenNode)
        setUsePenNode(nullptr);
    if (m_penMapNode)
        setPenMapNode(nullptr);
    CJobSceneNode::detachFromScene();
}

// A moved node has a new box and a new model matrix, so both have to be renewed.
void CGraphicSceneNode::updateTransformation()
{
    updateBoundingBox();
    updateJoblinesMatrices();
}

CBox3D CGraphicSceneNode::boundingBox()
{
    return m_geometry ? m_geometry->boundingBox() : CBox3D();
}

void CGraphicSceneNode::dumpComponents(QString indent)
{
    CJobSceneNode::dumpComponents(indent);
    debugLine(indent + QStringLiteral(" ~ isVisible = %1").arg(isLineDataSource() ? 1 : 0));
}

// ------------------------------------------------------------------ job variables

QList<QObject*> CGraphicSceneNode::relevantVariables()
{
    // Finds the variables whose change makes the lines out of date. A node that can make lines
    // searches from its first child on, others use the base class's list, and without a job node
    // the list is empty.
    TLV_CAL::CAbstractJobNode* node = jobNode();
    if (!node)
        return {};
    if (!node->canMakeLines())
        return CJobSceneNode::relevantVariables();
    QList<QObject*> variables;
    if (TLV_CAL::CAbstractNode* first = node->getFirstChild())
        first->findAllNodes(variables, &isLineDataModifyingVariable, false);
    return variables;
}

void CGraphicSceneNode::jobNodeChanged()
{
    // The names contain description(), so they are built again when the job node is another one.
    m_geometry->setObjectName(QStringLiteral("geometry of %1").arg(description()));
    m_material->setObjectName(QStringLiteral("material of %1").arg(description()));
}

void CGraphicSceneNode::createVariableConnections()
{
    TLV_Common::CSmartCounter counting(updateCounter());
    CSignalBlocker blocking(this);
    CJobSceneNode::createVariableConnections();
    // The list may already hold entries from an earlier call. Connecting it as a whole does no
    // harm, because the connections are unique.
    m_jobLinesModifyingVariables.append(relevantVariables());
    connectJobLinesModifyingVariables(m_jobLinesModifyingVariables);
}

// Without the connections the lines would no longer follow their variables, so they are cleared as
// well.
void CGraphicSceneNode::destroyVariableConnections()
{
    CJobSceneNode::destroyVariableConnections();
    disconnectJobLinesModifyingVariables(m_jobLinesModifyingVariables);
    clearLines();
}

void CGraphicSceneNode::connectJobLinesModifyingVariables(const QList<QObject*>& variables)
{
    for (QObject* object : variables) {
        auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(object);
        if (!variable)
            continue;
        // A variable that stands in the list twice still gets a single connection, so one change
        // leads to one request.
        connect(variable, &TLV_CAL::CVariableNode::nodeValueChanged, this,
                &CGraphicSceneNode::jobLinesModifyingVariableChanged, Qt::UniqueConnection);
        connect(variable, &TLV_CAL::CAbstractNode::nodeDestroying, this,
                &CGraphicSceneNode::jobLinesModifyingVariableDestroying, Qt::UniqueConnection);
    }
}

// Cuts each connection from the variables to this node, whatever the signal, and empties the
// caller's list.
void CGraphicSceneNode::disconnectJobLinesModifyingVariables(QList<QObject*>& variables)
{
    for (QObject* object : qAsConst(variables)) {
        if (auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(object))
            disconnect(variable, nullptr, this, nullptr);
    }
    variables.clear();
}

void CGraphicSceneNode::jobLinesModifyingVariableChanged(QObject* sender)
{
    Q_UNUSED(sender)
    try {
        // A node covered by a source above it stays quiet, because its lines are not its own to
        // fetch.
        if (isLineDataSource())
            updateLineData(0);
    } catch (...) {
        reportException(this, "::jobLinesModifyingVariableChanged()");
    }
}

void CGraphicSceneNode::jobLinesModifyingVariableDestroying(QObject* sender)
{
    // The variable is being destroyed: its pointer is only compared, never followed, and must be
    // gone before the list is used again.
    m_jobLinesModifyingVariables.removeAll(sender);
}

// ------------------------------------------------------------------ ancestors and pens

void CGraphicSceneNode::connectAncestors()
{
    // The three lists record which nodes were connected. disconnectAncestors() works from them and
    // not from the tree, which may already look different by then.
    m_jobSceneNodeAncestors = ancestorJobSceneNodes();
    m_usePenAncestors = ancestorUsePenSceneNodes();
    m_penMapAncestors = ancestorPenMapSceneNodes();
    for (CJobSceneNode* ancestor : qAsConst(m_jobSceneNodeAncestors))
        connect(ancestor, &CVectorEditorSceneNode::sceneNodeParentChanged, this,
                &CGraphicSceneNode::processSceneNodeParentChanged, Qt::UniqueConnection);
    // Only changes of state are followed here. Changes of the pen's name are connected separately,
    // and just for the one active node, in setUsePenNode().
    for (CJobSceneNode* ancestor : qAsConst(m_usePenAncestors)) {
        if (auto* usePen = qobject_cast<CUsePenSceneNode*>(ancestor))
            connect(usePen, &CUsePenSceneNode::execStateChanged, this, &CGraphicSceneNode::processExecStateChanged,
                    Qt::UniqueConnection);
    }
    for (CJobSceneNode* ancestor : qAsConst(m_penMapAncestors)) {
        if (auto* penMap = qobject_cast<CPenMapSceneNode*>(ancestor))
            connect(penMap, &CPenMapSceneNode::execStateChanged, this, &CGraphicSceneNode::processExecStateChanged,
                    Qt::UniqueConnection);
    }
}

void CGraphicSceneNode::disconnectAncestors()
{
    for (CJobSceneNode* ancestor : qAsConst(m_jobSceneNodeAncestors))
        disconnect(ancestor, &CVectorEditorSceneNode::sceneNodeParentChanged, this,
                   &CGraphicSceneNode::processSceneNodeParentChanged);
    for (CJobSceneNode* ancestor : qAsConst(m_usePenAncestors)) {
        if (auto* usePen = qobject_cast<CUsePenSceneNode*>(ancestor))
            disconnect(usePen, &CUsePenSceneNode::execStateChanged, this, &CGraphicSceneNode::processExecStateChanged);
    }
    for (CJobSceneNode* ancestor : qAsConst(m_penMapAncestors)) {
        if (auto* penMap = qobject_cast<CPenMapSceneNode*>(ancestor))
            disconnect(penMap, &CPenMapSceneNode::execStateChanged, this, &CGraphicSceneNode::processExecStateChanged);
    }
    m_jobSceneNodeAncestors.clear();
    m_usePenAncestors.clear();
    m_penMapAncestors.clear();
}

void CGraphicSceneNode::processSceneNodeParentChanged(CVectorEditorSceneNode* pNewParent)
{
    Q_UNUSED(pNewParent)
    if (isBeingDeleted())
        return;
    // The slot also hears the ancestors' signals; the box is renewed only when this node itself
    // got a new parent.
    if (sender() == this)
        updateBoundingBox();
    // Connections are rebuilt only if one of the chains really differs, and the old ones go first,
    // because connectAncestors() overwrites the lists needed to cut them.
    if (ancestorJobSceneNodes() != m_jobSceneNodeAncestors || ancestorUsePenSceneNodes() != m_usePenAncestors
        || ancestorPenMapSceneNodes() != m_penMapAncestors) {
        disconnectAncestors();
        connectAncestors();
    }
    setUsePenNode(qobject_cast<CUsePenSceneNode*>(activeUsePenSceneNode(this)));
    setPenMapNode(qobject_cast<CPenMapSceneNode*>(activePenMapSceneNode(this)));
}

void CGraphicSceneNode::processExecStateChanged(CJobSceneNode::ExecType newState, CJobSceneNode::ExecType oldState)
{
    // Only a step into or out of Neutral can change which pen node is active. A change between two
    // other states returns here.
    if ((newState == Neutral) == (oldState == Neutral))
        return;
    setUsePenNode(qobject_cast<CUsePenSceneNode*>(activeUsePenSceneNode(this)));
    setPenMapNode(qobject_cast<CPenMapSceneNode*>(activePenMapSceneNode(this)));
}

// Swaps the active use-pen node, where null means none. The old node must still exist, because its
// pen name is read to release the right properties.
void CGraphicSceneNode::setUsePenNode(CUsePenSceneNode* node)
{
    if (node == m_usePenNode)
        return;
    CUsePenSceneNode* old = m_usePenNode;
    if (old)
        disconnect(old, &CUsePenSceneNode::penNameChanged, this, &CGraphicSceneNode::processPenNameChanged);
    // Set before processPenNameChanged(), since the colour update started from there reads
    // m_usePenNode.
    m_usePenNode = node;
    if (node)
        connect(node, &CUsePenSceneNode::penNameChanged, this, &CGraphicSceneNode::processPenNameChanged);
    processPenNameChanged(node, node ? node->penName() : QString(), old ? old->penName() : QString());
}

void CGraphicSceneNode::setPenMapNode(CPenMapSceneNode* node)
{
    if (node == m_penMapNode)
        return;
    CPenMapSceneNode* old = m_penMapNode;
    if (old)
        disconnect(old, &CPenMapSceneNode::penNameChanged, this, &CGraphicSceneNode::processPenNameChanged);
    m_penMapNode = node;
    if (node)
        connect(node, &CPenMapSceneNode::penNameChanged, this, &CGraphicSceneNode::processPenNameChanged);
    // Each pen of the map holds its own reference: if three pens map to one name, its properties
    // are counted three times and go only with the third release. Pen 0 is not mapped.
    for (int pen = 1; pen < PenCount; ++pen)
        processPenNameChanged(node, node ? node->mappedPenName(pen) : QString(),
                              old ? old->mappedPenName(pen) : QString());
}

// Moves one reference from the old pen name to the new one. It serves both as slot for renamed
// pens and as a helper when a pen node is swapped; a null sender only releases.
void CGraphicSceneNode::processPenNameChanged(CJobSceneNode* sender, QString newPenName, QString oldPenName)
{
    if (newPenName == oldPenName)
        return;
    if (!oldPenName.isEmpty()) {
        if (CUsePenPropertyContainer* container = m_penProperties.value(oldPenName)) {
            container->release();
            if (container->usageCount() == 0) {
                // Taken out of the table before the colours are updated, so that the lookup by
                // name finds nothing and the preferences apply again. The container itself belongs
                // to this node and is deleted here.
                m_penProperties.remove(oldPenName);
                disconnect(container, nullptr, this, nullptr);
                delete container;
                processForegroundColorChanged(oldPenName);
            }
        }
    }
    if (sender) {
        if (TLV_CAL::CAbstractSystemController* controller = sender->jobNodeController())
            acquirePenProperties(newPenName, controller);
    }
}

// Gives the named pen one more reference and creates its properties on first use. An empty name
// means no pen and takes none, just as processPenNameChanged() releases none for it.
void CGraphicSceneNode::acquirePenProperties(const QString& penName, TLV_CAL::CAbstractSystemController* controller)
{
    if (penName.isEmpty())
        return;
    CUsePenPropertyContainer* container = m_penProperties.value(penName);
    if (container) {
        container->addRef();
    } else {
        container = new CUsePenPropertyContainer(this, controller);
        // Entered and connected before it gets its name, so that a colour signal sent while the
        // name is being set already finds the container.
        m_penProperties.insert(penName, container);
        connect(container, &CUsePenPropertyContainer::foregroundColorChanged, this,
                &CGraphicSceneNode::processForegroundColorChanged);
        container->setPenName(penName);
        container->addRef();
    }
    if (container->usageCount() > 0)
        processForegroundColorChanged(penName);
}

void CGraphicSceneNode::processForegroundColorChanged(QString penName)
{
    if (!onApplicationThread())
        return;
    // This first part handles the single colour of the use-pen node and applies only if the
    // changed pen is the one in use. The tables for the pen map are checked in any case.
    if (!m_usePenNode) {
        m_material->setUseSuperiorPenColor(false);
    } else if (m_usePenNode->penName() == penName) {
        if (CUsePenPropertyContainer* container = m_penProperties.value(penName)) {
            m_material->setSuperiorPenColor(container->foregroundColor());
            // Pens selected within the line data take precedence over the use-pen node's colour.
            m_material->setUseSuperiorPenColor(!m_hasPenSelections);
        } else {
            m_material->setUseSuperiorPenColor(false);
        }
    }

    bool colorsChanged = false;
    bool sizesChanged = false;
    bool unitsChanged = false;
    bool useChanged = false;
    QList<QColor> colors;
    QList<double> sizes;
    QList<int> units;
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        colors = options->getStandardPenColors()->getValues();
        sizes = options->getStandardPenSizes()->getValues();
        units = options->getStandardPenUnits()->getValues();
    }
    const QVector<QColor> builtIn = defaultPenColors();
    // The order of precedence is the pen map, then the preferences, then the built-in values.
    // Starting from the preferences for each pen also brings back the normal look once a mapping
    // is gone. Pen 0 keeps its value from initPenTables().
    for (int pen = 1; pen < PenCount; ++pen) {
        QColor color = pen < colors.size() ? colors.at(pen) : builtIn.value(pen, QColor(Qt::black));
        float size = pen < sizes.size() ? float(sizes.at(pen)) : 0.1f;
        int unit = pen < units.size() ? units.at(pen) : 0;
        int use = 0;
        if (m_penMapNode) {
            if (CUsePenPropertyContainer* container = m_penProperties.value(m_penMapNode->mappedPenName(pen))) {
                color = container->foregroundColor();
                size = container->widthValue();
                // Unit 0 stands for millimetres, anything else becomes 1. writeLineSegmentToSvg()
                // relies on this and takes over only widths of unit 0.
                unit = container->widthUnit() == QLatin1String("mm") ? 0 : 1;
                use = 1;
            }
        }
        if (m_penColors[pen] != color) {
            m_penColors[pen] = color;
            colorsChanged = true;
        }
        if (m_penSizes[pen] != size) {
            m_penSizes[pen] = size;
            sizesChanged = true;
        }
        if (m_penUnits[pen] != unit) {
            m_penUnits[pen] = unit;
            unitsChanged = true;
        }
        if (m_penMapUse[pen] != use) {
            m_penMapUse[pen] = use;
            useChanged = true;
        }
    }
    // A table is sent whole even if one pen changed, but tables without a change are not sent at
    // all.
    if (colorsChanged)
        m_material->setSuperiorPenMapColors(variantList(m_penColors));
    if (sizesChanged)
        m_material->setSuperiorPenMapSizes(doubleList(m_penSizes));
    if (unitsChanged)
        m_material->setSuperiorPenMapUnits(variantList(m_penUnits));
    if (useChanged)
        m_material->setSuperiorPenMapUse(variantList(m_penMapUse));
}

// ------------------------------------------------------------------ SVG

void CGraphicSceneNode::writeSvgBegin(QString& svg, uint level)
{
    CJobSceneNode::writeSvgBegin(svg, level);
    // The lines follow what the base class has begun and are indented one level deeper. A neutral
    // node adds none.
    if (execState() != Neutral)
        writeLineSceneToSvg(svg, level + 1);
}

void CGraphicSceneNode::writeLineSceneToSvg(QString& svg, uint level)
{
    if (!m_geometry)
        return;
    try {
        // Held until the last segment is written, because writeLineSegmentToSvg() works on
        // references into the geometry and takes no lock itself.
        QReadLocker locker(m_geometry->geometryLock());
        if (m_geometry->vertexCount() < 1 || m_geometry->indexCount() < 1)
            return;
        // Without segments the whole index list is treated as a single one.
        if (!m_geometry->hasSegments()) {
            writeLineSegmentToSvg(svg, level, 0, uint(m_geometry->indexCount()));
            return;
        }
        for (const CSegmentData& segment : m_geometry->segmentList())
            writeLineSegmentToSvg(svg, level, segment.start(), segment.count());
    } catch (...) {
        reportException(this, "CGraphicSceneNode::writeLineSceneToSvg()");
    }
}

void CGraphicSceneNode::writeLineSegmentToSvg(QString& svg, uint level, uint start, uint count)
{
    if (!m_geometry || count < 2)
        return;
    const QVector<uint>& indices = m_geometry->indexList();
    const QVector<QVector3D>& vertices = m_geometry->vertices();
    const QVector<QVector4D>& customVertices = m_geometry->customVertices();

    // The later source wins: default values first, then the pen node, and at last the pen stored
    // with the segment's first vertex.
    QColor color = svgDefaultStrokeColor();
    float width = svgDefaultStrokeWidth();
    if (TLV_CAL::CAbstractNode* pen = svgPenNode()) {
        color = svgStrokeColor(pen);
        width = svgStrokeWidth(pen);
    }
    if (customVertices.isEmpty() || start >= uint(indices.size()))
        return;
    // The first vertex decides the kind and the pen for the whole segment, so a pen chosen in the
    // middle of a polyline does not show in the SVG.
    const uint first = indices.at(int(start));
    if (first >= uint(customVertices.size()))
        return;
    const QVector4D attributes = customVertices.at(int(first));
    const bool polyline = sameKind(attributes.y(), float(VVT_MOVE_TO));
    const bool dots = !polyline && sameKind(attributes.y(), float(VVT_DOT));
    if (!polyline && !dots)
        return;
    const int pen = int(attributes.x());
    // A number outside the tables leaves the colour and width found so far. A pen whose unit is
    // not 0 gives its colour but not its width.
    if (pen >= 0 && pen < PenCount) {
        color = m_penColors.at(pen);
        if (m_penUnits.at(pen) == 0)
            width = m_penSizes.at(pen);
    }

    // Applied to coordinates and stroke width alike, so that lines keep their thickness in
    // proportion to the drawing.
    const float factor = svgCoordinateFactor();
    const QString indent = svgIndent(level);
    const QString inner = svgIndent(level + 1);
    const QString stroke = inner % QLatin1String("stroke=\"") % color.name().toUpper() % QLatin1String("\" \n")
                           % inner % QLatin1String("stroke-width=\"") % graphicSvgNumber(factor * width)
                           % QLatin1String("\" \n") % inner % QLatin1String("stroke-linecap=\"round\" \n");
    // The end is exclusive and cut to the list: start 10 and count 5 cover indices 10 to 14, but
    // with only 12 entries the loop stops after 11.
    const uint end = qMin(uint(indices.size()), start + count);
    if (polyline) {
        svg += indent % QLatin1String("<polyline \n") % stroke % inner
               % QLatin1String("stroke-linejoin=\"round\" \n") % inner % QLatin1String("points=\"");
        for (uint i = start; i < end; ++i) {
            const uint index = indices.at(int(i));
            // An index without a vertex is left out and the rest of the line is still written. The
            // z coordinate is not used.
            if (index >= uint(vertices.size()))
                continue;
            const QVector3D& vertex = vertices.at(int(index));
            svg += graphicSvgNumber(factor * vertex.x()) % QLatin1Char(',') % graphicSvgNumber(factor * vertex.y())
                   % QLatin1Char(' ');
        }
        svg += QLatin1String("\"\n") % indent % QLatin1String("/> \n");
        return;
    }
    svg += indent % QLatin1String("<path \n") % inner % QLatin1String("fill-rule=\"evenodd\" \n") % inner
           % QLatin1String("clip-rule=\"evenodd\" \n") % stroke % inner % QLatin1String("d=\"");
    for (uint i = start; i < end; ++i) {
        const uint index = indices.at(int(i));
        if (index >= uint(vertices.size()))
            continue;
        const QVector3D& vertex = vertices.at(int(index));
        // A horizontal line of length 0 has no extent of its own, but with the round line cap set
        // above it is painted as a dot as wide as the stroke.
        svg += QLatin1Char('M') % graphicSvgNumber(factor * vertex.x()) % QLatin1Char(',') % graphicSvgNumber(factor * vertex.y())
               % QLatin1String(" h0.0 ");
        // Breaks the long attribute into lines. The count runs over the whole index list, so the
        // first break of a segment can come after fewer than ten points.
        if (i % 10 == 0)
            svg += QLatin1Char('\n') % inner;
    }
    svg += QLatin1String("z\"\n") % indent % QLatin1String("/> \n");
}
