// What the application object answers plug-ins, the widget library and the
// views through its host interfaces.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/NodeReaders.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/scene/SceneNodeToRasterGraphicsWorker.h"
#include "Veltrano3/scene/SceneNodeToVectorGraphicsWorker.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QAction>
#include <QVector4D>
#include <QVector>
#include <QWriteLocker>

namespace {

// Builds the place text for messages: "getTopologyData" becomes
// "CVeltranoLifetimeManager::getTopologyData()".
QString hostPlace(const char* method)
{
    return QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(method));
}

// Starts a graphics request on a new worker: connects its finished signal to
// the receiver's slot, then queues the work. A refused request's worker goes
// with its thread. 0 when refused.
template <typename Worker, typename Invoke>
quint32 startGraphicsRequest(QObject* manager, quint32 id, QObject* receiver, const QString& place,
                             const char* signal, const char* slot, const char* signalText, const char* methodText,
                             Invoke invoke)
{
    // The worker gets the request id at construction, so that its finished signal can carry the id
    // and the receiver can tell its requests apart.
    auto* worker = new Worker(id);
    // A connect by signature text is checked at run time. It returns false when the receiver has
    // no slot of that signature, so the result has to be tested.
    const bool connected = QObject::connect(worker, signal, receiver, slot);
    // The order matters: work is queued only after the connection stands, otherwise a result could
    // be produced with nobody listening. On success the worker is left alone here and the caller
    // gets the id to match against the signal.
    if (connected && invoke(worker))
        return id;
    // Tells the two refusals apart: if the connection stood, the queued call failed, else the
    // connection did.
    if (connected)
        CVeltranoMessageHandler::instance()->appendMessage(VT_InvokeMethodFailed, manager, place,
                                                           QStringLiteral("METHOD"), QLatin1String(methodText));
    else
        CVeltranoMessageHandler::instance()->appendMessage(VT_ConnectToSignalFailed, manager, place,
                                                           QStringLiteral("SIGNAL"), QLatin1String(signalText));
    // Reached on refusal only. The deletion is deferred to the event loop of the worker's thread,
    // which is the proper way to delete an object that may live in another thread.
    worker->deleteLater();
    // 0 is kept for refusal, so a request id of 0 would be read by the caller as a failure.
    return 0;
}

} // namespace

// Like the other path getters here, this answers an empty string while there is no environment, so
// a caller has to be ready for an empty path.
QString CVeltranoLifetimeManager::getDocumentsPath()
{
    return m_Environment ? m_Environment->documentsPath() : QString();
}

QString CVeltranoLifetimeManager::getAppDataPath()
{
    return m_Environment ? m_Environment->appDataPath() : QString();
}

// An empty string means that the options do not exist yet, not that a language was chosen.
QString CVeltranoLifetimeManager::getLanguage()
{
    return m_StandardOptions ? m_StandardOptions->getPreferencesLanguage()->getValue() : QString();
}

QString CVeltranoLifetimeManager::getBinaryPath()
{
    return m_Environment ? m_Environment->binaryPath() : QString();
}

// The seven built-in class names come first, then those of the plug-in widgets in plug-in order.
// Names are not compared, so two plug-in widgets of one class put its name in the list twice.
QStringList CVeltranoLifetimeManager::getViewClassNames() const
{
    QStringList names{QStringLiteral("CNavigatorViewWidget"),       QStringLiteral("CMessageViewWidget"),
                      QStringLiteral("CJobControlViewWidget"),      QStringLiteral("CVectorEditorViewWidget"),
                      QStringLiteral("CInspectorViewWidget"),       QStringLiteral("CUiFileContainerViewWidget"),
                      QStringLiteral("CNodePropertiesViewWidget")};
    // Without a plug-in manager the built-in names are still a valid answer.
    if (!m_PluginManager)
        return names;
    for (ITelvorPlugin* plugin : m_PluginManager->getBasePlugins()) {
        if (!plugin || !plugin->hasGuiWidgets())
            continue;
        // The name is read from the widget's own meta object, so it is the widget's actual class
        // and not QWidget. An id for which the plug-in gives no widget is left out.
        for (const QUuid& id : plugin->getGuiWidgetIds())
            if (QWidget* widget = plugin->getGuiWidget(id))
                names.append(QLatin1String(widget->metaObject()->className()));
    }
    return names;
}

void CVeltranoLifetimeManager::updateNodeToggleSelectionAction(HController controller, HNodeObject node)
{
    // Both handles must be valid before the node is looked up; otherwise the action text stays as
    // it was.
    if (controller == TLV_INVALID_HANDLE_VALUE || node == TLV_INVALID_HANDLE_VALUE)
        return;
    updateNodeToggleSelectionText(nodeByHandles(controller, node));
}

// ------------------------------------------------------------ graphics

