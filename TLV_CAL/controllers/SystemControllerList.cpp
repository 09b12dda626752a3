#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/CALMetaTypes.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_Common/log/ApplicationLog.h"

#include <QMimeData>
#include <QSettings>

#include <memory>
#include <mutex>

namespace TLV_CAL {

namespace {

QSettings* orDefault(QSettings* settings, std::unique_ptr<QSettings>& own)
{
    if (settings)
        return settings;
    own = std::make_unique<QSettings>();
    return own.get();
}

// Kovlink keeps the error and system-message callbacks for the whole process,
// and its initialisation may already be held by others (the proxy widgets):
// the first live list registers the bridge's functions, the last one takes
// them away again.
std::mutex g_callbackListsMutex;
int g_callbackLists = 0;

} // namespace

CSystemControllerList::CSystemControllerList(QObject* parent)
    : QObject(parent)
{
    static const QString place = QStringLiteral("CSystemControllerList::CSystemControllerList()");
    registerCALMetaTypes();
    qRegisterMetaType<CAbstractSystemController*>("TLV_CAL::CAbstractSystemController*");
    qRegisterMetaType<CAbstractNode*>("TLV_CAL::CAbstractNode*");
    qRegisterMetaType<CVariableNode*>("TLV_CAL::CVariableNode*");
    qRegisterMetaType<CAbstractJobNode*>("TLV_CAL::CAbstractJobNode*");
    qRegisterMetaType<CJobNode*>("TLV_CAL::CJobNode*");
    qRegisterMetaType<CDeviceNode*>("TLV_CAL::CDeviceNode*");
    qRegisterMetaType<SystemControllerConnectionState>("TLV_CAL::SystemControllerConnectionState");
    CCallbackManager* bridge = CCallbackManager::instance();
    // Counted: each list holds Kovlink initialised for its own life.
    const int result = InitKovlink();
    if (result == -15) {
        CCALMessageHandler::instance()->appendKovlinkError(result, nullptr, place, QStringLiteral("InitKovlink"));
        return;
    }
    m_kovlinkInitialised = true;
    {
        std::lock_guard<std::mutex> guard(g_callbackListsMutex);
        if (g_callbackLists++ == 0) {
            int registered = RegisterOnError(&KovlinkCallbacks::onError);
            if (registered != 0)
                CCALMessageHandler::instance()->appendKovlinkError(registered, nullptr, place,
                                                                   QStringLiteral("RegisterOnError"));
            registered = RegisterOnSystemMessage(&KovlinkCallbacks::onSystemMessage, nullptr);
            if (registered != 0)
                CCALMessageHandler::instance()->appendKovlinkError(registered, nullptr, place,
                                                                   QStringLiteral("RegisterOnSystemMessage"));
        }
    }
    connect(bridge->getErrorMessageHandler(), &CErrorMessageHandler::newErrorMessage, this,
            &CSystemControllerList::processErrorMessage, Qt::QueuedConnection);
    connect(bridge->getNodeNotificationsHandler(), &CNodeNotificationsHandler::newSystemMessage, this,
            &CSystemControllerList::processSystemMessage, Qt::QueuedConnection);
}

CSystemControllerList::~CSystemControllerList()
{
    static const QString place = QStringLiteral("CSystemControllerList::~CSystemControllerList()");
    emit destroying(this);
    // Disconnected without the lock held: receivers of the state signals may use the list.
    for (CAbstractSystemController* controller : snapshot()) {
        if (controller && controller->getConnectionState() == Connected)
            controller->disconnectDevice(true);
    }
    if (CCallbackManager::exists()) {
        CCallbackManager* bridge = CCallbackManager::instance();
        disconnect(bridge->getControllerNotificationsHandler(), nullptr, this, nullptr);
        disconnect(bridge->getNodeNotificationsHandler(), nullptr, this, nullptr);
        disconnect(bridge->getJobLinesHandler(), nullptr, this, nullptr);
        disconnect(bridge->getErrorMessageHandler(), nullptr, this, nullptr);
    }
    if (m_kovlinkInitialised) {
        {
            std::lock_guard<std::mutex> guard(g_callbackListsMutex);
            if (--g_callbackLists == 0) {
                int result = UnregisterOnErrorSingle(&KovlinkCallbacks::onError);
                if (result != 0)
                    CCALMessageHandler::instance()->appendKovlinkError(result, nullptr, place,
                                                                       QStringLiteral("UnregisterOnErrorSingle"));
                result = UnregisterOnSystemMessageSingle(&KovlinkCallbacks::onSystemMessage);
                if (result != 0)
                    CCALMessageHandler::instance()->appendKovlinkError(
                        result, nullptr, place, QStringLiteral("UnregisterOnSystemMessageSingle"));
            }
        }
        // Also ends a connect thread's pending wait for a controller's boot
        // when this list was the last to hold Kovlink initialised.
        DeinitKovlink();
    }
    QList<CAbstractSystemController*> controllers;
    {
        QWriteLocker locker(&m_lock);
        controllers.swap(m_controllers);
    }
    for (CAbstractSystemController* controller : controllers) {
        disconnect(controller, nullptr, this, nullptr);
        delete controller;
    }
}

QList<CAbstractSystemController*> CSystemControllerList::snapshot() const
{
    QReadLocker locker(&m_lock);
    return m_controllers;
}

void CSystemControllerList::add(CAbstractSystemController* controller)
{
    static const QString place = QStringLiteral("TLV_CAL::CSystemControllerList::add()");
    if (!controller) {
        CCALMessageHandler::instance()->appendMessage(CAL_ParameterValidationFailed, this, place,
                                                      QStringLiteral("PARAM"), QStringLiteral("controller"));
        return;
    }
    {
        QWriteLocker locker(&m_lock);
        m_controllers.append(controller);
    }
    if (!connect(controller, &CAbstractSystemController::controllerDestroying, this,
                 &CSystemControllerList::onSystemControllerDestroying))
        CCALMessageHandler::instance()->appendMessage(
            CAL_ConnectToSignalFailed, this, place, QStringLiteral("SIGNAL"),
            QStringLiteral("CAbstractSystemController::controllerDestroying()"));
    if (!connect(controller, &CAbstractSystemController::connectionStateChanged, this,
                 &CSystemControllerList::connectionStateChanged))
        CCALMessageHandler::instance()->appendMessage(
            CAL_ConnectToSignalFailed, this, place, QStringLiteral("SIGNAL"),
            QStringLiteral("CAbstractSystemController::connectionStateChanged()"));
    emit systemControllerAdded(controller);
}

void CSystemControllerList::add(const QString& friendlyHardwareId)
{
    add(CSystemControllerFactory::createControllerByFriendlyHardwareId(friendlyHardwareId));
}

void CSystemControllerList::remove(CAbstractSystemController* controller)
{
    const int position = indexOf(controller);
    if (position < 0)
        return;
    emit systemControllerRemoving(controller);
    QWriteLocker locker(&m_lock);
    if (position < m_controllers.size() && m_controllers.at(position) == controller)
        m_controllers.removeAt(position);
    else
        m_controllers.removeOne(controller);
}

void CSystemControllerList::move(int from, int to)
{
    const int count = size();
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    CAbstractSystemController* controller = at(from);
    emit systemControllerMoving(controller, from, to);
    {
        QWriteLocker locker(&m_lock);
        if (from < m_controllers.size() && to < m_controllers.size())
            m_controllers.move(from, to);
    }
    emit systemControllerMoved(controller, from, to);
}

void CSystemControllerList::clear()
{
    QWriteLocker locker(&m_lock);
    m_controllers.clear();
}

CAbstractSystemController* CSystemControllerList::at(int index) const
{
    QReadLocker locker(&m_lock);
    return index >= 0 && index < m_controllers.size() ? m_controllers.at(index) : nullptr;
}

CAbstractSystemController* CSystemControllerList::operator[](int index) const
{
    return at(index);
}

CAbstractSystemController* CSystemControllerList::first() const
{
    QReadLocker locker(&m_lock);
    return m_controllers.isEmpty() ? nullptr : m_controllers.first();
}

CAbstractSystemController* CSystemControllerList::last() const
{
    QReadLocker locker(&m_lock);
    return m_controllers.isEmpty() ? nullptr : m_controllers.last();
}

int CSystemControllerList::size() const
{
    QReadLocker locker(&m_lock);
    return m_controllers.size();
}

int CSystemControllerList::indexOf(CAbstractSystemController* controller) const
{
    QReadLocker locker(&m_lock);
    return m_controllers.indexOf(controller);
}

CAbstractNode* CSystemControllerList::findDroppedNode(const QMimeData* mimeData) const
{
    if (!mimeData || !mimeData->hasFormat(CAbstractNode::getNodeInfoMimeType()))
        return nullptr;
    const HNodeObject handle = CAbstractNode::getNodeHandleFromMimeData(mimeData);
    const HController controllerHandle = CAbstractSystemController::getControllerHandleFromMimeData(mimeData);
    if (handle == HNodeObject(~0u) || controllerHandle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    for (CAbstractSystemController* controller : snapshot()) {
        if (controller && controller->getControllerHandle() == controllerHandle)
            if (CAbstractNode* node = controller->findExistingNode(handle))
                return node;
    }
    return nullptr;
}

int CSystemControllerList::indexOf(HController handle) const
{
    if (handle == TLV_INVALID_HANDLE_VALUE)
        return -1;
    QReadLocker locker(&m_lock);
    for (int i = 0; i < m_controllers.size(); ++i) {
        CAbstractSystemController* controller = m_controllers.at(i);
        if (controller->getControllerHandle() == handle || controller->getWholeLifeHandle() == handle)
            return i;
    }
    return -1;
}

int CSystemControllerList::indexOfUniqueHardwareId(unsigned int uniqueHardwareId) const
{
    QReadLocker locker(&m_lock);
    for (int i = 0; i < m_controllers.size(); ++i) {
        if (m_controllers.at(i)->getUniqueHardwareId() == uniqueHardwareId)
            return i;
    }
    return -1;
}

int CSystemControllerList::indexOf(const QString& friendlyHardwareId) const
{
    QReadLocker locker(&m_lock);
    for (int i = 0; i < m_controllers.size(); ++i) {
        if (m_controllers.at(i)->getFriendlyHardwareId() == friendlyHardwareId)
            return i;
    }
    return -1;
}

void CSystemControllerList::loadSettings(QSettings* settings)
{
    std::unique_ptr<QSettings> own;
    QSettings* in = orDefault(settings, own);
    in->beginGroup(QStringLiteral("systemControllerList"));
    const int count = in->value(QStringLiteral("size"), 0).toInt();
    for (int i = 0; i < count; ++i) {
        const QString identifier = in->value(QString::number(i), QString()).toString();
        if (identifier.isEmpty())
            continue;
        if (indexOf(identifier) < 0)
            add(CSystemControllerFactory::createControllerByFriendlyHardwareId(identifier));
    }
    in->endGroup();
}

void CSystemControllerList::saveSettings(QSettings* settings)
{
    std::unique_ptr<QSettings> own;
    QSettings* out = orDefault(settings, own);
    out->beginGroup(QStringLiteral("systemControllerList"));
    out->remove(QString());
    const QList<CAbstractSystemController*> controllers = snapshot();
    out->setValue(QStringLiteral("size"), controllers.size());
    for (int i = 0; i < controllers.size(); ++i)
        out->setValue(QString::number(i), controllers.at(i)->getFriendlyHardwareId());
    out->endGroup();
    out->sync();
}

void CSystemControllerList::saveConnectionState(QSettings* settings)
{
    std::unique_ptr<QSettings> own;
    QSettings* out = orDefault(settings, own);
    for (CAbstractSystemController* controller : snapshot())
        controller->saveConnectionState(out);
    out->sync();
}

void CSystemControllerList::restoreConnectionState(QSettings* settings, bool blocking)
{
    std::unique_ptr<QSettings> own;
    QSettings* in = orDefault(settings, own);
    for (CAbstractSystemController* controller : snapshot())
        controller->restoreConnectionState(in, blocking);
}

void CSystemControllerList::connectAllControllers(bool blocking)
{
    for (CAbstractSystemController* controller : snapshot()) {
        if (controller->getConnectionState() == Disconnected)
            controller->connectDevice(blocking);
    }
}

void CSystemControllerList::disconnectAllControllers()
{
    for (CAbstractSystemController* controller : snapshot()) {
        if (controller->getConnectionState() == Connected)
            controller->disconnectDevice(true);
    }
}

void CSystemControllerList::abortRunningConnectionThreads()
{
    for (CAbstractSystemController* controller : snapshot()) {
        if (controller && controller->getConnectionState() == Connecting)
            controller->abortConnectionThread();
    }
}

void CSystemControllerList::cancelAllTssStreams()
{
    for (CAbstractSystemController* controller : snapshot()) {
        if (controller)
            controller->cancelAllTssStreams();
    }
}

void CSystemControllerList::onSystemControllerDestroying(CAbstractSystemController* sender)
{
    try {
        if (!sender)
            return;
        if (sender->getConnectionState() == Connected)
            disconnect(sender, nullptr, this, nullptr);
        remove(sender);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CSystemControllerList::onSystemControllerDestroying()"));
    }
}

void CSystemControllerList::processErrorMessage(HController controllerHandle, int errorCode,
                                                QString errorDescription)
{
    static const QString place = QStringLiteral("TLV_CAL::CSystemControllerList::processErrorMessage()");
    try {
        CAbstractSystemController* controller = at(indexOf(controllerHandle));
        QObject* sender = controller ? static_cast<QObject*>(controller) : this;
        switch (errorCode) {
        case 1:
            if (!controller)
                return;
            if (controller->getControllerHandle() != TLV_INVALID_HANDLE_VALUE) {
                CCALMessageHandler::instance()->appendMessage(CAL_ConnectionClosed, sender, place);
                // The message view is gone with the session; the log is what is read afterwards.
                TLV_Common::CApplicationLog::instance()->error(
                        QStringLiteral("The connection to the controller %1 was lost: %2")
                                .arg(controller->getName(),
                                     errorDescription.isEmpty()
                                             ? QStringLiteral("the controller closed it or stopped answering")
                                             : errorDescription),
                        place);
            }
            controller->resetDevice();
            break;
        case 2:
            CCALMessageHandler::instance()->appendMessage(CAL_ControllerOccupied, sender, place);
            break;
        case 4:
            CCALMessageHandler::instance()->appendMessage(CAL_CorruptedData, sender, place,
                                                          QStringLiteral("DETAILS"), errorDescription);
            break;
        case 8:
        case 9: {
            // Only a connected controller: a connect that gets no answer says so itself.
            if (!controller || !controller->isConnected())
                return;
            const bool answering = errorCode == 9;
            if (controller->isAnswering() == answering)
                return;
            controller->setAnswering(answering);
            CCALMessageHandler::instance()->appendMessage(
                    answering ? CAL_ControllerAnswersAgain : CAL_ControllerDoesNotAnswer, sender, place,
                    QStringLiteral("IP"), errorDescription);
            break;
        }
        default:
            CCALMessageHandler::instance()->appendMessage(CAL_UnknownKovlinkError, this, place,
                                                          QStringLiteral("DESCRIPTION"), errorDescription);
            break;
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, place);
    }
}

void CSystemControllerList::processSystemMessage(HController controllerHandle, QString xmlMessageData)
{
    try {
        emit newXMLMessage(at(indexOf(controllerHandle)), xmlMessageData);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CSystemControllerList::processSystemMessage()"));
    }
}

} // namespace TLV_CAL
