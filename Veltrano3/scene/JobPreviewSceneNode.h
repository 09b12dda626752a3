#pragma once

#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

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
// first block of the next preview. GUI thread only.
class CJobPreviewSceneNode : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    static constexpr int NoConnection = 2147483647;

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

private:
    int recordWords() const;

    CPreviewNodesMaterial* m_material = nullptr;
    QPointer<TLV_CAL::CAbstractSystemController> m_viewedController;
    qint32 m_lineDataFormat = 0;
    qint32 m_connection = NoConnection;
};
