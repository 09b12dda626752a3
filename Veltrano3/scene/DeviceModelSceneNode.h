#pragma once

#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "TLV_Common/helpers/ThreadSafeCounter.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QByteArray>
#include <QList>
#include <QMatrix4x4>
#include <QPointer>
#include <QTimer>
#include <QVector3D>
#include <QVector>

#include <climits>

namespace Qt3DCore {
class QTransform;
}
namespace TLV_CAL {
class CAbstractSystemController;
class CDeviceNode;
class CVariableNode;
} // namespace TLV_CAL

// The machine of a controller's device: the parent of one model node per
// machine part. It places the machine by the device's "machineModel"
// variables (origin and rotation) and moves each part whose model source
// names an axis of the device's signal-stream channel "Device:<device>" by
// that axis's matrix. The stream delivers far more packets than frames are
// drawn, so the parts take the newest matrices once per frame. GUI thread only.
class CDeviceModelSceneNode : public CVectorEditorSceneNode
{
    Q_OBJECT

public:
    static constexpr int NoStreamConnection = INT_MAX;
    // Bytes of a packet before the matrices, and of one matrix.
    static constexpr int PayloadHeaderSize = 8;
    static constexpr int MatrixSize = 48;

    CDeviceModelSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CDeviceModelSceneNode() override;

    // A new device closes the stream connection of the old one.
    void setDeviceNode(TLV_CAL::CDeviceNode* deviceNode);
    TLV_CAL::CDeviceNode* deviceNode() const { return m_deviceNode; }

    Qt3DCore::QTransform* transform() const { return m_transform; }
    QString modelName() const { return m_modelName; }
    QVector3D origin() const { return QVector3D(m_originX, m_originY, m_originZ); }
    QVector3D rotation() const { return QVector3D(m_rotationX, m_rotationY, m_rotationZ); }
    int streamConnectionId() const { return m_streamConnectionId; }
    QString streamChannelName() const;
    // The transforms of the parts that follow the stream, in axis order.
    QList<Qt3DCore::QTransform*> childModelTransforms() const;

public slots:
    virtual void createVariableConnections();
    virtual void destroyVariableConnections();

    void modelNameVariableChanged(QObject* sender);
    void originVariableChanged(QObject* sender);
    void rotationVariableChanged(QObject* sender);
    void processTssChannelsChanged(TLV_CAL::CAbstractSystemController* sender);
    void processTssNewDataReceived(TLV_CAL::CAbstractSystemController* sender,
                                   const TLV_CAL::CTssPacketInfo& tssPacketInfo, const QByteArray& tssData);

private:
    TLV_CAL::CAbstractSystemController* controller() const;
    void recomputeTransform();
    // Sets origin or rotation x, y or z from a variable named prefix + axis.
    void axisVariableChanged(QObject* sender, int prefixLength, float& x, float& y, float& z);
    void openStreamConnection();
    void closeStreamConnection();
    void applyPendingMatrices();

    QPointer<TLV_CAL::CDeviceNode> m_deviceNode;
    Qt3DCore::QTransform* m_transform = nullptr;
    QList<QPointer<Qt3DCore::QTransform>> m_childModelTransforms;
    TLV_Common::CThreadSafeCounter m_updateBlocker;
    QString m_modelName;
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    float m_originZ = 0.0f;
    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;
    float m_rotationZ = 0.0f;
    qint32 m_streamConnectionId = NoStreamConnection;

    // The controller the stream connection was opened on, which closes it
    // also when the device node is already gone.
    QPointer<TLV_CAL::CAbstractSystemController> m_streamController;
    QList<QPointer<TLV_CAL::CVariableNode>> m_connectedVariables;
    // The newest matrix per part not yet applied, and whether there is one.
    QVector<QMatrix4x4> m_pendingMatrices;
    QVector<bool> m_pendingParts;
    QTimer m_partUpdateTimer;
};
