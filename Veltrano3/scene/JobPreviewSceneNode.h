#pragma once

#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector3D>

class CPreviewNodesMaterial;


namespace TLV_CAL {
class CAbstractSystemController;
}

// The job preview a controller streams on a line-data channel of its timed
// signal streams: every record with a non-zero line kind becomes one line
// from the previous point to the record's point, coloured by its kind. The
// preview starts when the parent node becomes enabled (or on request) and
// ends when the controller marks a block as the last or aborted, when it is
// aborted or when another controller is viewed; its lines stay until the
// first block of the next preview. A block hands the renderer only the lines
// it adds, so that its cost does not grow with the drawing. GUI thread only.
class CJobPreviewSceneNode : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    static constexpr int NoConnection = 2147483647;
    // Vertices each drawing part holds.
    static constexpr int PartVertices = 8192;

    CJobPreviewSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CJobPreviewSceneNode() override;

    void setViewedController(TLV_CAL::CAbstractSystemController* controller);
    TLV_CAL::CAbstractSystemController* viewedController() const;
    void createControllerConnections();
    void destroyControllerConnections();

    void requestTssData();
    void abortPreview();
    bool isPreviewRunning() const { return m_connection != NoConnection; }
    int lineDataFormat() const { return m_lineDataFormat; }
    CPreviewNodesMaterial* material() const { return m_material; }

    static QString lineDataChannelName(int format);
    // Only whole records are read; trailing words of a packet are ignored.
    void appendFromBuffer(const quint16* words, int byteCount, bool last);

signals:
    void previewStateChanged(QObject* sender, bool isUpdating);

public slots:
    void processParentEnabledChanged(bool enabled);
    void processNewTssDataReceived(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CTssPacketInfo tssPacketInfo,
                                   QByteArray tssData);
    void clearGeometry() override;
    // Hands the renderer what was appended since the last commit.
    void commitGeometry() override;

private:
    int recordWords() const;

    CGraphicComponentSceneNode* newPart();

    CPreviewNodesMaterial* m_material = nullptr;
    // The lines are drawn by child nodes of a fixed size each, whose buffers
    // are made once and then take only the appended bytes: a block costs
    // what it adds, however long the drawing.
    QList<CGraphicComponentSceneNode*> m_parts;
    int m_committedVertices = 0;
    bool m_clearedSinceCommit = false;
    // Where the next line starts: the last record's point, moves included,
    // so that a move ending one block still places the next block's line.
    QVector3D m_nextStart;
    QPointer<TLV_CAL::CAbstractSystemController> m_viewedController;
    qint32 m_lineDataFormat = 0;
    qint32 m_connection = NoConnection;
};
