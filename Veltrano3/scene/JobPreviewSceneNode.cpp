/*
 * Turns streamed line records into vertex pairs and hands them to Qt3D in fixed-size parts. A
 * packet enters at processNewTssDataReceived(), appendFromBuffer() adds its lines to the node's
 * own vertex lists under the geometry lock, and commitGeometry() copies the new tail into the
 * child nodes' buffers. The connection id ties this together: it tells whether a preview runs and
 * which packets belong to it. A clear only empties the lists and sets a flag; the parts go at the
 * next commit.
 */
#include "Veltrano3/scene/JobPreviewSceneNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/scene/JobLines.h"
#include "Veltrano3/scene/PreviewNodesMaterial.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/SceneThreads.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>

#include <QCoreApplication>
#include <QDebug>
#include <QReadLocker>
#include <QThread>
#include <QTime>
#include <QWriteLocker>

#include <algorithm>
#include <cstring>

namespace {

QString now()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

// Three floats for a position, four for a custom vertex and one 32-bit index. The strides and
// offsets in newPart() and the byte positions in commitGeometry() rest on these sizes.
constexpr int PositionBytes = 12;
constexpr int CustomBytes = 16;
constexpr int IndexBytes = 4;

// Makes a deep copy of 'count' elements from element 'first' on, so the result does not depend on
// the source list afterwards. The offset is computed in 64 bits.
QByteArray bytesOf(const void* data, int first, int count, int size)
{
    return QByteArray(static_cast<const char*>(data) + qint64(first) * size, count * size);
}

} // namespace

CJobPreviewSceneNode::CJobPreviewSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
{
    m_material = new CPreviewNodesMaterial(this);
    setObjectName(QStringLiteral("Job Preview"));
    connect(this, &CVectorEditorSceneNode::parentEnabledChanged, this,
            &CJobPreviewSceneNode::processParentEnabledChanged);
    m_material->initTechnique();
    addComponent(m_material);
    setPrimitiveType(Qt3DRender::QGeometryRenderer::Lines);
}

CJobPreviewSceneNode::~CJobPreviewSceneNode()
{
    removeComponent(m_material);
    disconnect(this, &CVectorEditorSceneNode::parentEnabledChanged, this,
               &CJobPreviewSceneNode::processParentEnabledChanged);
}

// Formats 1 and 3 carry a z value, which recordWords() must agree with. Any unknown format falls
// back to the XY channel.
QString CJobPreviewSceneNode::lineDataChannelName(int format)
{
    switch (format) {
    case 1: return QStringLiteral("LineDataCartesianXYZ");
    case 2: return QStringLiteral("LineDataCartesianMainOnlyXY");
    case 3: return QStringLiteral("LineDataCartesianMainOnlyXYZ");
    default: return QStringLiteral("LineDataCartesianXY");
    }
}

// The parts still show the old lines after this; the flag makes the next commitGeometry() delete
// them, even if as many vertices have been added again by then.
void CJobPreviewSceneNode::clearGeometry()
{
    CGraphicComponentSceneNode::clearGeometry();
    m_nextStart = QVector3D();
    m_clearedSinceCommit = true;
}

