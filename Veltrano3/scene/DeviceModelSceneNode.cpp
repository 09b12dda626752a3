#include "Veltrano3/scene/DeviceModelSceneNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/shell/ActionSlotRunner.h"

#include <Qt3DCore/QTransform>

#include <QDebug>
#include <QtEndian>

#include <cstring>

namespace {

// The slot that follows each variable of the device's "machineModel".
struct MachineModelVariable
{
    const char* name;
    void (CDeviceModelSceneNode::*slot)(QObject*);
};

const MachineModelVariable machineModelVariables[] = {
    {"modelName", &CDeviceModelSceneNode::modelNameVariableChanged},
    {"originX", &CDeviceModelSceneNode::originVariableChanged},
    {"originY", &CDeviceModelSceneNode::originVariableChanged},
    {"originZ", &CDeviceModelSceneNode::originVariableChanged},
    {"rotationX", &CDeviceModelSceneNode::rotationVariableChanged},
    {"rotationY", &CDeviceModelSceneNode::rotationVariableChanged},
    {"rotationZ", &CDeviceModelSceneNode::rotationVariableChanged},
};

// A float of two 16-bit words in the payload's host order, the upper word first.
float payloadFloat(const char* words)
{
    const quint32 upper = qFromUnaligned<quint16>(words);
    const quint32 lower = qFromUnaligned<quint16>(words + 2);
    const quint32 bits = (upper << 16) | lower;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Rows 0 to 2 of a 3 x 4 matrix; row 3 is (0, 0, 0, 1).
QMatrix4x4 payloadMatrix(const char* data)
{
    QMatrix4x4 matrix;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            matrix(row, column) = payloadFloat(data + 4 * (4 * row + column));
    return matrix;
}

} // namespace

CDeviceModelSceneNode::CDeviceModelSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
    , m_transform(new Qt3DCore::QTransform(this))
{
    addComponent(m_transform);
    // About one frame: the parts show only the last matrix anyway.
    m_partUpdateTimer.setSingleShot(true);
    m_partUpdateTimer.setInterval(16);
    connect(&m_partUpdateTimer, &QTimer::timeout, this, &CDeviceModelSceneNode::applyPendingMatrices);
}

CDeviceModelSceneNode::~CDeviceModelSceneNode()
{
    removeComponent(m_transform);
    // An open connection would keep streaming to a node that is gone.
    closeStreamConnection();
    if (m_deviceNode) {
        destroyVariableConnections();
        m_deviceNode = nullptr;
    }
}

void CDeviceModelSceneNode::setDeviceNode(TLV_CAL::CDeviceNode* deviceNode)
{
    if (deviceNode == m_deviceNode)
        return;
    closeStreamConnection();
    destroyVariableConnections();
    m_deviceNode = deviceNode;
    createVariableConnections();
}

TLV_CAL::CAbstractSystemController* CDeviceModelSceneNode::controller() const
{
    return m_deviceNode ? m_deviceNode->getOwner() : nullptr;
}

QString CDeviceModelSceneNode::streamChannelName() const
{
    return QStringLiteral("Device:%1").arg(m_deviceNode ? m_deviceNode->getName() : m_modelName);
}

QList<Qt3DCore::QTransform*> CDeviceModelSceneNode::childModelTransforms() const
{
    QList<Qt3DCore::QTransform*> transforms;
    for (const QPointer<Qt3DCore::QTransform>& part : m_childModelTransforms)
        transforms.append(part.data());
    return transforms;
}

void CDeviceModelSceneNode::createVariableConnections()
{
    if (!m_deviceNode)
        return;
    if (TLV_CAL::CAbstractSystemController* owner = controller()) {
        connect(owner, &TLV_CAL::CAbstractSystemController::tssChannelsChanged, this,
                &CDeviceModelSceneNode::processTssChannelsChanged);
        connect(owner, &TLV_CAL::CAbstractSystemController::tssNewDataReceived, this,
                &CDeviceModelSceneNode::processTssNewDataReceived);
    }
    TLV_CAL::CAbstractNode* machineModel = m_deviceNode->getChildByName(QStringLiteral("machineModel"));
    if (!machineModel)
        return;
    {
        TLV_Common::CSmartCounter blocked(&m_updateBlocker);
        CSignalBlocker silent(this);
        for (const MachineModelVariable& entry : machineModelVariables) {
            auto* variable =
                qobject_cast<TLV_CAL::CVariableNode*>(machineModel->findVariable(QString::fromLatin1(entry.name)));
            if (!variable)
                continue;
            connect(variable, &TLV_CAL::CVariableNode::nodeValueChanged, this, entry.slot);
            m_connectedVariables.append(variable);
            (this->*entry.slot)(variable);
        }
    }
    recomputeTransform();
}

void CDeviceModelSceneNode::destroyVariableConnections()
{
    if (!m_deviceNode)
        return;
    if (TLV_CAL::CAbstractSystemController* owner = controller())
        disconnect(owner, nullptr, this, nullptr);
    for (const QPointer<TLV_CAL::CVariableNode>& variable : qAsConst(m_connectedVariables))
        if (variable)
            disconnect(variable, &TLV_CAL::CVariableNode::nodeValueChanged, this, nullptr);
    m_connectedVariables.clear();
}

void CDeviceModelSceneNode::modelNameVariableChanged(QObject* sender)
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CDeviceModelSceneNode::modelNameVariableChanged()"), [&] {
        auto* reader = qobject_cast<TLV_CAL::IStringValueReader*>(sender);
        if (!reader)
            return;
        const QString value = reader->getValue();
        if (value == m_modelName)
            return;
        m_modelName = value;
        setObjectName(value);
    });
}