quint32 CVeltranoLifetimeManager::createRasterGraphicsFromSubtree(QObject* receiver, HController controller,
                                                                  QString subtreeName, int scaleMode, int widthPX,
                                                                  int heightPX, float widthMM, float heightMM,
                                                                  float lineWidth)
{
    // Built outside the try block because the catch handler needs it too.
    const QString place = hostPlace("createRasterGraphicsFromSubtree");
    try {
        // These refusals are silent and come before an id is drawn, so they leave the request
        // counter alone.
        if (!receiver || controller == TLV_INVALID_HANDLE_VALUE || subtreeName.isEmpty())
            return 0;
        // The id is drawn before the worker exists, so a request refused later has still used one
        // up and ids may have gaps. The receiver must declare
        // onRasterGraphicsCreationFinished(quint32, QImage) as a slot, with exactly this
        // signature.
        return startGraphicsRequest<CSceneNodeToRasterGraphicsWorker>(
            this, m_RequestCounter.next(), receiver, place, SIGNAL(rasterGraphicsCreationFinished(quint32, QImage)),
            SLOT(onRasterGraphicsCreationFinished(quint32, QImage)),
            "CSceneNodeToRasterGraphicsWorker::rasterGraphicsCreationFinished()",
            "CSceneNodeToRasterGraphicsWorker::createRasterGraphics()", [&](QObject* worker) {
                // A queued call copies its arguments, so the locals captured by reference may go
                // out of scope afterwards. Each argument type has to be known to Qt's meta-type
                // system, and names and types must match the worker's method; otherwise
                // invokeMethod returns false and the request is refused.
                return QMetaObject::invokeMethod(worker, "createRasterGraphics", Qt::QueuedConnection,
                                                 Q_ARG(HController, controller), Q_ARG(QString, subtreeName),
                                                 Q_ARG(int, scaleMode), Q_ARG(int, widthPX), Q_ARG(int, heightPX),
                                                 Q_ARG(float, widthMM), Q_ARG(float, heightMM),
                                                 Q_ARG(float, lineWidth));
            });
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place);
    }
    // Reached only after an exception, which the caller sees as an ordinary refusal.
    return 0;
}

// Takes the same path as the raster request, but the result arrives as a string instead of an
// image, and the area is given by position and size in place of pixel counts and a scale mode.
quint32 CVeltranoLifetimeManager::createVectorGraphicsFromSubtree(QObject* receiver, HController controller,
                                                                  QString subtreeName, float leftMM, float topMM,
                                                                  float widthMM, float heightMM, float lineWidth)
{
    const QString place = hostPlace("createVectorGraphicsFromSubtree");
    try {
        if (!receiver || controller == TLV_INVALID_HANDLE_VALUE || subtreeName.isEmpty())
            return 0;
        // Raster and vector requests draw from the same counter, so a receiver of both kinds can
        // keep their ids in one table.
        return startGraphicsRequest<CSceneNodeToVectorGraphicsWorker>(
            this, m_RequestCounter.next(), receiver, place, SIGNAL(vectorGraphicsCreationFinished(quint32, QString)),
            SLOT(onVectorGraphicsCreationFinished(quint32, QString)),
            "CSceneNodeToVectorGraphicsWorker::vectorGraphicsCreationFinished()",
            "CSceneNodeToVectorGraphicsWorker::createVectorGraphics()", [&](QObject* worker) {
                // The argument list has to follow the worker's createVectorGraphics parameter for
                // parameter, since a mismatch shows up only at run time.
                return QMetaObject::invokeMethod(worker, "createVectorGraphics", Qt::QueuedConnection,
                                                 Q_ARG(HController, controller), Q_ARG(QString, subtreeName),
                                                 Q_ARG(float, leftMM), Q_ARG(float, topMM), Q_ARG(float, widthMM),
                                                 Q_ARG(float, heightMM), Q_ARG(float, lineWidth));
            });
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place);
    }
    return 0;
}

// ------------------------------------------------------- plug-in messages

void CVeltranoLifetimeManager::appendPluginException(QObject* sender, QString place, QString details)
{
    // After the place, the arguments go in pairs of a parameter name and its value. The name is a
    // fixed key and not a text for the user.
    CVeltranoMessageHandler::instance()->appendMessage(PLG_Exception, sender, place, QStringLiteral("DETAILS"),
                                                       details);
}

// The three texts travel as separate parameters and are not joined here. An empty description or
// remedy is passed on as it is.
void CVeltranoLifetimeManager::appendPluginError(QObject* sender, QString place, QString error,
                                                 QString description, QString remedy)
{
    CVeltranoMessageHandler::instance()->appendMessage(PLG_Error, sender, place, QStringLiteral("ERROR"), error,
                                                       QStringLiteral("DESCRIPTION"), description,
                                                       QStringLiteral("REMEDY"), remedy);
}