// Builds an empty part with full-size buffers and appends it to m_parts. For 8192 vertices the
// positions take the first 98304 bytes and the custom vertices the 131072 bytes after them.
CGraphicComponentSceneNode* CJobPreviewSceneNode::newPart()
{
    auto* part = new CGraphicComponentSceneNode(this, owner());
    part->setObjectName(QStringLiteral("Job Preview part %1").arg(m_parts.size() + 1));
    part->setPrimitiveType(Qt3DRender::QGeometryRenderer::Lines);
    // The part takes the node's layer as every child scene node does.
    part->addComponent(m_material);
    // Positions first, then the custom vertices; the indices never change.
    part->vertexBuffer()->setData(QByteArray(PartVertices * (PositionBytes + CustomBytes), '\0'));
    QByteArray indices(PartVertices * IndexBytes, Qt::Uninitialized);
    // Index i names vertex i of the same part, so raising the count alone brings further vertices
    // into the drawing.
    for (quint32 i = 0; i < quint32(PartVertices); ++i)
        std::memcpy(indices.data() + i * IndexBytes, &i, IndexBytes);
    part->indexBuffer()->setData(indices);

    const struct
    {
        QString name;
        uint size;
        uint stride;
        uint offset;
    } layouts[] = {{Qt3DRender::QAttribute::defaultPositionAttributeName(), 3, PositionBytes, 0},
                   {QStringLiteral("customVertex"), 4, CustomBytes, uint(PartVertices * PositionBytes)}};
    for (const auto& layout : layouts) {
        auto* attribute = new Qt3DRender::QAttribute(part);
        attribute->setName(layout.name);
        attribute->setAttributeType(Qt3DRender::QAttribute::VertexAttribute);
        attribute->setVertexBaseType(Qt3DRender::QAttribute::Float);
        attribute->setVertexSize(layout.size);
        attribute->setByteStride(layout.stride);
        attribute->setByteOffset(layout.offset);
        // Nothing is drawn until commitGeometry() has filled in vertices and raised the counts.
        attribute->setCount(0);
        attribute->setBuffer(part->vertexBuffer());
        part->geometry()->addAttribute(attribute);
    }
    auto* indexAttribute = new Qt3DRender::QAttribute(part);
    indexAttribute->setAttributeType(Qt3DRender::QAttribute::IndexAttribute);
    indexAttribute->setVertexBaseType(Qt3DRender::QAttribute::UnsignedInt);
    indexAttribute->setCount(0);
    indexAttribute->setBuffer(part->indexBuffer());
    part->geometry()->addAttribute(indexAttribute);
    part->geometryRenderer()->setPrimitiveType(Qt3DRender::QGeometryRenderer::Lines);
    part->geometryRenderer()->setGeometry(part->geometry());
    m_parts.append(part);
    return part;
}

// Uploads the vertices from m_committedVertices on. After a clear, a shrunken list or lists of
// unequal length it first deletes the parts and starts from zero; with unequal lengths it then
// stops, leaving nothing drawn.
void CJobPreviewSceneNode::commitGeometry()
{
    if (!onApplicationThread())
        return;
    try {
        QReadLocker locker(geometryLock());
        const int count = vertices().size();
        const bool consistent = customVertexCount() == count && indexCount() == count;
        if (m_clearedSinceCommit || !consistent || count < m_committedVertices) {
            for (CGraphicComponentSceneNode* part : qAsConst(m_parts))
                delete part;
            m_parts.clear();
            m_committedVertices = 0;
        }
        m_clearedSinceCommit = false;
        if (!consistent)
            return;
        // Each round fills at most one part. With 8190 vertices committed and 8200 present, the
        // first round writes 2 at position 8190 of part 0 and the second writes 8 at the start of
        // part 1. PartVertices has to stay even, or the two ends of a line would fall into
        // different parts.
        for (int first = m_committedVertices; first < count;) {
            const int partIndex = first / PartVertices;
            CGraphicComponentSceneNode* part = partIndex < m_parts.size() ? m_parts.at(partIndex) : newPart();
            const int at = first - partIndex * PartVertices;
            const int added = std::min(count, (partIndex + 1) * PartVertices) - first;
            Qt3DRender::QBuffer* buffer = part->vertexBuffer();
            buffer->updateData(at * PositionBytes, bytesOf(vertices().constData(), first, added, PositionBytes));
            buffer->updateData(PartVertices * PositionBytes + at * CustomBytes,
                               bytesOf(customVertices().constData(), first, added, CustomBytes));
            // This includes the index attribute, whose count equals the vertex count. It follows
            // the upload, so that the counts cover only vertices already written.
            for (Qt3DRender::QAttribute* attribute : part->geometry()->attributes())
                attribute->setCount(uint(at + added));
            first += added;
        }
        m_committedVertices = count;
        setGeometryState(Committed);
    } catch (...) {
        reportException(this, "CJobPreviewSceneNode::commitGeometry()");
    }
}