void CDeviceModelSceneNode::originVariableChanged(QObject* sender)
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CDeviceModelSceneNode::originVariableChanged()"), [&] {
        axisVariableChanged(sender, 6, m_originX, m_originY, m_originZ);
    });
}

void CDeviceModelSceneNode::rotationVariableChanged(QObject* sender)
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CDeviceModelSceneNode::rotationVariableChanged()"), [&] {
        axisVariableChanged(sender, 8, m_rotationX, m_rotationY, m_rotationZ);
    });
}

void CDeviceModelSceneNode::axisVariableChanged(QObject* sender, int prefixLength, float& x, float& y, float& z)
{
    auto* reader = qobject_cast<TLV_CAL::IFloatValueReader*>(sender);
    auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(sender);
    if (!reader || !variable)
        return;
    const float value = reader->getValue();
    const QString axis = variable->getName().mid(prefixLength).toLower();
    if (axis == QLatin1String("x"))
        x = value;
    else if (axis == QLatin1String("y"))
        y = value;
    else if (axis == QLatin1String("z"))
        z = value;
    if (m_updateBlocker.value() == 0)
        recomputeTransform();
}

// A point p of the machine goes to Rx * Ry * Rz * (p + origin).
void CDeviceModelSceneNode::recomputeTransform()
{
    if (!m_transform)
        return;
    QMatrix4x4 matrix;
    matrix.rotate(m_rotationX, 1.0f, 0.0f, 0.0f);
    matrix.rotate(m_rotationY, 0.0f, 1.0f, 0.0f);
    matrix.rotate(m_rotationZ, 0.0f, 0.0f, 1.0f);
    matrix.translate(m_originX, m_originY, m_originZ);
    m_transform->setMatrix(matrix);
}

void CDeviceModelSceneNode::processTssChannelsChanged(TLV_CAL::CAbstractSystemController* sender)
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CDeviceModelSceneNode::processTssChannelsChanged()"), [&] {
        TLV_CAL::CAbstractSystemController* owner = controller();
        if (!owner || owner != sender)
            return;
        const bool hasChannel = owner->hasTssChannel(streamChannelName());
        if (hasChannel && m_streamConnectionId == NoStreamConnection)
            openStreamConnection();
        else if (!hasChannel && m_streamConnectionId != NoStreamConnection)
            closeStreamConnection();
    });
}