// Differs from the error form in the message identifier and in the key of the first pair, WARNING
// instead of ERROR.
void CVeltranoLifetimeManager::appendPluginWarning(QObject* sender, QString place, QString warning,
                                                   QString description, QString remedy)
{
    CVeltranoMessageHandler::instance()->appendMessage(PLG_Warning, sender, place, QStringLiteral("WARNING"),
                                                       warning, QStringLiteral("DESCRIPTION"), description,
                                                       QStringLiteral("REMEDY"), remedy);
}

// Information has no remedy, so only two pairs are passed.
void CVeltranoLifetimeManager::appendPluginInformation(QObject* sender, QString place, QString information,
                                                       QString description)
{
    CVeltranoMessageHandler::instance()->appendMessage(PLG_Information, sender, place,
                                                       QStringLiteral("INFORMATION"), information,
                                                       QStringLiteral("DESCRIPTION"), description);
}

// ------------------------------------------------------------- topology

namespace {

// The first measuring-device payload channel's data of the controller.
TLV_CAL::CTssAbstractData* topologyData(TLV_CAL::CAbstractSystemController* controller)
{
    // Accepts a null controller, so callers can pass the result of a handle lookup without testing
    // it.
    TLV_CAL::CTssDataManager* manager = controller ? controller->getTssDataManager() : nullptr;
    // The emptiness test must come before first(), which may not be called on an empty list.
    if (!manager || manager->getQmdPayloadChannels().isEmpty())
        return nullptr;
    // A channel id of 0 counts as no channel and gives no data.
    const unsigned int id = manager->channelId(manager->getQmdPayloadChannels().first());
    return id != 0 ? manager->getGeometry(id) : nullptr;
}

} // namespace

bool CVeltranoLifetimeManager::hasTopologyData(QObject*, HController controller)
{
    // Only the count is read, without the geometry lock. The answer holds for the moment of the
    // call, and the number of points may differ by the time they are fetched.
    TLV_CAL::CTssAbstractData* data = topologyData(controllerByHandle(controller));
    return data && data->customVertexCount() > 0;
}

QList<QVector4D> CVeltranoLifetimeManager::getTopologyData(QObject*, HController controller)
{
    QList<QVector4D> points;
    // The cast passes null through, so an unknown handle, a controller without a channel and data
    // of another class all end in the same empty list.
    auto* data = qobject_cast<TLV_CAL::CTssQmdTopologyData*>(topologyData(controllerByHandle(controller)));
    if (!data)
        return points;
    // The data handler appends from its own thread under this lock: only a
    // flat copy is made while it is held, the list is built after.
    // The memory is made ready before: a count read outside the lock is a hint.
    QVector<QVector4D> copied(int(data->customVertexCount()));
    {
        // The write side of the lock is taken although the data is only read, so other readers
        // wait as well while the copy runs.
        QWriteLocker locker(data->getGeometryLock());
        const TLV_CAL::CTssAbstractData::CustomVertexView vertices = data->customVertices();
        // The count read under the lock is the one that holds. If 1000 points were expected and
        // 1010 are there, the vector grows to 1010; if only 990 are there, it shrinks and no empty
        // points are left at the end.
        copied.resize(int(vertices.count));
        // Fetched after the resize, which may move the buffer. The plain pointer also spares the
        // loop a detach check for each point while the lock is held.
        QVector4D* target = copied.data();
        for (unsigned int i = 0; i < vertices.count; ++i)
            target[i] = vertices.at(i);
    }
    // The lock is already released here, so the cost of building the list does not hold up the
    // data handler.
    points.reserve(copied.size());
    for (const QVector4D& point : qAsConst(copied))
        points.append(point);
    return points;
}

// -------------------------------------------------------------- readers

HController CVeltranoLifetimeManager::getContextControllerHandle()
{
    // A missing context manager and a missing controller context both lead to the invalid handle.
    TLV_CAL::CAbstractSystemController* controller =
        m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
    return controller ? controller->getControllerHandle() : TLV_INVALID_HANDLE_VALUE;
}

HNodeObject CVeltranoLifetimeManager::getContextNodeHandle()
{
    // The handle is reached through the reader interface. A context object that does not implement
    // it counts as no node, the same as no context at all.
    auto* reader = m_ContextManager ? qobject_cast<TLV_CAL::INodeHandleReader*>(m_ContextManager->getNodeContext())
                                    : nullptr;
    return reader ? reader->getNodeHandle() : TLV_INVALID_HANDLE_VALUE;
}

QObject* CVeltranoLifetimeManager::getControllerObject(HController controllerHandle)
{
    // The caller gets the controller as a plain QObject and needs a qobject_cast to use more of
    // it.
    return controllerByHandle(controllerHandle);
}

TLV_Common::CApplicationOptions* CVeltranoLifetimeManager::getApplicationOptions()
{
    // The pointer is handed out as it is and is null while there are no options.
    return m_StandardOptions;
}

CVeltranoEnvironment* CVeltranoLifetimeManager::getApplicationEnvironment()
{
    return m_Environment;
}