// One word for the kind, two for the value and two for each coordinate: 1 + 2 + 2 * 2 = 7, or 9
// with z.
int CJobPreviewSceneNode::recordWords() const
{
    return (m_lineDataFormat == 1 || m_lineDataFormat == 3) ? 9 : 7;
}

void CJobPreviewSceneNode::setViewedController(TLV_CAL::CAbstractSystemController* controller)
{
    try {
        if (controller == m_viewedController)
            return;
        // The old preview is cancelled while m_viewedController still points to the old
        // controller, since abortPreview() sends the cancellation there.
        if (m_viewedController) {
            abortPreview();
            destroyControllerConnections();
        } else if (isPreviewRunning()) {
            // The viewed controller is gone: nobody ends its preview.
            m_connection = NoConnection;
            emit previewStateChanged(owner(), false);
        }
        m_viewedController = controller;
        if (m_viewedController)
            createControllerConnections();
    } catch (...) {
        reportException(nullptr, "CJobPreviewSceneNode::setViewedController()");
    }
}

TLV_CAL::CAbstractSystemController* CJobPreviewSceneNode::viewedController() const
{
    return m_viewedController.data();
}

void CJobPreviewSceneNode::createControllerConnections()
{
    try {
        if (m_viewedController)
            connect(m_viewedController.data(), &TLV_CAL::CAbstractSystemController::tssNewDataReceived, this,
                    &CJobPreviewSceneNode::processNewTssDataReceived);
    } catch (...) {
        reportException(nullptr, "CJobPreviewSceneNode::createControllerConnections()");
    }
}

void CJobPreviewSceneNode::destroyControllerConnections()
{
    try {
        if (m_viewedController)
            disconnect(m_viewedController.data(), nullptr, this, nullptr);
    } catch (...) {
        reportException(nullptr, "CJobPreviewSceneNode::destroyControllerConnections()");
    }
}

void CJobPreviewSceneNode::processParentEnabledChanged(bool enabled)
{
    if (enabled)
        requestTssData();
    else
        abortPreview();
}

// Without a controller, an enabled parent or the channel it returns silently. A preview already
// running is left alone and reported as a failed operation.
void CJobPreviewSceneNode::requestTssData()
{
    try {
        Qt3DCore::QNode* parent = parentNode();
        if (!m_viewedController || !parent || !parent->isEnabled())
            return;
        const QString channel = lineDataChannelName(m_lineDataFormat);
        if (!m_viewedController->hasTssChannel(channel))
            return;
        if (isPreviewRunning()) {
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_OperationFailed, nullptr, QStringLiteral("CJobPreviewSceneNode::requestTssData()"),
                QStringLiteral("OPERATION"), QStringLiteral("requestTssData"), QStringLiteral("CAUSE"),
                QStringLiteral("New preview not possible while another preview is running."),
                QStringLiteral("REMEDY"),
                QStringLiteral("Wait until currently running preview has finished or abort it and try again."));
            return;
        }
        // The returned id is what later packets are matched against. If it is NoConnection, no
        // preview counts as started and no signal is emitted.
        m_connection = m_viewedController->requestTssDataConnection(channel, QString());
        if (m_connection != NoConnection)
            emit previewStateChanged(owner(), true);
    } catch (...) {
        reportException(nullptr, "CJobPreviewSceneNode::requestTssData()");
    }
}

// Unlike a preview that the controller ends, one aborted here also loses its lines. The id is
// reset before the signal, so listeners already see isPreviewRunning() as false and late packets
// are dropped.
void CJobPreviewSceneNode::abortPreview()
{
    try {
        if (!m_viewedController || !isPreviewRunning())
            return;
        m_viewedController->cancelTssDataConnection(m_connection);
        m_connection = NoConnection;
        emit previewStateChanged(owner(), false);
        clearGeometry();
        commitGeometry();
    } catch (...) {
        reportException(nullptr, "CJobPreviewSceneNode::abortPreview()");
    }
}

