#include "TLV_CAL/controllers/QorSystemController.h"

#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

namespace TLV_CAL {

CQorSystemController::CQorSystemController(const QString& friendlyHardwareId)
{
    const QString type = CSystemControllerFactory::getControllerType(friendlyHardwareId);
    if (type.size() != 3) {
        CCALMessageHandler::instance()->appendMessage(CAL_InvalidControllerType, this,
                                                      QStringLiteral("CQorSystemController::CQorSystemController()"),
                                                      QStringLiteral("TYPE"), type);
        return;
    }
    if (type.toUpper() == QLatin1String("QOR")) {
        const QString id = CSystemControllerFactory::getControllerId(friendlyHardwareId);
        m_ipAddress = id.section(QLatin1Char(':'), 0, 0);
        m_discoveryPort = quint16(id.section(QLatin1Char(':'), 1, 1).toInt() & 0xFFFF);
        setFriendlyHardwareId(friendlyHardwareId);
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        qDebug() << "CQorSystemController" << friendlyHardwareId << "lives not in the main app thread !";
        moveToThread(application->thread());
    }
}

CQorSystemController::~CQorSystemController()
{
    retireWorkerLifeline();
    stopConnectThread();
}

QStringList CQorSystemController::boardModelNames()
{
    return {QStringLiteral("Board Model A"), QStringLiteral("Board Model B"), QStringLiteral("Board Model C")};
}

QString CQorSystemController::placeholderHostName()
{
    return QStringLiteral("controller");
}

QorType CQorSystemController::getQorType()
{
    if (getConnectionState() != Connected)
        return 0;
    const HController handle = getControllerHandle();
    const HNodeObject node = GetNodeFromCache(handle, "sys.BoardType");
    if (node <= 0)
        return 0;
    QString text;
    if (TLV_NODEINFO* info = GetNodeInfoExt(handle, node, TLV_NODEINFO_VALUE | TLV_NODEINFO_TYPETEXT)) {
        if (QString::fromUtf8(info->typeText) == QLatin1String("VAR:STRING"))
            text = QString::fromUtf8(info->value);
        DestroyNodeInfo(info);
    }
    const QStringList models = boardModelNames();
    const QorType values[] = {1, 3, 2};
    for (int i = 0; i < models.size(); ++i) {
        if (text == models[i])
            return values[i];
    }
    return 0;
}

QString CQorSystemController::getHostName() const
{
    // The placeholder stands only for a tree not built yet; a board that
    // names itself nothing has an empty host name.
    const HController handle = getControllerHandle();
    if (handle == TLV_INVALID_HANDLE_VALUE || !getSubNode_Sys())
        return placeholderHostName();
    const HNodeObject node = GetNodeFromCache(handle, "sys.BoardName");
    if (node <= 0)
        return QString();
    QString name;
    if (TLV_NODEINFO* info = GetNodeInfoExt(handle, node, TLV_NODEINFO_VALUE)) {
        name = QString::fromUtf8(info->value);
        DestroyNodeInfo(info);
    }
    return name;
}

QString CQorSystemController::getName(QorNameDisplayMode mode) const
{
    switch (mode) {
    case NameDisplayIp: return m_ipAddress;
    case NameDisplayHostname: return getHostName();
    case NameDisplayIpHost: return QStringLiteral("%1 (%2)").arg(m_ipAddress, getHostName());
    case NameDisplayHostIp: return QStringLiteral("%1 (%2)").arg(getHostName(), m_ipAddress);
    case NameDisplayHostAtIp: return QStringLiteral("%1@%2").arg(getHostName(), m_ipAddress);
    }
    return m_ipAddress;
}

QString CQorSystemController::getName() const
{
    return getName(m_nameDisplayMode);
}

void CQorSystemController::setNameDisplayMode(QorNameDisplayMode mode)
{
    if (mode == m_nameDisplayMode)
        return;
    m_nameDisplayMode = mode;
    emit controllerNameChanged(this);
}

HController CQorSystemController::attachToPhysicalDevice()
{
    static const QString place = QStringLiteral("CQorSystemController::attachToPhysicalDevice()");
    if (getConnectionState() != Connecting || getControllerHandle() != TLV_INVALID_HANDLE_VALUE)
        return TLV_INVALID_HANDLE_VALUE;
    SetAttributes();
    if (isConnectionAborted())
        return TLV_INVALID_HANDLE_VALUE;
    const HController handle = DetectRemoteController(m_ipAddress.toUtf8().constData(), m_discoveryPort);
    if (handle == TLV_INVALID_HANDLE_VALUE || handle <= 0) {
        char step[64] = {};
        if (isConnectionAborted()) {
            // Given up on purpose: no fault to report.
        } else if (GetUnansweredConnectStep(step, int(sizeof step)) > 0) {
            // The port that accepted the connection and stayed silent, not the one discovery was asked on.
            CCALMessageHandler::instance()->appendMessage(
                    CAL_ConnectStepNotAnswered, this, place, QStringLiteral("IP"), m_ipAddress,
                    QStringLiteral("PORT"), QString::number(GetUnansweredConnectPort()), QStringLiteral("STEP"),
                    QString::fromLatin1(step));
        } else {
            // The port too: a controller may answer discovery on another one.
            CCALMessageHandler::instance()->appendMessage(CAL_CouldNotConnectToController, this, place,
                                                          QStringLiteral("IP"), m_ipAddress, QStringLiteral("PORT"),
                                                          QString::number(m_discoveryPort));
        }
        setConnectionState(Disconnected);
        return TLV_INVALID_HANDLE_VALUE;
    }
    // Giving up after the controller was found releases it, so that no
    // session is left occupying the controller.
    if (isConnectionAborted()) {
        DisconnectController(handle);
        return TLV_INVALID_HANDLE_VALUE;
    }
    if (EnableVariableCache(handle) != 0) {
        CCALMessageHandler::instance()->appendMessage(CAL_CouldNotEnableVariableCache, this, place,
                                                      QStringLiteral("IP"), m_ipAddress);
        DisconnectController(handle);
        return TLV_INVALID_HANDLE_VALUE;
    }
    return handle;
}

void CQorSystemController::abortAttach()
{
    AbortRemoteControllerDetection(m_ipAddress.toUtf8().constData());
}

HController CQorSystemController::detachFromPhysicalDevice()
{
    const HController handle = getControllerHandle();
    if (getConnectionState() == Disconnecting && handle != TLV_INVALID_HANDLE_VALUE) {
        DisconnectController(handle);
        return TLV_INVALID_HANDLE_VALUE;
    }
    return handle;
}

} // namespace TLV_CAL