void CDeviceModelSceneNode::openStreamConnection()
{
    TLV_CAL::CAbstractSystemController* owner = controller();
    if (!owner || m_streamConnectionId != NoStreamConnection)
        return;
    m_childModelTransforms.clear();
    const QString channel = streamChannelName();
    const QStringList axes = owner->getTssAxes(channel);
    for (const QString& axis : axes) {
        for (QObject* child : children()) {
            auto* part = qobject_cast<CModelSceneNode*>(child);
            if (part && part->modelSource() == axis)
                m_childModelTransforms.append(part->transform());
        }
    }
    if (m_childModelTransforms.count() != axes.count())
        qDebug() << "m_childModelTransforms.count() != tssAxes.count() !!!";
    m_pendingMatrices.fill(QMatrix4x4(), m_childModelTransforms.count());
    m_pendingParts.fill(false, m_childModelTransforms.count());
    m_streamConnectionId = owner->requestTssDataConnection(channel, QString());
    if (m_streamConnectionId == NoStreamConnection)
        qDebug("%s", qPrintable(QStringLiteral("requestTssDataConnection for channel \"%1\" %2.").arg(channel, "failed")));
    else
        m_streamController = owner;
}

void CDeviceModelSceneNode::closeStreamConnection()
{
    if (m_streamConnectionId == NoStreamConnection)
        return;
    const int id = m_streamConnectionId;
    m_streamConnectionId = NoStreamConnection;
    TLV_CAL::CAbstractSystemController* owner = m_streamController.data();
    m_streamController = nullptr;
    if (!owner || !owner->cancelTssDataConnection(id))
        qDebug("%s", qPrintable(QStringLiteral("cancelTssDataConnection for channel \"%1\" %2.")
                                    .arg(streamChannelName(), "failed")));
    m_childModelTransforms.clear();
    m_pendingMatrices.clear();
    m_pendingParts.clear();
    m_partUpdateTimer.stop();
}

void CDeviceModelSceneNode::processTssNewDataReceived(TLV_CAL::CAbstractSystemController* sender,
                                                      const TLV_CAL::CTssPacketInfo& tssPacketInfo,
                                                      const QByteArray& tssData)
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CDeviceModelSceneNode::processTssNewDataReceived()"), [&] {
        TLV_CAL::CAbstractSystemController* owner = controller();
        if (!owner || owner != sender || m_streamConnectionId == NoStreamConnection
            || tssPacketInfo.connectionId != m_streamConnectionId)
            return;
        const int parts = m_childModelTransforms.count();
        const int matrixBytes = tssData.size() - PayloadHeaderSize;
        if (matrixBytes != MatrixSize * parts)
            qDebug() << "size is" << matrixBytes << "but expected size is" << MatrixSize * parts;
        // A short packet moves only the parts whose matrices it holds whole.
        const int complete = qMax(0, qMin(parts, matrixBytes / MatrixSize));
        const char* data = tssData.constData() + PayloadHeaderSize;
        for (int i = 0; i < complete; ++i) {
            m_pendingMatrices[i] = payloadMatrix(data + i * MatrixSize);
            m_pendingParts[i] = true;
        }
        if (complete > 0 && !m_partUpdateTimer.isActive())
            m_partUpdateTimer.start();
    });
}

void CDeviceModelSceneNode::applyPendingMatrices()
{
    for (int i = 0; i < m_childModelTransforms.count() && i < m_pendingParts.count(); ++i) {
        if (!m_pendingParts.at(i))
            continue;
        m_pendingParts[i] = false;
        if (Qt3DCore::QTransform* part = m_childModelTransforms.at(i))
            part->setMatrix(m_pendingMatrices.at(i));
    }
}