void CJobPreviewSceneNode::processNewTssDataReceived(TLV_CAL::CAbstractSystemController* sender,
                                                     TLV_CAL::CTssPacketInfo tssPacketInfo, QByteArray tssData)
{
    try {
        // Packets of another controller, of a cancelled connection or arriving while no preview
        // runs are ignored.
        if (!m_viewedController || sender != m_viewedController || !isPreviewRunning()
            || tssPacketInfo.connectionId != m_connection)
            return;
        const bool first = tssPacketInfo.blockNumber == 1;
        if (first)
            clearGeometry();
        // Counted after the possible clear. A block that holds nothing but moves leaves the count
        // unchanged and needs no commit.
        int before = 0;
        {
            QReadLocker locker(geometryLock());
            before = vertices().size();
        }
        const bool last = tssPacketInfo.totalBlockCount >= 1;
        if (!tssData.isEmpty())
            appendFromBuffer(reinterpret_cast<const quint16*>(tssData.constData()), tssData.size(), last);
        int after = 0;
        {
            QReadLocker locker(geometryLock());
            after = vertices().size();
        }
        // A first block without lines still takes the old drawing away.
        if (after > before || first)
            commitGeometry();
        // Done only after the block's data has been added, so the lines of a last or aborted block
        // are kept.
        if (tssPacketInfo.aborted != 0 || last) {
            m_connection = NoConnection;
            emit previewStateChanged(owner(), false);
        }
    } catch (...) {
        reportException(this, "CJobPreviewSceneNode::processNewTssDataReceived()");
    }
}

// Reads 7-word or 9-word records. A packet of 30 bytes has 15 words, which makes two 7-word
// records with one word left over.
void CJobPreviewSceneNode::appendFromBuffer(const quint16* words, int byteCount, bool last)
{
    try {
        if (isBeingDeleted() || !words || byteCount <= 0)
            return;
        const int wordCount = byteCount / 2;
        const int recordSize = recordWords();
        const bool withZ = recordSize == 9;
        uint next = 0;
        QVector3D previous = m_nextStart;
        {
            QReadLocker locker(geometryLock());
            next = uint(vertices().size());
        }
        if (next == 0)
            qDebug().noquote() << "Preview started at" << now();
        {
            QWriteLocker locker(geometryLock());
            beginAppend();
            for (int start = 0; start + recordSize <= wordCount; start += recordSize) {
                if (isBeingDeleted()) {
                    // Each way out after beginAppend() in this loop has to call endAppend().
                    endAppend();
                    return;
                }
                const quint16* record = words + start;
                const float kind = float(record[0]);
                const float value = floatOfWords(record[1], record[2]);
                const QVector3D point(floatOfWords(record[3], record[4]), floatOfWords(record[5], record[6]),
                                      withZ ? floatOfWords(record[7], record[8]) : 0.0f);
                // Kind 0 is a move: it adds no vertices but still sets the start of the next line.
                // A move to (10, 10) followed by a record of kind 1 at (20, 10) gives one line
                // between these points. Both ends get the same custom vertex, so kind and value
                // are constant along the line.
                if (record[0] != 0) {
                    const QVector4D custom(kind, value, 0.0f, 0.0f);
                    addIndex(next);
                    addVertex(previous);
                    addCustomVertex(custom);
                    addIndex(next + 1);
                    addVertex(point);
                    addCustomVertex(custom);
                    next += 2;
                }
                previous = point;
                m_nextStart = point;
            }
            endAppend();
        }
        if (last)
            qDebug().noquote() << "Preview finished at" << now();
    } catch (...) {
        reportException(this, "CJobPreviewSceneNode::appendFromBuffer()");
    }
}
